// CRoView parts still to come: the results texts beside the plot, which draw nothing yet,
// and the other plot kinds (overlay and parallel plots show the present data meanwhile).
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"

void CRoView::DrawResultsIfShown(DC*) {}
void CRoView::DrawResults(DC*) {}
void CRoView::DrawFitResults(DC*) {}

void CRoView::DrawOverlayPlot(DC* pDC, CGraph& g) { DrawSinglePlot(pDC, g); }
void CRoView::DrawParallelPlot(DC* pDC, CGraph& g) { DrawSinglePlot(pDC, g); }
void CRoView::DrawImagePlot(DC*, CGraph&) {}
