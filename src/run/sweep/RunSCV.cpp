// Staircase voltammetry, on one current channel or with working electrode 2 beside it: the
// staircase arithmetic (points per segment, Final E on the staircase, every k-th step
// stored when the steps would not fit), the start block of command 20, the averaging or
// converter-sum mode of the sampling width, then one value per stored point and channel,
// back and forth over the segments.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "run/ReadingPlan.h"
#include "run/pulse/PulseShared.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Staircase {
    float step = 0; // stored step D
    int32_t perSegment = 0;
    int32_t total = 0;
    int32_t thinning = 1; // potential steps per stored point
};

// Points per segment, Final E realigned onto the staircase and the total, for step D.
void Plan(CRunEngine& e, Staircase& s)
{
    const float I = e.m_fInitE;
    s.perSegment = readingplan::StaircaseSteps(I, e.m_fFinalE, s.step);
    e.m_fFinalE = static_cast<float>(I < e.m_fFinalE ? double(I) + s.perSegment * double(s.step)
                                                     : double(I) - s.perSegment * double(s.step));
    s.total = readingplan::WholeCount(e.m_fCycles) * s.perSegment;
}

void RunStaircase(CRunEngine& e, CRunEngine::DC* dc, bool dual)
{
    const int half = e.m_nDataLength / 2;
    const float I = e.m_fInitE, inc = e.m_fIncrE;
    const double spare = double(e.m_fPulsePeriod) - e.m_fSampleWidth;

    // Staircase and thinning: only every k-th step is stored when the points would not fit.
    Staircase s;
    s.step = inc;
    Plan(e, s);
    int32_t limit = 65535;
    if (dual)
        limit = (spare < 2.0 * e.m_fMinPointTime ? e.m_nInstrumentMemory : e.m_nDataLength) / 2;
    limit = std::min(limit, dual ? half : e.m_nDataLength);
    if (s.total > limit && limit > 0) {
        s.thinning = s.total / limit + 1;
        s.step = static_cast<float>(s.thinning * double(inc));
        Plan(e, s);
    }
    e.m_fSampleInterval = s.step;
    const float F = e.m_fFinalE;

    // Step values (+Incr E in words 4, 5; -Incr E in words 6, 7), start, timer, counts.
    e.SetStepWords(-inc);
    e.m_wLevel[0] = e.m_wStepLow;
    e.m_wLevel[1] = e.m_wStepHigh;
    e.SetStepWords(inc);
    e.m_wScanDac = pulse::ScanWord(e, I);
    e.SetSampleTimer(e.m_fPulsePeriod);
    e.m_dwPointCount = static_cast<uint32_t>(s.perSegment);
    e.m_wAcqParam3 = s.thinning;
    e.m_wAcqParam4 = s.total;
    e.m_wAcqOption[6] = 0;

    // Sampling: averaged words when the step leaves no time for sums, else sums.
    const double width = dual ? double(e.m_fSampleWidth) / 2 : double(e.m_fSampleWidth);
    const float c = static_cast<float>(width / e.m_fAdcConvTime);
    if (spare < (dual ? 2.0 : 1.0) * e.m_fMinPointTime) {
        e.m_wAcqMode = dual ? 21 : 1;
        e.SetAverageCount(static_cast<float>(width));
        if (dual && e.m_wAverageCount > 256) {
            e.m_wAverageCount = 256;
            e.m_wAverageExp = 8;
        }
        e.m_fSumCount = 1;
    } else {
        e.m_wAcqMode = pulse::SetSumWords(e, c, c < 256, dual ? 20 : 0);
    }
    const bool averaged = e.m_wAcqMode % 20 == 1;

    // Live plot, pre-run phases and the start.
    std::optional<pulse::Halves> halves;
    if (dual) halves.emplace(e, dc);
    else e.LayOutLivePlot(dc);
    if (!pulse::RunPreStartCellOn(e, dc)) return;
    e.m_nScanDirection = F > I ? 1 : 0;
    e.SendCommand(kCmdStartStaircase);
    if (!e.m_bLinkOk) return;
    e.WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(e, double(e.m_fPulsePeriod) * s.thinning, 0);
    e.m_dwStartTick = vnk::GetTickCount();
    e.m_nPoints = 0;

    float E = I;
    int j = 0;
    const int segments = readingplan::WholeCount(e.m_fCycles);
    const int capacity = dual ? half : e.m_nDataLength;
    bool ended = false;
    for (int seg = 0; seg < segments && !ended; ++seg) {
        for (int p = 0; p < s.perSegment && j < capacity; ++p) {
            const float x = E;
            e.m_pfX[j] = x;
            E = static_cast<float>(e.m_nScanDirection ? double(E) + s.step : double(E) - s.step);
            float y[2] = {};
            for (int ch = 1; ch <= (dual ? 2 : 1); ++ch) {
                const float value = pulse::ReadValue(e, dc, e.m_wAcqMode);
                if (e.m_bStopped) break;
                const float v = engine::Volts(e, double(value) / e.m_fSumCount, ch);
                engine::CheckChannelOverflow(e, dc, v, ch,
                                             ch == 1 ? "Overflow!" : "CH 2 Overflow!");
                y[ch - 1] = engine::Signed(e, v, ch == 1 ? e.m_fSensInUse : e.m_fSensInUse2);
            }
            if (e.m_bStopped) {
                ended = true;
                break;
            }
            e.m_pfY[j] = y[0];
            e.WriteLogField(&e.m_pfX[j]);
            e.WriteLogField(&e.m_pfY[j]);
            if (dual) {
                e.m_pfY[half + j] = y[1];
                e.WriteLogField(&e.m_pfY[half + j]);
                halves->Show(x, y[0], y[1]);
            } else {
                pulse::ShowPoint(e, dc, x, y[0]);
            }
            e.m_nPoints = ++j;
            ended = pulse::EndOfPoint(e, dc, halves ? &*halves : nullptr, dual || averaged, y,
                                      dual ? 2 : 1);
            if (ended) break;
        }
        e.m_nScanDirection = 1 - e.m_nScanDirection;
    }
    e.m_nReadLimitMs = 0;
    pulse::CapLastPotential(e, I, F);
    if (dual) engine::ArrangeChannels(e);
}

} // namespace

void CRunEngine::RunSCV(DC* dc) { RunStaircase(*this, dc, false); }

void CRunEngine::RunSCVDual(DC* dc) { RunStaircase(*this, dc, true); }
