// Multi-current steps: start command 88 with the 152-word segment block. Per cycle the
// enabled steps (enabled words 97..108) run in order, each for its reading count (words
// 73..84) at the current of its control word (words 85..96, a scan-converter word) on its
// range code (words 49..60): the cathodic current +V x 10^-code. One potential reading per
// interval of the 37-word start block behind the table (word 116 on), without a code byte, in
// its sample mode; the stream ends by itself after the block's reading count (words 16/17).
#include "CmdChronopotCell.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "link/InstrumentProtocol.h"

#include <memory>

namespace {

constexpr size_t kModes = 48, kPoints = 72, kDacWords = 84, kEnabled = 96, kBlock = 115;

class CurrentStepsStream : public TimedStream {
public:
    CurrentStepsStream(InstrumentState& st, const CommandFrame& f, const TimedPlan& plan)
        : TimedStream(st, plan), m_cell(st), m_frame(f)
    {
        for (int k = 0; k < 12; ++k)
            if (f.Word(kEnabled + k) && f.Word(kPoints + k)) m_any = true;
    }
    const char* Name() const override { return "current-steps"; }

private:
    void Reading(InstrumentSession& s, uint64_t, double) override
    {
        if (!m_any) return;
        while (m_left == 0) { // the next step that takes part
            m_step = (m_step + 1) % 12;
            if (m_frame.Word(kEnabled + m_step)) m_left = m_frame.Word(kPoints + m_step);
        }
        --m_left;
        const InstrumentState& st = s.State();
        const double amps =
            ControlAnodicAmps(st, m_frame.Word(kDacWords + m_step), m_frame.Word(kModes + m_step));
        SendReading(s, PotentialCode(st, m_cell.DriveCurrent(amps, Plan().interval)));
    }

    GalvanostatCell m_cell;
    CommandFrame m_frame;
    bool m_any = false;
    int m_step = -1;
    uint32_t m_left = 0;
};

// clang-format off
const CommandRegistrar kStartCurrentSteps(kCmdStartCurrentSteps, 152, "start current steps",
    [](InstrumentSession& s, const CommandFrame& f) {
        TimedPlan plan = PlanCurrentControlled(f, kBlock);
        plan.readings = f.Long(kBlock + 15);
        s.StartStream(std::make_unique<CurrentStepsStream>(s.State(), f, plan));
    });
// clang-format on

} // namespace
