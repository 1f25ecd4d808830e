/*
 * Puts readings on the wire as clamped little-endian sums and picks the automatic current range.
 */
#include "ReadingFormat.h"

#include "InstrumentSession.h"

#include <algorithm>
#include <cmath>

void SendSum(InstrumentSession& s, uint16_t code, uint64_t count, int bytes)
{
    SendTotal(s, uint64_t(code) * count, bytes);
}

void SendTotal(InstrumentSession& s, uint64_t total, int bytes)
{
    // For 3 bytes the top is 16777215; bytes must stay below 8 for the shift.
    const uint64_t top = (uint64_t(1) << (8 * bytes)) - 1;
    const uint64_t v = std::min(total, top);
    for (int i = 0; i < bytes; ++i) s.Send(uint8_t(v >> (8 * i)));
}

int AutoRangeCode(double amps)
{
    // 6e-6 A would give 6 V at code 6, so it gets code 5.
    int code = 12;
    while (code > 1 && std::fabs(amps) * std::pow(10.0, code) > 5.0) --code;
    return code;
}
