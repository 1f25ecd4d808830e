// CRoView parts still to come: the line-fit results of the derived plots, which draw nothing
// yet.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"

void CRoView::DrawFitResults(DC*) {}
