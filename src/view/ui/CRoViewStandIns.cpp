// CRoView parts that belong to the view interaction, the side texts and the other plot
// kinds: the tangent point store, and the texts and plots still to come, which draw
// nothing yet (overlay and parallel plots show the present data meanwhile).
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"

void CRoView::StorePickPoint(float x, float y, int which)
{
    const double dx = double(m_fXMax) - m_fXMin, dy = double(m_fYMax) - m_fYMin;
    const int w = m_rcPlotBox.right - m_rcPlotBox.left, h = m_rcPlotBox.top - m_rcPlotBox.bottom;
    vnk::POINT p;
    p.x = m_rcPlotBox.left + (dx != 0 ? int((double(x) - m_fXMin) / dx * w) : 0);
    p.y = m_rcPlotBox.bottom + (dy != 0 ? int((double(y) - m_fYMin) / dy * h) : 0);
    if (IsXAxisReversed(m_pDoc)) p.x = m_rcPlotBox.left + m_rcPlotBox.right - p.x;
    if (IsYAxisReversed(m_pDoc)) p.y = m_rcPlotBox.bottom + m_rcPlotBox.top - p.y;
    (which == 0 ? m_ptTangent1 : m_ptTangent2) = p;
}

void CRoView::DrawDateAndScanText(DC*) {}
void CRoView::DrawResultsIfShown(DC*) {}
void CRoView::DrawResults(DC*) {}
void CRoView::DrawInsertedTexts(DC*) {}
void CRoView::DrawProcessingHistory(DC*) {}
void CRoView::DrawFitResults(DC*) {}

void CRoView::DrawOverlayPlot(DC* pDC, CGraph& g) { DrawSinglePlot(pDC, g); }
void CRoView::DrawParallelPlot(DC* pDC, CGraph& g) { DrawSinglePlot(pDC, g); }
void CRoView::DrawImagePlot(DC*, CGraph&) {}
