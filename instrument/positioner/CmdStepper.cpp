// The stepper motors: move (133), home (131) and position (134). A move or home takes its
// time on the instrument's clock and then answers its status byte (1 forward limit, 2
// reverse limit, 33 controller fault, 0 otherwise) and, for a move with flag bit 4, the two
// position words; the abort byte 27 stops the motor where it is and nothing is answered.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "StageModel.h"
#include "StepperStream.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace vnk::stage;

namespace {

// Axis, distance (nm, low and high word), speed (nm/s, low and high word), control word.
void StartStepperMove(InstrumentSession& s, const CommandFrame& f, bool home)
{
    const int axis = std::clamp<int>(f.Word(0), 1, 3);
    StageModel& st = s.State().stage;
    StepperAxis& a = st.stepper[axis - 1];
    const double dist = double(f.Long(1));
    const double speed = std::max(1.0, double(f.Long(3)));
    const bool forward = (f.Word(5) & 1) != 0;
    double to = a.positionNm + (forward ? dist : -dist);
    int status = StepperTarget(st, a, to);
    const double seconds = std::fabs(to - a.positionNm) / speed;
    const bool positionAfter = !home && (f.Word(5) & 4) != 0;
    s.StartStream(
        std::make_unique<StepperStream>(axis, a.positionNm, to, seconds, status, positionAfter));
}

// clang-format off
const CommandRegistrar kMove(kCmdStepperMove, 6, "stepper move",
    [](InstrumentSession& s, const CommandFrame& f) { StartStepperMove(s, f, false); });
const CommandRegistrar kHome(kCmdStepperHome, 6, "stepper home",
    [](InstrumentSession& s, const CommandFrame& f) { StartStepperMove(s, f, true); });
const CommandRegistrar kPosition(kCmdStepperPosition, 1, "stepper position",
    [](InstrumentSession& s, const CommandFrame& f) {
        s.Reply(s.State().stage.PositionWords(std::clamp<int>(f.Word(0), 1, 3)));
    });
// clang-format on

} // namespace
