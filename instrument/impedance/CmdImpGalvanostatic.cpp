// The galvanostatic impedance mode's measurements (58, 59; ten words each): table points per
// period g (0), the table's start address (58) or samples per quarter period (59, 1000) (1),
// the periods summed C (2), samples per point and exponent (3, 4), the timer (5-8, one table
// point per timer period) and the settling periods (9), which go first and are not summed.
// The instrument drives a sine current from the waveform memory, word w giving the anodic
// current -(w - 32768) x the scan step of the potential range (command 74) x the sensitivity
// (10^-code A/V of command 0, 40 or 120), through the cell once it is switched on and, before
// that, through the internal 1 kohm reference; channel 1 reads the potential in its role
// after 48 (-gain x E, the gain of command 8). With the mode's tables of 32768 - peak sin a
// resistor's potential is in phase with +sin.
// 58: four 40-bit quarter sums, each of `samples per point` codes spread evenly over its
//     quarter, summed over C periods (the table from word 1, period g).
// 59: four 40-bit quarter sums of every code of the quarter over C periods (the table from
//     address 0, period g), then the largest and smallest code.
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

// The current range code in force: the latest of 0, 40 and 120's low four bits.
int RangeCode(const InstrumentState& s)
{
    int code = 0;
    uint64_t latest = 0;
    for (uint16_t c : {uint16_t(0), uint16_t(40), uint16_t(120)}) {
        const auto it = s.frameOrder.find(c);
        if (it == s.frameOrder.end() || it->second < latest) continue;
        latest = it->second;
        code = c == 120 ? (LastWord(s, c, 0) & 15) : LastWord(s, c, 0);
    }
    return code;
}

struct Measured {
    std::vector<uint16_t> codes;
    double seconds = 0;
};

Measured Drive(const InstrumentState& st, int address, int points, double pointSeconds)
{
    Measured m;
    points = std::clamp(points, 4, 65536);
    m.seconds = points * pointSeconds;
    const double scale = ScanStepVolts(st) * std::pow(10.0, -RangeCode(st));
    const std::vector<double> i = PlayedTable(st, address, points, scale, -1);
    const double eDc = AppliedPotential(st);
    const std::vector<double> e = PeriodicResponse(i, 1 / m.seconds, [&](double f) {
        if (st.cellOn) return CellImpedanceAt(st, f, eDc);
        return std::complex<double>(st.referenceShorted ? 0.0 : kInternalReferenceOhms, 0);
    });
    m.codes.resize(size_t(points));
    for (size_t j = 0; j < m.codes.size(); ++j)
        m.codes[j] = st.CodeOfVolts(0, Channel1Volts(st, -(eDc + e[j])));
    return m;
}

// The reply once the settling and summed periods have passed and each summed period's
// `codes` have been added.
void Reply(InstrumentSession& s, const CommandFrame& f, const Measured& m, const uint64_t q[4],
           int codes, bool extremes)
{
    const uint64_t periods = std::max<uint16_t>(1, f.Word(2));
    std::vector<uint8_t> r;
    for (int k = 0; k < 4; ++k) PutU40(r, q[k] * periods);
    if (extremes) {
        const auto [lo, hi] = std::minmax_element(m.codes.begin(), m.codes.end());
        PutU16(r, *hi);
        PutU16(r, *lo);
    }
    const double seconds =
        double(periods + f.Word(9)) * m.seconds + SummingSeconds(periods, uint64_t(codes));
    s.StartStream(std::make_unique<TimedReply>(std::move(r), seconds, "galvanostatic"));
}

double GalvanostaticPointSeconds(const CommandFrame& f)
{
    return TimerSeconds(f.Word(5), f.Word(6), f.Long(7));
}

// clang-format off
const CommandRegistrar kGalvanostatic58(kCmdGalvanostaticSums, 10, "galvanostatic sums", [](InstrumentSession& s, const CommandFrame& f) {
    const int g = std::max<int>(4, f.Word(0));
    const Measured m = Drive(s.State(), f.Word(1), g, GalvanostaticPointSeconds(f));
    const int quarter = g / 4;
    const int spp = std::clamp<int>(f.Word(3), 1, quarter);
    uint64_t q[4] = {};
    for (int k = 0; k < 4; ++k)
        for (int n = 0; n < spp; ++n) q[k] += m.codes[size_t(k * quarter + n * quarter / spp)];
    Reply(s, f, m, q, 4 * spp, false);
});

const CommandRegistrar kGalvanostatic59(kCmdGalvanostaticQuadrature, 10, "galvanostatic quadrature", [](InstrumentSession& s, const CommandFrame& f) {
    const int g = std::max<int>(4, f.Word(0));
    const Measured m = Drive(s.State(), 0, g, GalvanostaticPointSeconds(f));
    const int quarter = g / 4;
    uint64_t q[4] = {};
    for (int j = 0; j < 4 * quarter; ++j) q[j / quarter] += m.codes[size_t(j)];
    Reply(s, f, m, q, 4 * quarter, true);
});
// clang-format on

} // namespace
