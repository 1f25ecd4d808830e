// CRoView parts still to come: the results texts beside the plot, which draw nothing yet.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"

void CRoView::DrawResultsIfShown(DC*) {}
void CRoView::DrawResults(DC*) {}
void CRoView::DrawFitResults(DC*) {}

