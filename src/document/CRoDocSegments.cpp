// Sweep segment range, tip distance from tip current and the scan-rate limits.
#include "document/CRoDoc.h"
#include "document/CRoDocPlotState.h"
#include "document/TechniqueId.h"

void CRoDoc::SetSegmentRange(int nFirstSegment, int nLastSegment)
{
    PlotDataState s = PlotStateOf(*this);
    SetSegmentRangeOf(s, nFirstSegment, nLastSegment);
    m_nFirstPoint = s.m_nFirstPoint;
    m_nLastPoint = s.m_nLastPoint;
}

float CRoDoc::CurrentToDistance(float fCurrent) { return CurrentToDistanceL(fCurrent); }

void CRoDoc::ClampScanRate()
{
    if (m_nTechnique != TECH_CV && m_nTechnique != TECH_LSV) return;
    if (!(m_fScanRate >= 1e-6f)) m_fScanRate = 1e-6f; // not a number too
    else if (m_fScanRate > 10000.0f) m_fScanRate = 10000.0f;
}
