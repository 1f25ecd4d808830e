// The AC helpers shared by the A.C. techniques: potential range for an amplitude, input gain
// and current range for a frequency, DC-offset cancelling, the quadrature reads, the FFT of
// the work buffers and the choice of the strongest bin.
#include "run/CRunEngine.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "run/AcMath.h"
#include "run/AdcCalibration.h"
#include "run/EngineShared.h"
#include "run/RunConversions.h"

#include <algorithm>
#include <cmath>

namespace {

// DC-offset measurement period: one mains period. At 50 Hz that is 0.02 s (10000 samples),
// which fits the 16-bit sample-count word.
double MainsPeriod(int lineFrequency) { return lineFrequency == 60 ? 0.01666666 : 0.02; }

} // namespace

void CRunEngine::SelectPotentialRange(float amplitude)
{
    for (float& cal : g_afRangeCal)
        if (cal < 0.9f || cal > 1.1f) cal = 1.0f;
    m_nRangeCode = acmath::PotentialRangeForAmplitude(amplitude);
    m_fEStep = runconv::EStepOfRange(m_nRangeCode, g_afRangeCal, m_fEStep);
    SendCommand(kCmdPotentialRange);
    SleepMs(3); // the range settles before anything is played on it
}

float CRunEngine::SelectImpedanceGain(float e, float frequency)
{
    const acmath::ImpedanceGain g =
        acmath::SelectImpedanceGain(m_fAmplitude, frequency, m_nImpMode);
    if (m_nImpMode == 0) {
        SetAuxPotential(e);
        SendCmd8(g.s1, g.s2, g.s3);
    } else if (m_nImpMode == 1 || m_nImpMode == 2) {
        SetSecondPotentialDirect(e);
        SendCmd123(g.s1, g.s2, g.s3);
    }
    return static_cast<float>(g.gain);
}

void CRunEngine::SensitivityStages(int code, float frequency)
{
    ApplySensitivityStages(acmath::ComputeSensitivityStages(code, frequency, m_nAccessory));
}

void CRunEngine::ApplySensitivityStages(const acmath::SensitivityStages& s)
{
    m_fCurrentScale = s.scale;
    m_nStageCount = s.stageCount;
    if (s.accessoryAction > 0) {
        m_wAccessoryRange[0] = s.accRange0;
        m_wAccessoryRange[1] = s.accRange1;
        SetAccessoryRange();
    } else if (s.accessoryAction < 0) {
        ResetAccessoryRange();
    }
    m_wSensitivity = s.range;
    m_wGainSwitch[0] = s.a;
    m_wGainSwitch[1] = s.b;
    m_wGainSwitch[2] = s.c;
    m_wInputConfig = s.InputConfig();
}

void CRunEngine::SetSensitivityAtFrequency(int code, float frequency)
{
    SensitivityStages(code, frequency);
    m_nAcSensCode = code;
    SetInputConfig(m_wSensitivity, m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]);
    SetIEFilterForFrequency(frequency, m_wSensitivity);
    SleepMs(10);
}

void CRunEngine::SetIEFilterForFrequency(float frequency, int rangeCode)
{
    const int i = acmath::IEFilterForFrequency(frequency, rangeCode);
    SetIEFilter(i);
    const acmath::SettleWait settle = acmath::IEFilterSettleWait(rangeCode + i);
    if (settle.pump) Wait(static_cast<int>(settle.ms));
    else SleepMs(static_cast<float>(settle.ms));
    m_nIEFilter = i;
}

int CRunEngine::ClampGainShift(int a, int b) const { return acmath::ClampGainShift(a, b); }

float CRunEngine::MeasureChannel1(int channel, double period)
{
    m_wSampleCount = static_cast<int32_t>(period / m_fAdcPeriod);
    m_wAdcChannel = channel;
    SendCommand(kCmdAdcSum);
    double sum = 0;
    if (!ReadAdcSumReply(sum)) return 0;
    // Divided by the count the instrument received.
    return AdcVolts(sum, m_wSampleCount & 0xFFFF, m_fAdcRange1, m_fAdcOffset1, m_fAdcGain1);
}

float CRunEngine::AdjustDCOffset()
{
    m_bOffsetOverflow = 0;
    if (!m_bOffsetCompensation) return 0;
    const double period = MainsPeriod(m_nLineFrequency);
    float v = MeasureChannel1(0, period);
    if (v > -0.5f && v < 0.5f) return m_fDcOffset;
    if ((v < 0 && m_fDcOffset == 10.0f) || (v > 0 && m_fDcOffset == -10.0f)) return m_fDcOffset;

    SetAuxPotential(0);
    SetInputConfig(m_wSensitivity, 0, 0, 0);
    SleepMs(10);
    v = MeasureChannel1(0, period);
    if (std::fabs(v) > 9.9f) {
        m_bOffsetOverflow = 1;
        return m_fDcOffset;
    }
    m_fDcOffset = std::clamp(-v, -10.0f, 10.0f);
    SetAuxPotential(m_fDcOffset);
    SetInputConfig(m_wSensitivity, m_wGainSwitch[0], m_wGainSwitch[1], m_wGainSwitch[2]);
    SleepMs(10);
    return m_fDcOffset;
}

void CRunEngine::ReadQuadrature(DC* dc, unsigned command, float cycles)
{
    SendCommand(command);
    // The sums come once the instrument has played its settling and summed periods of the
    // table: a silence the acquisition margin past that is a lost link.
    const engine::AcquisitionReadLimit limit(*this, engine::QuadratureSeconds(*this));
    const double perQuarter =
        static_cast<double>(cycles) * (m_wAcqParam3 != 0 ? (m_wAcqParam3 & 0xFFFF) : 1);
    auto quarters = [&](float range, float gain, float q[4]) {
        for (int k = 0; k < 4; ++k) {
            const double sum = k == 0 ? ReadSum40(dc) : m_link.ReadUInt40();
            if (k == 0 && m_bStopped) return false;
            q[k] = static_cast<float>((sum / perQuarter - 32768) * range / 32768 / 4 / gain);
        }
        return true;
    };

    float q[4];
    if (!quarters(m_fAdcRange1, m_fAdcGain1, q)) return;
    m_fQuadSum1 = static_cast<float>(static_cast<double>(q[0]) + q[1] + q[2] + q[3]);
    m_fQuad1I = static_cast<float>(static_cast<double>(q[0]) + q[1] - q[2] - q[3]);
    m_fQuad1Q = static_cast<float>(static_cast<double>(q[0]) - q[1] - q[2] + q[3]);
    m_fDc1 = static_cast<float>((m_link.ReadUInt16() - 32768) * m_fAdcRange1 / 32768);
    m_fDc2 = static_cast<float>((m_link.ReadUInt16() - 32768) * m_fAdcRange1 / 32768);

    if (!quarters(m_fAdcRange2, m_fAdcGain2, q)) return;
    m_fQuad2I = static_cast<float>(static_cast<double>(q[0]) + q[1] - q[2] - q[3]);
    m_fQuad2Q = static_cast<float>(static_cast<double>(q[0]) - q[1] - q[2] + q[3]);
}

void CRunEngine::FFT(int n)
{
    if (n < 2 || n > kWorkLength || (n & (n - 1)) != 0) return;
    if (!m_pfWork[0] || !m_pfWork[1]) return;
    acmath::FFT(m_pfWork[0], m_pfWork[1], n);
}

void CRunEngine::PickPeakBin()
{
    if (!m_pfWork[0] || !m_pfWork[1]) return;
    acmath::PickPeakBin(m_pfWork[0], m_pfWork[1], kWorkLength, m_nPeakBin, m_fPeakRe, m_fPeakIm);
}

// ---- Sine generator ----

float CRunEngine::SetSineFrequency()
{
    const acmath::SineWords w = acmath::ComputeSineWords(m_fAmplitude, m_fFrequency);
    // m_wSine holds the words by slot; command 98 and its kin send them in the order
    // divider-2 reload [6], divider-2 on [1], prescaler [0], phase low [2], phase high [3],
    // amplitude [4], full range [5].
    m_wSine[0] = w.prescaler;
    m_wSine[1] = w.divider2On;
    m_wSine[2] = w.phaseLow;
    m_wSine[3] = w.phaseHigh;
    m_wSine[4] = w.amplitude;
    m_wSine[5] = w.fullRange;
    m_wSine[6] = w.divider2;
    return w.frequency;
}

void CRunEngine::FindFrequencyDivider(float f, int bStart)
{
    m_fBestDivider = acmath::FindFrequencyDivider(f, bStart);
}
