// Double differential pulse amperometry: two differential-pulse sequences (a cleaning step
// and two pulses each) in one cycle of six steps, repeated for the number of cycles (command
// 70 and its pulse block). The instrument sends four pulse sums per cycle; the run stores the
// four mean currents as four series and shows the two differences live, E1 - E2 on the left
// and E3 - E4 on the right.
#include "run/CRunEngine.h"

#include "run/LiveDisplay.h"
#include "run/pulse/PulseAmpLive.h"
#include "run/pulse/PulseAmpShared.h"

#include <cmath>
#include <cstdio>

using namespace pulseamp;

void CRunEngine::RunDDPA(DC* dc)
{
    const float* T = m_fStepTime;

    // Start potential and the range shift over the six levels.
    const float rest = m_fQuietTime > 0 ? m_fInitE : T[0] > 0 ? m_fStepE[0] : m_fStepE[1];
    ShiftPotentials(*this, rest, m_fHighE, m_fLowE, m_fStepE, 6, m_wLevel);

    // Cycle, phase timers (cleanings whole, pulses a third), conversion counts.
    const float P = CyclePeriod(T, 6);
    m_fSampleInterval = P;
    m_fRunTime = CycleRunTime(*this, P);
    for (int k = 0; k < 6; ++k)
        PhaseTimer(*this, k, k == 0 || k == 3 ? T[k] : static_cast<float>(T[k] / 3.0));
    m_wPulseTable[0] = T[0] >= 0.001 ? 1 : 0;
    m_wPulseTable[6] = T[3] >= 0.001 ? 1 : 0;
    const float count[4] = {PulseCount(*this, T[1], 2), PulseCount(*this, T[2], 4),
                            PulseCount(*this, T[4], 8), PulseCount(*this, T[5], 10)};
    m_wAcqMode = m_bOpenCircuit ? 1 : 0;
    m_wAcqParam5 = m_bOpenCircuit2 ? 1 : 0;

    // Live frame: always a left and a right plot, both starting at the first sensitivity.
    const float xMax = static_cast<float>((m_fCycles >= 400 ? 400.0 : double(m_fCycles)) * P);
    PulseLive live(*this, dc, true);
    live.Frame(0, xMax, m_fYRange, m_fSensitivity, m_fSensitivity, 1);

    if (!PreStart(*this, dc)) return;
    if (!Start(*this, dc, 70, P)) return;

    PointSeries series(*this, 4);
    const double end = CycleRunEnd(m_fRunTime, P);
    CycleClock clock(P, end);
    for (;;) {
        if (PollRunControl(dc)) break;
        if (!clock.Next()) {
            EndByAbort(*this);
            break;
        }
        float t = clock.Time();
        float v[4];
        for (int k = 0; k < 4 && !m_bStopped; ++k)
            v[k] = SumVolts(*this, ReadSum40(dc), count[k], 1);
        if (m_bStopped) break;
        float i[4];
        for (int k = 0; k < 4; ++k) i[k] = Current(*this, v[k], m_fCurrentScale);
        const float d1 = static_cast<float>(double(i[0]) - i[1]);
        const float d2 = static_cast<float>(double(i[2]) - i[3]);
        WriteLogField(&t);
        for (const float& value : i) WriteLogField(&value);
        series.Add(t, i);

        SetFullView(dc);
        const int clipped = ClippedReadings(*this, v, 4); // each of the four readings counts
        if (clipped > 0) Overflow(*this, dc, m_bOverflow, 8500, m_nStatusY, "Overflow!", clipped);
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.2fs  i1 = %+.3eA  i2 = %+.3eA ",
                      double(t), double(d1), double(d2));
        StatusLine(dc, m_nStatusY, m_szStatus);
        live.Plot(t, d1, d2);
        live.GrowTimeAxis(t, end);
        if (g_bRepaintWanted) {
            RedrawRunPlot(dc);
            live.LiftPens();
        }
        if (CheckAbortLevel(d1) || CheckAbortLevel(d2)) break;
    }
    series.Pack();
    Finish(*this);
}
