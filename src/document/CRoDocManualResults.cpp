// Graphics "&Manual Results" and "Pea&k Definition...": the left button measures peaks, waves
// and fit lines on the plot, by the peak settings the second command edits.
#include "document/CRoDoc.h"
#include "document/PeakDefinition.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"

// Toggles the measuring mode. The plot data are prepared before the switch, because the point
// check and the redraw decision both look at the range as it stands afterwards.
void CRoDoc::OnManualResults()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    // These four values record the state before preparation, and the test at the end compares them
    // to decide whether the plot needs drawing again.
    const int first = m_nDataFirstPoint, last = m_nDataLastPoint, mode = m_nPlotMode;
    const int32_t shownBefore = m_bManualResults;
    const int t = m_nTechnique;
    if (t >= 0 && t <= 3) {
        // The measurement works on one segment: the first displayed one.
        const int32_t lastSegment = m_nSegmentTo;
        // The end segment is lowered only while the data are prepared. With segments 2 to 5
        // chosen, preparation sees 2 to 2 and the choice is then put back to 5.
        m_nSegmentTo = m_nSegmentFrom;
        PreparePlotData();
        m_nSegmentTo = lastSegment;
    } else {
        if (t == TECH_CA || t == TECH_CC) m_nPlotMode = 1;
        else if (t == TECH_CP || t == TECH_PSA || t == TECH_CPCR || t == TECH_ISTEP ||
                 t == TECH_ICHRG)
            m_nPlotMode = 2;
        PreparePlotData();
    }
    // First 0 and last 0 is refused here, before any mode flag has been touched.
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
    // Leaving the mode never redraws here. Entering it skips the redraw only if range, plot mode
    // and results flag were all as needed already.
    if (m_bManualResultsMode && !(first == m_nDataFirstPoint && last == m_nDataLastPoint &&
                                  mode == m_nPlotMode && shownBefore))
        UpdateAllViews();
}

// Graphics "Pea&k Definition...": the peak shape, search range, current-peak limits and the
// report options that the results table and the peak-searching analyses use.
void CRoDoc::OnPeakDefinition()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CPeakDefinition pd;
    pd.m_bManualResultsMode = m_bManualResultsMode;
    pd.m_bReportPeakArea = g_bPeakArea;
    pd.m_bReportPeakPotential = g_bPeakRetentionTime;
    pd.m_bReportHalfPeak = g_bPeakHalfWidth;
    pd.m_bReportPeakCurrent = g_bPeakCurrent;
    pd.m_nTechnique = m_nTechnique;
    pd.m_nPeakShape = m_anPeakSettings[0];
    pd.m_nDataSelection = m_nPlotChannel;
    pd.m_nThresholdIndex = m_nPeakThresholdIndex;
    pd.m_nPeakPolarity = m_anPeakSettings[1];
    pd.m_fPeakRange = m_afPeakSettings[0];
    pd.m_fMaxHalfPeakWidth = m_afPeakSettings[1];
    pd.m_fPeakThreshold = m_afPeakSettings[2];
    pd.m_fIncrE = m_fIncrE;
    // Copied after loading and before editing, so later differences come from the edit alone.
    const CPeakDefinition before = pd;
    // Any result but 1 leaves every setting as it was.
    if (pd.Edit() != 1) return;
    g_bPeakArea = pd.m_bReportPeakArea;
    g_bPeakRetentionTime = pd.m_bReportPeakPotential;
    g_bPeakHalfWidth = pd.m_bReportHalfPeak;
    g_bPeakCurrent = pd.m_bReportPeakCurrent;
    m_anPeakSettings[0] = m_anDataPeakSettings[0] = pd.m_nPeakShape;
    m_nPeakThresholdIndex = pd.m_nThresholdIndex;
    m_anPeakSettings[1] = pd.m_nPeakPolarity;
    m_afPeakSettings[0] = m_afDataPeakSettings[0] = pd.m_fPeakRange;
    m_afPeakSettings[1] = m_afDataPeakSettings[1] = pd.m_fMaxHalfPeakWidth;
    m_afPeakSettings[2] = m_afDataPeakSettings[2] = pd.m_fPeakThreshold;
    // The report options are not compared: changing only those stores them without a redraw.
    const bool changed = pd.m_nPeakShape != before.m_nPeakShape ||
                         pd.m_nPeakPolarity != before.m_nPeakPolarity ||
                         pd.m_fPeakRange != before.m_fPeakRange ||
                         pd.m_fMaxHalfPeakWidth != before.m_fMaxHalfPeakWidth ||
                         pd.m_fPeakThreshold != before.m_fPeakThreshold;
    // During manual measuring the new settings are stored but the views are not updated from here.
    if (!m_bManualResultsMode && changed) UpdateAllViews();
}
