// Graphics "&Graph Options...": the plot options of the present data and the process-wide
// display settings through the variant of the technique; saved at once, the plotted arrays
// rebuilt when their shape changed, the 3D sources made or deleted, every view redrawn.
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/GraphOptions.h"
#include "document/TechniqueId.h"
#include "run/LiveDisplay.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/GraphGlobals.h"

namespace {

// Every in/out field with its place in the document or the settings: Both(record, place)
// copies in and back; In(record, place) only in.
// clang-format off
#define VNK_GRAPH_OPTION_FIELDS(Both, In)                                                         \
    Both(m_bPrintAxis, g_bPrintAxis) Both(m_bPrintBaseline, g_bPrintBaseline)                     \
    Both(m_bPrintHeader, g_bPrintHeader) Both(m_bPrintParam, g_bPrintParam)                       \
    Both(m_bPrintResult, g_bPrintResult) Both(m_bShowAxis, g_bShowAxis)                           \
    Both(m_bShowBaseline, g_bShowBaseline) Both(m_bShowHeader, g_bShowHeader)                     \
    Both(m_bShowParam, g_bShowParam) Both(m_bShowResult, g_bShowResult)                           \
    Both(m_bXFreeze, d.m_bXFreeze) Both(m_bYFreeze, d.m_bYFreeze)                                 \
    Both(m_bYFreezeDuringRun, g_bYFreezeDuringRun) Both(m_bZFreeze, d.m_bZFreeze)                 \
    Both(m_bXGrid, g_bXGrid) Both(m_bYGrid, g_bYGrid)                                             \
    Both(m_bXInvert, d.m_bReverseX) Both(m_bYInvert, d.m_bReverseY)                               \
    Both(m_bZInvert, d.m_bReverseZ)                                                               \
    Both(m_bXTitle, d.m_anGraphFlags[0]) Both(m_bYTitle, d.m_anGraphFlags[1])                     \
    Both(m_bEvsRef, g_bEvsReference)                                                              \
    In(m_bCurrentRecorded, d.m_bCurrentRecording) In(m_bSecondCurve, d.m_bSecondChannel)          \
    In(m_bAuxRecording, d.m_bAuxRecording) In(m_bQcmData, d.m_bQcmRecording)                      \
    In(m_bHasY2, d.m_bHasY2)                                                                      \
    Both(m_bCurrentDensity, d.m_bCurrentDensity) Both(m_bCursorLock, g_bCursorLock)               \
    Both(m_bGlobalArea, g_bElectrodeAreaGlobal) Both(m_bCvTimeDisplay, g_bCvTimeDisplay)          \
    Both(m_bApplyToOverlay, g_bApplyToOverlay)                                                    \
    In(m_nTechnique, d.m_nTechnique) Both(m_nPlotType, d.m_nPlotStyle)                            \
    Both(m_nPlotType2, d.m_nPlotData2) In(m_nProbeMode, d.m_nProbeMode)                           \
    Both(m_nImageZData, d.m_nImageMode) Both(m_nImageDataSelect, d.m_nImageQuantity)              \
    Both(m_nDataSelect, d.m_nPlotChannel) In(m_nNoiseMode, d.m_nNoiseSignal)                      \
    Both(m_nFirstSegment, d.m_nSegmentFrom) Both(m_nLastSegment, d.m_nSegmentTo)                  \
    In(m_nExtraPoints, d.m_nAuxPoints) In(m_fSegments, d.m_fSegments)                             \
    Both(m_fPhase, d.m_fPhase) Both(m_fElectrodeArea, d.m_fElectrodeArea)                         \
    Both(m_fPlotXMin, d.m_fPlotXMin) Both(m_fPlotXMax, d.m_fPlotXMax)                             \
    Both(m_fPlotYMin, d.m_fPlotYMin) Both(m_fPlotYMax, d.m_fPlotYMax)                             \
    Both(m_fPlotZMin, d.m_fPlotZMin) Both(m_fPlotZMax, d.m_fPlotZMax)                             \
    Both(m_fXScale, g_fXScale) Both(m_fYScale, g_fYScale)                                         \
    Both(m_fOverlayDelay, d.m_fDisplayDelay)                                                      \
    Both(m_strHeader, d.m_strHeader) Both(m_strNote, d.m_strNote)                                 \
    Both(m_strXTitle, d.m_astrPlotText[0]) Both(m_strXUnit, d.m_astrPlotText[1])                  \
    Both(m_strYTitle, d.m_astrPlotText[2]) Both(m_strYUnit, d.m_astrPlotText[3])                  \
    Both(m_strRefElectrode, g_strRefElectrode)                                                    \
    Both(m_b3dColor, d.m_b3DColor) Both(m_b3dGridlines, d.m_b3DGridlines)                         \
    Both(m_b3dTriangulate, d.m_b3DTriangulate) Both(m_b3dYScale, d.m_b3DYScale)                   \
    Both(m_b3dSmoothing, d.m_b3DSmoothing) Both(m_b3dGlasses, d.m_b3DGlasses)                     \
    Both(m_f3dZScale, d.m_f3DZScale) Both(m_n3dAxes, d.m_n3DAxes)                                 \
    Both(m_bProjectionsOnly, d.m_b3DProjectionsOnly)
// clang-format on

void FillGraphOptions(const CRoDoc& d, CGraphOptions& o)
{
#define VNK_GO_IN(field, place) o.field = place;
    VNK_GRAPH_OPTION_FIELDS(VNK_GO_IN, VNK_GO_IN)
#undef VNK_GO_IN
    // The dialog shows the 3D impedance kind on screen; before the pipeline has applied any,
    // the kind requested.
    o.m_nZplotType = d.m_iVtkZplotTypeApplied >= 0 ? d.m_iVtkZplotTypeApplied : d.m_iVtkZplotType;
}

void WriteBackGraphOptions(CRoDoc& d, const CGraphOptions& o)
{
#define VNK_GO_OUT(field, place) place = o.field;
#define VNK_GO_SKIP(field, place)
    VNK_GRAPH_OPTION_FIELDS(VNK_GO_OUT, VNK_GO_SKIP)
#undef VNK_GO_OUT
#undef VNK_GO_SKIP
    d.m_iVtkZplotType = o.m_nZplotType;
}

} // namespace

void CRoDoc::OnGraphOptions()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    const int32_t plotType = m_nPlotStyle, plotType2 = m_nPlotData2, dataSelect = m_nPlotChannel;
    const int32_t firstSegment = m_nSegmentFrom, lastSegment = m_nSegmentTo;
    const float phase = m_fPhase, area = m_fElectrodeArea;

    CGraphOptions o;
    FillGraphOptions(*this, o);
    const int32_t xFreeze = o.m_bXFreeze, yFreeze = o.m_bYFreeze;
    if (o.DoModal() != 1) return;

    if (o.m_bXFreeze != xFreeze || o.m_bYFreeze != yFreeze) {
        m_bZoomed = 0;
        m_nLongDivX = m_nShortTicksX = m_nLongDivY = m_nShortTicksY = 0;
    }
    if (m_nPlotLayout == 3) m_nPlotLayout = 0;
    WriteBackGraphOptions(*this, o);
    TakeTypedElectrodeArea(area);

    // The data set carries the titles, texts, freezes and ranges with it into files.
    m_anDataGraphFlags[0] = m_anGraphFlags[0];
    m_anDataGraphFlags[1] = m_anGraphFlags[1];
    m_strDataHeader = m_strHeader;
    m_strDataNote = m_strNote;
    m_strDataRefElectrode = g_strRefElectrode;
    m_anGraphFlags2[0] = m_bDataXFreeze = m_bXFreeze;
    m_anGraphFlags2[1] = m_bDataYFreeze = m_bYFreeze;
    m_anGraphFlags2[2] = m_bZFreeze;
    for (int i = 0; i < 3; ++i) m_anDataGraphFlags2[i] = m_anGraphFlags2[i];
    m_fDataPlotXMin = m_fPlotXMin;
    m_fDataPlotXMax = m_fPlotXMax;
    m_fDataPlotYMin = m_fPlotYMin;
    m_fDataPlotYMax = m_fPlotYMax;
    WriteConfig(false);
    if (!m_bXYPlotShown && !m_bPeakParamPlot && !m_bSemilogPlot)
        for (int i = 0; i < 4; ++i) m_astrDataPlotText[i] = m_astrPlotText[i];

    const bool kept = m_bZoomMode || m_bManualResultsMode || m_bXYPlotShown || m_bPeakParamPlot ||
                      m_bSemilogPlot || m_bSpecialPlot;
    const bool same = m_nPlotStyle == plotType && m_nPlotData2 == plotType2 &&
                      m_nPlotChannel == dataSelect && m_nSegmentFrom == firstSegment &&
                      m_nSegmentTo == lastSegment && m_nDataPlotMode == m_nPlotStyle &&
                      m_fPhase == phase && m_fElectrodeArea == area;
    const bool rebuild = !(kept && same);
    if (!PrepareAfterOptions(rebuild, true)) return;
    UpdateVtkSourcesFor(m_nTechnique);
    CFrameServices::Get().UpdateAllViews(*this);
}
