// The live display of the impedance runs: each new point drawn at once as log |Z| and the
// phase against log f side by side (Bode) or as -Z'' against Z' (Nyquist), the switch
// between the two when the view asks for it, the full repaint from the stored points, and the
// probe impedance scan's two panels. Values that are not finite are stored but not drawn.
#include "run/CRunEngine.h"

#include "platform/DrawSurface.h"
#include "run/ImpedanceDisplay.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cmath>

float LogMagnitude(double re, double im)
{
    double m = std::hypot(re, im);
    if (m == 0) m = 1e-20;
    return static_cast<float>(std::log10(m));
}

// atan2 takes the quadrant from both signs, so a negative Z' gives phases beyond 90 degrees. Z =
// 100 - 100i has the angle -45 and plots at +45.
float PlottedPhase(double re, double im)
{
    if (re == 0) return -90.0f;
    return static_cast<float>(-(std::atan2(im, re) * 180 / 3.1415927));
}

namespace {

void Widen(float& lo, float& hi, float v)
{
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

} // namespace

// Counts the decades in e and undoes them on the rounded mantissa: 0.037 becomes 3.7 with e = -2,
// then 4, then 0.04.
float NyquistRoundUp(float v)
{
    // Zero or infinity would keep one of the loops below running for ever; the negated test also
    // catches NaN.
    if (!(v > 0) || !std::isfinite(v)) return 1.0f;
    float m = v;
    int e = 0;
    while (m > 10.0001f) m /= 10, ++e;
    while (m < 0.999999f) m *= 10, --e;
    float r = static_cast<float>(std::trunc(double(m)) + 1);
    for (; e > 0; --e) r *= 10;
    for (; e < 0; ++e) r /= 10;
    return r;
}

void NyquistLimits(float minZRe, float maxZRe, float minZIm, float maxZIm, float& lo, float& hi)
{
    // Negating Z'' swaps its extremes. With Z' from 10 to 37 and Z'' from -52 to -3 the plotted
    // values span 3 to 52, and the axes run from 0 to 60.
    const float lower = std::min(minZRe, -maxZIm), upper = std::max(maxZRe, -minZIm);
    hi = NyquistRoundUp(upper);
    lo = lower < 0 ? -NyquistRoundUp(-lower) : 0.0f;
}

// Folds the point into the run's extremes first, because both ToggleImpedancePlot and the Nyquist
// fit take their axis limits from them.
void CRunEngine::PlotImpedancePoint(DC* dc, float f, float zRe, float zIm)
{
    const float logZ = LogMagnitude(zRe, zIm), phase = PlottedPhase(zRe, zIm);
    const float logF = static_cast<float>(std::log10(std::max(double(f), 1e-30)));
    const bool finite = std::isfinite(zRe) && std::isfinite(zIm) && std::isfinite(logF);
    if (finite) {
        Widen(m_fZReMin, m_fZReMax, zRe);
        Widen(m_fZImMin, m_fZImMax, zIm);
        Widen(m_fImageZMin, m_fImageZMax, logZ);
        Widen(m_fMinPhase, m_fMaxPhase, phase);
    }
    // Ahead of the finite test, so that a point which cannot be drawn still lets a requested view
    // switch through.
    ToggleImpedancePlot(dc);
    if (!finite) return SetFullView(dc);
    if (!m_bImpBodeView) {
        SetFullView(dc);
        m_graph.m_nAspectX = m_nClientWidth, m_graph.m_nAspectY = m_nClientHeight;
        // The fit tests only the Y limits, against both values, which works because the Nyquist
        // axes share one pair of limits.
        m_graph.m_fYMin = m_fPlot1YMin, m_graph.m_fYMax = m_fPlot1YMax;
        FitYRangeToValues(dc, zRe, -zIm);
        SelectFirstSymbol(dc);
        if (dc) m_graph.PlotPoint(*dc, zRe, -zIm);
        return;
    }
    // The first panel point restarts the extremes, discarding whatever the widening above merged
    // it with.
    if (!m_bImpPlotStarted) {
        m_fZReMin = m_fZReMax = zRe;
        m_fZImMin = m_fZImMax = zIm;
        m_fImageZMin = m_fImageZMax = logZ;
        m_fMinPhase = m_fMaxPhase = phase;
    }
    PlotImpedancePanels(dc, logF, logZ, phase, 2, 3);
}

// Leaves the panel selected with its symbol set and the pen up, so the caller can plot a series at
// once.
void CRunEngine::DrawImpedancePanel(DC* dc, int plot, float x0, float x1, float y0, float y1,
                                    int mode)
{
    if (plot == 1) SetLeftPlotArea(dc);
    else SetRightPlotArea(dc);
    m_graph.m_fXMin = x0, m_graph.m_fXMax = x1, m_graph.m_fYMin = y0, m_graph.m_fYMax = y1;
    m_graph.m_nPlotMode = mode;
    m_graph.SetAxisTitles();
    if (dc) m_graph.DrawXAxis(*dc), m_graph.DrawYAxis(*dc);
    StorePlotRanges(plot);
    if (plot == 1) SelectFirstSymbol(dc);
    else SelectSecondSymbol(dc);
    m_graph.m_bPenUp = 1;
}

// Each half selects its area before growing the axis, because an expansion clears and repaints the
// area selected at that moment.
void CRunEngine::PlotImpedancePanels(DC* dc, float x, float logZ, float phase, int leftMode,
                                     int rightMode)
{
    SetLeftPlotArea(dc);
    if (!m_bImpPlotStarted) {
        // The run's first point: the left panel cleared and set around it.
        if (dc) m_graph.PaintBackground(*dc);
        // Truncation moves the value by less than a tenth, so the axis holds it: 2.37 gives 2.3
        // and limits of 2.2 and 2.4.
        const double t = std::trunc(double(logZ) * 10) / 10;
        DrawImpedancePanel(dc, 1, m_graph.m_fXMin, m_graph.m_fXMax, static_cast<float>(t - 0.1),
                           static_cast<float>(t + 0.1), leftMode);
    }
    ExpandYRangeByTenths(dc, logZ);
    m_fFoldSpan = m_graph.m_fYMax - m_graph.m_fYMin;
    SelectFirstSymbol(dc);
    m_graph.m_bPenUp = 1;
    PlotLivePoint(dc, x, logZ);
    SetRightPlotArea(dc);
    if (!m_bImpPlotStarted) {
        // Both halves test this flag, so it is set only once the left panel is done.
        m_bImpPlotStarted = 1;
        m_graph.m_nPlotMode = rightMode;
    }
    ExpandYRangeByFives(dc, phase);
    m_fFoldSpan = m_graph.m_fYMax - m_graph.m_fYMin;
    SelectSecondSymbol(dc);
    m_graph.m_bPenUp = 1;
    PlotLivePoint(dc, x, phase);
    SetFullView(dc);
}

// A request made before the first panel point stays pending, since it is cleared only after the
// test.
void CRunEngine::ToggleImpedancePlot(DC* dc)
{
    if (!g_bAltLiveView || !m_bImpPlotStarted) return;
    g_bAltLiveView = 0;
    m_bImpBodeView = !m_bImpBodeView;
    SetFullView(dc);
    if (dc) m_graph.PaintBackground(*dc);
    const int h = m_nDataLength / 2;
    auto finite = [&](int i) {
        return std::isfinite(m_pfX[i]) && std::isfinite(m_pfY[i]) && std::isfinite(m_pfY[h + i]);
    };
    if (m_bImpBodeView) {
        const float x0 = static_cast<float>(std::log10(double(m_fLowFreq))),
                    x1 = static_cast<float>(std::log10(double(m_fHighFreq)));
        // Extremes of 1.83 and 3.42 give an axis from 1.7 to 3.5.
        DrawImpedancePanel(dc, 1, x0, x1,
                           static_cast<float>(std::trunc(10.0 * m_fImageZMin) / 10 - 0.1),
                           static_cast<float>(std::trunc(10.0 * m_fImageZMax) / 10 + 0.1), 2);
        for (int i = 0; i < m_nPoints; ++i)
            if (finite(i))
                PlotLivePoint(dc, std::log10(m_pfX[i]), LogMagnitude(m_pfY[i], m_pfY[h + i]));
        // Panel 2's stored limits decide whether the default -5 or 45 serves; otherwise the phase
        // extremes are taken a step of 5 outwards, so -12 gives -15 and 63 gives 65.
        const float y0 =
            m_fPlot2YMin > -5 ? -5.0f : static_cast<float>(std::trunc(m_fMinPhase / 5.0) * 5 - 5);
        const float y1 =
            m_fPlot2YMax < 45 ? 45.0f : static_cast<float>(std::trunc(m_fMaxPhase / 5.0) * 5 + 5);
        DrawImpedancePanel(dc, 2, x0, x1, y0, y1, 3);
        for (int i = 0; i < m_nPoints; ++i)
            if (finite(i))
                PlotLivePoint(dc, std::log10(m_pfX[i]), PlottedPhase(m_pfY[i], m_pfY[h + i]));
        SetFullView(dc);
        return;
    }
    float lo, hi;
    NyquistLimits(m_fZReMin, m_fZReMax, m_fZImMin, m_fZImMax, lo, hi);
    m_graph.m_nAspectX = m_nClientWidth, m_graph.m_nAspectY = m_nClientHeight;
    m_graph.m_fXMin = m_graph.m_fYMin = lo;
    m_graph.m_fXMax = m_graph.m_fYMax = hi;
    m_graph.m_nPlotMode = 0;
    m_graph.SetAxisTitles();
    if (dc) m_graph.DrawXAxis(*dc), m_graph.DrawYAxis(*dc);
    StorePlotRanges(1);
    SelectFirstSymbol(dc);
    m_graph.m_bPenUp = 1;
    for (int i = 0; i < m_nPoints; ++i)
        if (finite(i) && dc) m_graph.PlotPoint(*dc, m_pfY[i], -m_pfY[h + i]);
}

// Replays the stored points through the live path, so axes may grow and a pending view switch is
// served here too. Widening the extremes again with the same values changes nothing.
void CRunEngine::RedrawImpedancePoints(DC* dc)
{
    const int h = m_nDataLength / 2;
    for (int i = 0; i < m_nPoints; ++i) PlotImpedancePoint(dc, m_pfX[i], m_pfY[i], m_pfY[h + i]);
}

// Takes x as it is, without a logarithm, and keeps no Z extremes, as this scan has no Nyquist
// view.
void CRunEngine::PlotProbeImpedancePoint(DC* dc, float x, float zRe, float zIm)
{
    const float logZ = LogMagnitude(zRe, zIm), phase = PlottedPhase(zRe, zIm);
    if (!std::isfinite(logZ) || !std::isfinite(phase) || !std::isfinite(x)) return SetFullView(dc);
    // Both panels' titles name the scan's quantity (the graph keeps it from the first point).
    if (!m_bImpPlotStarted) m_graph.m_nProbeQuantity = m_nScanMode;
    PlotImpedancePanels(dc, x, logZ, phase, 0, 1);
}
