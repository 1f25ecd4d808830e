// CRoView: the analysis results the text column shows in place of, or before, the peak table:
// noise statistics, linear polarisation, solar-cell and power figures of linear sweeps, the
// Anson and Cottrell lines of step data, the Mott-Schottky line, the charge of bulk
// electrolysis and the constants of a CV fit.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "sim/CCvFitter.h"
#include "technique/TechniqueId.h"
#include "view/AnalysisResults.h"
#include "view/CDataProc.h"
#include "view/ViewMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Formats one double into a 96-byte buffer, where snprintf cuts longer output short. The format
// must hold exactly one double conversion, so a literal percent sign is appended by the caller, as
// the efficiency line does.
std::string Printf(const char* format, double v)
{
    char buf[96];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The zero defaults double as the result for a range that cannot be fitted, so callers can store
// and print the figures without a separate failure check.
struct LineFit {
    float slope = 0, intercept = 0, correlation = 0;
};

// Fits the half-open range first to last - 1. The points are copied because the regression runs on
// CDataProc's own arrays, which leaves the document's data untouched. An empty or reversed range,
// or a CDataProc that is not valid, gives all zeros.
LineFit FitLine(const float* x, const float* y, int first, int last)
{
    LineFit f;
    const int n = last - first;
    if (n < 1) return f;
    CDataProc dp(n);
    if (!dp.IsValid()) return f;
    std::copy(x + first, x + last, dp.m_pfX);
    std::copy(y + first, y + last, dp.m_pfY);
    dp.LinearRegression(0, n);
    f.slope = dp.m_fSlope;
    f.intercept = dp.m_fIntercept;
    f.correlation = dp.m_fCorrelation;
    return f;
}

} // namespace

// Points the DC at the text column and works out where results may start. The negative viewport
// height makes y grow upward, so line n sits at 9500 - trunc(step * n). It must run again after
// DrawFitLineOverPlot, which leaves the DC on the plot's viewport. Example: with a step of 300 and
// a column ending at 8000, the line becomes 1500.5 / 300 = 5.0017, which truncates back to y =
// 8000. The max lets a repeated call move the position down but never up.
void CRoView::BeginResultsText(DC* pDC)
{
    pDC->SetMapMode(vnk::MM_ANISOTROPIC);
    pDC->SetWindowExt(10000, 10000);
    pDC->SetViewportOrg(m_anTextViewport[0], m_anTextViewport[1]);
    pDC->SetViewportExt(m_anTextViewport[2], -m_anTextViewport[3]);
    pDC->SetTextColor(g_crResults);
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    pDC->SetBkMode(vnk::TRANSPARENT);
    // Read after the mapping is set, because text metrics come in logical units and the line step
    // is used as such.
    const vnk::TEXTMETRIC tm = pDC->GetTextMetrics();
    m_nLineStep = tm.tmHeight + tm.tmExternalLeading;
    // The results go on below whatever the column holds so far (the legend included); half a
    // unit more keeps the line's truncated position from rising above that end.
    if (m_nLineStep > 0)
        m_fTextLine =
            std::max(m_fTextLine, float((9500.5 - m_nTextColumnEnd) / double(m_nLineStep)));
}

bool CRoView::ResultsRoom(double lines) const
{
    return 9500 - std::trunc(double(m_nLineStep) * m_fTextLine) >= lines * m_nLineStep;
}

// Only the part of advance beyond one line is added here: 1.5 leaves an extra half line below the
// text, and 1 adds nothing.
void CRoView::ResultLine(DC* pDC, const std::string& text, float advance)
{
    m_szText = text;
    DrawTextLine(pDC);
    m_fTextLine += advance - 1;
}

// StoreFitLine turns the slope, intercept and x values into end points in the plot's 10000 by
// 10000 units. The DC stays on the plot's viewport afterwards, so text drawn next needs
// BeginResultsText first.
void CRoView::DrawFitLineOverPlot(DC* pDC, float slope, float intercept, float xa, float xb,
                                  float xc)
{
    PickedLines line;
    line.count = 1;
    StoreFitLine(PlotGeometry(), line, slope, intercept, xa, xb, xc);
    pDC->SetMapMode(vnk::MM_ANISOTROPIC);
    pDC->SetWindowExt(10000, 10000);
    pDC->SetViewportOrg(m_anPlotViewport[0], m_anPlotViewport[1]);
    pDC->SetViewportExt(m_anPlotViewport[2], -m_anPlotViewport[3]);
    pDC->MoveTo(line.line2End.x, line.line2End.y);
    pDC->LineTo(line.line2Start.x, line.line2Start.y);
}

// Expects m_fFitSlope and m_fFitCorrelation to hold the fit of current against potential already,
// and overwrites both: the slope becomes the resistance and the correlation its absolute value.
// The potential at zero current is printed only if the range has a crossing.
void CRoView::DrawPolarizationLines(DC* pDC, const float* x, const float* y, int first, int last,
                                    bool density)
{
    float e = 0;
    if (ZeroCrossingX(x, y, first, last, e)) ResultLine(pDC, Printf("E (V, i=0) = %.3f ", e));
    const float slope = std::fabs(m_fFitSlope);
    // Resistance is the inverse of the slope's size: 0.002 A/V gives 500 ohm. A flat line gets
    // 1e20 instead of a division by zero.
    m_fFitSlope = slope > 0 ? 1 / slope : 1e20f;
    ResultLine(pDC, std::string(density ? "R = " : "Polar. R = ") + FormatNumber(m_fFitSlope) +
                        (density ? " ohm cm^2" : " ohm"));
    m_fFitCorrelation = std::fabs(m_fFitCorrelation);
    ResultLine(pDC, Printf("Cor = %.5f", m_fFitCorrelation), 1.5f);
}

// Returns true when the peak search is to be skipped and false when it should follow. Each
// technique's branch is tried in turn, and some return true without printing anything, so a true
// result does not mean that text was drawn.
bool CRoView::DrawAnalysisResults(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    const int t = d->m_nDataTechnique;
    // From here on first is inclusive and last exclusive, both held within the arrays.
    const int first = std::max(0, d->m_nDataFirstPoint);
    const int last = std::min(d->m_nDataLastPoint, d->m_nArrayLength);
    const float* X = d->m_pfDataX;
    const float* Y = d->m_pfDataY;
    // Gates the text of the step, impedance, electrolysis and CV fit branches. Fit lines over the
    // plot do not depend on it, nor do the noise, Tafel and linear sweep results.
    const bool shown = m_bShowResult != 0;

    if (t == TECH_TAFEL) {
        // The values the corrosion-rate analysis stored, in place of a peak search.
        if (d->m_bTafelResults) DrawCorrosionLines(pDC);
        return true;
    }
    if (t == TECH_ECN) {
        const int n = std::clamp(d->m_nPoints, 0, d->m_nArrayLength);
        // The statistics start from the whole record; NoiseRange gets the axis limits and sample
        // interval to set the index range when the x axis is frozen.
        int a = 0, b = n;
        NoiseRange(d->m_bXFreeze != 0, d->m_fPlotXMin, d->m_fPlotXMax, d->m_fSampleInterval, n, a,
                   b);
        const int mode = d->m_nDataNoiseSignal;
        const MeanDeviation i = MeanAndDeviation(d->m_pfY, a, b);
        MeanDeviation e = i;
        // With both signals recorded, the potential lies in the same array right after the n
        // current points: for n = 1000 and a range of 100 to 600 it is read from 1100 to 1600. The
        // bound is tested in 64 bits so that doubling n cannot overflow.
        if (mode == 2 && 2LL * n <= d->m_nArrayLength) e = MeanAndDeviation(d->m_pfY, n + a, n + b);
        BeginResultsText(pDC);
        m_fTextLine += 1;
        const bool potential = mode == 1;
        ResultLine(pDC, Printf(potential ? "E mean (V) =%.3e" : "i mean (A) =%.3e", i.mean));
        ResultLine(pDC, Printf(potential ? "E Deviation (V) =%.3e" : "i Deviation (A) =%.3e",
                               i.deviation));
        if (mode == 2) {
            m_fTextLine += 1;
            ResultLine(pDC, Printf("E mean (V) =%.3e", e.mean));
            ResultLine(pDC, Printf("E Deviation (V) =%.3e", e.deviation));
            m_fTextLine += 1;
            // Potential deviation over current deviation: 2e-4 V over 1e-8 A gives 2e4 ohm. A
            // current without any scatter prints 0 rather than dividing by zero.
            ResultLine(pDC, Printf("SD Resistance (ohm) =%.3e",
                                   i.deviation != 0 ? e.deviation / i.deviation : 0.0));
        }
        return true;
    }
    if (t == TECH_LSV && !d->m_bDataSecondChannel && d->m_nDataPlotChannel >= 1 &&
        d->m_nDataPlotChannel <= 3) {
        BeginResultsText(pDC);
        const int form = d->m_nDataPlotChannel;
        if (form == 1) {
            const LineFit f = FitLine(X, Y, first, last);
            // Stored before DrawPolarizationLines runs, since that method takes its slope and
            // correlation from these members.
            m_fFitSlope = f.slope;
            m_fFitIntercept = f.intercept;
            m_fFitCorrelation = f.correlation;
            DrawFitLineOverPlot(pDC, f.slope, f.intercept, m_fXMin, m_fXMin, m_fXMax);
            // Needed a second time because drawing the fit line moved the DC to the plot's
            // viewport.
            BeginResultsText(pDC);
            DrawPolarizationLines(pDC, X, Y, first, last, d->m_bCurrentDensity != 0);
            return false; // the peak search follows
        }
        // The current at each displayed point: the plotted Y, or for the power form the
        // working current behind it.
        const bool power = form == 3;
        // In the power form Y holds power, so the current is taken from the working array at the
        // same indices.
        const float* current = power ? d->m_pfY : Y;
        const SolarFigures s = SolarCellFigures(X, Y, current, first, last, power);
        const bool density = d->m_bDataCurrentDensity != 0;
        // A zero area counts as 1, which keeps the division below defined.
        const double area = d->m_fDataElectrodeArea != 0 ? double(d->m_fDataElectrodeArea) : 1.0;
        // The power form's current comes from the working data and is scaled to the area here:
        // 0.002 A over an area of 0.5 becomes 0.004. The other form uses the plotted value as it
        // stands.
        const double isc = power && density ? s.isc / area : s.isc;
        if (s.hasIsc) ResultLine(pDC, Printf(density ? "Jsc (A) = %.3e" : "Isc (A) = %.3e", isc));
        if (s.hasVoc) ResultLine(pDC, Printf("Voc (V) = %.3f", s.voc));
        ResultLine(pDC, Printf("Pwr Max i (A) = %.3e", s.imp));
        ResultLine(pDC, Printf("Pwr Max E (V) = %.3f", s.emp));
        ResultLine(pDC, Printf("Pwr Max (W) = %.3e", s.pmax));
        // The fill factor divides by both figures, so each must have been found and be nonzero.
        // Example: 0.01 W / 0.6 V / 0.025 A = 0.667.
        if (s.hasIsc && s.hasVoc && s.voc != 0 && isc != 0) {
            ResultLine(pDC, Printf("FF = PM/Voc/Isc = %.4f", s.pmax / s.voc / isc));
            if (density) ResultLine(pDC, Printf("Efficiency = %.4f", s.pmax * 1000) + "%");
        }
        return true;
    }
    if (t == TECH_CA || t == TECH_CC) {
        // Anson (charge against sqrt t) or Cottrell (current against 1/sqrt t) of the stored
        // steps, the first fifth of each step left out of its line.
        const bool anson = t == TECH_CC;
        const int N = std::clamp(d->m_nDataPoints, 0, d->m_nArrayLength);
        // Held to at most N, so the first step's loop and the reads at S - 1 stay inside the
        // copies.
        const int S = std::clamp(d->m_nDataFirstStepPoints, 0, N);
        const bool printed = d->m_bPrintingFiles != 0;
        // While files are being printed, only plot mode 0 gets these results.
        if (printed && d->m_nDataPlotMode != 0) return true;
        const float* wx = printed ? d->m_pfDataX : d->m_pfX;
        const float* wy = printed ? d->m_pfDataY : d->m_pfY;
        // Copies, because the x values, and for the second charge step the y values too, are
        // rewritten below.
        std::vector<float> tx(wx, wx + N), ty(wy, wy + N);
        // At t = 4 s the Anson x is 2 and the Cottrell x is 0.5.
        for (int i = 0; i < S; ++i)
            tx[i] = float(anson ? std::sqrt(double(wx[i])) : 1.0 / std::sqrt(double(wx[i])));
        // The S > 0 test protects the read of point S - 1, the end of the first step.
        const bool twoSteps = d->m_fDataSegments > 1.1f && S > 0;
        if (twoSteps) {
            const double tau = wx[S - 1], q = wy[S - 1];
            for (int i = S; i < std::min(2 * S, N); ++i) {
                const double ti = wx[i];
                // The second step's time function also carries the first step's continuing share.
                // With tau = 1 and t = 2, Anson gives 1 + 1 - 1.414 = 0.586 and Cottrell 1 - 0.707
                // = 0.293. Charge is counted from the value reached at tau; current is left as it
                // is.
                tx[i] = float(anson ? std::sqrt(tau) + std::sqrt(ti - tau) - std::sqrt(ti)
                                    : 1.0 / std::sqrt(ti - tau) - 1.0 / std::sqrt(ti));
                if (anson) ty[i] = float(wy[i] - q);
            }
        }
        const int parts = twoSteps ? 2 : 1;
        for (int p = 0; p < parts; ++p) {
            // With S = 100 the fits cover points 20 to 99 and 120 to 199. If the record ends at N
            // = 110, the second range would start past its end; the min in the next call makes it
            // empty and the fit all zeros.
            const int a = p * S + (2 * S) / 10, b = std::min((p + 1) * S, N);
            const LineFit f = FitLine(tx.data(), ty.data(), std::min(a, b), b);
            // These members keep the last part fitted, so after two steps they describe the
            // reverse line.
            m_fFitSlope = f.slope;
            m_fFitIntercept = f.intercept;
            m_fFitCorrelation = f.correlation;
            // The b > a test also guards the reads of tx[a] and tx[b - 1], which an empty range
            // would not allow.
            if (d->m_nPlotMode == 1 && m_bShowBaseline && b > a)
                DrawFitLineOverPlot(pDC, f.slope, f.intercept, 0, tx[a], tx[b - 1]);
            if (!shown) continue;
            BeginResultsText(pDC);
            // Leaving the loop here also means that the second step is neither fitted nor drawn.
            if (!ResultsRoom(3.5)) break;
            ResultLine(pDC, p == 0 ? "Forward:" : "Reverse:");
            ResultLine(pDC, std::string("Slp = ") + FormatExponent(f.slope, 3));
            ResultLine(pDC, std::string("Int = ") + FormatExponent(f.intercept, 3));
            ResultLine(pDC, Printf("Cor = %.5f", f.correlation), 1.5f);
        }
        return true;
    }
    if (t == TECH_IMPE) {
        if (d->m_nDataPlotMode != 17 && d->m_nDataPlotMode != 18) return true;
        // A line needs two points, and the reads of X[first] and X[last - 1] below rely on this
        // test.
        if (last - first < 2) return true;
        const LineFit f = FitLine(X, Y, first, last);
        m_fFitSlope = f.slope;
        m_fFitIntercept = f.intercept;
        m_fFitCorrelation = f.correlation;
        DrawFitLineOverPlot(pDC, f.slope, f.intercept, X[first], X[first], X[last - 1]);
        if (!shown) return true;
        BeginResultsText(pDC);
        if (!ResultsRoom(3.5)) return true;
        ResultLine(pDC, std::string("Slp = ") + FormatExponent(f.slope, 3));
        double ufb = 0;
        // A flat line crosses no zero: no flat-band potential.
        if (FlatBandPotential(f.slope, f.intercept, X[first], X[last - 1], ufb))
            ResultLine(pDC, Printf("Ufb = %.3f", ufb));
        ResultLine(pDC, Printf("Cor = %.5f", f.correlation), 1.5f);
        return true;
    }
    if (t == TECH_BE) {
        if (!shown) return true;
        const int n = d->m_nPoints;
        // The array holds n charge values followed by n currents, so both halves must fit. With n
        // = 500 the total charge is at index 499 and the end current at 999.
        if (n < 1 || 2LL * n > d->m_nArrayLength) return true;
        BeginResultsText(pDC);
        if (!ResultsRoom(3.5)) return true;
        ResultLine(pDC, std::string("Total Q = ") + FormatExponent(d->m_pfY[n - 1], 4) + "C");
        // A hold time below 1e-5 counts as none, and the last recorded current is shown; otherwise
        // the stored residue value is.
        if (double(d->m_fDataHoldTime) < 1e-5)
            ResultLine(pDC, std::string("End i = ") + FormatExponent(d->m_pfY[2 * n - 1], 4) + "A");
        else
            ResultLine(pDC, std::string("Residue i = ") +
                                FormatExponent(d->m_fDataFloatReserved2, 4) + "A");
        return true;
    }
    // Reached only when no branch above has returned, and it tests m_nTechnique where those test
    // m_nDataTechnique. A NaN error fails both comparisons, so such a fit is not listed.
    if (d->m_nTechnique == TECH_CV && d->m_bHasFitCurve && d->m_dFitError >= 0 &&
        d->m_dFitError < 1e40) {
        if (shown) DrawCvFitConstants(pDC);
        return true;
    }
    return false;
}

// Gathers the stored corrosion values for CorrosionResultLines and prints the lines it returns
// below one blank line, without checking for room.
void CRoView::DrawCorrosionLines(DC* pDC)
{
    const CRoDoc* d = m_pDoc;
    CorrosionValues v;
    v.cathodicSlope = d->m_fCathodicTafelSlope;
    v.anodicSlope = d->m_fAnodicTafelSlope;
    v.cathodicIntercept = d->m_fCathodicIntercept;
    v.anodicIntercept = d->m_fAnodicIntercept;
    v.polarizationR = d->m_fPolarizationR;
    v.corrosionCurrent = d->m_fCorrosionCurrent;
    v.rateMilYear = d->m_fCorrRateMilYear;
    v.rateAngsMin = d->m_fCorrRateAngsMin;
    v.rateGramHour = d->m_fCorrRateGramHour;
    // The lines continue the column in the colour and line step of what it holds so far (the
    // parameter block's when it is shown); only a column without a line step yet takes the
    // results' own.
    if (m_nLineStep <= 0) {
        BeginResultsText(pDC);
    } else {
        pDC->SetMapMode(vnk::MM_ANISOTROPIC);
        pDC->SetWindowExt(10000, 10000);
        pDC->SetViewportOrg(m_anTextViewport[0], m_anTextViewport[1]);
        pDC->SetViewportExt(m_anTextViewport[2], -m_anTextViewport[3]);
        pDC->SetBkMode(vnk::TRANSPARENT);
    }
    m_fTextLine += 1;
    for (const std::string& line : CorrosionResultLines(v)) ResultLine(pDC, line);
}

// Lists the fitted constants from x = 8000, moving to a further column when one fills up. Held
// constants are drawn red and mostly marked "fix", free ones in the other colour. Positions run on
// a local line counter, so m_fTextLine stays the top of each column.
void CRoView::DrawCvFitConstants(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    const CCvFitter& f = d->m_cvFitter;
    BeginResultsText(pDC);
    if (!ResultsRoom(3.5)) return;
    const vnk::COLORREF freeColour = 0x3F3F00;  // red 0, green 63, blue 63
    const vnk::COLORREF fixedColour = 0x00007F; // red 127
    int x = 8000;
    float line = m_fTextLine;
    auto draw = [&](std::string text, bool fixed, bool trim) {
        if (trim) {
            // TrimExponent edits a zero-terminated string in place, hence the writable copy.
            std::vector<char> buf(text.begin(), text.end());
            buf.push_back('\0');
            CCvFitter::TrimExponent(buf.data());
            text = buf.data();
        }
        pDC->SetTextColor(fixed ? fixedColour : freeColour);
        ColumnTextOut(pDC, x, int(9500 - std::trunc(double(m_nLineStep) * line)), text);
        line += 1;
        if (std::trunc(double(m_nLineStep) * line) > 9000) {
            line = m_fTextLine;
            x += 1000;
        }
    };
    char buf[64];
    // Reactions are numbered from 1, so the highest index allowed is one below the array size.
    const int reactions = std::clamp(f.m_nReactions, 0, CRoDoc::kReactionLines - 1);
    for (int j = 1; j <= reactions; ++j) {
        // Kinds 1 and 2 list Ko, Eo and alpha; any other kind lists Kf and Kb and has no alpha.
        const bool electron = f.m_anKind[j] == 1 || f.m_anKind[j] == 2;
        const bool fixRate = f.m_abHeldKoKf[j] != 0, fixE = f.m_abHeldEoKb[j] != 0,
                   fixAlpha = f.m_abHeldAlpha[j] != 0;
        std::snprintf(buf, sizeof buf,
                      electron ? (fixRate ? "Ko%d fix= %.3g    " : "Ko%d = %.3g    ")
                               : (fixRate ? "Kf%d fix= %.3g    " : "Kf%d = %.3g    "),
                      j, double(d->m_afFitKoKf[j]));
        draw(buf, fixRate, false);
        // Exactly 1e-8f acts as a marker, not a value: the line then reads "DecideK" in the held
        // colour.
        if (d->m_afFitEoKb[j] == 1e-8f) {
            draw("DecideK    ", true, false);
        } else {
            std::snprintf(buf, sizeof buf,
                          electron ? (fixE ? "Eo%d fix= %.3g    " : "Eo%d = %.3g    ")
                                   : (fixE ? "Kb%d fix= %.3g    " : "Kb%d = %.3g    "),
                          j, double(d->m_afFitEoKb[j]));
            draw(buf, fixE, true);
        }
        if (electron) {
            std::snprintf(buf, sizeof buf,
                          fixAlpha ? "Alpha%d fix= %.3g    " : "Alpha%d = %.3g    ", j,
                          double(d->m_afFitAlpha[j]));
            draw(buf, fixAlpha, true);
        }
    }
    // A fit in amperes takes the capacitance into its curve and the curve's height into the
    // D's (or surface concentrations): they are listed with the constants.
    if (!f.m_bOmitCapacitance || !f.m_bDimensionless) {
        const bool fixC = f.m_bHeldCapacitance != 0;
        std::snprintf(buf, sizeof buf, fixC ? "C fix= %.3guF  " : "C = %.3guF  ",
                      double(d->m_fFitCapacitance));
        draw(buf, fixC, true);
    }
    if (f.m_bAmplitudeFitted) {
        const int species = std::clamp(f.m_nSpecies, 0, vnk::sim::kSpeciesCells - 1);
        for (int i = 1; i <= species; ++i) {
            // A species without a stored letter is named by its number: 1 gives A, 2 gives B.
            const char letter =
                f.m_mech.m_setup.szSpecies[i] ? f.m_mech.m_setup.szSpecies[i] : char('@' + i);
            const bool diffusive = f.m_nSystem == 0;
            // Only diffusion coefficients under rule 1 take the held colour; surface
            // concentrations are drawn as free.
            const bool kept = diffusive && f.m_anDiffusionRule[i] == 1;
            std::snprintf(buf, sizeof buf, diffusive ? "D(%c) = %.3g    " : "c(%c) = %.3g    ",
                          letter, diffusive ? f.m_adFitDiffusion[i] : f.m_adFitConc[i]);
            draw(buf, kept, true);
        }
    }
    // The entries switched the text colour, so the results' own is put back for whatever is drawn
    // next.
    pDC->SetTextColor(g_crResults);
}
