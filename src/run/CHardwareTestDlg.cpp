#include "run/CHardwareTestDlg.h"

#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr uint16_t kCmdMemoryRead = 112;
constexpr uint32_t kTimedByteMs = 100; // the reference bytes are read with this time-out
constexpr double kSamples = 50000;     // samples summed in every calibration measurement

uint32_t Le32(const uint8_t* b)
{
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

bool AllErased(const uint8_t* b, int n)
{
    for (int i = 0; i < n; ++i)
        if (b[i] != 255) return false;
    return true;
}

} // namespace

CHardwareTestDlg::CHardwareTestDlg()
{
    for (int32_t& b : m_anCalRecord) b = 255;
    m_nComPortSel = g_nComPort - 1;
}

bool CHardwareTestDlg::ReadMemory(int address, int count, uint8_t* bytes)
{
    m_bLinked = HandshakeWithRetries(m_link, m_nModel, kHandshakeRetries);
    if (!m_bLinked) return false;
    SendFrameBody(m_link, kCmdMemoryRead, {address, count});
    for (int i = 0; i < count; ++i) {
        const int b = m_link.ReadReplyByte(kReplyLimitMs);
        if (b < 0) {
            m_bLinked = 0;
            return false;
        }
        bytes[i] = static_cast<uint8_t>(b);
    }
    return true;
}

void CHardwareTestDlg::ReadDacReference()
{
    if (g_fRdeCal != 1.0f) {
        m_fRefReading = g_fRdeCal * 5;
        return;
    }
    vnk::Sleep(50);
    m_bLinked = HandshakeWithRetries(m_link, m_nModel, kHandshakeRetries);
    if (!m_bLinked) return;
    SendFrameBody(m_link, kCmdMemoryRead, {kDacReferenceAddress, 4});
    uint8_t b[4];
    for (uint8_t& x : b) x = static_cast<uint8_t>(m_link.ReadByteTimeout(kTimedByteMs));
    if (AllErased(b, 4)) return;
    const double factor = Le32(b) / 2147483648.0;
    g_fRdeCal = (factor >= 0.98 && factor <= 1.02) ? static_cast<float>(factor) : 1.0f;
    m_fRefReading = g_fRdeCal * 5;
}

// The values a record decodes to, before they take effect.
struct SDecodedCalibration {
    float offset[4], gain[4], cc, range[4];
};

namespace {

// A read of the record is asked again once: a reply lost or damaged on the line.
constexpr int kCalibrationReads = 2;
// The calibration stores a record only when its offsets and converter scales pass these
// limits; a read outside them is asked again.
constexpr float kOffsetLimit = 0.12f, kScaleMax = 1.05f, kScaleMin = 0.95f;
// The limits of the potential-range scales (those the calibration reports against).
constexpr float kRangeScaleMax = 1.5f, kRangeScaleMin = 0.5f;

SDecodedCalibration Decode(const uint8_t* rec, float fullScale1)
{
    auto group = [rec](int g) { return static_cast<double>(Le32(rec + 4 * g)); };
    static const double kRange[4] = {10, 2.5, 10, 2.5};
    static const double kLevel[4] = {9, 2.4, 9, 2.4};
    SDecodedCalibration d{};
    for (int i = 0; i < 4; ++i) {
        d.offset[i] = static_cast<float>((group(i) / kSamples - 32768) * kRange[i] / 32768);
        d.gain[i] = static_cast<float>(std::fabs(
            ((group(4 + i) / kSamples - 32768) * kRange[i] / 32768 - d.offset[i]) / kLevel[i]));
    }
    // The CC test's two readings (16 bits each, not summed) give the capacitor factor.
    const float offset1 = std::fabs(d.offset[0]) > kOffsetLimit ? 0.0f : d.offset[0];
    const float gain1 = (d.gain[0] > kScaleMax || d.gain[0] < kScaleMin) ? 1.0f : d.gain[0];
    auto ccVolts = [&](int g) {
        const double s = rec[4 * g] | rec[4 * g + 1] << 8;
        return ((s - 32768) * fullScale1 / 32768 - offset1) / gain1;
    };
    d.cc = float((ccVolts(8) - ccVolts(9)) / 5);
    // Potential ranges 2 to 5: two readings 65000 counts apart on channel 1.
    static const double kSpan[4] = {1.3, 1.984, 9.92, 1.984};
    for (int r = 0; r < 4; ++r) {
        auto reading = [&](int g) { return (group(g) / kSamples - 32768) * 10.0 / 32768 / gain1; };
        const double first = reading(10 + 2 * r), second = reading(11 + 2 * r);
        d.range[r] = static_cast<float>(std::fabs(second - first) / kSpan[r]);
    }
    return d;
}

bool WithinStoredLimits(const SDecodedCalibration& d)
{
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(d.offset[i]) <= kOffsetLimit) || !(d.gain[i] >= kScaleMin) ||
            !(d.gain[i] <= kScaleMax))
            return false;
    return true;
}

} // namespace

bool CHardwareTestDlg::ReadCalibrationRecord(uint8_t* rec, bool* erased)
{
    *erased = false;
    uint8_t head[4];
    if (!ReadMemory(kCalRecordAddress, 4, head)) return false;
    if (AllErased(head, 4)) {
        *erased = true;
        return true;
    }
    return ReadMemory(kCalRecordAddress, kCalRecordBytes, rec);
}

void CHardwareTestDlg::ReadAdcCalibration()
{
    vnk::Sleep(20);
    g_fRdeCal = 1.0f;
    ReadDacReference();

    m_bCalibrationRead = 0;
    uint8_t rec[kCalRecordBytes], earlier[kCalRecordBytes];
    bool haveEarlier = false;
    SDecodedCalibration d{};
    bool decoded = false;
    for (int read = 0; read < kCalibrationReads && !decoded; ++read) {
        bool erased = false;
        if (!ReadCalibrationRecord(rec, &erased)) continue;
        if (erased) {
            m_bCalibrationRead = 1;
            if (vnk::Prompt::MessageBox(
                    "No ADC calibration data is stored. \nDo you want to calibrate now?", "Error",
                    vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) == vnk::IDOK)
                AdcOffsetCheckAndSave();
            return;
        }
        d = Decode(rec, m_afAdcFullScale[0]);
        // Values the calibration would not have stored come of a damaged reply, unless the
        // instrument gives the same bytes again: then the record holds them, and they are
        // bounded below.
        decoded = WithinStoredLimits(d) ||
                  (haveEarlier && std::memcmp(rec, earlier, kCalRecordBytes) == 0);
        std::memcpy(earlier, rec, kCalRecordBytes);
        haveEarlier = true;
    }
    // Read twice in vain: the values stay as they were (not loaded, when they were not), and
    // the caller says so rather than measure with them.
    if (!decoded) return;
    m_bCalibrationRead = 1;
    for (int i = 0; i < 4; ++i) {
        g_fAdcOffset[i] = std::fabs(d.offset[i]) > kOffsetLimit ? 0.0f : d.offset[i];
        g_fAdcGain[i] = (d.gain[i] > kScaleMax || d.gain[i] < kScaleMin) ? 1.0f : d.gain[i];
    }
    g_fCcCapCal = (d.cc > 1.15f || d.cc < 0.85f) ? 1.0f : d.cc;
    // The range scales are bounded as the calibration bounds them; one outside is named.
    std::string outside;
    for (int r = 0; r < 4; ++r) {
        const float scale = d.range[r];
        const bool within = scale >= kRangeScaleMin && scale <= kRangeScaleMax;
        g_afRangeCal[r] = within ? scale : 1.0f;
        if (within) continue;
        char text[120];
        std::snprintf(text, sizeof text, "%spotential range %d has the scale %.4f",
                      outside.empty() ? "" : ", ", r + 2, double(scale));
        outside += text;
    }
    if (!outside.empty())
        vnk::Prompt::Notice("The converter calibration stored in the instrument is outside 0.5 "
                            "to 1.5 for a potential range: " +
                                outside + ". That range is used with the scale 1.",
                            vnk::MB_ICONEXCLAMATION, "VNK");
}
