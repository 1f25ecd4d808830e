// The CV simulation, mechanism editor, CV fit and circuit editor entries the view's paint
// calls, until those subsystems are built: each ends its pending operation without drawing.
#include "document/CRoDoc.h"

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

void CRoDoc::OnMechanism() {}

void CRoDoc::TakeImpSimResult() {}
