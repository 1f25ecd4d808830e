// Two sampling operations the run procedures share: how many converter readings the
// instrument averages into one transmitted word, and an interval rounded up to one
// significant digit. Both work in single precision, every intermediate stored as a float.
#include "run/CRunEngine.h"

#include <cmath>

float CRunEngine::RoundUpOneDigit(float x)
{
    // Defined for positive intervals; anything else comes back as it is.
    if (!(x > 0) || !std::isfinite(x)) return x;
    int up = 0, down = 0;
    while (x > 10.0001) {
        x = static_cast<float>(double(x) / 10);
        ++up;
    }
    while (x < 0.999999) {
        x = static_cast<float>(double(x) * 10);
        ++down;
    }
    // A whole digit that single precision carried a hair above itself stays as it is
    // (0.002 scaled up is 2.0000002, which must not become 3).
    const double whole = std::round(x);
    if (std::fabs(x - whole) <= 1e-5 * whole) x = static_cast<float>(whole);
    for (int k = 1; k <= 9; ++k)
        if (k < x && x < k + 1) x = static_cast<float>(k + 1);
    for (; up > 0; --up) x = static_cast<float>(double(x) * 10);
    for (; down > 0; --down) x = static_cast<float>(double(x) / 10);
    return x;
}
