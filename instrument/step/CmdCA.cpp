// Chronoamperometry (and chronocoulometry on a current range): the start command 16 with
// its 37-word block. The stream steps the electrode between the block's two levels and
// reports the cell current once per timer interval: the mean over the conversions of 2 us the
// block asks for at the interval's end (a sum's count, an averaged word's 2^k), or for a single
// conversion the current there (two values per reading
// with the second channel), then ends by itself after the block's reading count; the abort byte
// ends it early. On the redox couple a step from well below E0 to well above gives the Cottrell
// decay i = nFAC sqrt(D / (pi t)).
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "ReadingFormat.h"
#include "StepWaveform.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "cells/SecondElectrode.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <memory>
#include <optional>

using namespace vnk::protocol;

namespace {

class StepStream : public TimedStream {
public:
    StepStream(InstrumentState& st, const TimedPlan& plan, const StepWaveform& wave)
        : TimedStream(st, plan), m_wave(wave)
    {
        StartCell(st, wave.rest);
        if (wave.secondInput == 1 && Redox())
            m_second.emplace(Redox()->Options(), SecondElectrodePotential(st, wave.rest));
    }
    const char* Name() const override { return "step"; }

private:
    void Reading(InstrumentSession& s, uint64_t k, double t) override
    {
        const InstrumentState& st = s.State();
        const double e = m_wave.PotentialOfReading(k);
        // The converter reads the window at the interval's end: the cell held to its start,
        // then the mean over it.
        const double window = Plan().window < 0 ? Plan().interval : Plan().window;
        const double open = t - std::min(window, Plan().interval);
        if (open > CellTime()) CellMove(st, e, open);
        const LeadCurrent lead = CellMove(st, e, t);
        const double amps = window > 0 ? lead.mean : lead.end;
        SendReading(s, CurrentCode(st, amps));
        if (m_wave.secondInput == 2) {
            SendReading(s, st.CodeOfVolts(4, e)); // the auxiliary input follows electrode 1
        } else if (m_wave.secondInput == 1) {
            double amps2 = 0;
            if (m_second && Redox())
                amps2 = m_second->Advance(SecondElectrodePotential(st, e), Plan().interval,
                                          Redox()->LastFaradaic());
            SendReading(s, st.CodeOfVolts(2, SecondCurrentVolts(st, amps2)));
        }
    }

    StepWaveform m_wave;
    std::optional<SecondElectrode> m_second;
};

} // namespace

StepWaveform PlanSteps(const InstrumentState& st, const CommandFrame& f)
{
    auto w = [&](int n) { return f.Word(size_t(n - 1)); };
    const double eStep = ScanStepVolts(st);
    const double bias =
        (w(2) + w(3) / 65536.0 - 32768.0) * kDacFullScaleVolts * kDacOutputGain / 32767.0;
    auto volts = [&](uint16_t word) { return (word - 32768.0) * eStep + bias; };
    StepWaveform p;
    p.rest = volts(w(1));
    p.levels[0] = volts(w(6));
    p.levels[1] = volts(w(7));
    p.perStep = w(18) > 0 ? w(18) : 1;
    p.secondInput = w(20) >= 20 ? (w(35) == 2 ? 2 : 1) : 0;
    return p;
}

TimedPlan PlanStepTimeBase(const CommandFrame& f)
{
    TimedPlan p;
    p.interval = TimerSeconds(f.Word(9), f.Word(10), f.Long(11));
    const uint64_t summed = uint64_t(f.Word(22)) * 65536 + f.Word(21);
    // Each value stands for its conversions of 2 us at the interval's end: a sum's word-22/23
    // count, an averaged word's 2^k (word 22), a single conversion the end alone.
    switch (f.Word(19) % 10) {
    case 3: p.encoding = {3, summed}, p.window = double(summed) * kConversionS; break;
    case 4: p.encoding = {4, summed}, p.window = double(summed) * kConversionS; break;
    case 5: p.encoding = {5, summed}, p.window = double(summed) * kConversionS; break;
    case 0: p.encoding = {2, 1}, p.window = 0; break;
    default:
        p.encoding = {2, 1}, p.window = std::max(f.Word(21), uint16_t(1)) * kConversionS;
        break;
    }
    p.readings = f.Long(15);
    return p;
}

namespace {

// clang-format off
const CommandRegistrar kStartSteps(kCmdStartSteps, 37, "start steps",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        s.StartStream(std::make_unique<StepStream>(st, PlanStepTimeBase(f), PlanSteps(st, f)));
    });
// clang-format on

} // namespace
