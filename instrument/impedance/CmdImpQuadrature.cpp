// Command 54: the synchronous quarter-period sums of the table-excited impedance bands.
// Words: points per period N (4096), samples per quarter (1024), cycles C, samples per point
// and exponent, the timer (reload, mode, divider low and high; one table point and one
// sample per timer period) and the settling cycles. The waveform memory from address 0 is
// played on the working electrode, word w giving E_ac = -(w - 32768) x the scan step of the
// potential range (command 74); after the settling cycles the instrument sums C periods.
// Reply, when the periods have passed: channel 1's four 40-bit quarter sums (a code per
// sample), its largest and smallest code, then channel 2's four quarter sums (44 bytes).
// With nothing played (no table) the quarters hold each channel's DC level.
#include "CommandRegistry.h"
#include "ImpedanceReplies.h"
#include "ImpedanceSignal.h"
#include "InstrumentSession.h"
#include "PhysicalConstants.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"
#include "timebase/TimedStream.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

// clang-format off
const CommandRegistrar kQuadrature(kCmdQuadrature, 10, "quadrature read",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        const int n = std::clamp<int>(f.Word(0) ? f.Word(0) : 4096, 4, 65536) & ~3;
        const uint64_t cycles = std::max<uint16_t>(1, f.Word(2));
        const double interval = TimerSeconds(f.Word(5), f.Word(6), f.Long(7));
        const double period = n * interval;
        // The table as played and its fundamental.
        const bool table = st.waveform.size() == 65536;
        const double step = ScanStepVolts(st);
        std::vector<double> e(size_t(n), 0.0);
        std::complex<double> c = 0;
        const double pi = phys::kPi;
        for (int j = 0; j < n; ++j) {
            e[size_t(j)] = table ? -(st.waveform[size_t(j)] - 32768.0) * step : 0.0;
            c += e[size_t(j)] * std::exp(std::complex<double>(0, -2 * pi * j / n));
        }
        c *= 2.0 / n;
        const ImpedanceSignal sig(st, 1 / period, c);
        uint64_t q1[4] = {}, q2[4] = {};
        uint16_t hi = 0, lo = 65535;
        for (int j = 0; j < n; ++j) {
            const double t = j * interval;
            const uint16_t a = sig.Code1(t), b = sig.Code2(t);
            q1[j * 4 / n] += a;
            q2[j * 4 / n] += b;
            hi = std::max(hi, a), lo = std::min(lo, a);
        }
        std::vector<uint8_t> r;
        for (uint64_t q : q1) PutU40(r, q * cycles);
        PutU16(r, hi);
        PutU16(r, lo);
        for (uint64_t q : q2) PutU40(r, q * cycles);
        const double seconds = double(cycles + f.Word(9)) * period;
        s.StartStream(std::make_unique<TimedReply>(std::move(r), seconds));
    });
// clang-format on

} // namespace
