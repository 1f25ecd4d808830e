// Command 79: the boundary approach of the piezo calibration. The stepper of the axis drives
// forward until the stage, pushed out by its piezo's present extension, touches the axis's
// boundary contact, or until the distance is used up. It takes its time on the instrument's
// clock and answers one status byte: 1 the distance went by without contact, 2 the motor
// does not answer, 0 the contact was met.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "StageModel.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vnk::stage;

namespace {

class BoundaryApproach : public InstrumentStream {
public:
    BoundaryApproach(int axis, double toNm, double seconds, int status)
        : m_axis(axis), m_to(toNm), m_seconds(seconds), m_status(status)
    {
    }
    bool Step(InstrumentSession& s, double clockS) override
    {
        if (clockS < m_seconds) return true;
        s.State().stage.stepper[m_axis].positionNm = m_to;
        s.Send(uint8_t(m_status));
        return false;
    }
    const char* Name() const override { return "boundary-approach"; }

private:
    int m_axis;
    double m_to, m_seconds;
    int m_status;
};

// Axis 1..3, distance (nm, low and high word), speed (nm/s, low and high word), control word.
// clang-format off
const CommandRegistrar kBoundary(kCmdBoundaryApproach, 6, "boundary approach",
    [](InstrumentSession& s, const CommandFrame& f) {
        StageModel& st = s.State().stage;
        const int axis = std::clamp<int>(f.Word(0), 1, 3) - 1;
        StepperAxis& a = st.stepper[axis];
        if (st.noMotor) {
            s.Reply({uint8_t(kApproachNoMotor)});
            return;
        }
        const double from = a.positionNm;
        const double dist = double(f.Long(1));
        const double speed = std::max(1.0, double(f.Long(3)));
        const double contact = st.boundaryNm[axis] - st.piezo[axis].ExtensionNm();
        double to = from + dist;
        int status = kApproachNoContact;
        if (!st.noBoundary && to >= contact) {
            to = std::max(from, contact);
            status = 0;
        }
        to = std::min(to, a.travelNm);
        s.StartStream(std::make_unique<BoundaryApproach>(axis, to, (to - from) / speed, status));
    });
// clang-format on

} // namespace
