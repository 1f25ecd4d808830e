// Differential and normal pulse voltammetry, on one current channel or with working
// electrode 2 beside it: the pulse start block of command 19 (two step values, the timers
// between and of the pulses), the converter-sum mode of the sampling width, then per point
// the sums of the point (two per channel for the differential form, one for the normal
// form), their difference or value as a current, the live plot and the run-control
// requests. The instrument stops by itself after the last point.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "run/pulse/PulseShared.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// One reading of a differential pulse: the converter voltage without the offset (the
// difference of two readings cancels it).
float PulseVolts(const CRunEngine& e, double w, int channel)
{
    const double range = channel == 2 ? e.m_fAdcRange2 : e.m_fAdcRange1;
    const double gain = channel == 2 ? e.m_fAdcGain2 : e.m_fAdcGain1;
    return static_cast<float>((w - 32768) * range / 32768 / (gain != 0 ? gain : 1.0));
}

// The sums of one point, in wire order; false when a read ended the run.
bool ReadPoint(CRunEngine& e, CRunEngine::DC* dc, int count, float* w)
{
    for (int k = 0; k < count; ++k) {
        const float s = pulse::ReadValue(e, dc, e.m_wAcqMode);
        if (e.m_bStopped) return false;
        w[k] = static_cast<float>(double(s) / e.m_fSumCount);
    }
    return true;
}

// The current of one channel from its readings (w[0] the pulse, w[1] the base for the
// differential form).
float ChannelCurrent(CRunEngine& e, CRunEngine::DC* dc, bool npv, bool dual, int channel,
                     const float* w)
{
    const float scale = channel == 2 ? e.m_fSensInUse2 : e.m_fSensInUse;
    static const char* const kText[2][3] = {{"Overflow!", "Ch 1 Overflow!", "Ch 2 Overflow!"},
                                            {"Overflow!", "CH 1 Overflow!", "CH 2 Overflow!"}};
    const char* text = kText[npv][dual ? channel : 0];
    if (npv) {
        const float v = engine::Volts(e, w[0], channel);
        engine::CheckChannelOverflow(e, dc, v, channel, text);
        return engine::Signed(e, v, scale);
    }
    const float r1 = PulseVolts(e, w[0], channel), r2 = PulseVolts(e, w[1], channel);
    if (std::fabs(r1) > e.m_fOverflowLevel) engine::CheckChannelOverflow(e, dc, r1, channel, text);
    else engine::CheckChannelOverflow(e, dc, r2, channel, text);
    const float y = engine::Signed(e, double(r1) - r2, scale);
    return e.m_fAmplitude < 0 ? -y : y;
}

void RunPulse(CRunEngine& e, CRunEngine::DC* dc, bool dual)
{
    const bool npv = e.m_nTechnique == TECH_NPV;
    const float I = e.m_fInitE, F = e.m_fFinalE, inc = e.m_fIncrE, a = e.m_fAmplitude;
    const int half = e.m_nDataLength / 2;

    // Points, step, step values and the form word.
    const int points = std::min(pulse::StepCount(I, F, inc), dual ? half : e.m_nDataLength);
    const float D = I > F ? -inc : inc;
    e.m_fSampleInterval = D;
    float first = D, second = D;
    if (!npv) {
        first = I <= F ? a : -a;
        second = static_cast<float>(I <= F ? -(double(a) - inc) : double(a) - inc);
    }
    e.SetStepWords(first);
    e.m_wLevel[0] = e.m_wStepLow;
    e.m_wLevel[1] = e.m_wStepHigh;
    e.SetStepWords(second);
    e.m_wAcqParam5 = npv ? 1 : 0;
    e.m_dwPointCount = static_cast<uint32_t>(std::max(points, 0));

    // Sums over the sampling width.
    const float n = static_cast<float>(double(e.m_fSampleWidth) / e.m_fAdcConvTime);
    e.m_wAcqMode =
        dual ? pulse::SetSumWords(e, n, n < 256, 20) : pulse::SetSumWords(e, n, n < 255, 0);

    // Live plot, pre-run phases, timers and the start.
    std::optional<pulse::Halves> halves;
    if (dual) halves.emplace(e, dc);
    else e.LayOutLivePlot(dc);
    if (!pulse::RunPreStartCellOn(e, dc)) return;
    // After the quiet time, which sets the scan converter (and this word) to Init E.
    e.m_wScanDac = pulse::ScanWord(e, npv ? double(I) : double(I) + D);
    e.SetSampleTimer(static_cast<float>(double(e.m_fPulsePeriod) - e.m_fPulseWidth));
    for (int k = 0; k < 2; ++k) {
        if (k == 1) e.SetSampleTimer(e.m_fPulseWidth);
        e.m_awStepTable1[k] = e.m_wTimerReload;
        e.m_awStepTable2[k] = e.m_wTimerMode;
        e.m_awStepTable3[k] = e.m_dwTimerDivider;
    }
    e.SendCommand(kCmdPulseStart);
    if (!e.m_bLinkOk) return;
    e.WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(e, e.m_fPulsePeriod, 0);
    e.m_dwStartTick = vnk::GetTickCount();
    e.m_nPoints = 0;

    const int perChannel = npv ? 1 : 2, channels = dual ? 2 : 1;
    for (int i = 0; i < points; ++i) {
        const float x = static_cast<float>(double(I) + (i + 1) * double(D));
        e.m_pfX[i] = x;
        // Wire order: each reading of channel 1, then the same reading of channel 2.
        float w[4];
        if (!ReadPoint(e, dc, perChannel * channels, w)) break;
        float c1[2], c2[2];
        for (int r = 0; r < perChannel; ++r) {
            c1[r] = w[r * channels];
            c2[r] = w[r * channels + channels - 1];
        }
        const float y1 = ChannelCurrent(e, dc, npv, dual, 1, c1);
        e.m_pfY[i] = y1;
        e.WriteLogField(&e.m_pfX[i]);
        e.WriteLogField(&e.m_pfY[i]);
        float y2 = 0;
        if (dual) {
            y2 = ChannelCurrent(e, dc, npv, dual, 2, c2);
            e.m_pfY[half + i] = y2;
            e.WriteLogField(&e.m_pfY[half + i]);
            halves->Show(x, y1, y2);
        } else {
            pulse::ShowPoint(e, dc, x, y1);
        }
        e.m_nPoints = i + 1;
        const float y[2] = {y1, y2};
        if (pulse::EndOfPoint(e, dc, halves ? &*halves : nullptr, true, y, channels)) break;
    }
    e.m_nReadLimitMs = 0;
    pulse::CapLastPotential(e, I, F);
    if (dual) engine::ArrangeChannels(e);
}

} // namespace

void CRunEngine::RunDPV(DC* dc) { RunPulse(*this, dc, false); }

void CRunEngine::RunDPVDual(DC* dc) { RunPulse(*this, dc, true); }
