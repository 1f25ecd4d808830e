#pragma once
// The end values of the quadratic least-squares fit over five points, from the published
// Savitzky-Golay end weights: the newest value (3, -5, -3, 9, 31) / 35, the one before it
// (-5, 6, 12, 13, 9) / 35; and the values an impedance run stores when it smooths each
// point so as it arrives.
#include <vector>

namespace vnk::test {

inline double NewestOfFive(const double* y)
{
    return (3 * y[0] - 5 * y[1] - 3 * y[2] + 9 * y[3] + 31 * y[4]) / 35;
}

inline double SecondNewestOfFive(const double* y)
{
    return (-5 * y[0] + 6 * y[1] + 12 * y[2] + 13 * y[3] + 9 * y[4]) / 35;
}

// Each value in turn as the newest: from the fifth on, it and the one before it become the
// end values over the last five as they then stand. At the fourth the quadratic through the
// last three is exact, and the first three stay as they are.
inline std::vector<double> SmoothedAsArriving(const std::vector<double>& values)
{
    std::vector<double> y;
    for (double v : values) {
        y.push_back(v);
        const size_t n = y.size();
        if (n < 5) continue;
        const double* w = y.data() + n - 5;
        const double newest = NewestOfFive(w), before = SecondNewestOfFive(w);
        y[n - 1] = newest;
        y[n - 2] = before;
    }
    return y;
}

} // namespace vnk::test
