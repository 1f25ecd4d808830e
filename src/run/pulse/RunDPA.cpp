// Differential pulse amperometry: a cycle of a cleaning step and two pulses repeated for the
// number of cycles (command 69 and its pulse block). The instrument sums the conversions of
// a third of each pulse and sends the sums once per cycle; the run stores the mean current of
// each pulse as two series and shows their difference live. The two-electrode form stores
// one value per electrode: electrode 1's pulse difference, and electrode 2's mean (held at a
// constant potential) or difference (following the pulses).
#include "run/CRunEngine.h"

#include "platform/DrawSurface.h"
#include "run/LiveDisplay.h"
#include "run/pulse/PulseAmpLive.h"
#include "run/pulse/PulseAmpShared.h"

#include <cmath>
#include <cstdio>

using namespace pulseamp;

int CRunEngine::PulseAmpRecordFloats() const
{
    // clang-format off
    switch (m_nTechnique) {
    case 18: return 3;                                 // t and the two values of a cycle
    case 19: return (m_bE2On || m_bE2Scan) ? 3 : 2;    // t and one or two currents
    case 20: return 5;                                 // t and the four pulse currents
    case 33: return 2;                                 // t and the mean current
    default: return 0;
    }
    // clang-format on
}

namespace {

void RunDpaForm(CRunEngine& e, DC* dc, bool dual)
{
    const float* T = e.m_fStepTime;
    // Block word 8: 0 one electrode; 1 electrode 2 constant; 2 electrode 2 following.
    const int word8 = dual ? (e.m_bE2Scan ? 2 : 1) : 0;
    e.m_wAcqParam5 = word8;
    if (dual) e.m_bSecondElectrode = 1; // the left and right plots

    // Start potential and the range shift.
    const float rest = e.m_fQuietTime > 0 ? e.m_fInitE : T[0] > 0 ? e.m_fStepE[0] : e.m_fStepE[1];
    ShiftPotentials(e, rest, e.m_fHighE, e.m_fLowE, e.m_fStepE, 3, e.m_wLevel);
    e.m_wAcqMode = e.m_bOpenCircuit ? 1 : 0;

    // Cycle, phase timers, conversion counts.
    const float P = CyclePeriod(T, 3);
    e.m_fSampleInterval = P;
    e.m_fRunTime = CycleRunTime(e, P);
    PhaseTimer(e, 0, T[0]);
    PhaseTimer(e, 1, static_cast<float>(T[1] / 3.0));
    PhaseTimer(e, 2, static_cast<float>(T[2] / 3.0));
    e.m_wPulseTable[0] = T[0] >= 0.001 ? 1 : 0;
    const float c1 = PulseCount(e, T[1], 2);
    const float c2 = PulseCount(e, T[2], 4);

    // Live frame.
    const float xMax = static_cast<float>((e.m_fCycles >= 400 ? 400.0 : double(e.m_fCycles)) * P);
    PulseLive live(e, dc, dual);
    if (dual) live.Frame(0, xMax, e.m_fYRange2, e.m_fSensitivity, e.m_fSensitivity2);
    else live.Frame(0, xMax, e.m_fYRange, e.m_fSensitivity, e.m_fSensitivity);

    if (!PreStart(e, dc)) return;
    if (!Start(e, dc, 69, P)) return;

    PointSeries series(e, 2);
    const double end = CycleRunEnd(e.m_fRunTime, P);
    CycleClock clock(P, end);
    for (;;) {
        if (e.PollRunControl(dc)) break;
        if (!clock.Next()) {
            EndByAbort(e);
            break;
        }
        float t = clock.Time();
        float i1, i2, shown;
        if (!dual) {
            const float s1 = e.ReadSum40(dc);
            if (e.m_bStopped) break;
            const float s2 = e.ReadSum40(dc);
            if (e.m_bStopped) break;
            const float V1 = SumVolts(e, s1, c1, 1), V2 = SumVolts(e, s2, c2, 1);
            const float v[2] = {V1, V2}; // each of the two readings counts
            if (const int clipped = ClippedReadings(e, v, 2))
                Overflow(e, dc, e.m_bOverflow, 8500, e.m_nStatusY, "Overflow!", clipped);
            i1 = Current(e, V1, e.m_fCurrentScale);
            i2 = Current(e, V2, e.m_fCurrentScale);
            shown = static_cast<float>(double(i1) - i2);
        } else {
            float sum[4]; // electrode 1 pulse 1, electrode 2 pulse 1, electrode 1 pulse 2,
                          // electrode 2 pulse 2
            for (float& s : sum) {
                s = e.ReadSum40(dc);
                if (e.m_bStopped) break;
            }
            if (e.m_bStopped) break;
            const float a1 = SumVolts(e, sum[0], c1, 1), b1 = SumVolts(e, sum[1], c1, 2);
            const float a2 = SumVolts(e, sum[2], c2, 1), b2 = SumVolts(e, sum[3], c2, 2);
            const float first[2] = {a1, a2}, second[2] = {b1, b2};
            if (const int clipped = ClippedReadings(e, first, 2))
                Overflow(e, dc, e.m_bOverflow, 8500, e.m_nStatusY, "i1 Overflow!", clipped);
            if (const int clipped = ClippedReadings(e, second, 2))
                Overflow(e, dc, e.m_bOverflow, 9000, e.m_nStatusY, "i2 Overflow!", clipped);
            const double w1 = double(a1) - a2;
            const double w2 = word8 == 1 ? (double(b1) + b2) / 2 : double(b1) - b2;
            i1 = Current(e, w1, e.m_fCurrentScale);
            i2 = Current(e, w2, e.m_fCurrentScale2);
            shown = i1;
        }
        e.WriteLogField(&t);
        e.WriteLogField(&i1);
        e.WriteLogField(&i2);
        const float values[2] = {i1, i2};
        series.Add(t, values);

        if (dual)
            std::snprintf(e.m_szStatus, sizeof e.m_szStatus,
                          "t = %+.2fs i1 = %+.3eA  i2 = %+.3eA  ", double(t), double(i1),
                          double(i2));
        else
            std::snprintf(e.m_szStatus, sizeof e.m_szStatus, "t = %+.2fs  i = %+.3eA    ",
                          double(t), double(shown));
        e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
        if (dual) live.Plot(t, i1, i2);
        else live.Plot(t, shown);
        live.GrowTimeAxis(t, end);
        if (g_bRepaintWanted) {
            e.RedrawRunPlot(dc);
            live.LiftPens();
        }
        if (e.CheckAbortLevel(shown)) break;
    }
    series.Pack();
    Finish(e);
}

} // namespace

void CRunEngine::RunDPA(DC* dc) { RunDpaForm(*this, dc, false); }

void CRunEngine::RunDPADual(DC* dc) { RunDpaForm(*this, dc, true); }
