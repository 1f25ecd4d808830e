// Chronopotentiometry with a current ramp: start command 68 with its 37-word block. The
// control voltage starts at word 1 (a scan-converter word) and moves by the signed 16.16
// step count of words 4 (low) and 5 (high) per reading, on range code word 8; this command
// runs its ramp with the opposite polarity of the other current starts (a positive control
// voltage is an anodic current). One potential reading per interval (mode 1 or 2 a word, 3 a
// 24-bit and 4 a 32-bit sum), until the host's abort byte; 19 and 17 pause and resume.
#include "CmdChronopotCell.h"
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "link/InstrumentProtocol.h"

#include <cmath>
#include <memory>

namespace {

class CurrentRampStream : public TimedStream {
public:
    CurrentRampStream(InstrumentState& st, const CommandFrame& f, const TimedPlan& plan)
        : TimedStream(st, plan), m_cell(st)
    {
        m_start = ControlVolts(st, f.Word(0));
        const int32_t steps = int32_t(uint32_t(f.Word(3)) | (uint32_t(f.Word(4)) << 16));
        m_step = steps / 65536.0 * (ControlVolts(st, 32769) - ControlVolts(st, 32768));
        m_scale = std::pow(10.0, -int(f.Word(7)));
    }
    const char* Name() const override { return "current-ramp"; }

private:
    void Reading(InstrumentSession& s, uint64_t k, double) override
    {
        const double control = m_start + double(k - 1) * m_step;
        const double e = m_cell.DriveCurrent(control * m_scale, Plan().interval);
        SendReading(s, PotentialCode(s.State(), e));
    }

    GalvanostatCell m_cell;
    double m_start = 0, m_step = 0, m_scale = 1;
};

// clang-format off
const CommandRegistrar kStartCurrentRamp(kCmdStartCurrentRamp, 37, "start current ramp",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.StartStream(std::make_unique<CurrentRampStream>(s.State(), f, PlanCurrentControlled(f)));
    });
// clang-format on

} // namespace
