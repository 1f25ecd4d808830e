// Triple pulse amperometry: a cycle of three potential steps repeated (command 71 and its
// pulse block); the instrument sums the conversions of a third of the third step and sends
// the sum once per cycle. With a zero Incr E the current is recorded against time; otherwise
// the third potential moves by Incr E each cycle from E3 towards Final E and the current is
// recorded against it. The two-electrode form reads the second channel first, then the first.
#include "run/CRunEngine.h"

#include "run/LiveDisplay.h"
#include "run/pulse/PulseAmpLive.h"
#include "run/pulse/PulseAmpShared.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace pulseamp;

namespace {

void RunTpaForm(CRunEngine& e, DC* dc, bool dual)
{
    const float* T = e.m_fStepTime;
    const float E3 = e.m_fStepE[2], F = e.m_fFinalE, incr = e.m_fIncrE;
    if (dual) {
        e.m_bAuxCurrentControl = 1; // the left and right plots
        e.m_bSecondElectrode = 1;
    }

    // Start potential and the range shift over the three levels.
    const float rest = e.m_fQuietTime > 0 ? e.m_fInitE
                       : T[0] > 0         ? e.m_fStepE[0]
                       : T[1] > 0         ? e.m_fStepE[1]
                                          : E3;
    ShiftPotentials(e, rest, e.m_fHighE, e.m_fLowE, e.m_fStepE, 3, e.m_wLevel);

    // Increment per cycle, towards Final E.
    const bool down = F <= E3;
    if (incr == 0) {
        e.m_wLevel[3] = 0;
    } else {
        e.SetStepWords(down ? -incr : incr);
        e.m_wLevel[3] = e.m_wStepLow;
        e.m_wLevel[4] = e.m_wStepHigh;
    }
    e.m_wAcqMode = e.m_bOpenCircuit ? 1 : 0;
    e.m_wAcqParam5 = dual ? 1 : 0;

    // Cycle, phase timers, the third step's conversions.
    const float P = CyclePeriod(T, 3);
    e.m_fSampleInterval = P;
    e.m_fRunTime = CycleRunTime(e, P);
    PhaseTimer(e, 0, T[0]);
    PhaseTimer(e, 1, T[1]);
    PhaseTimer(e, 2, static_cast<float>(T[2] / 3.0));
    e.m_wPulseTable[0] = T[0] < 0.001 ? 0 : 1;
    e.m_wPulseTable[2] = T[1] < 0.001 ? 0 : 1;
    const float c3 = PulseCount(e, T[2], 4);

    // Live frame: time, or the potential window of the moving step.
    float xMin = 0, xMax;
    if (incr == 0) {
        xMax = static_cast<float>((e.m_fCycles >= 400 ? 400.0 : double(e.m_fCycles)) * P);
    } else {
        e.m_fHighE = std::max(E3, F);
        e.m_fLowE = std::min(E3, F);
        xMin = e.m_fLowE;
        xMax = e.m_fHighE;
    }
    PulseLive live(e, dc, dual);
    live.Frame(xMin, xMax, dual ? e.m_fYRange2 : e.m_fYRange, e.m_fSensitivity, e.m_fSensitivity2);

    if (!PreStart(e, dc)) return;
    if (!Start(e, dc, 71, P)) return;

    PointSeries series(e, dual ? 2 : 1);
    const double end = CycleRunEnd(e.m_fRunTime, P);
    CycleClock clock(P, end);
    float E = E3;
    for (;;) {
        if (e.PollRunControl(dc)) break;
        if (!clock.Next()) {
            EndByAbort(e);
            break;
        }
        float t = clock.Time();
        E = static_cast<float>(down ? double(E) - incr : double(E) + incr);
        float v2 = 0, i2 = 0;
        if (dual) {
            v2 = SumVolts(e, e.ReadSum40(dc), c3, 2);
            if (e.m_bStopped) break;
            i2 = Current(e, v2, e.m_fCurrentScale2);
        }
        const float v1 = SumVolts(e, e.ReadSum40(dc), c3, 1);
        if (e.m_bStopped) break;
        const float i1 = Current(e, v1, e.m_fCurrentScale);
        e.WriteLogField(&t);
        e.WriteLogField(&i1);
        if (dual) e.WriteLogField(&i2);
        const float x = incr == 0 ? t : E;
        const float values[2] = {i1, i2};
        series.Add(x, values);

        e.SetFullView(dc);
        if (!dual) {
            if (std::fabs(v1) > e.m_fOverflowLevel)
                Overflow(e, dc, e.m_bOverflow, 8500, e.m_nStatusY, "Overflow!");
        } else {
            if (std::fabs(v1) > e.m_fOverflowLevel)
                Overflow(e, dc, e.m_bOverflow, 8500, e.m_nStatusY, "Ch1 Overflow!");
            if (std::fabs(v2) > e.m_fOverflowLevel)
                Overflow(e, dc, e.m_bOverflow2, 9300, e.m_nStatusY, "Ch2 Overflow!");
        }
        char* s = e.m_szStatus;
        const size_t n = sizeof e.m_szStatus;
        if (!dual && incr == 0)
            std::snprintf(s, n, "t = %+.2fs  i = %+.3eA  ", double(t), double(i1));
        else if (!dual) std::snprintf(s, n, "E = %.3f, i = %+.3eA  ", double(E), double(i1));
        else if (incr == 0)
            std::snprintf(s, n, "t = %+.2fs  i1 = %+.3eA  i2 = %+.3eA  ", double(t), double(i1),
                          double(i2));
        else
            std::snprintf(s, n, "E = %.3f, i1 = %+.3eA  i2 = %+.3eA  ", double(E), double(i1),
                          double(i2));
        e.StatusLine(dc, e.m_nStatusY, s);
        live.Plot(x, i1, i2);
        if (incr == 0) live.GrowTimeAxis(t, end);
        if (g_bRepaintWanted) {
            e.RedrawRunPlot(dc);
            live.LiftPens();
        }
        if (e.CheckAbortLevel(i1)) break;
    }
    if (incr != 0) {
        e.m_fSampleInterval = incr; // the spacing of the stored potentials
        e.m_fInitPN = E3 <= F ? 1.0f : 0.0f;
    }
    if (dual) series.Pack();
    Finish(e);
}

} // namespace

void CRunEngine::RunTPA(DC* dc) { RunTpaForm(*this, dc, false); }

void CRunEngine::RunTPADual(DC* dc) { RunTpaForm(*this, dc, true); }
