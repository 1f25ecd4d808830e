// Sweep segment range, tip distance from tip current, the scan-rate limits and the sample
// interval the next run takes.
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

void CRoDoc::FollowEnteredSampleInterval()
{
    // The sweep and step procedures take the second interval, the time-based ones the first;
    // the sampling scheme and the Z probe enter the time base's interval into the first itself.
    m_fSampleInterval2 = m_fSampleIntervalParam;
    if (m_nTechnique != TECH_SMPL && m_nTechnique != TECH_ZCCC)
        m_fSampleInterval = m_fSampleIntervalParam;
}

void CRoDoc::ClampScanRate()
{
    if (m_nTechnique != TECH_CV && m_nTechnique != TECH_LSV) return;
    if (!(m_fScanRate >= 1e-6f)) m_fScanRate = 1e-6f; // not a number too
    else if (m_fScanRate > 10000.0f) m_fScanRate = 10000.0f;
}
