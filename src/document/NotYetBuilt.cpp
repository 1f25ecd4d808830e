#include "document/NotYetBuilt.h"

#include "document/CommandIds.h"

#include <algorithm>

namespace vnk {

namespace {

const std::vector<unsigned> kNotYetBuilt = {
    // Control
    ID_OPEN_CIRCUIT_POTENTIAL, ID_IR_COMPENSATION, ID_FILTER_SETTING, ID_CELL,
    ID_PRECONDITIONING, ID_RDE, ID_SECM_PROBE,
    ID_OTHER_CONTROLS,
    // Graphics
    ID_MANUAL_RESULTS,
    ID_PEAK_DEFINITION, ID_XY_PLOT, ID_PEAK_PARAMETER_PLOT, ID_SEMILOG_PLOT, ID_SPECIAL_PLOTS,
    ID_GRAPH_OPTIONS, ID_COLOR, ID_FONT,
    // DataProc
    ID_SMOOTH, ID_DERIVATIVES, ID_INTEGRATION, ID_SEMIINTEG, ID_INTERPOLATION,
    ID_BASELINE_FITTING, ID_LINEAR_BASELINE, ID_POINT_REMOVING, ID_POINT_MODIFYING,
    ID_BACKGROUND_SUBTRACTION, ID_SIGNAL_AVERAGING, ID_MATH_OPERATION, ID_FOURIER_SPECTRUM,
    // Analysis
    ID_CALIBRATION_CURVE, ID_STANDARD_ADDITION, ID_DATA_FILE_REPORT, ID_TIME_DEPENDENCE,
    ID_SPECIAL_ANALYSIS,
    // Sim
    ID_MECHANISM, ID_CV_SIMULATE, ID_CV_FITTING,
    // Window
    ID_WINDOW_NEW,
    // Circuit editor toolbar
    32942, 32943, 32944, 32945, 32946, 32947, 32948, 32949, 32950, 32951, 32952, 32953, 32954,
    32955, 32956, 32957, 32958, 32993, 32994, 33040, 33041, 33042, ID_CIRCUIT_EXIT,
};

} // namespace

const std::vector<unsigned>& NotYetBuiltCommands() { return kNotYetBuilt; }

bool IsNotYetBuilt(unsigned nID)
{
    return std::find(kNotYetBuilt.begin(), kNotYetBuilt.end(), nID) != kNotYetBuilt.end();
}

} // namespace vnk
