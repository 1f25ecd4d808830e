/*
 * Turns voltmeter readings of the eight DAC outputs into gains and offsets, and carries them to
 * and from the instrument as a 48-byte record. Readings pass CheckDacReadings, then
 * ComputeDacCalibration, then CheckDacResults. ComputeDacCalibration must run before Write,
 * because the record takes its offsets from the computed field. Read and Write leave the
 * process-wide gains and offsets alone; CalibratedDacWord sees new values only after SetDacGain
 * and g_fDacOffset are set.
 */
#include "run/calibration/DacCalibration.h"

#include "link/LinkFrame.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "stage/CStageSender.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRecordAddress = 244;
constexpr int kRecordBytes = 48;
constexpr uint16_t kCmdDac = 5;
constexpr uint16_t kCmdMemoryRead = 112;

// Gains 0 and 5 to 7; 1 to 4 live in g_afRangeCal.
float g_afDacGainOwn[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Returns a reference so that reading and setting share one mapping; dac must be 0 to 7.
// CalibrateConverters also writes g_afRangeCal, which changes gains 1 to 4 here.
float& GainSlot(int dac)
{
    if (dac >= 1 && dac <= 4) return g_afRangeCal[dac - 1];
    // DACs 5, 6 and 7 land in slots 1, 2 and 3.
    return g_afDacGainOwn[dac == 0 ? 0 : dac - 4];
}

} // namespace

float g_fDacOffset[8] = {};

float DacGain(int dac) { return GainSlot(dac); }
void SetDacGain(int dac, float gain) { GainSlot(dac) = gain; }

const char* DacErrorText(int kind)
{
    switch (kind) {
    case 1: return "Link failed.";
    case 2: return "DAC gain out of range.";
    case 3: return "DAC offset out of range.";
    case 4: return "DAC +10V out of range.";
    case 5: return "DAC -10V out of range.";
    case 6: return "DAC 0V out of range.";
    case 7: return "DAC calibration data is not stored. Please calibrate and save.";
    default: return "";
    }
}

void ShowDacError(int kind)
{
    vnk::Prompt::BeepAndShow(DacErrorText(kind), vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}

int CheckDacReadings(const SDacCalibration& c)
{
    // The bounds are doubles, the readings single precision: a typed 10.1 lies above 10.1.
    auto inBand = [](float v) {
        // Only the magnitude counts, as in the gain and the record.
        return std::fabs(double(v)) >= 9.9 && std::fabs(double(v)) <= 10.1;
    };
    for (float v : c.fPlus10)
        if (!inBand(v)) return 4;
    for (float v : c.fMinus10)
        if (!inBand(v)) return 5;
    for (float v : c.fZero)
        if (std::fabs(double(v)) > 0.02) return 6;
    return 0;
}

void ComputeDacCalibration(SDacCalibration& c)
{
    for (int i = 0; i < 8; ++i) {
        const double sum = std::fabs(double(c.fPlus10[i])) + std::fabs(double(c.fMinus10[i]));
        // Readings of 10.02 and -10.02 give 20 / 20.04 = 0.998. All-zero readings give 1 instead
        // of a division by zero.
        c.fGain[i] = sum > 0 ? float(20.0 / sum) : 1.0f;
        c.fOffset[i] = c.fZero[i];
    }
}

int CheckDacResults(const SDacCalibration& c)
{
    // The negated form also rejects NaN. Readings of 9.9005 V on both sides pass CheckDacReadings
    // but give 1.01005 and fail here.
    for (float g : c.fGain)
        if (!(double(g) >= 0.99 && double(g) <= 1.01)) return 2;
    for (float o : c.fOffset)
        if (!(double(o) >= -0.02 && double(o) <= 0.02)) return 3;
    return 0;
}

std::vector<uint8_t> DacRecordBytes(const SDacCalibration& c)
{
    std::vector<uint8_t> bytes;
    auto put = [&bytes](double w) {
        const uint32_t v = uint32_t(std::clamp(std::trunc(w), 0.0, 65535.0));
        bytes.push_back(uint8_t(v & 0xFF));
        bytes.push_back(uint8_t(v >> 8));
    };
    for (float v : c.fPlus10) put(std::fabs(double(v)) / 10 * 32768 + 0.5);
    for (float v : c.fMinus10) put(std::fabs(double(v)) / 10 * 32768 + 0.5);
    // Mid-scale 32768 stands for 0 V, so 0.01 V is stored as 32801.
    for (float v : c.fOffset) put(double(v) / 10 * 32768 + 32768.5);
    return bytes;
}

bool DecodeDacRecord(const uint16_t words[24], SDacCalibration& c)
{
    // A checked +10 V reading encodes to at most 33096, so it can't be mistaken for the marker. On
    // false, c is untouched.
    if (words[0] == 65535) return false;
    for (int i = 0; i < 8; ++i) {
        c.fPlus10[i] = float(words[i] / 32768.0 * 10);
        // The record holds magnitudes, so these come back positive.
        c.fMinus10[i] = float(words[8 + i] / 32768.0 * 10);
        c.fZero[i] = float((words[16 + i] - 32768.0) / 32768 * 10);
    }
    // Gains aren't in the record and are derived again.
    ComputeDacCalibration(c);
    return true;
}

int32_t UncalibratedDacWord(double v) { return int32_t(std::trunc(v / 10 * 32767 + 32768 + 0.1)); }

int32_t CalibratedDacWord(int dac, double t)
{
    // Gain 1.002, offset 0.01 V and a 5 V target give 5.00 V, word 49151.
    const double w =
        (double(DacGain(dac)) * t - double(g_fDacOffset[dac])) / 10 * 32767 + 32768 + 0.1;
    // A gain above 1 can push a full-scale target past 16 bits.
    return int32_t(std::clamp(std::trunc(w), 0.0, 65535.0));
}

bool DacCalibrationLoaded()
{
    for (int i = 0; i < 8; ++i)
        if (DacGain(i) != 1.0f) return true;
    return false;
}

bool CDacCalibrationLink::SetDacs(const int32_t words[8])
{
    m_bLinked = HandshakeRetrying(m_link, m_nModel);
    if (!m_bLinked) return false;
    SendFrameBody(m_link, kCmdDac, words, 8);
    return true;
}

int CDacCalibrationLink::Write(const SDacCalibration& c)
{
    m_bLinked = HandshakeRetrying(m_link, m_nModel);
    if (!m_bLinked) return -1;
    vnk::Sleep(100);
    CStageSender sender(m_link);
    const int step = sender.WriteMemory(m_nModel, kRecordAddress, DacRecordBytes(c));
    m_bLinked = sender.m_bLinked;
    return step == 0 ? 0 : 1; // the write has shown its own message
}

int CDacCalibrationLink::Read(SDacCalibration& c)
{
    m_bLinked = HandshakeRetrying(m_link, m_nModel);
    if (!m_bLinked) return 1;
    vnk::Sleep(100);
    SendFrameBody(m_link, kCmdMemoryRead, {kRecordAddress, kRecordBytes});
    uint16_t words[24];
    for (uint16_t& w : words) {
        const int lo = m_link.ReadReplyByte(kReplyLimitMs);
        // After a missing low byte the high byte isn't waited for.
        const int hi = lo < 0 ? -1 : m_link.ReadReplyByte(kReplyLimitMs);
        if (hi < 0) {
            m_bLinked = 0;
            return 1;
        }
        w = uint16_t(lo | hi << 8);
    }
    return DecodeDacRecord(words, c) ? 0 : 7;
}
