// Chronocoulometry on a charge range: the start command 17 with the 37-word block of the
// steps (see StepWaveform.h). The integrator collects the cell's charge from the start; the
// stream first sends two words (a spare reading, then the integrator's offset), then once
// per timer interval the integrator's output, v = offset + Q_anodic / S, with S = 1e-6 C/V
// divided by ten for each stage switch of the integrator input (command 120, bits 4 to 6).
// With block word 30 set the lowest bit of each word marks an integrator reset; this
// integrator holds the charges of a test cell without one, so the bit stays clear. It ends
// by itself after the block's reading count.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "StepWaveform.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kIntegratorOffsetVolts = 0.015;
constexpr int kSubSteps = 8; // pieces of a reading the charge is summed over

double ChargeScale(const InstrumentState& st)
{
    const auto it = st.lastWords.find(120);
    const uint16_t word = (it == st.lastWords.end() || it->second.empty()) ? 0 : it->second[0];
    const int stages = ((word >> 4) & 1) + ((word >> 5) & 1) + ((word >> 6) & 1);
    return 1e-6 / std::pow(10.0, stages);
}

class IntegratorStream : public TimedStream {
public:
    IntegratorStream(InstrumentState& st, const TimedPlan& plan, const StepWaveform& wave,
                     bool marked)
        : TimedStream(st, plan), m_wave(wave), m_scale(ChargeScale(st)), m_marked(marked)
    {
        StartCell(st, wave.rest);
    }
    const char* Name() const override { return "integrator"; }

private:
    void Reading(InstrumentSession& s, uint64_t k, double t) override
    {
        const InstrumentState& st = s.State();
        if (k == 1) {
            s.SendWord(st.CodeOfVolts(0, 0.0));
            s.SendWord(st.CodeOfVolts(0, kIntegratorOffsetVolts));
        }
        const double e = m_wave.PotentialOfReading(k), dt = Plan().interval / kSubSteps;
        for (int j = 1; j <= kSubSteps; ++j)
            m_charge += CellMove(st, e, t - Plan().interval + j * dt).mean * dt;
        uint16_t code = st.CodeOfVolts(0, kIntegratorOffsetVolts + m_charge / m_scale);
        if (m_marked) code &= 0xFFFE; // the lowest bit marks a reset, and none is needed here
        SendReading(s, code);
    }

    StepWaveform m_wave;
    double m_scale;
    bool m_marked;
    double m_charge = 0;
};

// clang-format off
const CommandRegistrar kStartCharge(kCmdStartCharge, 37, "start charge steps",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        TimedPlan plan = PlanStepTimeBase(f);
        plan.encoding = {2, 1}; // integrator words in every mode
        s.StartStream(std::make_unique<IntegratorStream>(st, plan, PlanSteps(st, f), f.Word(29) == 1));
    });
// clang-format on

} // namespace
