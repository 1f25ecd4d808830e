#include "run/probe/SisecmPhase.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/RunErrors.h"
#include "run/TimedPhase.h"
#include "run/sweep/SweepShared.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sisecm {

namespace {

// The converter's sums in one stored value: the mode and its words 22 and 23.
struct Sampling {
    int mode = 2;
    int reads = 1; // values per point (sweeps: one per millivolt)
    int32_t points = 0;
    float interval = 0.001f;
    float xMax = 0; // step phases: the plot's time axis, step length x steps
};

// The drop of a stream's tail after the abort ends with this much quiet on the line, or
// after the limit.
constexpr uint32_t kTailQuietMs = 50;
constexpr uint32_t kTailLimitMs = 300;

// The stream's end: the abort pair, then its tail dropped. A program that a busy machine held
// back reads its last point while the instrument has gone on beyond it; those readings, and
// the FIFO's after the abort, would be taken for the next handshake's answers or the next
// reply.
void SendAbortBytes(CRunEngine& e)
{
    e.m_link.WriteAbort();
    e.Wait(e.m_nEscSpacingMs);
    e.m_link.WriteAbort();
    e.Wait(100);
    e.m_link.DrainInput(kTailQuietMs, kTailLimitMs);
}

// Set-up of a sweep phase: interval, timer, window words, sampling mode and points.
Sampling SetUpSweep(CRunEngine& e, const Phase& p)
{
    Sampling s;
    const double W = double(e.m_fHighE) - e.m_fLowE, v = p.rate;
    const int half = e.m_nDataLength / 2;
    float I = sweep::FitToCapacity(e.m_fSampleInterval, half, W * p.segments);
    e.m_fSampleInterval = I;
    e.SetSampleTimer(static_cast<float>(e.m_fEStep / v));
    e.m_wAcqParam3 = e.m_wAcqParam4 = vnk::TruncUnchecked(W / 0.001 + 0.001);
    const int stepRatio = sweep::StepRatio(e);
    e.m_wAcqParam5 = stepRatio;
    if (v > 0.2001 && v < e.m_fMaxRealTimeScanRate) {
        s.mode = 2;
        e.m_wAverageExp = sweep::BandCode(v);
    } else {
        double c = 0.001 / v / e.m_fAdcConvTime;
        s.mode = 4;
        if (c >= 65536) {
            s.mode = 5;
            c = std::min(c, 16711425.0);
        }
        const int32_t q = vnk::TruncUnchecked(c / 10);
        e.m_wAverageCount = q & 0xFFFF;
        e.m_wAverageExp = q >> 16;
        e.m_fSumCount =
            static_cast<float>((double(e.m_wAverageExp) * 65536 + e.m_wAverageCount) * stepRatio);
    }
    const double perSegment = W / I;
    const int fit = perSegment > 0 ? vnk::TruncUnchecked(half / perSegment) : 0;
    const int segments = std::min(fit, vnk::TruncUnchecked(p.segments));
    s.points = vnk::TruncUnchecked(perSegment * segments + 0.001);
    s.reads = std::max(1, vnk::TruncUnchecked(I / 0.001 + 0.001));
    s.interval = I;
    return s;
}

// Set-up of a step phase: the interval fitted to the step and the arrays, the points per
// step, the sampling mode of the timed techniques and the two step potentials.
Sampling SetUpStep(CRunEngine& e, const Phase& p, double limit, int& perStep)
{
    Sampling s;
    float R = p.pulseWidth;
    float I = std::max(0.0005f, p.stepInterval);
    if (R / I < 5) I = static_cast<float>(R / 5.0);
    e.m_nDataLength =
        std::min(g_nDataLength > 0 ? g_nDataLength : e.m_nDataLength, e.m_nDataLength);
    const int L = e.m_nDataLength;
    float segs = p.segments;
    if (double(R) / I > 65500)
        I = std::max(I, CRunEngine::RoundUpOneDigit(static_cast<float>(R / 65500.0)));
    if (double(R) * segs / I > L)
        I = std::max(I, CRunEngine::RoundUpOneDigit(static_cast<float>(double(R) * segs / L)));
    I = RoundToTimerGrid(I, false);
    R = static_cast<float>(vnk::TruncUnchecked(double(R) / I + 0.001) * double(I));
    perStep = std::max(1, vnk::TruncUnchecked(double(R) / I + 0.001));
    if (double(perStep) * segs > L / 2) segs = static_cast<float>((L / 2) / perStep);
    e.m_fSegments = segs;
    s.points = vnk::TruncUnchecked(segs + 0.001) * perStep;
    e.m_wAcqParam3 = perStep;
    e.SetSampleTimer(I);

    // Converter sums of one value; an interval too short for the link's transfer still
    // sums one reading, so the divisor and word 22 agree.
    const double T = e.m_fValueXferTime, Tc = e.m_fAdcConvTime;
    double n = (I - 3 * T) / Tc;
    if (n <= 255) {
        s.mode = 3;
        n = std::max(n, 1.0);
    } else {
        n = (I - 4 * T) / Tc;
        s.mode = 4;
        if (n > 65536) {
            n = std::min((I - 5 * T) / Tc, 16777216.0);
            s.mode = 5;
        }
    }
    const int32_t count = vnk::TruncUnchecked(n);
    e.m_wAverageCount = count & 0xFFFF;
    e.m_wAverageExp = count >> 16;
    e.m_fSumCount = static_cast<float>(double(e.m_wAverageExp) * 65536 + e.m_wAverageCount);

    // Words 6 and 7: the scan-converter words of the two step potentials, shifted together
    // into the converter's reach, the first step's first.
    double a = e.m_fHighE, b = e.m_fLowE;
    if (a > limit) {
        b = double(e.m_fLowE) - (double(e.m_fHighE) - limit);
        a = limit;
    } else if (b < -limit) {
        a = -limit - e.m_fLowE + e.m_fHighE;
        b = -limit;
    }
    e.m_wLevel[0] = static_cast<int32_t>(e.PotentialToDacWord(static_cast<float>(a)));
    e.m_wLevel[1] = static_cast<int32_t>(e.PotentialToDacWord(static_cast<float>(b)));
    if (e.m_nScanDirection == 0) std::swap(e.m_wLevel[0], e.m_wLevel[1]);
    s.interval = I;
    s.xMax = static_cast<float>(double(R) * vnk::TruncUnchecked(segs + 0.001));
    e.m_fSampleInterval = I;
    return s;
}

void LayOutPhasePlot(CRunEngine& e, CRunEngine::DC* dc, const Phase& p, float xMin, float xMax,
                     int plotMode, int reverseX)
{
    CGraph& g = e.m_graph;
    e.m_fPlotYRange = static_cast<float>(p.sens / 10.0);
    g.m_fXMin = xMin;
    g.m_fXMax = xMax;
    g.m_bReverseX = reverseX;
    g.m_nPlotMode = plotMode;
    g.SetAxisTitles();
    if (dc) {
        g.CreateTools(*dc);
        g.PaintBackground(*dc);
    }
    e.LayOutLivePlot(dc);
}

// The phase's own quiet time: Run ends it early, Stop ends the run.
bool QuietTime(CRunEngine& e, CRunEngine::DC* dc, float seconds)
{
    return TimedPhase(e, seconds, [&](float elapsed) {
               char text[64];
               std::snprintf(text, sizeof text, "Quiet Time = %.1fs         ", double(elapsed));
               e.StatusLine(dc, e.m_nStatusY, text);
               return false;
           }) == 0;
}

float Convert(CRunEngine& e, CRunEngine::DC* dc, double w)
{
    const float volts = engine::Volts(e, w, 1);
    engine::CheckOverflow(e, dc, volts, 1);
    return engine::Signed(e, volts, e.m_fSensInUse);
}

End AcquireSweep(CRunEngine& e, CRunEngine::DC* dc, const Phase& p, const Sampling& s)
{
    const float I = s.interval;
    float E = p.initE;
    if (I > 0.001001) {
        const float half = static_cast<float>(vnk::TruncUnchecked(double(I) * 1000 / 2) / 1000.0);
        E = static_cast<float>(e.m_nScanDirection ? double(E) + half : double(E) - half);
    }
    int segment = 0, j = 0;
    SweepSteps at;
    for (;;) {
        if (e.PollRunControl(dc)) {
            if (segment < e.m_fSegments) e.m_fSegments = static_cast<float>(segment + 1);
            return End::Stopped;
        }
        if (segment == vnk::TruncUnchecked(e.m_fSegments) || j == s.points) {
            SendAbortBytes(e);
            return End::Done;
        }
        e.m_pfX[j] = E;
        float sum = 0;
        for (int k = 0; k < s.reads && !e.m_bStopped; ++k) {
            const float r = s.mode == 2   ? e.ReadWord(dc)
                            : s.mode == 4 ? e.ReadSum32(dc)
                                          : e.ReadSum40(dc);
            sum = static_cast<float>(double(sum) + r);
        }
        if (e.m_bStopped) return End::Stopped;
        double w = double(sum) / s.reads;
        if (s.mode != 2) w /= e.m_fSumCount;
        const float y = Convert(e, dc, w);
        e.m_pfY[j] = y;
        e.m_fCharge = static_cast<float>(e.m_fCharge + double(y) * I / p.rate);
        if (!p.substrate) {
            e.WriteLogField(&e.m_pfX[j]);
            e.WriteLogField(&e.m_pfY[j]);
        }
        e.CheckYRange(dc, y);
        sweep::Status(e, dc, segment, "E = %+.4fV  i = %+.3eA  Q = %+.3eC  ", double(E), double(y),
                      double(e.m_fCharge));
        e.PlotLivePoint(dc, E, y);
        sweep::Advance(e, E, I, segment, at);
        if (e.CheckAbortLevel(y)) return End::Stopped;
        if (j < s.points) e.m_nPoints = ++j;
        if (g_bRepaintWanted) e.RedrawRunPlot(dc);
    }
}

End AcquireSteps(CRunEngine& e, CRunEngine::DC* dc, const Phase& p, const Sampling& s, int perStep)
{
    const float I = s.interval;
    float y = 0;
    for (int j = 0; j < s.points; ++j) {
        const float x = static_cast<float>((j + 1) * double(I));
        const float sum = s.mode == 3   ? e.ReadUInt24(dc)
                          : s.mode == 4 ? e.ReadSum32(dc)
                                        : e.ReadSum40(dc);
        if (e.m_bStopped) return End::Stopped;
        y = Convert(e, dc, double(sum) / e.m_fSumCount);
        e.m_pfX[j] = x;
        e.m_pfY[j] = y;
        e.m_fCharge = static_cast<float>(e.m_fCharge + double(y) * I);
        std::snprintf(e.m_szStatus, sizeof e.m_szStatus, "t = %+.6fs  i = %+.3eA ", double(x),
                      double(y));
        e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
        if (!p.substrate) {
            e.WriteLogField(&e.m_pfX[j]);
            e.WriteLogField(&e.m_pfY[j]);
        }
        e.CheckYRange(dc, y);
        e.PlotLivePoint(dc, x, y);
        e.m_nPoints = j + 1;
    }
    e.m_nSamplingPoints = perStep;
    if (e.CheckAbortLevel(y)) return End::Stopped;
    if (g_bRepaintWanted) e.RedrawRunPlot(dc);
    if (e.PollRunControl(dc)) return End::Stopped;
    SendAbortBytes(e);
    return End::Done;
}

} // namespace

Phase SubstratePhase(const CRunEngine& e, int substrateStep)
{
    Phase p;
    p.substrate = true;
    p.step = substrateStep == 1;
    p.initE = e.m_fSweepStartE[0];
    p.finalE = e.m_fSweepEndE[0];
    p.rate = e.m_fSweepRate[0];
    p.segments = e.m_fCycles;
    p.quiet = e.m_fQuietTime;
    p.sens = e.m_fSensitivity;
    p.sweepInterval = e.m_fSampleIntervalParam;
    p.pulseWidth = e.m_fPulseWidth;
    p.stepInterval = e.m_fStepTime[0];
    return p;
}

Phase ProbePhase(const CRunEngine& e)
{
    Phase p;
    p.substrate = false;
    p.step = e.m_nSiMode == 1;
    p.initE = e.m_fSweepStartE[1];
    p.finalE = e.m_fSweepEndE[1];
    p.rate = e.m_fSweepRate[1];
    p.segments = e.m_afImpBandCycles[6];
    p.quiet = e.m_fRunTime;
    p.sens = e.m_fSensitivity2;
    p.sweepInterval = e.m_fSampleWidth;
    p.pulseWidth = e.m_fPulseWidth2;
    p.stepInterval = e.m_fStepTime[1];
    return p;
}

float RoundToTimerGrid(float interval, bool microseconds)
{
    double g = 0;
    if (interval <= 0.0001) {
        if (!microseconds) return interval;
        g = 1e-6;
    } else if (interval <= 0.001) {
        g = 1e-5;
    } else if (interval <= 0.01) {
        g = 1e-4;
    } else {
        return interval;
    }
    const double q = interval / g;
    int32_t k = vnk::TruncUnchecked(q + 1e-6);
    if (q - k > 0.001) ++k;
    const float r = static_cast<float>(k * g);
    return microseconds && r < 1e-6f ? 1e-6f : r;
}

End RunPhase(CRunEngine& e, CRunEngine::DC* dc, const Phase& p, int action, float cycles)
{
    // Working members of the phase; a sweep's interval in whole millivolts.
    e.m_fInitE = p.initE;
    e.m_fFinalE = p.finalE;
    e.m_fScanRate = p.rate;
    e.m_fSegments = p.segments;
    e.m_fSensInUse = p.sens;
    e.m_fSampleInterval = p.step ? p.stepInterval : engine::NearestMillivolt(p.sweepInterval);

    // Cell-on and second-input words, the input and the electrode-2 follower switch.
    const bool keepOn = e.m_bCellOnBetweenRuns != 0;
    e.m_wAcqParam7 = (p.substrate && action == kOcp) || keepOn ? 1 : 0;
    e.m_wAcqOption[6] = p.substrate ? 99 : 0;
    e.SetAdcChannelWord(p.substrate ? 2 : 0);
    e.SetSwitch86(p.substrate ? 1 : 0);

    // Window and potential range.
    e.m_fHighE = std::max(p.initE, p.finalE);
    e.m_fLowE = std::min(p.initE, p.finalE);
    e.m_fInitPN = p.initE <= p.finalE ? 1.0f : 0.0f;
    const double W = double(e.m_fHighE) - e.m_fLowE;
    e.m_fEStep = W > e.m_fWindowLimit ? 0.0002f : 0.0001f;
    const double limit = 32767.0 * e.m_fEStep;
    if (W > 2.0 * e.m_fWindowLimit) {
        // Before the substrate's phase nothing has been measured: the run is refused and the
        // last run stays; the probe's keeps the substrate's set.
        if (p.substrate) e.RefuseRun(RUNERR_HIGH_LOW_RANGE);
        else CRunEngine::ShowRunError(e.m_nRunError = RUNERR_HIGH_LOW_RANGE);
        return End::Refused;
    }
    double scan = p.initE, bias = 0;
    if (e.m_fHighE > limit) {
        const double d = e.m_fHighE - limit;
        scan = p.initE - d, bias = d;
    } else if (e.m_fLowE < -limit) {
        const double d = -limit - e.m_fLowE;
        scan = p.initE + d, bias = -d;
    }
    e.SetRangeAndPotentials(e.m_fEStep <= 0.0001001 ? 1 : 0, static_cast<float>(scan),
                            static_cast<float>(bias));
    e.m_nScanDirection = vnk::TruncUnchecked(e.m_fInitPN);

    int perStep = 0;
    const Sampling s = p.step ? SetUpStep(e, p, limit, perStep) : SetUpSweep(e, p);
    e.m_wAcqMode = s.mode;
    e.m_dwPointCount = static_cast<uint32_t>(s.points);
    if (p.step) LayOutPhasePlot(e, dc, p, 0, s.xMax, 1, 0);
    else LayOutPhasePlot(e, dc, p, e.m_fLowE, e.m_fHighE, 0, e.IsXAxisReversed());

    // Start: knock, trigger wait, electrode switches, quiet time, start command.
    e.SendCommand(kCmdKnock);
    e.SleepMs(1);
    e.WaitForTriggerBeforeStart(dc);
    if (e.m_bStopped) return End::Stopped;
    e.SetSwitch93(1);
    e.SetSwitch92(1);
    e.SleepMs(5);
    if (p.substrate) e.SetSwitch94(1);
    else e.SetSwitch91(1);
    if (!QuietTime(e, dc, p.quiet)) return End::Stopped;
    if (!e.m_bLinkOk) return End::LinkLost;
    e.m_fCycles = p.step ? e.m_fSegments : p.segments;
    e.SendCommand(p.step ? 16 : 13);
    e.m_fCycles = cycles;
    if (!e.m_bLinkOk) return End::LinkLost;
    if (p.substrate) e.WaitForTriggerAfterStart(dc);
    if (e.m_bStopped) return End::Stopped;
    e.m_dwStartTick = vnk::GetTickCount();
    e.m_nPoints = 0;
    e.m_fCharge = 0;
    // A silent instrument ends the phase instead of hanging it.
    engine::SetReadLimit(e, p.step ? s.interval : s.interval / p.rate, 0);
    const End end = p.step ? AcquireSteps(e, dc, p, s, perStep) : AcquireSweep(e, dc, p, s);
    e.m_nReadLimitMs = 0;
    return end;
}

} // namespace sisecm
