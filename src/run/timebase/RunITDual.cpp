// Amperometric i-t with two readings per interval: the working electrode's current on
// channel 1 and, on channel 2, the second working electrode's current ("i2 On") or an external
// voltage (auxiliary recording). Its own interval ranges and sample modes (20 to 25), two
// plots side by side or two columns of stacked panels, both series stored in the halves of the
// buffer and moved behind each other at every end.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/timebase/TimeBase.h"
#include "run/timebase/ZeroCurrent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Below 50 us steps of 1 us, to 0.5 ms of 10 us, to 50 ms of 0.1 ms.
const timebase::RoundingRow kDualRows[3] = {
    {-1e30, 5e-5, 1e-6f}, {5e-5, 5e-4, 1e-5f}, {5e-4, 0.05, 1e-4f}};

// The two-channel plan: interval, reading count, timer and sample mode.
void PlanDual(CRunEngine& e)
{
    float x = std::max(1e-6f, e.m_fSampleIntervalParam);
    x = std::max(1e-6f, timebase::RoundInterval(x, kDualRows, 3));
    e.m_fSampleInterval = x;
    e.m_dwPointCount = timebase::ReadingCount(e.m_fRunTime, x);
    if (e.m_fSampleInterval / 2.0 < e.m_fMinPointTime)
        timebase::FitReadingCount(e, uint32_t(e.m_nInstrumentMemory) / 2);
    e.SetSampleTimer(e.m_fSampleInterval);
    e.m_fSumCount = 1;

    const double X = e.m_fSampleInterval, dead = e.m_fMinSampleInterval, conv = e.m_fAdcConvTime;
    const int hz = e.m_nLineFrequency;
    if (X < 1.999e-5) {
        e.m_wAcqMode = kAcqDual + kAcqWord;
    } else if (X / 2 < e.m_fMinPointTime) {
        e.m_wAcqMode = kAcqDual + kAcqAveraged;
        e.SetAverageCount(static_cast<float>(X - 2e-6));
    } else if (X < 0.01) {
        e.m_wAcqMode = kAcqDual + kAcqAveragedLong;
        e.SetAverageCount(static_cast<float>(X / 4));
    } else if (const double c = (X - 6 * dead) / conv; c <= 255) {
        e.m_wAcqMode = kAcqDual + kAcqSum24;
        e.m_wAverageCount = static_cast<int32_t>(c);
        e.m_wAverageExp = 0;
        e.m_fSumCount = static_cast<float>(e.m_wAverageCount);
    } else {
        e.m_wAcqMode = kAcqDual + kAcqSum32;
        double n = timebase::WholeLinePeriods(X - 8 * dead, hz) / conv;
        if (n > 65536) {
            e.m_wAcqMode = kAcqDual + kAcqSum40;
            n = std::min(timebase::WholeLinePeriods(X - 10 * dead, hz) / conv, 16777216.0);
        }
        timebase::SetSumWords(e, n);
    }
}

timebase::Width DualWidth(int mode)
{
    switch (mode) {
    case 23: return timebase::Width::Sum24;
    case 24: return timebase::Width::Sum32;
    case 25: return timebase::Width::Sum40;
    default: return timebase::Width::Word;
    }
}

// The two plots side by side, or two columns of stacked panels.
void LayOutDual(CRunEngine& e, CRunEngine::DC* dc, int panels)
{
    const float xMax = std::min(e.m_fRunTime, static_cast<float>(500.0 * e.m_fSampleInterval));
    e.m_graph.m_fXMin = 0;
    e.m_graph.m_fXMax = timebase::InitialTimeAxis(e);
    if (e.m_wAcqMode == kAcqDual + kAcqWord || e.m_wAcqMode == kAcqDual + kAcqAveraged)
        e.m_graph.m_fXMax = e.m_fRunTime;
    if (panels == 1) {
        e.m_fPlotYRange = e.m_fYRange; // the half ranges as they stand (grown ones after Zero Time)
        e.m_fPlotYRange2 = e.m_fYRange2;
        engine::LayOutHalves(e, dc, 0, xMax);
        return;
    }
    timebase::SetPanelRanges(e, 0, e.m_fSensitivity, panels);
    timebase::SetPanelRanges(e, 3, e.m_fSensitivity2, panels);
    for (int p = 1; p <= panels; ++p)
        for (int column = 1; column <= 2; ++column) {
            e.m_graph.SetAxisTitles();
            e.SelectPanel(dc, column, p);
            if (dc) {
                e.m_graph.DrawXAxis(*dc);
                e.m_graph.DrawYAxis(*dc);
            }
        }
    e.SetFullView(dc);
}

} // namespace

void CRunEngine::RunITDual(DC* dc)
{
    const bool aux = m_bAuxRecording != 0;
    m_wAcqOption[6] = aux ? 2 : 1;
    if (aux) m_nPanels = 1;
    else m_bSecondElectrode = 1; // the repaint's two columns
    const int panels = std::clamp(int(m_nPanels), 1, 3);
    if (aux) m_fYRange2 = 1e-5f; // volts
    PlanDual(*this);
    LayOutDual(*this, dc, panels);

    if (!timebase::RunPreStart(*this, dc)) return;
    SendCommand(kCmdStartIt);
    if (!m_bLinkOk) return;
    WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(*this, m_fSampleInterval, 0);

    const bool fast = m_wAcqMode == kAcqDual + kAcqWord || m_wAcqMode == kAcqDual + kAcqAveraged;
    const timebase::Width width = DualWidth(m_wAcqMode);
    const int half = m_nDataLength / 2;
    timebase::Clock clock(*this);
    timebase::PointStore points(*this, 2);
    timebase::PanelPens pens;
    ZeroCurrentOffset zero(*this);

    while (clock.Next(dc, fast)) {
        const float r1 = timebase::ReadValue(*this, dc, width);
        if (m_bStopped || m_bReadTimedOut) break;
        const float r2 = timebase::ReadValue(*this, dc, width);
        if (m_bStopped || m_bReadTimedOut) break;
        const float t = static_cast<float>(clock.T());
        const float v1 = engine::Volts(*this, r1, 1), v2 = engine::Volts(*this, r2, 2);
        zero.SetLastReading(v1);
        SetFullView(dc);
        engine::CheckChannelOverflow(*this, dc, v1, 1, "Ch 1 Overflow!");
        const float i1 = engine::Signed(*this, v1, m_fCurrentScale);
        m_fCharge = static_cast<float>(m_fCharge + double(i1) * clock.Dt());
        engine::CheckChannelOverflow(*this, dc, v2, 2, "Ch 2 Overflow!");
        const float w = engine::Signed(*this, v2, aux ? 1.0 : double(m_fCurrentScale2));
        WriteLogField(&t);
        WriteLogField(&i1);
        WriteLogField(&w);

        if (points.Add(t, i1, w)) {
            const int N = points.Index();
            const bool abort = CheckAbortLevel(m_pfY[N]) || CheckAbortLevel(m_pfY[half + N]);
            points.Commit();
            if (abort) break;
        }
        if (aux)
            std::snprintf(m_szStatus, sizeof m_szStatus,
                          "t = %+.3fs  i1 = %+.4eA  Q1 = %+.3eC  V = %+.4fV  ", double(t),
                          double(i1), double(m_fCharge), double(w));
        else
            std::snprintf(m_szStatus, sizeof m_szStatus,
                          "t = %+.3fs  i1 = %+.4eA i2 = %+.4eA  Q1 = %+.3eC sens2=%.3e  ",
                          double(t), double(i1), double(w), double(m_fCharge),
                          double(m_fCurrentScale2));
        StatusLine(dc, m_nStatusY, m_szStatus);
        // Every reading is drawn, not only the stored points.
        for (int p = panels == 1 ? 0 : 1; p <= (panels == 1 ? 0 : panels); ++p) {
            timebase::PlotInPanel(*this, dc, pens, 1, p, t, i1);
            timebase::PlotInPanel(*this, dc, pens, 2, p, t, w);
        }
        SetFullView(dc);

        if (timebase::ServeTimeRequests(*this, dc, clock, points, pens, t)) {
            LayOutDual(*this, dc, panels);
            // The summed modes drop two whole readings, so the restart begins on a fresh pair.
            if (m_wAcqMode == kAcqDual + kAcqSum32 || m_wAcqMode == kAcqDual + kAcqSum40)
                for (int k = 0; k < 4 && !m_bStopped; ++k) timebase::ReadValue(*this, dc, width);
            if (m_bStopped || m_bReadTimedOut) break;
        }
        if (g_bZeroCurrentRequest && !zero.Apply(dc)) break;
        LiveTick();
    }
    m_nReadLimitMs = 0;
    engine::ArrangeChannels(*this);
}
