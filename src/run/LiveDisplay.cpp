// The live display of a run: the plot frame, each point folded into the Y range and drawn
// on the view's surface, the Y range widened when a value leaves it, the status lines, and
// the trips to the screen, which are throttled: every point is drawn into the surface, but
// the message pump (which repaints the view from it) runs at most every kLivePumpMs.
#include "run/CRunEngine.h"

#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"

#include <cmath>

int32_t g_bRepaintWanted = 0;
int32_t g_nPlotWidth = 640;
int32_t g_nPlotHeight = 480;

namespace {

// The next symmetric half range that holds |y|: 1, 2, 5 times a decade, from the old one.
float WidenRange(float r, float y)
{
    double h = r > 0 ? r : 1e-12;
    const double a = std::fabs(double(y));
    int guard = 0;
    // The range is stored as a float, so it must hold |y| after that rounding too (or the
    // next point would widen and repaint again).
    while ((a > h * 1.001 || static_cast<float>(h) < a) && guard++ < 64) {
        const double k = std::floor(std::log10(h) + 1e-9);
        const double m = h / std::pow(10.0, k);
        h = (m > 4.5 ? 10 : m >= 1.5 ? 5 : 2) * std::pow(10.0, k);
    }
    return static_cast<float>(h);
}

} // namespace

float NextLiveRange(float halfRange, float y) { return WidenRange(halfRange, y); }

void CRunEngine::LayOutLivePlot(DC* dc)
{
    m_graph.m_fYMin = -m_fPlotYRange;
    m_graph.m_fYMax = m_fPlotYRange;
    if (!dc) return;
    m_graph.m_bPenUp = 1;
    m_graph.DrawXAxis(*dc);
    m_graph.DrawYAxis(*dc);
}

void CRunEngine::PlotLivePoint(DC* dc, float x, float y)
{
    if (!dc) return;
    const double height = double(m_graph.m_fYMax) - m_graph.m_fYMin;
    double f = y;
    if (height > 0) {
        while (f > m_graph.m_fYMax) f -= height;
        while (f < m_graph.m_fYMin) f += height;
    }
    m_graph.PlotPoint(*dc, x, static_cast<float>(f));
}

void CRunEngine::RedrawRunPlot(DC* dc)
{
    g_bRepaintWanted = 0;
    if (!dc) return;
    m_nClientWidth = g_nPlotWidth;
    m_nClientHeight = g_nPlotHeight;
    dc->SetViewportOrg(0, m_nClientHeight);
    dc->SetViewportExt(m_nClientWidth, -m_nClientHeight);
    m_graph.PaintBackground(*dc);
    m_graph.DrawXAxis(*dc);
    m_graph.DrawYAxis(*dc);
    m_graph.m_bPenUp = 1;
    for (int k = 0; k < m_nPoints; ++k) PlotLivePoint(dc, m_pfX[k], m_pfY[k]);
}

void CRunEngine::CheckYRange(DC* dc, float y)
{
    if (std::fabs(y) <= m_graph.m_fYMax || !std::isfinite(y)) return;
    m_fPlotYRange = WidenRange(m_graph.m_fYMax, y);
    m_graph.m_fYMin = -m_fPlotYRange;
    m_graph.m_fYMax = m_fPlotYRange;
    RedrawRunPlot(dc);
}

void CRunEngine::StatusLine(DC* dc, int y, const char* text)
{
    if (dc) dc->TextOut(100, y, text);
}

void CRunEngine::LiveTick()
{
    const uint32_t now = vnk::GetTickCount();
    if (now - m_dwLastPump < kLivePumpMs) return;
    m_dwLastPump = now;
    PumpMessages();
}
