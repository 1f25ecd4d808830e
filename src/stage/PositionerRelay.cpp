/*
 * Builds the positioner instructions, sends them inside a stage command and reads back what the
 * positioner answers. A value is first turned into four data bytes, which are then packed in pairs
 * into three words for the sender; the six reply bytes come back one at a time and the last four
 * are joined into a signed count. Nothing is kept between calls, so callers hold the instruction
 * and the reply buffer themselves.
 */
#include "stage/PositionerRelay.h"

#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>

namespace vnk::stage {

bool IsRelayInstruction(int n)
{
    static const int kAccepted[] = {0,  1,  2,  20, 21, 22, 23, 36, 40, 41,
                                    42, 43, 45, 48, 50, 51, 52, 53, 60};
    return std::find(std::begin(kAccepted), std::end(kAccepted), n) != std::end(kAccepted);
}

bool ReplyCarriesPosition(int n)
{
    return n == 20 || n == 21 || n == 23 || n == 36 || n == 45 || n == 60;
}

void RelayInstruction::Words(int32_t words[3]) const
{
    // Device 1 with instruction 20 gives 20 x 256 + 1 = 5121.
    words[0] = instruction * 256 + device;
    words[1] = data[1] * 256 + data[0];
    words[2] = data[3] * 256 + data[2];
}

namespace {

// Truncation toward zero held inside the 32-bit range the data bytes carry.
uint32_t Count(double x)
{
    // Written as a negated test so that NaN also gives 0; converting NaN to an integer would be
    // undefined.
    if (!(x > 0)) return 0;
    return x >= 4294967295.0 ? 4294967295u : uint32_t(x);
}

int32_t Held(double x, int lo, int hi)
{
    // NaN and infinities count as 0 before the clamp, so for the limits 40..45 they end at 40.
    const double t = std::trunc(std::isfinite(x) ? x : 0);
    return int32_t(std::clamp(t, double(lo), double(hi)));
}

} // namespace

RelayInstruction EncodeRelayInstruction(int device, int instruction, double value,
                                        bool inMicrometres)
{
    RelayInstruction r;
    r.device = instruction == 2 ? 0 : device;
    r.instruction = instruction;
    uint32_t c = 0;
    bool negative = false;
    const double x = std::fabs(value);
    // clang-format off
    switch (instruction) {
    // Truncated, not rounded: 10 um / 0.09921875 = 100.79 gives 100 microsteps.
    case 20: case 45: c = inMicrometres ? Count(x / kMicrostepUm) : Count(x); break;
    case 21: c = inMicrometres ? Count(x / kMicrostepUm) : Count(x); negative = value < 0; break;
    case 22: case 40: c = Count(x); negative = value < 0; break;
    case 41: case 42: case 43: c = uint32_t(Held(value, 1, 255)); break;
    case 48: c = uint32_t(Held(value, 0, 254)); break;
    case 53: c = uint32_t(Held(value, 40, 45)); break;
    default: break;
    }
    // clang-format on
    if (negative) c = ~c + 1; // the four bytes hold -c as a 32-bit two's complement
    // Least significant byte first: -3 is held as 4294967293 and gives 253, 255, 255, 255.
    for (int k = 0; k < 4; ++k) r.data[k] = uint8_t(c >> (8 * k));
    return r;
}

int32_t ReplyData(const uint8_t reply[6])
{
    const uint32_t u = uint32_t(reply[2]) | uint32_t(reply[3]) << 8 | uint32_t(reply[4]) << 16 |
                       uint32_t(reply[5]) << 24;
    return int32_t(u);
}

int SendRelayInstruction(CStageSender& sender, int32_t model, const RelayInstruction& ins,
                         uint32_t firstByteMs, uint8_t reply[6])
{
    int32_t words[3];
    ins.Words(words);
    // Cleared before the send, so after a failed handshake or a reply that breaks off the bytes
    // not received read 0.
    std::fill(reply, reply + 6, uint8_t(0));
    if (!sender.Send(model, kCmdPositionerRelay, words, 3)) return -1;
    if (ins.instruction == 0) return 1;
    for (int i = 0; i < 6; ++i) {
        const int b = sender.ReadStatus(i == 0 ? firstByteMs : kStageReplyMs);
        if (b < 0) return 0;
        reply[i] = uint8_t(b);
    }
    return 1;
}

int32_t PiezoHighVoltageWord(float volts)
{
    // Clamped first, so the word stays within 0..65535; 75 V gives 32767.5, cut to 32767.
    const double v = std::clamp(double(volts), 0.0, 150.0);
    return int32_t(v / 150.0 * 65535.0);
}

} // namespace vnk::stage
