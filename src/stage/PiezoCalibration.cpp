/*
 * Packs and unpacks the eight-byte calibration block, maps micrometres to sensor readings and
 * back, and sends the piezo commands through the stage sender. ApplyBlock turns a block into the
 * calibration that the mapping functions and SendLoopGains work from. LoopGainWord is the common
 * test that the high reading lies above the low one. Reads tell a failed handshake (NoLink) from a
 * missing reply (Silent).
 */
#include "stage/PiezoCalibration.h"

#include "platform/Prompt.h"
#include "stage/StageProtocol.h"

#include <cmath>
#include <cstdio>

namespace vnk::stage {

// Low byte first throughout: three bytes of low reading, three of high reading, two of range.
// Range bytes 0x10, 0x27 are 10000 hundredths, or 100 um.
uint32_t BlockLo(const uint8_t* b) { return b[0] | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16); }
uint32_t BlockHi(const uint8_t* b) { return b[3] | (uint32_t(b[4]) << 8) | (uint32_t(b[5]) << 16); }
uint32_t BlockRange(const uint8_t* b) { return b[6] | (uint32_t(b[7]) << 8); }
// Looks only at the low reading, so the first three bytes are enough to tell.
bool BlockEmpty(const uint8_t* b) { return b[0] == 255 && b[1] == 255 && b[2] == 255; }

uint32_t RangeHundredths(float rangeUm)
{
    const double h = double(rangeUm) * 100;
    // Catches NaN as well as zero and negative ranges; the cap below keeps a range over 655.35 um
    // from wrapping in its two bytes.
    if (!(h > 0)) return 0;
    return h >= 65535 ? 65535u : uint32_t(h);
}

void EncodeBlock(uint32_t lo, uint32_t hi, float rangeUm, uint8_t* b)
{
    const uint32_t range = RangeHundredths(rangeUm);
    b[0] = uint8_t(lo), b[1] = uint8_t(lo >> 8), b[2] = uint8_t(lo >> 16);
    b[3] = uint8_t(hi), b[4] = uint8_t(hi >> 8), b[5] = uint8_t(hi >> 16);
    b[6] = uint8_t(range % 256), b[7] = uint8_t(range / 256);
}

bool PlausibleFileBlock(const uint8_t* b)
{
    const double lo = BlockLo(b), hi = BlockHi(b);
    const uint32_t range = BlockRange(b);
    return hi > lo && hi - lo >= kMinSensorSpan && range >= uint32_t(kMinFileRange) &&
           range <= uint32_t(kMaxFileRange);
}

bool MeasuredRangeAccepted(int axis, float range)
{
    // Both limits are accepted, while NaN fails the comparisons and is reported.
    if (range >= kMinMeasuredRangeUm && range <= kMaxMeasuredRangeUm) return true;
    char text[160];
    std::snprintf(
        text, sizeof text,
        "%c piezo calibration failed: the measured full range of %.1f um lies outside 50 to 200 um.",
        "XYZ"[axis], double(range));
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
    return false;
}

// The gain is inverse to the sensor span and is capped at 65535 for short spans. On false the word
// is left untouched.
bool LoopGainWord(double lo, double hi, uint32_t& word)
{
    if (!(hi > lo)) return false;
    const double w = double(kLoopGainNumerator) / (hi - lo) * 65536;
    word = w >= 65535 ? 65535u : uint32_t(w);
    return true;
}

// A refused block leaves cal as it was, flag included. The raw bytes are not copied here; callers
// that need them do so themselves.
bool ApplyBlock(PiezoAxisCal& cal, const uint8_t* block)
{
    uint32_t gain = 0;
    const float lo = float(BlockLo(block)), hi = float(BlockHi(block));
    if (!LoopGainWord(lo, hi, gain)) return false;
    cal.lo = lo;
    cal.hi = hi;
    cal.loopGain = gain;
    cal.calibrated = 1;
    return true;
}

uint32_t SensorTarget(const PiezoAxisCal& cal, double rangeUm, double um)
{
    const double l = cal.lo, h = cal.hi;
    // With readings 1000000 to 5000000 over 100 um, 25 um maps to 2000000. Targets below zero are
    // held at 0, which the slack under the range can call for; there is no upper limit here.
    const double t = l + (h - l) / rangeUm * um;
    return t > 0 ? uint32_t(t) : 0u;
}

float SensorPosition(const PiezoAxisCal& cal, double rangeUm, double reading)
{
    const double l = cal.lo, h = cal.hi;
    // A reading outside the calibrated span gives 0, the same as one at the low end.
    if (!(h > l) || reading < l || reading > h) return 0.0f;
    return float((reading - l) * rangeUm / (h - l));
}

double SensorDeviation(const PiezoAxisCal& cal, double rangeUm, double um, double reading)
{
    const double l = cal.lo, h = cal.hi;
    // The error as a part of the span: with 4000000 counts of span, 200000 counts off is 0.05. The
    // calibration must have its high reading above the low one.
    return std::fabs(reading - (l + (h - l) / rangeUm * um)) / (h - l);
}

namespace {

StageRead ReadBytes(CStageSender& s, int n, double& value)
{
    return s.ReadReply(n, kStageReplyMs, value) ? StageRead::Ok : StageRead::Silent;
}

} // namespace

StageRead ReadStoredBlock(CStageSender& s, int32_t model, int axis, uint8_t* block, bool& empty)
{
    empty = false;
    const int address = kCalibrationAddress[axis];
    double v = 0;
    // Three bytes are read first to spot an empty store, and the full block only after that. Both
    // kinds of empty return Ok, so callers must look at the flag too.
    if (!s.Send(model, kCmdMemoryRead, {address, 3})) return StageRead::NoLink;
    if (ReadBytes(s, 3, v) != StageRead::Ok) return StageRead::Silent;
    char text[96];
    std::snprintf(text, sizeof text, "No %c piezo calibration data is stored. \nPlease calibrate.",
                  "XYZ"[axis]);
    if (BlockEmpty(s.m_anReply)) {
        empty = true;
        vnk::Prompt::MessageBox(text, "Information", vnk::MB_OK);
        return StageRead::Ok;
    }
    if (!s.Send(model, kCmdMemoryRead, {address, kCalibrationBlockBytes})) return StageRead::NoLink;
    if (ReadBytes(s, kCalibrationBlockBytes, v) != StageRead::Ok) return StageRead::Silent;
    // Copied out at once, because the next reply overwrites the sender's buffer.
    for (int i = 0; i < kCalibrationBlockBytes; ++i) block[i] = s.m_anReply[i];
    // A block whose high reading is not above its low one maps nothing: no calibration.
    uint32_t unused = 0;
    if (!LoopGainWord(BlockLo(block), BlockHi(block), unused)) {
        empty = true;
        vnk::Prompt::MessageBox(text, "Information", vnk::MB_OK);
    }
    return StageRead::Ok;
}

StageRead ReadClosedLoop(CStageSender& s, int32_t model, int sub, int n, double& value)
{
    value = 0;
    if (!s.Send(model, kCmdClosedLoop, {sub, 0, 0, 0, 0})) return StageRead::NoLink;
    return ReadBytes(s, n, value);
}

bool SendPiezoTarget(CStageSender& s, int32_t model, int axis, uint32_t target, int gainA,
                     int gainB)
{
    // The target travels as two 16-bit halves, low first: 2000000 goes as 33920 and 30. Gains 64
    // and 6 share one word, 1600, so gainA must stay below 256 or it spills into gainB.
    return s.Send(model, kCmdClosedLoop,
                  {kSubMoveX + axis, 3, int32_t(target % 65536), int32_t(target / 65536),
                   gainB * 256 + gainA});
}

bool SendPiezoDrive(CStageSender& s, int32_t model, int axis, float volts)
{
    // Holds the drive to 0 to 10 V; fmax also turns NaN into 0. 5 V is sent as 32767.
    const double v = std::fmin(10.0, std::fmax(0.0, double(volts)));
    return s.Send(model, kCmdClosedLoop, {kSubDriveX + axis, 1, int32_t(v * 65535 / 10), 0, 0});
}

bool SendLoopGains(CStageSender& s, int32_t model, const PiezoAxisCal* cal)
{
    int32_t w[3];
    // The factor comes after the cap in LoopGainWord, so the largest word sent is 64879.
    for (int a = 0; a < 3; ++a) w[a] = int32_t(cal[a].loopGain * 0.99);
    return s.Send(model, kCmdClosedLoop, {kSubLoadScales, 3, w[0], w[1], w[2]});
}

} // namespace vnk::stage
