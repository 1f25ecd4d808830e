// Graphics "&Manual Results": the left button measures peaks, waves and fit lines on the plot.
#include "document/CRoDoc.h"
#include "settings/ProcessGlobals.h"

void CRoDoc::OnManualResults()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    const int first = m_nDataFirstPoint, last = m_nDataLastPoint, mode = m_nPlotMode;
    const int32_t shownBefore = m_bManualResults;
    const int t = m_nTechnique;
    if (t >= 0 && t <= 3) {
        // The measurement works on one segment: the first displayed one.
        const int32_t lastSegment = m_nSegmentTo;
        m_nSegmentTo = m_nSegmentFrom;
        PreparePlotData();
        m_nSegmentTo = lastSegment;
    } else {
        if (t == 4 || t == 5) m_nPlotMode = 1;
        else if (t == 15 || t == 16 || t == 21 || t == 32 || t == 43) m_nPlotMode = 2;
        PreparePlotData();
    }
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return;
    }
    m_bZoomMode = 0;
    m_bZoomed = 0;
    m_bBaselineCorrMode = 0;
    m_bPointModifyMode = 0;
    m_bManualResultsMode = m_bManualResultsMode ? 0 : 1;
    m_bManualResults = m_bManualResultsMode;
    if (m_bManualResultsMode &&
        !(first == m_nDataFirstPoint && last == m_nDataLastPoint && mode == m_nPlotMode && shownBefore))
        UpdateAllViews();
}
