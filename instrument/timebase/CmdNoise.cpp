// Electrochemical noise: the start command 30 with its 37-word block. The cell is left at
// open circuit; the stream reports, once per timer interval as 40-bit sums of the block's
// conversion count, what word 21 asks for: 0 the current through the zero-resistance
// ammeter, 1 the potential on channel 1 (command 48: it reads -E, plus the aux converter's
// offset, times the stages of command 8), 2 both, the potential on channel 2 (-E plus electrode
// 2's converter in its direct mode, times the stages of command 123). The noise is white and
// seeded, so runs repeat: a current of 2 nA rms around zero and a potential of 50 uV rms
// around the cell's open-circuit potential (a resistor cell's source; the couple's surface,
// which relaxes from what a run left as the stream goes). The host ends the stream with the
// abort byte.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "TimedStream.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"
#include "link/InstrumentProtocol.h"

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr double kCurrentNoiseAmps = 2e-9;
constexpr double kPotentialNoiseVolts = 50e-6;
constexpr uint32_t kNoiseSeed = 20261215;

int Stages(const InstrumentState& st, uint16_t code)
{
    const auto it = st.lastWords.find(code);
    if (it == st.lastWords.end()) return 0;
    int n = 0;
    for (size_t i = 0; i < 3 && i < it->second.size(); ++i) n += it->second[i] & 1;
    return n;
}

class NoiseStream : public TimedStream {
public:
    NoiseStream(InstrumentState& st, const TimedPlan& plan, int what)
        : TimedStream(st, plan), m_what(what), m_rng(kNoiseSeed)
    {
    }
    const char* Name() const override { return "noise"; }

private:
    void Reading(InstrumentSession& s, uint64_t, double t) override
    {
        const InstrumentState& st = s.State();
        const double amps = kCurrentNoiseAmps * m_normal(m_rng);
        const double e = OpenCircuitAt(st, t) + kPotentialNoiseVolts * m_normal(m_rng);
        if (m_what == 1) {
            SendReading(s, st.CodeOfVolts(0, Channel1Volts(st, -e)));
            return;
        }
        SendReading(s, CurrentCode(st, amps));
        if (m_what == 2) {
            const double v =
                std::pow(10.0, Stages(st, 123)) * (-e + SecondElectrodeDacPotential(st));
            SendReading(s, st.CodeOfVolts(2, v));
        }
    }

    int m_what;
    std::mt19937 m_rng;
    std::normal_distribution<double> m_normal{0.0, 1.0};
};

// clang-format off
const CommandRegistrar kStartNoise(kCmdStartNoise, 37, "start noise",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        TimedPlan plan;
        plan.interval = TimerSeconds(f.Word(9), f.Word(10), f.Long(11));
        plan.encoding = {5, uint64_t(f.Word(22)) * 65536 + f.Word(21)};
        s.StartStream(std::make_unique<NoiseStream>(st, plan, f.Word(20)));
    });
// clang-format on

} // namespace
