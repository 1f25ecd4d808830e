// CRoView plot paint: device sizing, view fonts, the page mapping, the graph filled from the
// document and the settings, axis directions, the standard layout and the header line.
#include "view/ui/CRoView.h"

#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "platform/NumericCast.h"
#include "platform/ui/CursorService.h"
#include "run/LiveDisplay.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"
#include "view/CGraph.h"
#include "view/GraphGlobals.h"
#include "view/ViewGlobals.h"
#include "view/ViewLayout.h"

namespace {
vnk::Font ViewFont(int entry, int factor)
{
    vnk::LOGFONT lf = g_aLogFont[entry];
    lf.lfHeight *= factor;
    lf.lfWidth *= factor;
    return vnk::MakeFont(lf);
}

bool DerivedPlot(const CRoDoc* d)
{
    return d->m_abProcessed[15] || d->m_bParamPlot || d->m_bPeakParamPlot || d->m_bSemilogPlot;
}

// The stored System Setup settings: 1 "Positive Left" / 0 "Positive Right" for the potential
// axis, 1 "Positive Up" / 0 "Positive Down" for the current axis. The graph draws X growing to
// the right and Y growing upwards, so positive potentials to the left reverse X and positive
// currents downwards reverse Y; the live display of a run reads the same settings the same way.
bool PotentialLeft() { return g_bPotentialPositiveLeft != 0; }
bool CurrentUp() { return g_bCurrentPositiveUp != 0; }

} // namespace

bool CRoView::IsXAxisReversed(const CRoDoc* d)
{
    const bool inv = d->m_bReverseX != 0;
    // A spectrum's frequencies run to the right whatever the data were.
    if (DerivedPlot(d)) return inv;
    // Runs joined into one time series hold seconds, which run to the right whatever way the
    // runs' technique draws potentials. The file marks them so (a title says nothing: the
    // user may type any).
    if (d->m_nDataInfoReserved1 == CDataFile::kJoinedTimeSeries) return inv;
    const bool flip = PotentialLeft();
    const int mode = d->m_nDataPlotMode;
    // clang-format off
    switch (d->m_nDataTechnique) {
    case 0:
    case 1:
        if (g_bCvTimeDisplay) return inv;
        return flip ? !inv : inv;
    case 2: case 6: case 7: case 8: case 9: case 10: case 13: case 22: case 28:
        return flip ? !inv : inv;
    case 3:
        return flip && d->m_nPlotStyle != 1 ? !inv : inv;
    case 19:
        return flip && d->m_fDataIncrE != 0 ? !inv : inv;
    case 27:
        if (d->m_bDataSecondChannel) return inv;
        return mode % 2 == 0 && mode != 14 && flip ? !inv : inv;
    case 39:
        if (g_bCvTimeDisplay) return inv;
        if (mode == 0) return d->m_nDataScanDirection == 0 && flip ? !inv : inv;
        if (mode == 1) return d->m_nDataPlotChannel == 0 && flip ? !inv : inv;
        return inv;
    case 41:
        return mode != 15 && flip ? !inv : inv;
    default:
        return inv;
    }
    // clang-format on
}

bool CRoView::IsYAxisReversed(const CRoDoc* d)
{
    const bool inv = d->m_bReverseY != 0;
    if (DerivedPlot(d)) return inv;
    // clang-format off
    switch (d->m_nDataTechnique) {
    case 3: case 5: case 14: case 17: case 23: case 28: case 29: case 31: case 34: case 35:
    case 36: case 40: case 42:
        return inv;
    case 24:
    case 25: {
        if (d->m_bSimulated || d->m_bFitCurve) return inv;
        // Negation of the channel shown.
        const bool a = (d->m_bDataSecondChannel && d->m_nDataPlotChannel == 1)
                           ? d->m_bNegateChannel2 != 0
                           : d->m_bNegateChannel1 != 0;
        return a == CurrentUp() ? !inv : inv;
    }
    default:
        return !CurrentUp() ? !inv : inv;
    }
    // clang-format on
}

void CRoView::FillGraph(CGraph& g)
{
    CRoDoc* d = m_pDoc;
    g.m_nTechnique = d->m_nDataTechnique;
    int mode = d->m_nDataPlotMode;
    if (d->m_nTechnique == TECH_SISECM) {
        if (d->m_nDataPlotMode == 0) mode = d->m_nScanDirection;
        else if (d->m_nDataPlotMode == 1) mode = d->m_nPlotChannel;
    }
    if ((d->m_nDataTechnique == TECH_CV || d->m_nDataTechnique == TECH_LSV) &&
        (d->m_bAuxRecording || d->m_bQcmRecording))
        mode = d->m_nDataPlotChannel;
    g.m_nPlotMode = mode;
    g.m_bPenUp = 1;
    g.m_bPrinting = m_bPrinting;
    g.m_nFontScale = m_nFontFactor;
    g.m_bDrawFrame = m_bShowAxis;
    g.m_bReverseX = IsXAxisReversed(d);
    g.m_bReverseY = IsYAxisReversed(d);
    g.m_bGridX = g_bXGrid;
    g.m_bGridY = g_bYGrid;
    const bool derived = d->m_bParamPlot || d->m_bPeakParamPlot || d->m_bSemilogPlot;
    // The user's titles with "X &Title:" / "Y &Title:" checked; derived plots bring their own.
    g.m_bUserXTitle = derived ? 1 : d->m_anDataGraphFlags[0] != 0;
    g.m_bUserYTitle = derived ? 1 : d->m_anDataGraphFlags[1] != 0;
    g.m_nXLongDivisions = d->m_nLongDivX;
    g.m_nXShortTicks = d->m_nShortTicksX;
    g.m_nYLongDivisions = d->m_nLongDivY;
    g.m_nYShortTicks = d->m_nShortTicksY;
    g.m_bFourierSpectrum = d->m_abProcessed[15];
    g.m_bAnalysisPlot = d->m_bParamPlot;
    g.m_bRefElectrode = g_bEvsReference;
    g.m_bCurrentDensity = d->m_bDataCurrentDensity;
    g.m_bSecondElectrode = d->m_bDataSecondChannel;
    g.m_bSimulation = d->m_bSimulated || d->m_bFitCurve;
    if (g.m_bSimulation) g.m_nTitleSet = d->m_nSimulationType;
    g.m_bAuxVoltage = d->m_bDataAuxRecording;
    g.m_bQcmData = d->m_bDataQcmRecording;
    // The graph's eight title inputs are the derivative orders, integral, semi-integral and
    // semi-derivative: the processing flags after the smoothing flag.
    for (int i = 0; i < 8; ++i) g.m_abProcessed[i] = d->m_abDataProcessed[i + 1];
    g.m_nFtXQuantity = d->m_anSpectrumOptions[0];
    g.m_nFtYScale = d->m_anSpectrumOptions[1];
    g.m_nFtComponent = d->m_anSpectrumOptions[2];
    g.m_nProbeQuantity = d->m_nProbeMode;
    g.m_nProbeSubQuantity = d->m_nImageQuantity;
    g.m_nImpedanceQuantity = d->m_nDataImageQuantity;
    g.m_nNoiseMode = d->m_nDataNoiseSignal;
    g.m_nGridStyle = g_nGridStyle;
    g.m_nSymbol = d->m_abProcessed[15] ? 0 : g_anLegendSymbol[0];
    g.m_nSymbolSize = g_anLegendSize[0];
    g.m_nAxisWidth = g_nAxisThickness;
    g.m_nLabelHeight = vnk::SaturatingMul(g_anFontSize[0], 20);
    g.m_nTitleHeight = vnk::SaturatingMul(g_anFontSize[1], 20);
    g.m_nPrintTitleRotation = g_nYTitleRotation;
    g.m_nPalette = g_nColorBar;
    g.m_crCurve = g_crCurve[0];
    g.m_crBackground = g_crBackground;
    g.m_crGrid = g_crGrid;
    g.m_crAxis = g_crAxis;
    g.m_crText = g_crAxisLabel;
    g.m_crTitle = g_crAxisTitle;
    g.m_lfLabel = g_aLogFont[7];
    g.m_lfTitle = g_aLogFont[6];
    g.m_lfText = g_aLogFont[4];
    g.m_strUserXTitle = d->m_astrDataPlotText[0];
    g.m_strUserXUnit = d->m_astrDataPlotText[1];
    g.m_strUserYTitle = d->m_astrDataPlotText[2];
    g.m_strUserYUnit = d->m_astrDataPlotText[3];
    g.m_strRefElectrode = d->m_strDataRefElectrode;
    g.m_fZMin = m_fZMin;
    g.m_fZMax = m_fZMax;
}

void CRoView::SetPlotViewport(DC* pDC, int x, int y, int cx, int cy)
{
    m_anPlotViewport[0] = x;
    m_anPlotViewport[1] = y;
    m_anPlotViewport[2] = cx;
    m_anPlotViewport[3] = cy;
    pDC->SetViewportOrg(x, y);
    pDC->SetViewportExt(cx, -cy);
}

void CRoView::StandardLayout(DC* pDC, CGraph& g)
{
    PageLayoutInput in;
    in.devWidth = m_nDevWidth;
    in.devHeight = m_nDevHeight;
    in.header = m_bShowHeader && !m_pDoc->m_strDataHeader.empty();
    in.paramOrResult = m_bShowParam || m_bShowResult;
    in.manualResults = m_pDoc->m_bManualResults != 0;
    in.xScale = g_fXScale;
    in.yScale = g_fYScale;
    const PageLayout l = ::StandardLayout(in);
    m_anTextViewport[0] = l.text.x;
    m_anTextViewport[1] = l.text.y;
    m_anTextViewport[2] = l.text.cx;
    m_anTextViewport[3] = l.text.cy;
    SetPlotViewport(pDC, l.plot.x, l.plot.y, l.plot.cx, l.plot.cy);
    g.m_nAspectX = l.plot.cx;
    g.m_nAspectY = l.plot.cy;
}

void CRoView::TakeRanges(CGraph& g, bool fromDocument)
{
    CRoDoc* d = m_pDoc;
    if (fromDocument && !d->m_bZoomed) {
        m_fXMin = d->m_fPlotXMin;
        m_fXMax = d->m_fPlotXMax;
        m_fYMin = d->m_fPlotYMin;
        m_fYMax = d->m_fPlotYMax;
    }
    g.m_fXMin = m_fXMin;
    g.m_fXMax = m_fXMax;
    g.m_fYMin = m_fYMin;
    g.m_fYMax = m_fYMax;
}

void CRoView::DrawAxesKeepingRanges(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    TakeRanges(g, true);
    g.DrawXAxis(*pDC);
    g.DrawYAxis(*pDC);
    m_rcPlotBox.left = g.m_rcPlot.left;
    m_rcPlotBox.right = g.m_rcPlot.right;
    m_rcPlotBox.bottom = g.m_rcPlot.bottom;
    m_rcPlotBox.top = g.m_rcPlot.top;
    m_rcXTitle = {g.m_rcXTitle.left, g.m_rcXTitle.right, g.m_rcXTitle.bottom, g.m_rcXTitle.top};
    m_fXMin = g.m_fXMin;
    m_fXMax = g.m_fXMax;
    m_fYMin = g.m_fYMin;
    m_fYMax = g.m_fYMax;
    if (!d->m_bZoomed) {
        d->m_fPlotXMin = g.m_fXMin;
        d->m_fPlotXMax = g.m_fXMax;
        d->m_fPlotYMin = g.m_fYMin;
        d->m_fPlotYMax = g.m_fYMax;
    }
}

void CRoView::DrawHeaderLine(DC* pDC)
{
    const std::string& header = m_pDoc->m_strDataHeader;
    if (!m_bShowHeader || header.empty()) return;
    vnk::SelectFontIntoDC(*pDC, m_fontHeader);
    pDC->SetViewportOrg(m_anPlotViewport[0], m_anTextViewport[1]);
    pDC->SetViewportExt(m_anPlotViewport[2], -m_anTextViewport[3]);
    pDC->SetTextColor(g_crHeader);
    pDC->SetTextAlign(vnk::TA_CENTER | vnk::TA_TOP);
    pDC->SetBkMode(vnk::TRANSPARENT);
    pDC->TextOut((m_rcPlotBox.left + m_rcPlotBox.right) / 2, m_rcPlotBox.top + 500, header);
}

void CRoView::ReleaseViewFonts(DC* pDC)
{
    pDC->SelectFont(m_fontBefore);
    m_fontHeader = vnk::Font{};
    m_fontLegend = vnk::Font{};
}

void CRoView::DrawPlot(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (m_bPrinting) {
        m_nDevWidth = m_nPrintDevWidth;
        m_nDevHeight = m_nPrintDevHeight;
        m_bShowBaseline = g_bPrintBaseline;
        m_bShowHeader = g_bPrintHeader;
        m_bShowAxis = g_bPrintAxis;
        m_bShowParam = g_bPrintParam;
        m_bShowResult = g_bPrintResult;
        m_nFontFactor = 20;
    } else {
        m_nDevWidth = g_nPlotWidth;
        m_nDevHeight = g_nPlotHeight;
        m_bShowBaseline = g_bShowBaseline;
        m_bShowHeader = g_bShowHeader;
        m_bShowAxis = g_bShowAxis;
        m_bShowParam = g_bShowParam;
        m_bShowResult = g_bShowResult;
        m_nFontFactor = 25;
        if (m_nDevWidth < 10 || m_nDevHeight < 10) return;
        m_fAspect = float(double(m_nDevWidth) / m_nDevHeight);
    }
    ++m_nPlotPaints;

    m_anPlotViewport[2] = m_nDevWidth;
    m_anPlotViewport[3] = m_nDevHeight;
    m_rcPlotBox = {};
    m_rcXTitle = {};
    m_bBandShown = m_bBandOrigin = 0;
    m_bTangentDrawn = 0;
    m_nInteractionWord = 0;
    m_nPickCount = 0;
    m_fLegendRow = 0;
    m_fTextLine = 0;
    m_nTextColumnEnd = 9500;

    CGraph g;
    m_fontHeader = ViewFont(5, m_nFontFactor);
    m_fontLegend = ViewFont(3, m_nFontFactor);
    m_fontBefore = pDC->CurrentFont();
    const int ropBefore = pDC->GetROP2(); // the Tafel tangents change it for the paint

    pDC->SetMapMode(vnk::MM_ANISOTROPIC);
    pDC->SetWindowExt(10000, 10000);
    FillGraph(g);
    m_nStep = PointIntervalStep(d->m_anLegendInterval[0]);
    g.SetAxisTitles();
    g.CreateTools(*pDC);
    pDC->SetViewportOrg(0, m_nDevHeight);
    pDC->SetViewportExt(m_nDevWidth, -m_nDevHeight);
    g.PaintBackground(*pDC);

    {
        vnk::ScopedWaitCursor wait;
        // A table plotted over the window's data (X-Y Plot, calibration, time dependence) is
        // no image, whatever the technique of the data it stands in for.
        const bool image = d->m_nDataTechnique == TECH_SECM || d->m_nDataTechnique == TECH_SPC;
        if (image && !d->m_bParamPlot) DrawImagePlot(pDC, g);
        else if (d->m_nPlotLayout == 3) DrawTwoPanelPlot(pDC, g);
        else if (d->m_nPlotLayout == 1) DrawOverlayPlot(pDC, g);
        else if (d->m_nPlotLayout == 2) DrawParallelPlot(pDC, g);
        else DrawSinglePlot(pDC, g);
    }

    if (g_bCopyRequest) {
        g_bCopyRequest = 0;
        CopyToClipboard();
    } else {
        DrawFitAnnotations(pDC, g);
    }
    g.ReleaseTools(*pDC);
    ReleaseViewFonts(pDC);
    pDC->SetROP2(ropBefore);
}
