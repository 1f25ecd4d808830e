// Amperometric i-t on one current channel: the cell held at the initial potential, one
// current reading per sample interval for the run time (the time base in TimeBase.h), each
// point stored, shown in one plot or in stacked panels, logged and integrated into the charge.
// While it streams the user may restart the time axis (Zero Time) or null the current with
// an offset on the aux converter (Zero Current).
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/timebase/TimeBase.h"
#include "run/timebase/ZeroCurrent.h"

#include <algorithm>
#include <cstdio>

namespace {

// The time axis and the plot or panels, as at the start and after Zero Time.
void LayOutTimePlot(CRunEngine& e, CRunEngine::DC* dc)
{
    e.m_graph.m_fXMin = 0;
    e.m_graph.m_fXMax = timebase::InitialTimeAxis(e);
    const int panels = std::clamp(int(e.m_nPanels), 1, 3);
    if (panels == 1) {
        e.m_fPlotYRange = e.m_fYRange;
        e.LayOutLivePlot(dc);
    } else {
        timebase::SetPanelRanges(e, 0, e.m_fSensitivity, panels);
        for (int p = 1; p <= panels; ++p) {
            e.m_graph.SetAxisTitles();
            e.SelectPanel(dc, 0, p);
            if (dc) {
                e.m_graph.DrawXAxis(*dc);
                e.m_graph.DrawYAxis(*dc);
            }
        }
    }
    e.SetFullView(dc);
}

} // namespace

void CRunEngine::RunIT(DC* dc)
{
    // Preparation: one channel, the time base, the plot.
    m_wAcqOption[6] = 0;
    timebase::PlanSingleChannel(*this);
    LayOutTimePlot(*this, dc);

    if (!timebase::RunPreStart(*this, dc)) return;
    SetSampleTimer(m_fSampleInterval);
    SendCommand(kCmdStartIt);
    if (!m_bLinkOk) return;
    WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(*this, m_fSampleInterval, 0);

    const bool fast = m_wAcqMode <= kAcqAveraged;
    const timebase::Width width = timebase::SingleChannelWidth(m_wAcqMode);
    const int panels = std::clamp(int(m_nPanels), 1, 3);
    timebase::Clock clock(*this);
    timebase::PointStore points(*this, 1);
    timebase::PanelPens pens;
    ZeroCurrentOffset zero(*this);
    m_graph.m_bPenUp = 1;

    while (clock.Next(dc, fast)) {
        const float value = timebase::ReadValue(*this, dc, width);
        if (m_bStopped || m_bReadTimedOut) break;
        const float t = static_cast<float>(clock.T());
        const float v = engine::Volts(*this, value, 1);
        zero.SetLastReading(v);
        engine::CheckOverflow(*this, dc, v, 1);
        const float i = engine::Signed(*this, v, m_fCurrentScale);
        m_fCharge = static_cast<float>(m_fCharge + double(i) * clock.Dt());
        WriteLogField(&t);
        WriteLogField(&i);

        if (points.Add(t, i)) {
            const int N = points.Index();
            if (panels == 1) {
                CheckYRange(dc, m_pfY[N]);
                std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.3fs  i = %+.3eA  Q = %+.3eC ",
                              double(m_pfX[N]), double(m_pfY[N]), double(m_fCharge));
                StatusLine(dc, m_nStatusY, m_szStatus);
                PlotLivePoint(dc, m_pfX[N], m_pfY[N]);
            } else {
                SetFullView(dc);
                std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.3fs  i = %+.3eA  Q = %+.3eC ",
                              double(t), double(i), double(m_fCharge));
                StatusLine(dc, m_nStatusY, m_szStatus);
                for (int p = 1; p <= panels; ++p)
                    timebase::PlotInPanel(*this, dc, pens, 0, p, t, i);
                SetFullView(dc);
            }
            const bool abort = CheckAbortLevel(m_pfY[N]) != 0;
            points.Commit(); // the point that reached the level is kept
            if (abort) break;
        }

        if (timebase::ServeTimeRequests(*this, dc, clock, points, pens, t))
            LayOutTimePlot(*this, dc);
        if (g_bZeroCurrentRequest && !zero.Apply(dc)) break;
        LiveTick();
    }
    m_nReadLimitMs = 0;
}
