// The positioner relay (73, count 3): the three words carry a six-byte positioner
// instruction (device, instruction, data least significant byte first); the positioner it
// names answers six bytes (its device number, the instruction, four data bytes). Device 0
// addresses all three and the first answers. Reset (0) is not answered.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentState.h"
#include "ServiceStage.h"

#include <algorithm>

namespace {

int32_t Data(const CommandFrame& f)
{
    return int32_t(uint32_t(f.Word(1)) | uint32_t(f.Word(2)) << 16);
}

void Answer(InstrumentSession& s, int device, int instruction, int32_t data)
{
    const uint32_t u = uint32_t(data);
    s.Reply({uint8_t(device), uint8_t(instruction), uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16),
             uint8_t(u >> 24)});
}

// clang-format off
const CommandRegistrar kRelay(73, 3, "positioner relay", [](InstrumentSession& s, const CommandFrame& f) {
    ServiceStage& st = ServiceStageOf(s.State());
    const int device = f.Word(0) & 0xFF;
    const int instruction = f.Word(0) >> 8;
    const int32_t data = Data(f);
    if (st.positionerSilent || instruction == 0 || device > 3) return;
    const int first = device == 0 ? 1 : device;
    auto clampPos = [&](int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, st.positionerMax)); };
    auto each = [&](auto fn) {
        for (int d = (device == 0 ? 1 : device); d <= (device == 0 ? 3 : device); ++d) fn(st.positioner[d - 1]);
    };
    Positioner& p = st.positioner[first - 1];
    switch (instruction) {
    case 1: each([](Positioner& q) { q.microsteps = 0; }); Answer(s, first, 1, 0); break;
    case 2: Answer(s, first, 2, first); break;
    case 20: each([&](Positioner& q) { q.microsteps = clampPos(data); }); Answer(s, first, 20, p.microsteps); break;
    case 21: each([&](Positioner& q) { q.microsteps = clampPos(int64_t(q.microsteps) + data); });
        Answer(s, first, 21, p.microsteps); break;
    case 23: case 36: case 60: Answer(s, first, instruction, p.microsteps); break;
    case 45: each([&](Positioner& q) { q.microsteps = clampPos(data); }); Answer(s, first, 45, p.microsteps); break;
    case 40: case 41: case 42: case 43: each([&](Positioner& q) { q.settings[instruction - 40] = data; });
        Answer(s, first, instruction, data); break;
    case 50: Answer(s, first, 50, 2010); break;
    case 51: Answer(s, first, 51, 504); break;
    case 52: Answer(s, first, 52, 120); break;
    case 53: Answer(s, first, 53, data == 45 ? p.microsteps : data >= 40 && data <= 45 ? p.settings[data - 40] : 0); break;
    default: Answer(s, first, instruction, data); break;
    }
});
// clang-format on

} // namespace
