// Command 54: the quadrature read of the single-frequency impedance measurements. Words:
// points N, samples per quarter period, cycles, samples averaged and its exponent, the timer
// group and the settling cycles. Reply: four 40-bit quarter sums of channel 1, its maximum
// and minimum code, four quarter sums of channel 2 (44 bytes). With no excitation on the
// converters the quarters hold the DC level of each channel.
#include "CommandRegistry.h"
#include "InstrumentSession.h"

#include <cstdint>

namespace {

void PutU40(std::vector<uint8_t>& out, uint64_t v)
{
    for (int i = 0; i < 5; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

const CommandRegistrar kQuadrature(54, 10, "quadrature read",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.State().lastWords[f.code] = f.words;
        const uint64_t perQuarter = uint64_t(f.Word(1)) * f.Word(2); // samples x cycles
        const uint16_t code1 = s.State().AdcCode(0);
        const uint16_t code2 = s.State().AdcCode(10);
        std::vector<uint8_t> r;
        for (int q = 0; q < 4; ++q) PutU40(r, perQuarter * code1);
        PutU16(r, code1);
        PutU16(r, code1);
        for (int q = 0; q < 4; ++q) PutU40(r, perQuarter * code2);
        s.Reply(r);
    });

} // namespace
