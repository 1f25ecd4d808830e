// Where the live plot lies on the view: the whole drawing area, the left and right halves
// of a two-plot run, and the stacked panels (one to three, full width or in two columns).
// Each selector sets the viewport and gives the graph the area's aspect, axis directions
// and stored ranges, so that drawing there continues the area's own plot.
#include "run/CRunEngine.h"

#include "platform/DrawSurface.h"
#include "run/EngineShared.h"

void CRunEngine::SetFullView(DC* dc)
{
    m_graph.m_nBackgroundLeft = 0;
    if (!dc) return;
    dc->SetViewportOrg(0, m_nClientHeight);
    dc->SetViewportExt(m_nClientWidth, -m_nClientHeight);
}

void CRunEngine::StorePlotRanges(int plot)
{
    const CGraph& g = m_graph;
    if (plot == 2) {
        m_fPlot2XMin = g.m_fXMin, m_fPlot2XMax = g.m_fXMax, m_fPlot2YMin = g.m_fYMin,
        m_fPlot2YMax = g.m_fYMax;
    } else {
        m_fPlot1XMin = g.m_fXMin, m_fPlot1XMax = g.m_fXMax, m_fPlot1YMin = g.m_fYMin,
        m_fPlot1YMax = g.m_fYMax;
    }
}

namespace {

void SetHalf(CRunEngine& e, CRunEngine::DC* dc, int plot)
{
    const int W = e.m_nClientWidth, H = e.m_nClientHeight;
    const int x =
        plot == 2 ? vnk::TruncUnchecked(W / 2.0 + 0.05 * W) : vnk::TruncUnchecked(0.05 * W);
    const int y = H - vnk::TruncUnchecked(0.05 * H);
    const int w = vnk::TruncUnchecked(W / 2.0 * 0.9), h = vnk::TruncUnchecked(0.9 * H);
    if (dc) {
        dc->SetViewportOrg(x, y);
        dc->SetViewportExt(w, -h);
    }
    CGraph& g = e.m_graph;
    g.m_nAspectX = w;
    g.m_nAspectY = h;
    // The half's own margin on the left holds its Y title: a repaint of the half clears it
    // too, or a new title would stand over the old one.
    const int margin = x - (plot == 2 ? W / 2 : 0);
    g.m_nBackgroundLeft = w > 0 ? -vnk::TruncUnchecked(margin * 10000.0 / w + 1) : 0;
    g.m_bReverseX = e.IsXAxisReversed();
    g.m_bReverseY = e.IsYAxisReversed();
    if (plot == 2) {
        g.m_fXMin = e.m_fPlot2XMin, g.m_fXMax = e.m_fPlot2XMax, g.m_fYMin = e.m_fPlot2YMin,
        g.m_fYMax = e.m_fPlot2YMax;
    } else {
        g.m_fXMin = e.m_fPlot1XMin, g.m_fXMax = e.m_fPlot1XMax, g.m_fYMin = e.m_fPlot1YMin,
        g.m_fYMax = e.m_fPlot1YMax;
    }
}

} // namespace

void CRunEngine::SetLeftPlotArea(DC* dc) { SetHalf(*this, dc, 1); }

void CRunEngine::SetRightPlotArea(DC* dc) { SetHalf(*this, dc, 2); }

void CRunEngine::SetPanelViewport(DC* dc, int x, int y, int w, int h, int panel)
{
    if (dc) {
        dc->SetViewportOrg(x, y);
        dc->SetViewportExt(w, -h);
    }
    m_graph.m_nAspectX = w;
    m_graph.m_nAspectY = h;
    m_graph.m_nBackgroundLeft = 0;
    m_graph.m_bReverseX = IsXAxisReversed();
    m_graph.m_bReverseY = IsYAxisReversed();
    if (panel >= 0 && panel < 6) {
        m_graph.m_fYMin = m_fPanelYMin[panel];
        m_graph.m_fYMax = m_fPanelYMax[panel];
    }
}

void CRunEngine::SelectPanel(DC* dc, int column, int panel)
{
    const int W = m_nClientWidth, H = m_nClientHeight, n = m_nPanels;
    const int x = column == 0   ? 0
                  : column == 1 ? vnk::TruncUnchecked(0.025 * W)
                                : vnk::TruncUnchecked(W / 2.0 + 0.025 * W);
    const int w = column == 0 ? W : vnk::TruncUnchecked(W / 2.0 * 0.9);
    const int index = (column == 2 ? 3 : 0) + panel - 1;
    int y = 0, h = 0; // the zero-height area of a layout that has no such panel
    switch (panel) {
    case 1:
        if (n <= 1) return; // one plot: the full-view mapping stays
        if (n <= 3) {
            y = H - vnk::TruncUnchecked(0.02 * H);
            h = vnk::TruncUnchecked((n == 2 ? 0.48 : 0.32) * H);
        }
        break;
    case 2:
        if (n == 2 || n == 3) {
            y = H - vnk::TruncUnchecked(double(H) / n + 0.02 * H);
            h = vnk::TruncUnchecked((n == 2 ? 0.48 : 0.32) * H);
        }
        break;
    default: // the third panel always takes the three-panel layout
        y = H - vnk::TruncUnchecked(2.0 * H / 3 + 0.02 * H);
        h = vnk::TruncUnchecked(0.32 * H);
        break;
    }
    SetPanelViewport(dc, x, y, w, h, index);
}
