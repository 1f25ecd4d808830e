// Graphics "&Color and Legend" and "&Font...": the colour table, legends, grid, axis and
// colour bar of every plot, and the fonts of its texts; saved with the settings at once and
// shown on the present data.
#include "document/CRoDoc.h"
#include "document/ColorSelection.h"
#include "document/FontSelection.h"
#include "document/FrameServices.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>

void CRoDoc::OnColorAndLegend()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CColorSelection cs;
    std::copy_n(g_crCustom, 16, cs.m_acrCustom);
    std::copy_n(g_anLegendSymbol, 10, cs.m_anSymbol);
    std::copy_n(g_anLegendSize, 10, cs.m_anSize);
    std::copy_n(m_anLegendInterval, 10, cs.m_anInterval);
    std::copy_n(g_crCurve, 10, cs.m_acrCurve);
    cs.m_nGridStyle = g_nGridStyle;
    cs.m_nAxisThickness = g_nAxisThickness;
    cs.m_crBackground = g_crBackground;
    cs.m_crGrid = g_crGrid;
    cs.m_crAxis = g_crAxis;
    cs.m_nColorBar = g_nColorBar;
    if (!CColorSelection::s_editor || CColorSelection::s_editor(cs) != 1) return;
    std::copy_n(cs.m_acrCustom, 16, g_crCustom);
    std::copy_n(cs.m_anSymbol, 10, g_anLegendSymbol);
    std::copy_n(cs.m_anSize, 10, g_anLegendSize);
    std::copy_n(cs.m_anInterval, 10, m_anLegendInterval);
    std::copy_n(cs.m_acrCurve, 10, g_crCurve);
    g_nGridStyle = cs.m_nGridStyle;
    g_nAxisThickness = cs.m_nAxisThickness;
    g_crBackground = cs.m_crBackground;
    g_crGrid = cs.m_crGrid;
    g_crAxis = cs.m_crAxis;
    g_nColorBar = cs.m_nColorBar;
    WriteConfig(false);
    RedrawAfterAppearance();
}

void CRoDoc::OnFont()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    vnk::COLORREF* const colours[CFontSelection::kRows] = {
        &g_crAxisLabel, &g_crAxisTitle, &g_crHeader, &g_crParameter, &g_crResults, &g_crNumerical};
    CFontSelection fs;
    for (int r = 0; r < CFontSelection::kRows; ++r) {
        fs.m_alf[r] = g_aLogFont[CFontSelection::kSlots[r]];
        fs.m_acr[r] = *colours[r];
        fs.m_anPointSize[r] = g_anFontSize[r];
    }
    fs.m_nRotation = g_nYTitleRotation;
    std::copy_n(g_crCustom, 16, fs.m_acrCustom);
    if (!CFontSelection::s_editor || CFontSelection::s_editor(fs) != 1) return;
    for (int r = 0; r < CFontSelection::kRows; ++r) {
        g_aLogFont[CFontSelection::kSlots[r]] = fs.m_alf[r];
        *colours[r] = fs.m_acr[r];
        g_anFontSize[r] = fs.m_anPointSize[r];
    }
    g_nYTitleRotation = fs.m_nRotation;
    std::copy_n(fs.m_acrCustom, 16, g_crCustom);
    WriteConfig(false);
    RedrawAfterAppearance();
}

// The end of the appearance commands: the present data rebuilt in the user's plot type unless
// a derived plot or a mouse mode is on (a plot form forced by a measurement ends with it),
// "No data available." for an empty range, then every view redrawn.
void CRoDoc::RedrawAfterAppearance()
{
    const bool kept = m_bZoomMode || m_bManualResultsMode || m_bXYPlotShown || m_bPeakParamPlot ||
                      m_bSemilogPlot || m_bSpecialPlot;
    if (PrepareAfterOptions(!kept, true)) CFrameServices::Get().UpdateAllViews(*this);
}

bool CRoDoc::PrepareAfterOptions(bool rebuild, bool checkRange)
{
    if (rebuild) {
        if (m_nPoints < 1) return false;
        // The user's plot type again: a form a measurement forced ends with it.
        m_nPlotMode = m_nPlotStyle;
        m_bManualResultsMode = 0;
        m_bManualResults = 0;
        PreparePlotData();
    }
    if (checkRange && m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return false;
    }
    m_bBaselineCorrMode = 0;
    m_bPointModifyMode = 0;
    m_bPlotEnabled = 1;
    return true;
}
