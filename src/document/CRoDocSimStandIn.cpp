// The CV simulation, mechanism editor, CV fit and circuit editor entries the view's paint
// calls, until those subsystems are built: each ends its pending operation without drawing.
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "settings/ProcessGlobals.h"
#include "view/ViewGlobals.h"

void CRoDoc::RunCvSimulation(vnk::DrawSurface* /*pDC*/)
{
    m_bSimPending = 0;
    m_bSimStarted = 0;
}

void CRoDoc::EditMechanism(vnk::DrawSurface* /*pDC*/) {}

void CRoDoc::RunCvFit(vnk::DrawSurface* /*pDC*/)
{
    m_bFitRunning = 0;
    m_bFitStopped = 0;
}

// Mechanism: with an impedance document the way into the circuit editor.
void CRoDoc::OnMechanism()
{
    const int32_t on = m_nTechnique == 14 ? 1 : 0;
    // The idle update asks again while the editor is up: nothing more to switch then.
    if (on && m_bCircuitMode && g_bCircuitView && g_bSpecialViewMode) return;
    m_bCircuitMode = g_bCircuitView = g_bSpecialViewMode = on;
    if (on) {
        m_bShowVtkZplot = 0;
        if (m_bVtkZplotSource) {
            vtk_deleteSource_Zplot();
            m_bVtkZplotSource = 0;
        }
    }
    CFrameServices::Get().SendToMainWindow(ID_ENTER_SPECIAL_VIEW);
    CFrameServices::Get().UpdateAllViews(*this);
}
