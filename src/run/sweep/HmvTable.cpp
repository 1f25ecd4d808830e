/*
 * Computes the converter words for one full sine period of the rotation rate, and how many
 * conversions fit into one table point.
 */
#include "run/sweep/HmvTable.h"

#include <cmath>

namespace hmv {

std::vector<int32_t> RotationTable(float rateRpm, float amplitudeRpm, float dacGainCal)
{
    std::vector<int32_t> words;
    words.reserve(200);
    const double pi = 3.14159265358979323846;
    const double base = std::sqrt(double(rateRpm)), swing = std::sqrt(double(amplitudeRpm));
    for (int k = 1; k <= 200; ++k) {
        // A rate of 1600 and an amplitude of 100 give root 40 + 10 at k = 50, hence 2500 rpm and,
        // with dacGainCal 1, word 40959.
        const double root = base + swing * std::sin(2 * pi * k / 200);
        words.push_back(
            static_cast<int32_t>(root * root * 32767 / 10000 / dacGainCal + 32768 + 0.001));
    }
    return words;
}

int32_t ReadingsPerTablePoint(float t, float convTime)
{
    return static_cast<int32_t>((double(t) - double(1e-5f)) / convTime);
}

} // namespace hmv
