// The open-circuit potential measurement, the converter calibration load and the bounded
// reply read they share with the AC helpers.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "link/PortOpen.h"
#include "run/AdcCalibration.h"
#include "run/CHardwareTestDlg.h"

bool CRunEngine::ReadReplyValue(int bytes, uint32_t limitMs, double& value)
{
    value = 0;
    double weight = 1;
    for (int i = 0; i < bytes; ++i, weight *= 256) {
        const int b = m_link.ReadReplyByte(limitMs);
        if (b < 0) {
            m_bLinkOk = 0;
            return false;
        }
        value += b * weight;
    }
    return true;
}

bool CRunEngine::ReadAdcSumReply(double& sum)
{
    // The instrument sums m_wSampleCount samples, one per m_fAdcPeriod, before it answers.
    const int count = m_wSampleCount & 0xFFFF;
    const uint32_t limit =
        kReplyLimitMs + static_cast<uint32_t>(count * static_cast<double>(m_fAdcPeriod) * 1000);
    return m_bLinkOk && ReadReplyValue(4, limit, sum);
}

float CRunEngine::AdcVolts(double sum, int count, float range, float offset, float gain) const
{
    if (count <= 0) return 0;
    return static_cast<float>(((sum / count - 32768) * range / 32768 - offset) / gain);
}

bool CRunEngine::LoadAdcCalibration()
{
    CHardwareTestDlg test;
    test.m_nModel = m_nModel;
    test.m_hArrowCursor = m_hArrowCursor;
    test.m_hWaitCursor = m_hWaitCursor;
    test.ReadAdcCalibration();
    m_bLinkOk = test.m_bLinked;
    return test.m_bCalibrationRead != 0;
}

float CRunEngine::MeasureOpenCircuitPotential()
{
    m_link.m_nModel = m_nModel;
    SetInputConfig(3, 0, 0, 0);
    if (!m_bLinkOk) return 0;
    SleepMs(10);
    // A potential measured without the calibration would pass for a calibrated one: it is not
    // measured unless the record was read now or by an earlier run.
    m_bCalibrationUnread = 0;
    const bool inPlace = g_fAdcOffset[0] != 0;
    if (!LoadAdcCalibration() && !inPlace) {
        m_bCalibrationUnread = 1;
        m_bLinkOk = 0;
        return 0;
    }
    if (!m_bLinkOk) return 0;
    SetAuxPotential(0);
    SleepMs(10);
    SetFilters(3, 0, 3);
    m_nAccessory = QueryAccessory();
    if (!m_bLinkOk) return 0;

    SetSwitch93(0);
    SetSwitch91(1);
    SetSwitch92(1);
    SleepMs(100);

    m_wSampleCount = static_cast<int32_t>(0.1 / m_fAdcPeriod); // 0.1 s of samples
    SendCommand(kCmdChannelPotential);
    m_wAdcChannel = m_nAccessory == 3 ? 0 : 9;
    SendCommand(kCmdAdcSum);
    double sum = 0;
    const bool read = ReadAdcSumReply(sum);
    // A silent instrument is left alone (the link flag stays clear for the caller), and a
    // reply it sends after all is cleared off the line before anything talks to it again;
    // after a stop the relays are put back as usual.
    if (!read && !g_bStopRequest) {
        SetPortStreamUnchecked(true);
        return 0;
    }

    SetSwitch92(0);
    SetSwitch91(0);
    SendCommand(kCmdChannelCurrent);
    SleepMs(1);
    if (!read) {
        m_bLinkOk = 0;
        return 0;
    }
    const float v =
        AdcVolts(sum, m_wSampleCount & 0xFFFF, m_fAdcRange1, g_fAdcOffset[0], g_fAdcGain[0]);
    return -v;
}
