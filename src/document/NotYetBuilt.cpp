#include "document/NotYetBuilt.h"

#include "document/CommandIds.h"

#include <algorithm>

namespace vnk {

namespace {

const std::vector<unsigned> kNotYetBuilt = {
    // Graphics
    ID_PEAK_PARAMETER_PLOT, ID_SEMILOG_PLOT, ID_SPECIAL_PLOTS,
    // Analysis
    ID_DATA_FILE_REPORT, ID_TIME_DEPENDENCE,
    ID_SPECIAL_ANALYSIS,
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
