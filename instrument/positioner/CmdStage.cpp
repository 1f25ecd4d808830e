// The piezo stage: the closed-loop controller (command 90), the controller's own ramp (78)
// and the direct drive words of an uncalibrated move (63, 64, 65 with one word).
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "StageModel.h"
#include "link/InstrumentProtocol.h"
#include "stage/StageProtocol.h"

#include <cmath>

using namespace vnk::stage;

namespace {

std::vector<uint8_t> Bytes(uint32_t v, int n)
{
    std::vector<uint8_t> r;
    for (int i = 0; i < n; ++i) r.push_back(uint8_t(v >> (8 * i)));
    return r;
}

// What the sensor of an axis reads: its position, or with the sensor fault 10 % of the
// span beside it.
uint32_t SensorReading(const StageModel& st, int axis)
{
    const PiezoAxis& p = st.piezo[axis];
    uint32_t r = p.Reading(p.positionUm);
    if (st.piezoStuck) r += (p.hi - p.lo) / 10;
    return r;
}

// clang-format off
const CommandRegistrar kClosedLoop(kCmdClosedLoop, 5, "closed-loop controller",
    [](InstrumentSession& s, const CommandFrame& f) {
        StageModel& st = s.State().stage;
        const int sub = f.Word(0);
        switch (sub) {
        case kSubPresence: {
            // The piezo model's controller answers its presence check with 90.
            const bool piezoModel = s.State().model == vnk::protocol::kModelPiezoProbe;
            s.Reply({uint8_t(st.noController ? 0 : piezoModel ? 90 : kClosedLoopPresent)});
            break;
        }
        case 1: case 2: case 3: {
            PiezoAxis& p = st.piezo[sub - 1];
            p.positionUm = p.PositionOf(double(f.Long(2)));
            break;
        }
        case 4: case 5: case 6: st.piezo[sub - 4].Drive(f.Word(2) * 10.0 / 65535); break;
        case 7: case 8: case 9: s.Reply(Bytes(SensorReading(st, sub - 7), 3)); break;
        case kSubStartClosedLoop: st.closedLoopRunning = true; break;
        case kSubLoadScales:
            // Without words it stops the tracking (the controller panel's Stop).
            if (f.Word(1) == 0) {
                st.closedLoopRunning = false;
                break;
            }
            for (int i = 0; i < 3; ++i) st.scale[i] = f.Word(2 + i);
            break;
        case 12: case 13: case 14: st.converterSettings[sub - 12] = f.Word(2); break;
        case 15: case 16: case 17: s.Reply(Bytes(SensorReading(st, sub - 15), 4)); break;
        default: break;
        }
    });

// 78: steps, start reading (low, high), increment per step in 16.16 readings (low, high;
// 2^32 - i for a negative one), axis 0..2, divider, 0. One byte when the ramp is done.
const CommandRegistrar kRamp(kCmdPiezoRamp, 8, "piezo ramp",
    [](InstrumentSession& s, const CommandFrame& f) {
        const int axis = f.Word(5) % 3;
        PiezoAxis& p = s.State().stage.piezo[axis];
        const double start = double(f.Long(1));
        const double incr = double(int32_t(f.Long(3))) / 65536.0;
        p.positionUm = p.PositionOf(start + f.Word(0) * incr);
        s.Reply({vnk::protocol::kReplyAck});
    });
// clang-format on

// 63, 64, 65 with one word: the drive word of X, Y, Z (0.5 V .. 9.5 V over the travel).
void DirectDrive(InstrumentSession& s, const CommandFrame& f, int axis)
{
    PiezoAxis& p = s.State().stage.piezo[axis];
    p.positionUm = std::clamp((f.Word(0) * 10.0 / 65535 - 0.5) / 9 * p.travelUm, 0.0, p.travelUm);
}
// clang-format off
const CommandRegistrar kDriveX(kCmdDirectPiezoX, 1, "piezo drive X",
    [](InstrumentSession& s, const CommandFrame& f) { DirectDrive(s, f, 0); });
const CommandRegistrar kDriveY(kCmdDirectPiezoX + 1, 1, "piezo drive Y",
    [](InstrumentSession& s, const CommandFrame& f) { DirectDrive(s, f, 1); });
const CommandRegistrar kDriveZ(kCmdDirectPiezoX + 2, 1, "piezo drive Z",
    [](InstrumentSession& s, const CommandFrame& f) { DirectDrive(s, f, 2); });
// clang-format on

} // namespace
