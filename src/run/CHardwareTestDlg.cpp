#include "run/CHardwareTestDlg.h"

#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"

#include <cmath>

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

void CHardwareTestDlg::ReadAdcCalibration()
{
    vnk::Sleep(20);
    g_fRdeCal = 1.0f;
    ReadDacReference();

    uint8_t head[4];
    if (!ReadMemory(kCalRecordAddress, 4, head)) return;
    if (AllErased(head, 4)) {
        if (vnk::Prompt::MessageBox(
                "No ADC calibration data is stored. \nDo you want to calibrate now?", "Error",
                vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) == vnk::IDOK)
            AdcOffsetCheckAndSave();
        return;
    }

    uint8_t rec[kCalRecordBytes];
    if (!ReadMemory(kCalRecordAddress, kCalRecordBytes, rec)) return;
    auto group = [&rec](int g) { return static_cast<double>(Le32(rec + 4 * g)); };
    static const double kRange[4] = {10, 2.5, 10, 2.5};
    static const double kLevel[4] = {9, 2.4, 9, 2.4};

    float offset[4], gain[4];
    for (int i = 0; i < 4; ++i) {
        offset[i] = static_cast<float>((group(i) / kSamples - 32768) * kRange[i] / 32768);
        gain[i] = static_cast<float>(std::fabs(
            ((group(4 + i) / kSamples - 32768) * kRange[i] / 32768 - offset[i]) / kLevel[i]));
    }
    for (int i = 0; i < 4; ++i) {
        g_fAdcOffset[i] = std::fabs(offset[i]) > 0.12f ? 0.0f : offset[i];
        g_fAdcGain[i] = (gain[i] > 1.05f || gain[i] < 0.95f) ? 1.0f : gain[i];
    }

    // The CC test's two readings (16 bits each, not summed) give the capacitor factor.
    {
        auto ccVolts = [&](int g) {
            const double s = rec[4 * g] | rec[4 * g + 1] << 8;
            return ((s - 32768) * m_afAdcFullScale[0] / 32768 - g_fAdcOffset[0]) / g_fAdcGain[0];
        };
        const double cccap = (ccVolts(8) - ccVolts(9)) / 5;
        g_fCcCapCal = (cccap > 1.15 || cccap < 0.85) ? 1.0f : float(cccap);
    }

    // Potential ranges 2 to 5: two readings 65000 counts apart on channel 1.
    static const double kSpan[4] = {1.3, 1.984, 9.92, 1.984};
    for (int r = 0; r < 4; ++r) {
        auto reading = [&](int g) {
            return (group(g) / kSamples - 32768) * 10.0 / 32768 / g_fAdcGain[0];
        };
        const double first = reading(10 + 2 * r), second = reading(11 + 2 * r);
        g_afRangeCal[r] = static_cast<float>(std::fabs(second - first) / kSpan[r]);
    }
}
