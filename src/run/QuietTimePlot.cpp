/*
 * Plots current against time on the run's own graph, borrowed between BeginQuietPlot and
 * EndQuietPlot. The caller holds the saved frame in between and must hand it back at the end. Each
 * reading goes to PlotLivePoint, while a wider Y range or a repaint request redraws the frame and
 * the stored readings. The engine's m_fYRange is the source of the Y scale, and PaintFrame copies
 * it into the graph.
 */
#include "run/QuietTimePlot.h"

#include "platform/DrawSurface.h"
#include "run/LiveDisplay.h"

#include <algorithm>
#include <cmath>

namespace {

void PaintFrame(CRunEngine& e, CRunEngine::DC* dc)
{
    CGraph& g = e.m_graph;
    g.m_fYMin = -e.m_fYRange;
    g.m_fYMax = e.m_fYRange;
    g.m_strXTitle = "Time";
    g.m_strXUnit = "sec";
    g.m_strYTitle = "Current";
    g.m_strYUnit = "A";
    // Range and titles are set even without a surface; only the drawing is skipped.
    if (!dc) return;
    g.PaintBackground(*dc);
    g.DrawXAxis(*dc);
    g.DrawYAxis(*dc);
    g.SetCurvePen(*dc);
    g.SelectSymbol(*dc);
    g.m_bPenUp = 1;
}

// The frame and every stored reading, each folded into the Y range.
void RepaintQuiet(CRunEngine& e, CRunEngine::DC* dc)
{
    PaintFrame(e, dc);
    // Held to the buffer length: a count of 1200 with 1000 places replots 1000.
    const int n = std::min(e.m_nQuietPoints, e.m_nDataLength);
    for (int k = 0; k < n; ++k) e.PlotLivePoint(dc, e.m_pfX[k], e.m_pfY[k]);
}

} // namespace

QuietPlotFrame BeginQuietPlot(CRunEngine& e, CRunEngine::DC* dc)
{
    CGraph& g = e.m_graph;
    QuietPlotFrame s;
    s.reverseX = g.m_bReverseX, s.reverseY = g.m_bReverseY;
    s.xMin = g.m_fXMin, s.xMax = g.m_fXMax, s.yMin = g.m_fYMin, s.yMax = g.m_fYMax;
    s.symbol = g.m_nSymbol, s.symbolSize = g.m_nSymbolSize;
    g.m_fXMin = 0;
    g.m_fXMax = e.m_fQuietTime;
    g.m_bReverseX = 0;
    g.m_bReverseY = e.IsYAxisReversed();
    g.m_nSymbol = 0;
    g.m_nSymbolSize = 1;
    g.m_bPenUp = 1;
    PaintFrame(e, dc);
    return s;
}

void PlotQuietReading(CRunEngine& e, CRunEngine::DC* dc, float seconds, float current)
{
    // The axis is symmetric about zero, so magnitude decides: at range 1, a reading of -2 grows
    // it. An infinite or NaN reading leaves the range alone.
    if (std::isfinite(current) && std::fabs(current) > e.m_fYRange) {
        e.m_fYRange = NextLiveRange(e.m_fYRange, current);
        RepaintQuiet(e, dc);
    }
    e.PlotLivePoint(dc, seconds, current);
    if (g_bRepaintWanted) {
        g_bRepaintWanted = 0;
        e.m_nClientWidth = g_nPlotWidth;
        e.m_nClientHeight = g_nPlotHeight;
        e.SetFullView(dc);
        RepaintQuiet(e, dc);
    }
}

void EndQuietPlot(CRunEngine& e, CRunEngine::DC* dc, const QuietPlotFrame& s)
{
    CGraph& g = e.m_graph;
    g.m_bReverseX = s.reverseX, g.m_bReverseY = s.reverseY;
    g.m_fXMin = s.xMin, g.m_fXMax = s.xMax, g.m_fYMin = s.yMin, g.m_fYMax = s.yMax;
    g.m_nSymbol = s.symbol, g.m_nSymbolSize = s.symbolSize;
    g.m_bPenUp = 1;
    // The saved frame carries no titles, so they are set again here, before the axes are drawn.
    g.SetAxisTitles();
    if (!dc) return;
    g.SetCurvePen(*dc);
    g.SelectSymbol(*dc);
    g.PaintBackground(*dc);
    g.DrawXAxis(*dc);
    g.DrawYAxis(*dc);
}
