#pragma once
// The sensitivity lists of the series' parameter dialogs (S1 to S19): each entry's text and the
// value it stands for (A/V, or C/V for the coulomb entries; NaN for "Automatic"). The dialogs
// fill their sensitivity combos from them; the series classes map the chosen index on their own
// scales, which the tests compare with these values.
#include <string>
#include <vector>

struct SensitivityEntry {
    std::string text;
    double value;
};

namespace senslist {

// The list by name ("S3"); empty for a name that is not a sensitivity list.
const std::vector<SensitivityEntry>& Get(const std::string& name);

} // namespace senslist
