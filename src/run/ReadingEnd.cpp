// The live time axis by each procedure's rule and the repaint after a reading.
#include "run/ReadingEnd.h"

#include "platform/DrawSurface.h"
#include "run/LiveDisplay.h"

namespace engine {

bool GrowTimeAxis(CRunEngine& e, CRunEngine::DC* dc, const TimeAxisRule& rule, double t, float dt,
                  StoredPoints points)
{
    CGraph& g = e.m_graph;
    // Written as a negated test so that a NaN time also leaves the axis alone.
    if (!(t > g.m_fXMax)) return false;
    g.m_fXMax = static_cast<float>(2.0 * g.m_fXMax);
    // With a maximum of 10, a run time of 15 and dt of 0.1, a reading at 10.1 doubles the axis to
    // 20, and the cap brings it back to 15.05.
    if (rule.growth == AxisGrowth::DoubleCapped) {
        const double cap = double(e.m_fRunTime) + dt / 2.0;
        if (cap < g.m_fXMax) g.m_fXMax = static_cast<float>(double(e.m_fRunTime) + 0.5 * dt);
    }
    if (rule.halvesFollow) e.m_fPlot1XMax = e.m_fPlot2XMax = g.m_fXMax;
    // The doubling rules draw nothing here; EndOfReading passes their growth on to Repaint.
    if (rule.growth != AxisGrowth::Replot) return true;
    g.SetAxisTitles();
    if (dc) {
        g.PaintBackground(*dc);
        g.DrawXAxis(*dc);
        g.DrawYAxis(*dc);
        g.m_bPenUp = 1;
        for (int k = points.first; k < points.first + points.count; ++k)
            e.PlotLivePoint(dc, e.m_pfX[k], e.m_pfY[k + points.yOffset]);
    }
    // Stored after the doubling so that the kept ranges include the new maximum, with or without a
    // surface.
    if (rule.keepPlot) e.StorePlotRanges(rule.keepPlot);
    return true;
}

bool Repaint(CRunEngine& e, CRunEngine::DC* dc, bool needed)
{
    if (!needed && !g_bRepaintWanted) return false;
    e.RedrawRunPlot(dc);
    return true;
}

bool EndOfReading(CRunEngine& e, CRunEngine::DC* dc, const TimeAxisRule& rule, double t, float dt,
                  StoredPoints points)
{
    const bool grew = GrowTimeAxis(e, dc, rule, t, dt, points);
    // A Replot axis has already been redrawn, so its growth alone asks for no second drawing; a
    // pending view request still does.
    const bool drawn = Repaint(e, dc, grew && rule.growth != AxisGrowth::Replot);
    return grew || drawn;
}

} // namespace engine
