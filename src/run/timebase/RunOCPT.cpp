// Open circuit potential - time: the cell at open circuit with the potential input on
// channel 1, one potential reading per sample interval for the run time (the time base in
// TimeBase.h), shown with the Y range widened in 0.1 V steps; the run ends at the run time in
// every mode, and the stored times are the multiples of the final interval.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingEnd.h"
#include "run/timebase/TimeBase.h"

#include <algorithm>
#include <cstdio>

void CRunEngine::RunOCPT(DC* dc)
{
    // The live plot, from the interval as entered.
    m_graph.m_fXMin = 0;
    m_graph.m_fXMax = std::min(m_fRunTime, static_cast<float>(500.0 * m_fSampleIntervalParam));
    m_graph.m_fYMin = m_fLowE;
    m_graph.m_fYMax = m_fHighE;
    if (dc) {
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
    }

    // Pre-run: drops, preconditioning with the cell on, rotation.
    KnockDrops();
    if (!engine::RunPreconditioningBeforeOwnControl(*this, dc)) return;
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();

    timebase::PlanSingleChannel(*this);

    // A stop in the quiet time ends the run before the instrument is started.
    if (RunQuietTime(dc) || !m_bLinkOk) return;
    SendCommand(kCmdChannelPotential);
    SetSwitch93(0);
    SetSwitch94(0);
    SetSwitch95(0);
    SetSwitch92(1);
    SetSwitch91(1);
    SendCommand(kCmdStartIt);
    if (m_bLinkOk) {
        WaitForTriggerAfterStart(dc);
        engine::SetReadLimit(*this, m_fSampleInterval, 0);

        const bool fast = m_wAcqMode <= kAcqAveraged;
        const timebase::Width width = timebase::SingleChannelWidth(m_wAcqMode);
        timebase::Clock clock(*this);
        timebase::PointStore points(*this, 1);
        m_graph.m_bPenUp = 1;
        while (clock.Next(dc, fast)) {
            const float value = timebase::ReadValue(*this, dc, width);
            if (m_bStopped || m_bReadTimedOut) break;
            const float t = static_cast<float>(clock.T());
            const float E = -engine::Volts(*this, value, 1);
            WriteLogField(&t);
            WriteLogField(&E);
            if (points.Add(t, E)) points.Commit();

            std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.1fs  E = %+.4f  ", double(t),
                          double(E));
            StatusLine(dc, m_nStatusY, m_szStatus);
            ExpandYRangeByTenths(dc, E);
            if (engine::GrowTimeAxis(*this, dc, engine::kClockPaced, t, clock.Dt()))
                RedrawRunPlot(dc);
            PlotLivePoint(dc, t, E);

            if (PollRunControl(dc)) break;
            if (double(t) >= m_fRunTime) {
                timebase::SendAbortTwice(*this);
                break;
            }
            engine::Repaint(*this, dc);
            if (m_nPoints > 0 && CheckAbortLevel(m_pfY[m_nPoints - 1])) break;
            LiveTick();
        }
        m_nReadLimitMs = 0;
    }
    for (int j = 0; j < m_nPoints; ++j)
        m_pfX[j] = static_cast<float>((j + 1) * double(m_fSampleInterval));
    CellOff();
    SendCommand(kCmdChannelCurrent);
    SleepMs(3);
}
