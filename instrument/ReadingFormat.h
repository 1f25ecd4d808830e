#pragma once
// How the streams put one reading on the wire: a 16-bit converter code, or the sum of
// `count` conversions of that code in 3, 4 or 5 little-endian bytes (clamped at the
// field's top, as the converter's accumulator saturates).
#include <cstdint>

class InstrumentSession;

// The time one conversion of the converter takes (s): what a sum of conversions lasts.
constexpr double kConversionS = 2e-6;

void SendSum(InstrumentSession& s, uint16_t code, uint64_t count, int bytes);
// A sum already formed (of codes that differ), clamped the same way.
void SendTotal(InstrumentSession& s, uint64_t total, int bytes);

// The range code (10^-code A/V, 1 to 12) an automatic sensitivity picks for a current: the
// largest that keeps amps within 5 V of the output.
int AutoRangeCode(double amps);
