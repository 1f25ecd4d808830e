#include "run/sweep/SweepShared.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

namespace sweep {

namespace {

// The fast-sweep bands: nominal rate, DAC steps per tick (0.2 mV / 0.1 mV steps), smallest
// interval and clock (0.2 mV / 0.1 mV steps).
struct FastBand {
    double upper; // the band holds rates up to this (the first row starts above 500)
    double nominal;
    int steps[2];
    double minInterval;
    double clock[2];
};
constexpr FastBand kFastBands[] = {
    {999.99, 800, {1, 2}, 0.001, {4e6, 4e6}},      {1599.99, 1000, {1, 2}, 0.001, {5e6, 5e6}},
    {1999.99, 1600, {2, 4}, 0.002, {4e6, 4e6}},    {2499.99, 2000, {2, 4}, 0.002, {5e6, 5e6}},
    {3199.99, 2500, {5, 5}, 0.004, {2.5e6, 5e6}},  {3999.99, 3200, {4, 8}, 0.004, {4e6, 4e6}},
    {4999.99, 4000, {4, 8}, 0.004, {5e6, 5e6}},    {6399.99, 5000, {5, 10}, 0.005, {5e6, 5e6}},
    {7999.99, 6400, {8, 16}, 0.008, {4e6, 4e6}},   {9999.99, 8000, {10, 20}, 0.008, {4e6, 4e6}},
    {15999.99, 10000, {10, 20}, 0.01, {5e6, 5e6}}, {19999.99, 16000, {20, 40}, 0.02, {4e6, 4e6}},
    {1e30, 20000, {20, 40}, 0.02, {5e6, 5e6}},
};

} // namespace

int BandCode(double v)
{
    const double limits[] = {0.78125, 1.5625, 3.125, 6.25, 12.5, 25.1};
    for (int k = 0; k < 6; ++k)
        if (v <= limits[k]) return 6 - k;
    return 1;
}

void SlowRateWords(double v, int32_t& word, int32_t& k)
{
    struct Slow {
        double upTo;
        int word, k;
    };
    static const Slow kSlow[] = {{0.00051, 0, 16},   {0.0011, 32768, 15}, {0.0021, 16384, 14},
                                 {0.0051, 8192, 13}, {0.011, 4096, 12},   {0.021, 2048, 11},
                                 {0.051, 1024, 10},  {1e30, 512, 9}};
    for (const Slow& e : kSlow)
        if (v <= e.upTo) {
            word = e.word;
            k = e.k;
            return;
        }
}

int SummingWords(CRunEngine& e, double v, int stepRatio)
{
    int mode = 4;
    double c = (0.001 / v) / e.m_fAdcConvTime;
    if (c >= 65536) {
        mode = 5;
        c = std::min(c, 16711425.0);
    }
    const int32_t count = vnk::TruncUnchecked(c / 10);
    e.m_wAverageExp = count >> 16;
    e.m_wAverageCount = count & 0xFFFF;
    e.m_fSumCount = static_cast<float>(count) * stepRatio;
    return mode;
}

int StepRatio(const CRunEngine& e) { return e.m_fEStep < 0.000101 ? 10 : 5; }

float FitToCapacity(float si, int capacity, double total)
{
    float candidate = si;
    if (capacity < total / si && capacity >= 1000)
        candidate =
            static_cast<float>(vnk::TruncUnchecked(total / (capacity / 1000)) / 1000.0 + 0.001);
    return std::max(si, std::min(candidate, 0.02f));
}

float FirstSpan(const CRunEngine& e)
{
    return static_cast<float>(e.m_fInitPN != 0 ? double(e.m_fHighE) - e.m_fInitE
                                               : double(e.m_fInitE) - e.m_fLowE);
}

void PlanSegments(CRunEngine& e, int capacity, float firstSpan, double span, float si)
{
    e.m_fCycles =
        static_cast<float>(vnk::TruncUnchecked((capacity - firstSpan / si) / (span / si) + 1));
    e.m_fCycles = std::min(e.m_fCycles, e.m_fSegments);
}

int32_t PlanPoints(const CRunEngine& e, float firstSpan, double low, double high, float si)
{
    // The spans and the interval counted in whole microvolts, as they were entered: the
    // quotient of the floats falls a hair short of whole steps (forty segments of a thousand
    // points would lose their 40000th), and a guard grown with the steps to cover that adds a
    // point past the last vertex from about a million steps.
    const double first = std::round(double(firstSpan) * 1e6);
    const double span = std::round((high - low) * 1e6), step = std::round(double(si) * 1e6);
    const double steps =
        step >= 1 ? (first + span * (double(e.m_fCycles) - 1)) / step
                  : double(firstSpan) / si + (high - low) / si * (double(e.m_fCycles) - 1);
    int32_t points = vnk::TruncUnchecked(steps + 0.001);
    if (e.m_bFinalEEnabled) {
        const int c = vnk::TruncUnchecked(e.m_fCycles);
        const bool odd = c % 2 == 1;
        if ((odd && e.m_fInitPN == 0) || (!odd && e.m_fInitPN == 1))
            points -= vnk::TruncUnchecked((e.m_fFinalE - low) / si + 0.001);
        else if ((odd && e.m_fInitPN == 1) || (!odd && e.m_fInitPN == 0))
            points -= vnk::TruncUnchecked((high - e.m_fFinalE) / si + 0.001);
    }
    return std::max(points, 1);
}

void SetUpFastSweep(CRunEngine& e, double& v, float firstSpan)
{
    const double H = e.m_fHighE, L = e.m_fLowE, I = e.m_fInitE;
    const int fine = e.m_fEStep < 0.000101 ? 1 : 0;
    const FastBand* band = &kFastBands[0];
    for (const FastBand& b : kFastBands) {
        band = &b;
        if (v <= b.upper) break;
    }
    v = band->nominal;
    e.m_fScanRate = static_cast<float>(v);
    int steps = band->steps[fine];
    double clock = band->clock[fine], minInterval = band->minInterval;
    double increment = 0;
    for (int guard = 0; guard < 16; ++guard) {
        if (minInterval + 0.00001 <= e.m_fSampleInterval) {
            const int n = vnk::TruncUnchecked(e.m_fSampleInterval / minInterval + 0.001);
            clock /= n;
            e.m_fSampleInterval = static_cast<float>(n * minInterval);
            minInterval = e.m_fSampleInterval;
            steps *= n;
        } else {
            e.m_fSampleInterval = static_cast<float>(minInterval);
        }
        increment = steps * double(e.m_fEStep);
        e.m_wAcqParam5 = vnk::TruncUnchecked(e.m_fSampleInterval / increment + 0.001);
        e.m_wAcqParam3 = vnk::TruncUnchecked(firstSpan / increment + 0.001);
        e.m_wAcqParam4 = vnk::TruncUnchecked((H - L) / increment + 0.001);
        if (e.m_wAcqParam3 + 2 * e.m_wAcqParam4 + 100 <= 65535) break;
        steps *= 2;
        clock /= 2;
        minInterval *= 2;
    }
    if (e.m_fInitPN == 0) {
        e.m_fLowE = static_cast<float>(I - e.m_wAcqParam3 * increment);
        e.m_fHighE = static_cast<float>(double(e.m_fLowE) + e.m_wAcqParam4 * increment);
    } else {
        e.m_fHighE = static_cast<float>(I + e.m_wAcqParam3 * increment);
        e.m_fLowE = static_cast<float>(double(e.m_fHighE) - e.m_wAcqParam4 * increment);
    }
    e.m_nIncrementMultiple = steps;
    e.m_nSweepWord = steps;
    e.SetSampleTimer(static_cast<float>(1.0 / clock));
}

bool SendFastSweepSetup(CRunEngine& e, CRunEngine::DC* dc)
{
    e.SendCommand(kCmdSweepSetup);
    e.m_nReadLimitMs = 2000;
    e.ReadByte(dc);
    return !e.m_bReadTimedOut && !e.m_bStopped && e.m_bLinkOk;
}

bool StartSweep(CRunEngine& e, CRunEngine::DC* dc, bool stored, double pointSeconds,
                double storedSweepSeconds)
{
    e.SendCommand(kCmdStartSweep);
    if (!e.m_bLinkOk) return false;
    e.WaitForTriggerAfterStart(dc);
    g_bReverseAllowed = 1;
    if (stored) e.StatusLine(dc, e.m_nStatusY, "Wait for post-run data transfer ...");
    engine::SetReadLimit(e, pointSeconds, stored ? storedSweepSeconds : 0);
    e.m_dwStartTick = vnk::GetTickCount();
    e.m_bReversed = 0;
    e.m_nPoints = 0;
    e.m_fCharge = 0;
    return true;
}

void EndPoint(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, int points)
{
    if (c.index < points) {
        ++c.index;
        e.m_nPoints = c.index;
    }
    if (g_bRepaintWanted) {
        e.RedrawRunPlot(dc);
        c.penUp[0] = c.penUp[1] = 1;
    }
    e.LiveTick();
}

void EndSweep(CRunEngine& e)
{
    g_bReverseAllowed = 0;
    e.m_nReadLimitMs = 0;
}

void Advance(CRunEngine& e, float& E, float si, int& segment, SweepSteps& at)
{
    double x = E;
    int dir = e.m_nScanDirection;
    if (at.Step(x, dir, e.m_fLowE, e.m_fHighE, SweepSteps::StepOf(si))) {
        e.m_nScanDirection = dir;
        ++segment;
    }
    E = static_cast<float>(x);
}

namespace {

// After a reversal the sweep has the way back to the new segment's end and the segments
// after it still to go.
void CountdownAfterReverse(CRunEngine& e, const Cursor& c)
{
    if (c.index < 1 || !(e.m_fScanRate > 0)) return;
    const double E = e.m_pfX[c.index - 1], span = double(e.m_fHighE) - e.m_fLowE;
    const double toEnd = e.m_nScanDirection == 1 ? e.m_fHighE - E : E - e.m_fLowE;
    const double after = std::max(0.0, std::trunc(double(e.m_fCycles)) - c.segment - 1);
    e.RestartCountdown((std::max(0.0, toEnd) + after * span) / e.m_fScanRate);
}

} // namespace

void TrimCyclesOnStop(CRunEngine& e, const Cursor& c)
{
    if (c.segment < e.m_fCycles) e.m_fCycles = static_cast<float>(c.segment + 1);
}

Control RealTimeControl(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, int points, int maxPasses)
{
    if (e.PollRunControl(dc)) {
        TrimCyclesOnStop(e, c);
        return Control::Stopped;
    }
    bool sent = false;
    if (g_bReverseRequest) {
        e.m_link.WriteByte(vnk::protocol::kReverse);
        g_bReverseRequest = 0;
        e.m_bReversed = 1;
        c.pending = true;
        c.passes = maxPasses;
        c.reverseSent = std::chrono::steady_clock::now();
        // What had reached this side when the byte went out, in the ring or still in the
        // device, the instrument sent before it turned.
        if (g_hComPort) c.oldThrough = g_hComPort->ArrivedThrough();
        sent = true;
    }
    if (c.pending) {
        // The reversal counts once the old direction's data are read: all that had arrived
        // when the reverse byte went out, and what followed it until the instrument fell
        // quiet at its turn, where the line was quiet for 2 ms between the bytes read and the
        // next. That is told from when the bytes arrived, not from when this loop looks, so a
        // program the machine holds back past the quiet still turns where the instrument did.
        // It is asked at once when the byte goes out: with nothing of the old direction left
        // (a sweep paused before it, or a reader that has caught up), the next point is
        // already the new direction's.
        bool registered = !g_hComPort || (g_hComPort->ReadPast(c.oldThrough) &&
                                          g_hComPort->QuietAfterRead(c.reverseSent, 2));
        if (!sent && maxPasses > 0 && --c.passes <= 0) registered = true;
        if (registered) {
            ++c.segment;
            e.m_nScanDirection = 1 - e.m_nScanDirection;
            c.pending = false;
            CountdownAfterReverse(e, c);
            vnk::Prompt::Beep();
        }
    }
    if (c.segment == readingplan::SweepSegments(e.m_fCycles) || c.index >= points) {
        e.m_link.WriteAbort();
        e.Wait(e.m_nEscSpacingMs);
        e.m_link.WriteAbort();
        e.Wait(100);
        return Control::Ended;
    }
    return Control::Read;
}

namespace {

const char* AuxAutoStatus(const CRunEngine& e)
{
    if (e.m_nTechnique != TECH_LSV)
        return "E = %+.4fV  i1 = %+.3eA  Q1 = %+.3eC  AutoSens=%.1e  V = %+.4fV      ";
    if (e.m_bOcpAsCenter)
        return "E = %+.4fV  i1 = %+.3eA  Q1 = %+.3eC  AutoSens=%.1e  V = %+.4fV       ";
    return "E = %+.4fV  i1 = %+.3eA  Q1 = %+.3eC  AutoSens=%.1e  V = %+.4fV     ";
}

} // namespace

bool StorePair(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, float E, double w1, double w2,
               int code1, int code2, PairFormat f)
{
    const int index = c.index, half = e.m_nDataLength / 2;
    e.m_pfX[index] = E;
    e.SetFullView(dc);
    if (f.autoSens) {
        engine::ApplySensitivityCode(e, code1);
        e.m_fSensInUse2 = e.SensitivityToScale(code2 + 1);
    }
    const float v1 = engine::Volts(e, w1, 1), v2 = engine::Volts(e, w2, 2);
    engine::CheckOverflow(e, dc, v1, 1);
    engine::CheckOverflow(e, dc, v2, 2);
    const bool aux = e.m_bAuxRecording != 0;
    const float i1 = engine::Signed(e, v1, e.m_fSensInUse);
    const float ch2 = engine::Signed(e, v2, aux ? 1.0 : double(e.m_fSensInUse2));
    e.m_pfY[index] = i1;
    e.m_pfY[half + index] = ch2;
    e.m_fCharge =
        static_cast<float>(e.m_fCharge + double(i1) * e.m_fSampleInterval / e.m_fScanRate);
    e.WriteLogField(&e.m_pfX[index]);
    e.WriteLogField(&e.m_pfY[index]);
    e.WriteLogField(&e.m_pfY[half + index]);

    const double q = e.m_fCharge, s1 = e.m_fSensInUse, s2 = e.m_fSensInUse2;
    if (f.autoStatus && !aux)
        Status(
            e, dc, c.segment,
            "E = %+.4fV  i1 = %+.3eA  Q1 = %+.3eC  i2 = %+.3eA  AutoSens=%.1e  AutoSens2=%.1e    ",
            double(E), double(i1), q, double(ch2), s1, s2);
    else if (f.autoStatus)
        Status(e, dc, c.segment, AuxAutoStatus(e), double(E), double(i1), q, s1, double(ch2));
    else if (aux)
        Status(e, dc, c.segment, "E = %+.4fV  i1 = %+.3eA  Q1 = %+.3eC  V = %+.4fV   ", double(E),
               double(i1), q, double(ch2));
    else
        Status(e, dc, c.segment, "E = %+.4fV  i1 = %+.3eA  Q1 = %+.3eC  i2 = %+.3eA   ", double(E),
               double(i1), q, double(ch2));

    engine::PlotOnHalf(e, dc, c, 1, E, i1);
    engine::PlotOnHalf(e, dc, c, 2, E, ch2);
    e.SetFullView(dc);
    return e.CheckAbortLevel(i1) || e.CheckAbortLevel(ch2);
}

} // namespace sweep
