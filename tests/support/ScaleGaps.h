#pragma once
// Where a dialog's sensitivity list leaves out a value of its opener's scale that lies inside
// the list's own span: a setting of that value is shown as its neighbour, and OK gives the
// neighbour back.
#include "series/SensitivityScales.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vnk::test {

// The entries' values (NAN for an entry without one, "Automatic").
inline bool LeavesOutAScaleValue(const std::vector<double>& entries, const SensScale& scale)
{
    double lo = 0, hi = 0;
    for (const double v : entries)
        if (v > 0) {
            lo = lo == 0 ? v : std::min(lo, v);
            hi = std::max(hi, v);
        }
    const size_t normal = scale.ccFirst >= 0 ? size_t(scale.ccFirst) : scale.values.size();
    for (size_t c = 0; c < normal && hi > 0; ++c) {
        const double v = scale.values[c];
        if (v < lo * (1 - 1e-6) || v > hi * (1 + 1e-6)) continue;
        const bool listed = std::any_of(entries.begin(), entries.end(), [&](double e) {
            return e > 0 && std::fabs(std::log(v / e)) < 1e-6;
        });
        if (!listed) return true;
    }
    return false;
}

} // namespace vnk::test
