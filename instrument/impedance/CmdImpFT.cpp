// The Fourier-transform impedance mode's records (52, 55, 56), each with the 37-word start
// block. The words this mode fills (block word n is f.Word(n)): the timer 9-12 (one table
// point per timer period), the table's start address 13, table points per sample 14 (56) or
// samples per quarter period 14 (55), the record count 15-16, table points per period 17 (55)
// or samples per period 17 (56), the repeat count 18 (56), the table length 20, samples per
// point and exponent 21-22, table points per sample 23 (55) and the periods 24.
// The table from the start address is played on the working electrode, word w giving
// E_ac = +(w - 32768) x the scan step of the potential range (command 74): the mode's tables
// hold 32768 - peak sin, so its sine plays -peak sin, the phase the mode's single-channel
// bands take a resistor's current against. Channel 1 is sampled in its present role (the
// current output, or the potential after 48).
// 52: the largest and smallest channel-1 code over the periods.
// 55: four 40-bit quarter-period sums over the periods, each a code per sample, then the
//     largest and smallest code.
// 56: one 32-bit sum per sample position of a period, summed over (periods - 1) x repeat
//     periods.
#include "CommandRegistry.h"
#include "ImpedanceReplies.h"
#include "ImpedanceSignal.h"
#include "InstrumentSession.h"
#include "cells/CellImpedance.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"
#include "timebase/TimedStream.h"

#include <algorithm>
#include <cmath>

namespace {

// One period of channel-1 codes at the table points, and the period's length in seconds.
struct PlayedPeriod {
    std::vector<uint16_t> codes;
    double seconds = 0;
};

PlayedPeriod PlayPeriod(const InstrumentState& st, int address, int points, double pointSeconds)
{
    PlayedPeriod p;
    points = std::clamp(points, 4, 65536);
    p.seconds = points * pointSeconds;
    const double f0 = 1 / p.seconds;
    const double eDc = AppliedPotential(st);
    const std::vector<double> e = PlayedTable(st, address, points, ScanStepVolts(st), +1);
    const bool potential = st.Later(48, 47);
    std::vector<double> i;
    if (!potential)
        i = PeriodicResponse(e, f0, [&](double f) { return 1.0 / CellImpedanceAt(st, f, eDc); });
    const double iDc = CellDcCurrent(st, eDc);
    p.codes.resize(size_t(points));
    for (size_t j = 0; j < p.codes.size(); ++j) {
        const double v =
            potential ? Channel1Volts(st, -(eDc + e[j])) : CurrentOutputVolts(st, iDc + i[j]);
        p.codes[j] = st.CodeOfVolts(0, v);
    }
    return p;
}

double FtPointSeconds(const CommandFrame& f)
{
    return TimerSeconds(f.Word(9), f.Word(10), f.Long(11));
}

uint64_t Periods(const CommandFrame& f) { return std::max<uint16_t>(1, f.Word(24)); }

// clang-format off
const CommandRegistrar kQuickCheck(kCmdFtQuickCheck, 37, "ft quick check", [](InstrumentSession& s, const CommandFrame& f) {
    const int step = std::max<int>(1, f.Word(14));
    const PlayedPeriod p = PlayPeriod(s.State(), f.Word(13), std::max<int>(1, f.Word(17)) * step, FtPointSeconds(f));
    uint16_t hi = 0, lo = 65535;
    for (size_t j = 0; j < p.codes.size(); j += size_t(step)) hi = std::max(hi, p.codes[j]), lo = std::min(lo, p.codes[j]);
    std::vector<uint8_t> r;
    PutU16(r, hi);
    PutU16(r, lo);
    s.StartStream(std::make_unique<TimedReply>(std::move(r), double(Periods(f)) * p.seconds, "ft quick check"));
});

const CommandRegistrar kQuarterRecord(kCmdFtQuarterRecord, 37, "ft quadrature record", [](InstrumentSession& s, const CommandFrame& f) {
    const int points = std::max<int>(4, f.Word(17));
    const int step = std::clamp<int>(f.Word(23), 1, points / 4);
    const int samples = points / step, quarter = samples / 4;
    const PlayedPeriod p = PlayPeriod(s.State(), f.Word(13), points, FtPointSeconds(f));
    uint64_t q[4] = {};
    uint16_t hi = 0, lo = 65535;
    for (int k = 0; k < 4 * quarter; ++k) {
        const uint16_t c = p.codes[size_t(k * step)];
        q[k / quarter] += c;
        hi = std::max(hi, c), lo = std::min(lo, c);
    }
    const uint64_t periods = Periods(f);
    std::vector<uint8_t> r;
    for (uint64_t v : q) PutU40(r, v * periods);
    PutU16(r, hi);
    PutU16(r, lo);
    const double seconds = double(periods) * p.seconds + SummingSeconds(periods, uint64_t(4 * quarter));
    s.StartStream(std::make_unique<TimedReply>(std::move(r), seconds, "ft quadrature record"));
});

const CommandRegistrar kFtRecord(kCmdFtRecord, 37, "ft record", [](InstrumentSession& s, const CommandFrame& f) {
    const int step = std::max<int>(1, f.Word(14));
    const int samples = std::clamp<int>(f.Word(17), 1, 16384);
    const PlayedPeriod p = PlayPeriod(s.State(), f.Word(13), samples * step, FtPointSeconds(f));
    const uint64_t summed = (Periods(f) > 1 ? Periods(f) - 1 : 1) * std::max<uint16_t>(1, f.Word(18));
    std::vector<uint8_t> r;
    for (int k = 0; k < samples; ++k) PutU32(r, summed * p.codes[size_t(k * step)]);
    // The first period settles and is not summed; each sample's conversions (word 21, their
    // sum shifted by the exponent of word 22) are added one by one.
    const uint64_t conversions = std::max<uint16_t>(1, f.Word(21));
    const double seconds = double(summed + 1) * p.seconds + SummingSeconds(summed, uint64_t(samples) * conversions);
    s.StartStream(std::make_unique<TimedReply>(std::move(r), seconds, "ft record"));
});
// clang-format on

} // namespace
