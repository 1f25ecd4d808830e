#pragma once
// The hydrodynamic modulation's arithmetic: the rotation table that modulates the square
// root of the rotation rate sinusoidally, on the rotation converter's scale (10000 rpm full
// scale), and the converter readings the instrument sums per table point.
#include <cstdint>
#include <vector>

namespace hmv {

// Words k = 1..200: (sqrt(rate) + sqrt(amplitude) sin(2 pi k / 200))^2 rpm on the scale.
std::vector<int32_t> RotationTable(float rateRpm, float amplitudeRpm, float dacGainCal);
// Readings in one table point of t seconds: (t - 10 us) / conversion time, truncated.
int32_t ReadingsPerTablePoint(float t, float convTime);

} // namespace hmv
