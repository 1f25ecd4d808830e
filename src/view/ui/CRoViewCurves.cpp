// CRoView curves of the present data: the single plot and the two-panel plot, the curve loop
// with its boundary rules, spectra as bars, the legend, the CV fit started in the paint with
// its fitted curve and annotations, Tafel tangents and the sampling read-out.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "run/LiveDisplay.h"
#include "settings/SettingsGlobals.h"
#include "technique/TechniqueId.h"
#include "view/CGraph.h"
#include "view/GraphGlobals.h"
#include "view/ViewGlobals.h"
#include "view/ViewLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {
// The date and scan text and the results column are left out while a derived plot, manual results
// or point editing is on. DrawSinglePlot asks this for both texts, and a derived plot can fill the
// column through DrawFitResults instead.
bool SideTextsAllowed(const CRoDoc* d)
{
    return !d->m_bManualResults && !d->m_bPointModifyMode && !d->m_bParamPlot &&
           !d->m_bPeakParamPlot && !d->m_bSemilogPlot && !d->m_bSpecialPlot;
}
// A fit counts when the technique is CV, a fitted curve is there and its error lies in 0 to below
// 1e40. A NaN error fails both comparisons, so it counts as no fit.
bool HasFit(const CRoDoc* d)
{
    return d->m_nTechnique == TECH_CV && d->m_bHasFitCurve && d->m_dFitError >= 0 &&
           d->m_dFitError < 1e40;
}
} // namespace

// Makes g draw with the colour, symbol and size of a curve slot. The fields are set before
// SetCurvePen and SelectSymbol, which are given no more than the DC and have to find them in g.
void CRoView::SwitchSlot(DC* pDC, CGraph& g, int slot)
{
    // The double modulo also brings a negative slot into range: -1 becomes kCurveColors - 1, where
    // a single % would leave -1 and index before the tables.
    slot = ((slot % kCurveColors) + kCurveColors) % kCurveColors;
    g.m_crCurve = g_crCurve[slot];
    g.m_nSymbol = m_pDoc->m_abProcessed[15] ? 0 : g_anLegendSymbol[slot];
    g.m_nSymbolSize = g_anLegendSize[slot];
    g.m_bDrawFrame = 0;
    // Without the pen lift, the first point of the new slot would be joined to the last point of
    // the previous curve.
    g.m_bPenUp = 1;
    g.SetCurvePen(*pDC);
    g.SelectSymbol(*pDC);
}

// Draws the point at index K of the data arrays, as a bar for spectra and otherwise as the next
// point of the curve. An index outside the arrays is ignored, so callers may run past the end.
void CRoView::PlotDataPoint(DC* pDC, CGraph& g, int K)
{
    CRoDoc* d = m_pDoc;
    if (K < 0 || K >= d->m_nArrayLength) return;
    const float x = d->m_pfDataX[K], y = d->m_pfDataY[K];
    if (d->m_abProcessed[15] || (d->m_nDataTechnique == TECH_FTACV && d->m_nDataPlotMode == 11)) {
        // Bars stand on zero when the Y range goes below it and spectrum option 1 is off,
        // otherwise on the lower edge. With a range from -2 to 5 they start at 0, with 1 to 5 at
        // 1.
        const float base = (g.m_fYMin >= 0 || d->m_anSpectrumOptions[1]) ? g.m_fYMin : 0.0f;
        g.m_bPenUp = 1;
        g.PlotPoint(*pDC, x, base);
        // The pen is down after the base point, so this draws the vertical stroke; its top is cut
        // at the upper edge of the range.
        g.PlotPoint(*pDC, x, y < g.m_fYMax ? y : g.m_fYMax);
        return;
    }
    // The plot size is recorded even while a fit is running, when the point itself is not drawn.
    d->m_nFitPlotWidth = g_nPlotWidth;
    d->m_nFitPlotHeight = g_nPlotHeight;
    if (!d->m_bFitRunning) g.PlotPoint(*pDC, x, y);
}

// Draws the indices from first up to, but not including, end. Rules::Single gives a new data block
// its own slot, Rules::Other mostly lifts the pen there, and Rules::None knows no block
// boundaries. c is the current slot number: it comes in from the caller and goes back changed, and
// DrawLegend later takes its number of rows from it.
void CRoView::CurveLoop(DC* pDC, CGraph& g, int first, int end, Rules rules, int& c)
{
    CRoDoc* d = m_pDoc;
    const int N = d->m_nDataPoints;
    const int tech = d->m_nDataTechnique;
    const int mode = d->m_nDataPlotMode;
    const int step = m_nStep;
    const bool single = rules == Rules::Single;
    // Between the indices where a rule may act, the points of one step are plain points of
    // the curve: they go to the graph as runs.
    const bool spectrum = d->m_abProcessed[15] || (tech == TECH_FTACV && d->m_nDataPlotMode == 11);
    // Runs need a step of 1 and plain points. Plot mode 4 of CP and ICHRG is excluded because its
    // colour change depends on the X values and may fall on any index, which NextRuleIndex cannot
    // foresee.
    const bool runs = step == 1 && !spectrum && !d->m_bFitRunning &&
                      !((tech == TECH_CP || tech == TECH_ICHRG) && mode == 4);
    // PlotPoints gets raw pointers and so bypasses the bounds check of PlotDataPoint; a run
    // therefore has to stop at the array length.
    const int runEnd = std::min(end, d->m_nArrayLength);
    g.BeginLineCurve();
    {
        vnk::LineBatch batch(*pDC); // a long curve costs what its pixels cost
        const int baseline = d->m_nBaselineCurveStart;
        // before holds the last index drawn, so the baseline start is noticed even when a step
        // jumps over it: with the start at 12 and indices 10 and 15, the pen lifts at 15.
        for (int K = first, before = first; K < end; before = K, K = NextCurveIndex(K, step, end)) {
            const bool atBlock = N > 0 && (K == N || K == 2 * N || K == 3 * N);
            if (before < baseline && baseline <= K) g.m_bPenUp = 1; // a fitted baseline behind
            if (rules != Rules::None) {
                if (tech == TECH_CV) {
                    // With Rules::Single a CV stays one line in one slot across the block indices.
                    if (!single && atBlock) g.m_bPenUp = 1;
                } else if (tech == TECH_CA || tech == TECH_CC) {
                    const int sp = d->m_nStepPoints;
                    // The pen lifts where a potential step begins, as long as that step belongs to
                    // the data. With 1000 points per step and 2 segments it lifts at 0 and 1000,
                    // but not at 2000, since 2 < 2 is false.
                    if (sp > 0 && K % sp == 0 && K / sp < d->m_fDataSegments) g.m_bPenUp = 1;
                    if (single && atBlock) SwitchSlot(pDC, g, ++c);
                } else if (tech == TECH_CP || tech == TECH_ICHRG) {
                    // Plot mode 5 over the second data set (the recorded current) is one curve
                    // in one colour.
                    const bool noRule = mode == 5 && d->m_bCurrentRecording;
                    // A drop of X to less than half the previous value starts the other curve:
                    // after 4.0, an X of 1.5 toggles because 2.0 > 1.5, while 2.5 does not. K > 0
                    // keeps K - 1 inside the array.
                    const bool toggle = mode == 4 && K > 0 &&
                                        double(d->m_pfDataX[K - 1]) / 2 > double(d->m_pfDataX[K]);
                    // The empty branch is deliberate control flow: it keeps both slot changes
                    // below from acting.
                    if (noRule) {
                    } else if (toggle) {
                        // The two slots 0 and 1 alternate here, whatever the rules say about
                        // blocks.
                        c = 1 - c;
                        SwitchSlot(pDC, g, c);
                    } else if (single && atBlock) {
                        SwitchSlot(pDC, g, ++c);
                    }
                } else if (atBlock) {
                    if (single) SwitchSlot(pDC, g, ++c);
                    else g.m_bPenUp = 1;
                }
            }
            PlotDataPoint(pDC, g, K);
            // The rules for K have been applied and K is drawn, so what follows up to the next
            // rule index can go out in one call. When runs are off, next equals K and the loop
            // goes on point by point.
            const int next = runs && K >= 0 ? NextRuleIndex(K, runEnd, rules) : K;
            if (next > K + 1) {
                // With K = 0 and next = 500 this sends points 1 to 499 and leaves K at 499, so the
                // loop's own increment arrives at 500, where the rules are tested again.
                g.PlotPoints(*pDC, d->m_pfDataX + K + 1, d->m_pfDataY + K + 1, next - K - 1);
                K = next - 1; // the run's last point
            }
        }
    }
    g.MarkStillCurve(*pDC);
}

// Has to stay in step with CurveLoop: a boundary that the loop tests but that is not a candidate
// here would be drawn over inside a run. K must not be negative, which the caller checks.
int CRoView::NextRuleIndex(int K, int end, Rules rules) const
{
    // The first index past K where a rule of CurveLoop may act, at most `end`.
    const CRoDoc* d = m_pDoc;
    // 64 bits keep the products below from overflowing when the point counts are large.
    int64_t next = end;
    auto candidate = [&next, K](int64_t at) {
        if (at > K) next = std::min(next, at);
    };
    // This one stands outside the rules test because CurveLoop lifts the pen at the baseline under
    // Rules::None too.
    candidate(d->m_nBaselineCurveStart);
    if (rules != Rules::None) {
        const int64_t N = d->m_nDataPoints;
        if (N > 0)
            for (int64_t j = 1; j <= 3; ++j) candidate(j * N);
        const int tech = d->m_nDataTechnique;
        const int64_t sp = d->m_nStepPoints;
        // Rounds up to the next multiple of the step length: K = 250 with sp = 100 gives 300, and
        // K = 300 gives 400.
        if ((tech == TECH_CA || tech == TECH_CC) && sp > 0) candidate((K / sp + 1) * sp);
    }
    return int(next);
}

// Draws one plot in a fixed order: layout, ranges, axes, a pending CV fit, the curves, and then
// the texts. The axes need the final ranges, and the legend needs the slot number that the curve
// loops leave in c.
void CRoView::DrawSinglePlot(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    StandardLayout(pDC, g);
    const int first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint, N = d->m_nDataPoints;
    d->ScanPlotRanges(first, last);
    // A CV's fitted curve takes the second block: it is drawn as the fit, not as a channel.
    const bool bothChannels = (d->m_nDataTechnique == TECH_CV || d->m_nDataTechnique == TECH_SCV) &&
                              d->m_nDataPlotChannel == 2 && !d->m_abProcessed[15] && !HasFit(d);
    if (bothChannels) {
        // The second scan overwrites the ranges of the first, so these are kept and joined with it
        // afterwards; otherwise the first channel could run outside the axes.
        const float x0 = d->m_fPlotXMin, x1 = d->m_fPlotXMax, y0 = d->m_fPlotYMin,
                    y1 = d->m_fPlotYMax;
        d->ScanPlotRanges(N + first, N + last);
        d->m_fPlotXMin = std::min(x0, d->m_fPlotXMin);
        d->m_fPlotXMax = std::max(x1, d->m_fPlotXMax);
        d->m_fPlotYMin = std::min(y0, d->m_fPlotYMin);
        d->m_fPlotYMax = std::max(y1, d->m_fPlotYMax);
    }
    DrawAxesKeepingRanges(pDC, g);
    // The fit copies the ranges and the plot rectangle from g, so it must come after the axes and
    // before anything changes the mapping.
    StartCvFit(pDC, g);

    int c = 0;
    if ((d->m_nDataTechnique == TECH_CV || d->m_nDataTechnique == TECH_SCV) &&
        d->m_nDataPlotChannel == 1) {
        // The second channel shown alone keeps slot 1, the colour it has beside the first channel,
        // and c = 1 lets the legend run.
        c = 1;
        SwitchSlot(pDC, g, 1);
    } else {
        g.SetCurvePen(*pDC);
        g.SelectSymbol(*pDC);
    }
    if (bothChannels) {
        CurveLoop(pDC, g, first, last, Rules::None, c);
        // c becomes 1 here, which gives the legend two rows, one per channel.
        SwitchSlot(pDC, g, ++c);
        CurveLoop(pDC, g, N + first, N + last, Rules::None, c);
    } else {
        CurveLoop(pDC, g, first, last, Rules::Single, c);
        DrawFittedCurve(pDC, g);
    }
    if ((d->m_bParamPlot && d->m_bParamPlotResults) ||
        (d->m_bPeakParamPlot && d->m_bPeakPlotResults) ||
        (d->m_bSemilogPlot && d->m_bSemilogResults) || d->m_bSpecialPlot)
        DrawFitResults(pDC);
    DrawTafelTangents(pDC);
    DrawHeaderLine(pDC);
    if (m_bShowParam && SideTextsAllowed(d)) DrawDateAndScanText(pDC);
    DrawSamplingReadout(pDC);
    DrawLegend(pDC, g, c);
    if (d->m_nDataTechnique == TECH_ECN) DrawResults(pDC); // noise statistics whatever the options
    else if (m_bShowResult && SideTextsAllowed(d)) DrawResultsIfShown(pDC);
    if (g_bInsertedTexts && d->m_nTextCount > 0) DrawInsertedTexts(pDC);
    if (m_bPrinting) DrawProcessingHistory(pDC);
}

// Starts a pending CV or LSV fit once and hands it the geometry of the plot just drawn. Within a
// paint event the fit is posted; otherwise it runs here, on this DC, before the method returns.
void CRoView::StartCvFit(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    if ((d->m_nTechnique != TECH_CV && d->m_nTechnique != TECH_LSV) || !d->m_bFitPending ||
        d->m_bFitStopped)
        return;
    // The pending flag is left set when a fit is already under way, so a later paint can still
    // start the waiting one.
    if (d->m_cvFitter.m_bFitting) return;
    d->m_bFitPending = 0;
    d->m_bFitHeaderShown = m_bShowHeader && !d->m_strDataHeader.empty();
    // The fitter draws over this plot: the potential at its left edge and at its right, the
    // current at its bottom, and logical units per volt and per ampere.
    CCvFitter& f = d->m_cvFitter;
    const auto& r = g.m_rcPlot;
    // On a reversed axis start and end change places, and the scale below turns negative. From 0.6
    // V at left 2000 to 0 V at right 8000 the scale is -10000 per volt, so 0.3 V lies at 2000 +
    // (0.3 - 0.6) * -10000 = 5000.
    f.m_fPlotXStart = g.m_bReverseX ? g.m_fXMax : g.m_fXMin;
    f.m_fPlotXEnd = g.m_bReverseX ? g.m_fXMin : g.m_fXMax;
    f.m_fPlotYStart = g.m_bReverseY ? g.m_fYMax : g.m_fYMin;
    f.m_fPlotYEnd = g.m_bReverseY ? g.m_fYMin : g.m_fYMax;
    const double dx = double(f.m_fPlotXEnd) - f.m_fPlotXStart,
                 dy = double(f.m_fPlotYEnd) - f.m_fPlotYStart;
    // A range of zero width gives scale 0 rather than a division by zero.
    f.m_fXScale = float(dx != 0 ? (r.right - r.left) / dx : 0.0);
    f.m_fYScale = float(dy != 0 ? (r.top - r.bottom) / dy : 0.0);
    f.m_nPlotLeft = r.left;
    f.m_nPlotBottom = r.bottom;
    f.m_nPlotTop = r.top;
    // The document keeps its own copy, from which DrawFitAnnotations places the potentials under
    // the plot.
    d->m_fFitXScale = f.m_fXScale;
    d->m_fFitYScale = f.m_fYScale;
    d->m_fFitPlotXStart = f.m_fPlotXStart;
    d->m_fFitPlotXEnd = f.m_fPlotXEnd;
    // The posted call has no CGraph argument, so the font and background it needs are kept in the
    // view.
    m_fitFont = g.m_fontLabel;
    m_crFitBackground = g.m_crBackground;
    // Set before posting, so that another paint coming first returns at the m_bFitting test above.
    f.m_bFitting = 1; // asked: the paint that runs it is posted
    if (m_bInPaintEvent) {
        Post(&CRoView::RunPostedCvFit);
        return;
    }
    vnk::SelectFontIntoDC(*pDC, g.m_fontLabel);
    d->RunCvFit(pDC);
    // The fit ran with the label font on this DC; colour, alignment and text font are set again
    // for the drawing that follows.
    pDC->SetTextColor(0);
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    vnk::SelectFontIntoDC(*pDC, g.m_fontText);
}

// Draws the fit over the measured curve with the same pen and the same point step.
// g_nPointDrawMode is shared global state, so it is put back to 0 at the end.
void CRoView::DrawFittedCurve(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    if (!HasFit(d) || d->m_bFitRunning) return;
    // The fitted curve follows the measured one in the arrays, point for point: the points
    // shown are those of the measured range shown.
    const int N = d->m_nPoints, first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint;
    // After these tests the whole fitted range lies inside the arrays and the visible range is not
    // empty.
    if (N < 1 || first >= last || last > N || N + last > d->m_nArrayLength) return;
    int K = N + first;
    // When the range starts at 0, K - 1 is the last measured point, and mode 0 is chosen if the
    // first fitted point shares its X or its Y. With first > 0 the neighbour is itself a fitted
    // point and is not compared.
    g_nPointDrawMode = (first > 0 || (d->m_pfDataX[K] != d->m_pfDataX[K - 1] &&
                                      d->m_pfDataY[K] != d->m_pfDataY[K - 1]))
                           ? 1
                           : 0;
    PlotDataPoint(pDC, g, K);
    g_nPointDrawMode = 2;
    for (K = N + first + 1; K < N + last; K += m_nStep) PlotDataPoint(pDC, g, K);
    d->m_cvFitter.DrawFitWindow(pDC);
    g_nPointDrawMode = 0;
}

// Draws up to two straight lines from the origin potential along the upper and lower branches. It
// leaves the inverting draw mode on the DC, so what is drawn later in this paint is affected.
void CRoView::DrawTafelTangents(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (d->m_nTechnique != TECH_TAFEL || !d->m_bTafelResults) return;
    // An index outside the arrays reads as 0.
    auto at = [d](int i) { return i >= 0 && i < d->m_nArrayLength ? d->m_pfX[i] : 0.0f; };
    const float x0 = at(d->m_nTafelOriginIndex);
    // The tangents invert what they cross, so they show on the curve and on the grid
    // alike; the mode stays for the rest of the paint.
    pDC->SetROP2(vnk::R2_NOT);
    auto branch = [&](const int* range, float slope, float intercept, bool upper) {
        // A range of 0 to 0 means that this branch has no tangent.
        if (!range[0] && !range[1]) return;
        m_bTangentDrawn = 1;
        StorePickPoint(x0, intercept, 0);
        const float xa = at(range[0]), xb = at(range[1]);
        float x;
        // Takes the range end that reaches farthest from x0 in the branch's direction: for the
        // upper branch the larger potential, for the lower one the smaller. With ends 0.2 and 0.3
        // and x0 = 0.1, the upper tangent goes to 0.3.
        if (upper) x = (xb - x0 > xa - x0) ? xb : xa;
        else x = (x0 - xb > x0 - xa) ? xb : xa;
        // The intercept is the value at x0, not at potential zero. With intercept -5, slope 8 and
        // x0 = 0.1, the end at 0.3 is -5 + 8 * 0.2 = -3.4.
        StorePickPoint(x, float(double(intercept) + double(slope) * (double(x) - x0)), 1);
        pDC->SelectPen(vnk::MakePen(vnk::PS_SOLID, 1, g_crCurve[1]));
        pDC->MoveTo(m_ptTangent1.x, m_ptTangent1.y);
        pDC->LineTo(m_ptTangent2.x, m_ptTangent2.y);
    };
    branch(d->m_anTafelUpperRange, d->m_fTafelUpperSlope, d->m_fTafelUpperIntercept, true);
    branch(d->m_anTafelLowerRange, d->m_fTafelLowerSlope, d->m_fTafelLowerIntercept, false);
    m_ptTangent1 = m_ptTangent2 = vnk::POINT{0, 0};
}

// Writes frequency, total and phase of one bin of a sampling spectrum. The Y array is read as
// three blocks of N values: the total first, then the two components from which the phase comes.
void CRoView::DrawSamplingReadout(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (d->m_nTechnique != TECH_SMPL || !d->m_abProcessed[15]) return;
    const int N = d->m_nPoints;
    const int b = SamplingReadoutBin(d->m_fSampleInterval, d->m_fFrequency, d->m_nStepPoints, N);
    // The highest index read is b + 2N, so testing it covers the other two; the long long factor
    // keeps the sum from overflowing.
    if (b < 0 || b + 2LL * N >= d->m_nArrayLength) return;
    // atan2 takes a zero second component without dividing by it. Equal positive components give
    // -45 degrees.
    const double phase =
        -std::atan2(double(d->m_pfY[b + 2 * N]), double(d->m_pfY[b + N])) * 180 / 3.1415927;
    char text[128];
    std::snprintf(text, sizeof text, "Freq=%.1f  Total=%.4e  Phase=%.1f ", double(d->m_pfX[b]),
                  double(d->m_pfY[b]), phase);
    m_szReadout = text;
    pDC->TextOut(100, 3 * m_nLineStep, m_szReadout);
}

// Draws the sample at mid-height of the row: one symbol at 8100, or a line from 8000 to 8200
// around the same centre when the slot has no symbol. It changes g's slot settings and does not
// restore them.
void CRoView::DrawLegendSample(DC* pDC, CGraph& g, int slot)
{
    const int symbol = m_pDoc->m_abProcessed[15] ? 0 : g_anLegendSymbol[slot];
    g.m_crCurve = g_crCurve[slot];
    g.m_nSymbol = symbol;
    g.m_nSymbolSize = symbol ? 4 : 1;
    g.m_bDrawFrame = 0;
    g.m_bPenUp = 1;
    g.SetCurvePen(*pDC);
    g.SelectSymbol(*pDC);
    const int y = int(m_nTextColumnEnd - m_nLineStep * 0.5);
    if (symbol) {
        g.DrawPointAt(*pDC, 8100, y);
    } else {
        g.DrawPointAt(*pDC, 8000, y);
        g.m_bPenUp = 0;
        g.DrawPointAt(*pDC, 8200, y);
    }
}

// Y grows upwards, so a row fits while its top is at least one and a half line steps above 0: with
// a step of 300 the limit is 450.
bool CRoView::LegendRowFits() const { return 1.5 * m_nLineStep <= m_nTextColumnEnd; }

// Returns false without drawing when the column is full, which tells the callers to stop the
// legend.
bool CRoView::DrawLegendRow(DC* pDC, CGraph& g, int slot, const std::string& name)
{
    if (!LegendRowFits()) return false;
    DrawLegendSample(pDC, g, slot);
    pDC->SetTextColor(g_crCurve[slot]);
    ColumnTextOut(pDC, 8250, m_nTextColumnEnd, name);
    m_fLegendRow += 1;
    return true;
}

void CRoView::DrawLegend(DC* pDC, CGraph& g, int c)
{
    CRoDoc* d = m_pDoc;
    // A c of 0 means one slot was used, and a single curve needs no legend.
    if (c <= 0 || d->m_bDataAuxRecording || d->m_bQcmRecording) return;
    vnk::SelectFontIntoDC(*pDC, m_fontLegend);
    const vnk::TEXTMETRIC tm = pDC->GetTextMetrics();
    // Set before the first row, because the fit test and the sample height both depend on it.
    m_nLineStep = tm.tmHeight + tm.tmExternalLeading;
    std::string name;
    // The range includes c, so c = 2 gives three rows.
    for (int L = 0; L <= c; ++L) {
        const int slot = L % kCurveColors;
        bool advance = true;
        const char* text =
            LegendName(d->m_nDataTechnique, d->m_nDataPlotMode, d->m_nDataPlotChannel,
                       d->m_bDataSecondChannel != 0, L, advance, d->m_bDataFitAppended != 0,
                       d->m_fDataInitPN == 1.0f ? 1 : 0);
        // A null name leaves the previous one in place, so the row repeats it.
        if (text) name = text;
        if (!advance) { // a sample without a name of its own: the next row's name covers it
            if (LegendRowFits()) DrawLegendSample(pDC, g, slot);
            continue;
        }
        if (!DrawLegendRow(pDC, g, slot, name)) break;
    }
    m_fLegendRow += 1;
}

// Draws the first data block in one pane and the block after it in the other, with one CGraph
// reconfigured in between. Titles, ranges and mode flags must therefore be set anew before the
// second pair of axes.
void CRoView::DrawTwoPanelPlot(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    PageLayoutInput in;
    in.devWidth = m_nDevWidth;
    in.devHeight = m_nDevHeight;
    in.header = m_bShowHeader && !d->m_strDataHeader.empty();
    in.paramOrResult = m_bShowParam || m_bShowResult;
    in.xScale = g_fXScale;
    in.yScale = g_fYScale;
    const int tech = d->m_nDataTechnique;
    int c = 0;

    // Both panes take the titles of the half-height panels: each names the quantity it shows.
    const int titleSet = g.m_nTitleSet;
    g.m_nTitleSet = 3;
    ViewPort v = TwoPanelViewport(in, 0);
    SetPlotViewport(pDC, v.x, v.y, v.cx, v.cy);
    g.m_nAspectX = v.cx;
    g.m_nAspectY = v.cy;
    d->PreparePlotData();
    const int first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint;
    d->ScanPlotRanges(first, last);
    g.m_fXMin = d->m_fPlotXMin;
    g.m_fXMax = d->m_fPlotXMax;
    g.m_fYMin = d->m_fPlotYMin;
    g.m_fYMax = d->m_fPlotYMax;
    if (tech <= 2) g.m_nPlotMode = d->m_nDataPlotChannel;
    else if (tech == TECH_IMP) g.m_nPlotMode = 0;
    else {
        g.m_nPlotMode = d->m_nDataPlotMode;
        if ((tech == TECH_CP || tech == TECH_ICHRG) && d->m_nDataPlotMode == 10)
            g.m_bSecondElectrode = 0;
    }
    // The first pane shows neither auxiliary nor QCM data; the flags are given the data's own
    // values for the second pane.
    g.m_bAuxVoltage = g.m_bQcmData = 0;
    g.SetAxisTitles();
    g.DrawXAxis(*pDC);
    g.DrawYAxis(*pDC);
    g.SetCurvePen(*pDC);
    g.SelectSymbol(*pDC);
    CurveLoop(pDC, g, first, last, Rules::Other, c);

    v = TwoPanelViewport(in, 1);
    SetPlotViewport(pDC, v.x, v.y, v.cx, v.cy);
    const int N = d->m_nPoints;
    if (tech <= 2) g.m_nPlotMode = d->m_nDataPlotChannel;
    else if (tech == TECH_IMP || tech == TECH_ECN) g.m_nPlotMode = 1;
    else {
        g.m_nPlotMode = d->m_nDataPlotMode;
        if ((tech == TECH_CP || tech == TECH_ICHRG) && d->m_nDataPlotMode == 10)
            g.m_bSecondElectrode = d->m_bSecondChannel;
    }
    g.m_bAuxVoltage = d->m_bDataAuxRecording;
    g.m_bQcmData = d->m_bDataQcmRecording;
    g.SetAxisTitles();
    // This scan fills the m_fDataPlot fields, so the m_fPlot ranges of the first pane stay as they
    // were.
    d->ScanFilePlotRanges(N + first, N + last);
    g.m_fXMin = d->m_fDataPlotXMin;
    g.m_fXMax = d->m_fDataPlotXMax;
    g.m_fYMin = d->m_fDataPlotYMin;
    g.m_fYMax = d->m_fDataPlotYMax;
    g.m_bDrawFrame = m_bShowAxis;
    g.DrawXAxis(*pDC);
    g.DrawYAxis(*pDC);
    // Keeps the second curve from being joined to the end of the first across the panes.
    g.m_bPenUp = 1;
    CurveLoop(pDC, g, N + first, N + last, Rules::None, c);
    g.m_nTitleSet = titleSet;
    if (d->m_nPoints > 0) d->CopySetupToData();

    DrawHeaderLine(pDC);
    if (m_bShowParam) {
        // The text viewport, held as origin x, origin y, width and height, becomes the whole page
        // instead of one pane.
        m_anTextViewport[0] = 0;
        m_anTextViewport[1] = m_nDevHeight;
        m_anTextViewport[2] = m_nDevWidth;
        m_anTextViewport[3] = m_nDevHeight;
        DrawDateAndScanText(pDC);
    }
    if (tech == TECH_ECN) DrawResults(pDC);
}

// Writes the two potentials of the fit window under the plot, and the fit error and elapsed time
// at the left.
void CRoView::DrawFitAnnotations(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    if (!HasFit(d)) return;
    pDC->SetTextAlign(vnk::TA_CENTER | vnk::TA_TOP);
    pDC->SetTextColor(vnk::RGB(127, 127, 255));
    const int y = d->m_bFitHeaderShown ? 9500 : 10000;
    const int x0 = m_rcPlotBox.left - 300;
    const double span = double(d->m_fFitPlotXEnd) - double(d->m_fFitPlotXStart);
    // The signed span handles a reversed axis: from 0.6 to 0 V the scale is 5800 / -0.6, and 0.3 V
    // lands 2900 units from x0, halfway along. A zero span puts both labels at x0.
    const double scale = span != 0 ? 5800 / span : 0;
    for (float E : {d->m_fFitWindowE1, d->m_fFitWindowE2}) {
        char num[64];
        std::snprintf(num, sizeof num, "%.3f", double(E));
        CCvFitter::TrimZeros(num);
        pDC->TextOut(int(x0 + (double(E) - d->m_fFitPlotXStart) * scale), y,
                     std::string(num) + "V");
    }
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    pDC->SetTextColor(d->m_crResultText);
    char text[64];
    std::snprintf(text, sizeof text, "FitError=%6.4g", d->m_dFitError);
    CCvFitter::TrimExponent(text);
    // An opaque background lets the text cover whatever lies under it; transparent mode is set
    // again below.
    pDC->SetBkMode(vnk::OPAQUE);
    pDC->TextOut(0, 1350, text);
    d->m_cvFitter.DrawElapsedTime(pDC, false);
    pDC->SetBkMode(vnk::TRANSPARENT);
    (void)g;
}
