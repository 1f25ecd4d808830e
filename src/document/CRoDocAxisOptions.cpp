// The Axis Options dialog on one axis of the present data: the axis's grid, inversion,
// label expression, divisions, freeze, range and title, with the fonts, colours and
// electrode settings every axis shares; saved at once and redrawn.
#include "document/AxisOptions.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>

namespace {

// The fields of one axis, X or Y.
struct AxisFields {
    // The members are references: reading one fills the dialog's record, and assigning to one
    // writes straight into the document or the process-wide setting. The struct therefore copies
    // nothing and must not outlive the document it was made from.
    int32_t& grid;
    int32_t& invert;
    int32_t& labelFormat;
    int32_t& longDiv;
    int32_t& shortTicks;
    int32_t& freeze;
    float& from;
    float& to;
    int32_t& titled;
    std::string& title;
    std::string& unit;
};

// The initialisers are matched to the members by position. Several neighbours have the same type,
// so a swapped pair would still compile and would edit the wrong setting. Any axis number but 1
// yields the Y fields.
AxisFields Axis(CRoDoc& d, int axis)
{
    if (axis == 1)
        return {g_bXGrid,
                d.m_bReverseX,
                g_nXLabelStyle,
                d.m_nLongDivX,
                d.m_nShortTicksX,
                d.m_bXFreeze,
                d.m_fPlotXMin,
                d.m_fPlotXMax,
                d.m_anGraphFlags[0],
                d.m_astrPlotText[0],
                d.m_astrPlotText[1]};
    return {
        g_bYGrid,           d.m_bReverseY, g_nYLabelStyle, d.m_nLongDivY,       d.m_nShortTicksY,
        d.m_bYFreeze,       d.m_fPlotYMin, d.m_fPlotYMax,  d.m_anGraphFlags[1], d.m_astrPlotText[2],
        d.m_astrPlotText[3]};
}

// The values every axis shares: Take(values, place) copies in, Give(values, place) back.
#define VNK_AXIS_SHARED(X)                                                                         \
    X(m_bEvsRef, g_bEvsReference)                                                                  \
    X(m_strRefElectrode, g_strRefElectrode)                                                        \
    X(m_crGrid, g_crGrid)                                                                          \
    X(m_crAxis, g_crAxis)                                                                          \
    X(m_nGridStyle, g_nGridStyle)                                                                  \
    X(m_nAxisThickness, g_nAxisThickness)                                                          \
    X(m_nRotation, g_nYTitleRotation)                                                              \
    X(m_lfLabel, g_aLogFont[7])                                                                    \
    X(m_lfTitle, g_aLogFont[6])                                                                    \
    X(m_crLabel, g_crAxisLabel)                                                                    \
    X(m_crTitle, g_crAxisTitle)                                                                    \
    X(m_nLabelPointSize, g_anFontSize[0])                                                          \
    X(m_nTitlePointSize, g_anFontSize[1])                                                          \
    X(m_fElectrodeArea, d.m_fElectrodeArea)                                                        \
    X(m_bCurrentDensity, d.m_bCurrentDensity)

} // namespace

// Loads one axis and the shared values into a record, runs the editor, writes the record back,
// then copies the result to the present data's own set of axis fields before saving and redrawing.
void CRoDoc::EditAxisOptions(int axis)
{
    // Axis() would treat a stray number as Y, so it is stopped here.
    if (axis != 1 && axis != 2) return;
    if (m_bBaselineCorrMode || m_bPointModifyMode) return;
    // The rows of VNK_AXIS_SHARED name the document as d, so this alias must keep that name.
    CRoDoc& d = *this;
    AxisFields a = Axis(d, axis);
    CAxisOptions o;
    o.m_bGrid = a.grid;
    o.m_bInvert = a.invert;
    o.m_nLabelFormat = a.labelFormat;
    o.m_nLongDivisions = a.longDiv;
    o.m_nShortTicks = a.shortTicks;
    o.m_bFreeze = a.freeze;
    o.m_fRangeStart = a.from;
    o.m_fRangeEnd = a.to;
    o.m_bTitle = a.titled;
    o.m_strTitle = a.title;
    o.m_strUnit = a.unit;
// Expands to one assignment per row of the list. A row added there is both loaded here and stored
// after OK, so the two directions cannot drift apart.
#define VNK_AXIS_IN(field, place) o.field = place;
    VNK_AXIS_SHARED(VNK_AXIS_IN)
#undef VNK_AXIS_IN
    std::copy_n(g_crCustom, kCustomColors, o.m_acrCustom);
    // Freeze and area are remembered as they were before the dialog, to be compared with or handed
    // on after OK.
    const int32_t freeze = o.m_bFreeze;
    const float area = m_fElectrodeArea;
    // With no editor installed, or any answer but 1, nothing has been written yet and the command
    // ends without a change.
    if (!CAxisOptions::s_editor || CAxisOptions::s_editor(o, axis) != 1) return;

    // Only switching the freeze on or off clears the zoomed flag; a new range or title alone
    // leaves it.
    if (o.m_bFreeze != freeze) m_bZoomed = 0;
    a.grid = o.m_bGrid;
    a.invert = o.m_bInvert;
    a.labelFormat = o.m_nLabelFormat;
    a.longDiv = o.m_nLongDivisions;
    a.shortTicks = o.m_nShortTicks;
    a.freeze = o.m_bFreeze;
    a.from = o.m_fRangeStart;
    a.to = o.m_fRangeEnd;
    a.titled = o.m_bTitle;
    a.title = o.m_strTitle;
    a.unit = o.m_strUnit;
#define VNK_AXIS_OUT(field, place) place = o.field;
    VNK_AXIS_SHARED(VNK_AXIS_OUT)
#undef VNK_AXIS_OUT
    std::copy_n(o.m_acrCustom, kCustomColors, g_crCustom);
    // Written as a negated test so that a NaN is caught as well as 0 and negative areas; all
    // become 1.
    if (!(m_fElectrodeArea > 0)) m_fElectrodeArea = 1.0f;
    // Takes the area from before the dialog, and runs once the new one is known to be positive.
    TakeTypedElectrodeArea(area);

    // The present data hold their own copy of these settings. When a derived plot is kept,
    // PreparePlotData does not run, so without these lines the edit would not reach the plot on
    // show.
    m_anDataGraphFlags[0] = m_anGraphFlags[0];
    m_anDataGraphFlags[1] = m_anGraphFlags[1];
    m_bDataXFreeze = m_bXFreeze;
    m_bDataYFreeze = m_bYFreeze;
    m_fDataPlotXMin = m_fPlotXMin;
    m_fDataPlotXMax = m_fPlotXMax;
    m_fDataPlotYMin = m_fPlotYMin;
    m_fDataPlotYMax = m_fPlotYMax;
    m_strDataRefElectrode = g_strRefElectrode;
    m_bDataCurrentDensity = m_bCurrentDensity;
    WriteConfig(false);
    // Plots with texts of their own keep them: a time-dependence plot stays "Time" and "sec"
    // rather than taking the titles of the working data.
    if (!m_bXYPlotShown && !m_bPeakParamPlot && !m_bSemilogPlot)
        for (int i = 0; i < 4; ++i) m_astrDataPlotText[i] = m_astrPlotText[i];

    // A rebuild would replace a derived plot or disturb a mouse mode, so those are only redrawn.
    // The range is not checked here, so an empty one raises no message.
    const bool rebuild = !m_bZoomMode && !m_bManualResultsMode && !m_bXYPlotShown &&
                         !m_bPeakParamPlot && !m_bSemilogPlot && !m_bSpecialPlot;
    if (PrepareAfterOptions(rebuild, false)) CFrameServices::Get().UpdateAllViews(*this);
}
