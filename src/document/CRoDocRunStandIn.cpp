// CRoDoc::DoRunExperiment until the run of the setup technique is hosted here: the pending
// experiment ends at once, without points, so the view's state machine goes back to idle.
#include "document/CRoDoc.h"

void CRoDoc::DoRunExperiment(vnk::DrawSurface* /*pDC*/)
{
    m_bRunning = 0;
    m_bRunStarted = 0;
}
