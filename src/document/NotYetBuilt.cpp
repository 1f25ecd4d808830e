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
    ID_NEW_OVERLAY, ID_ADD_OVERLAY, ID_REPLOT_OVERLAY, ID_MANAGE_OVERLAY, ID_NEW_PARALLEL,
    ID_ADD_PARALLEL, ID_REPLOT_PARALLEL, ID_MANAGE_PARALLEL, ID_ZOOM_IN, ID_MANUAL_RESULTS,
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
    ID_CV_SIMULATE, ID_CV_FITTING,
    // Window
    ID_WINDOW_NEW,
};

} // namespace

const std::vector<unsigned>& NotYetBuiltCommands() { return kNotYetBuilt; }

bool IsNotYetBuilt(unsigned nID)
{
    return std::find(kNotYetBuilt.begin(), kNotYetBuilt.end(), nID) != kNotYetBuilt.end();
}

} // namespace vnk
