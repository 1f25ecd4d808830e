// The stepper motors: move (133), home (131) and position (134). A move or home takes its
// time on the instrument's clock and then answers its status byte (1 forward limit, 2
// reverse limit, 33 controller fault, 0 otherwise) and, for a move with flag bit 4, the two
// position words; the abort byte 27 stops the motor where it is and nothing is answered.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "StageModel.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vnk::stage;

namespace {

class StepperMove : public InstrumentStream {
public:
    StepperMove(int axis, double fromNm, double toNm, double seconds, int status, bool positionAfter)
        : m_axis(axis), m_from(fromNm), m_to(toNm), m_seconds(seconds), m_status(status),
          m_positionAfter(positionAfter)
    {
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        m_clock = clockS;
        if (clockS < m_seconds) return true;
        StageModel& st = s.State().stage;
        if (m_status != kStatusControllerFault) st.stepper[m_axis - 1].positionNm = m_to;
        s.Send(uint8_t(m_status));
        if (m_positionAfter && m_status != kStatusControllerFault) s.Send(st.PositionWords(m_axis));
        return false;
    }
    bool OnHostByte(InstrumentSession& s, uint8_t byte) override
    {
        if (byte != 27) return true;
        const double f = m_seconds > 0 ? std::min(1.0, m_clock / m_seconds) : 1.0;
        s.State().stage.stepper[m_axis - 1].positionNm = m_from + (m_to - m_from) * f;
        return false;
    }
    const char* Name() const override { return "stepper-move"; }

private:
    int m_axis;
    double m_from, m_to, m_seconds, m_clock = 0;
    int m_status;
    bool m_positionAfter;
};

// Axis, distance (nm, low and high word), speed (nm/s, low and high word), control word.
void StartMove(InstrumentSession& s, const CommandFrame& f, bool home)
{
    const int axis = std::clamp<int>(f.Word(0), 1, 3);
    StageModel& st = s.State().stage;
    StepperAxis& a = st.stepper[axis - 1];
    const double dist = double(f.Long(1));
    const double speed = std::max(1.0, double(f.Long(3)));
    const bool forward = (f.Word(5) & 1) != 0;
    double to = a.positionNm + (forward ? dist : -dist);
    int status = 0;
    if (to >= a.travelNm) {
        to = a.travelNm;
        status = kStatusForwardLimit;
    } else if (to <= 0) {
        to = 0;
        status = kStatusReverseLimit;
    }
    if (st.motorFault) status = kStatusControllerFault;
    const double seconds = std::fabs(to - a.positionNm) / speed;
    const bool positionAfter = !home && (f.Word(5) & 4) != 0;
    s.StartStream(std::make_unique<StepperMove>(axis, a.positionNm, to, seconds, status, positionAfter));
}

const CommandRegistrar kMove(kCmdStepperMove, 6, "stepper move",
    [](InstrumentSession& s, const CommandFrame& f) { StartMove(s, f, false); });
const CommandRegistrar kHome(kCmdStepperHome, 6, "stepper home",
    [](InstrumentSession& s, const CommandFrame& f) { StartMove(s, f, true); });
const CommandRegistrar kPosition(kCmdStepperPosition, 1, "stepper position",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.Reply(s.State().stage.PositionWords(std::clamp<int>(f.Word(0), 1, 3)));
    });

} // namespace
