/*
 * Draws the voltammogram, the concentration profiles and the status line while the simulator
 * steps, driven by its Observer calls. Begin comes first: it makes the font and drawing tools,
 * sets the axis ranges of both panels and draws the axes; OnProfileDue and OnPoint then add to
 * that picture, and End releases the tools. One m_graph serves both panels, so SelectCvPanel and
 * SelectProfilePanel swap viewport, axis directions and ranges in it, and plotting code has to
 * select its panel first. The stop, pause and reverse flags are process-wide and are read here
 * between steps.
 */
#include "sim/CCvSimDisplay.h"

#include "control/RunRequests.h"
#include "platform/DrawSurface.h"
#include "platform/NumericCast.h"
#include "platform/Ticks.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr int kCurveSymbolPoint = 1; // one pixel per point in the curve colour
constexpr int kCurveSymbolLine = 0;

} // namespace

CvSimDisplaySettings CvSimDisplaySettings::FromSettings()
{
    CvSimDisplaySettings s;
    s.bPotentialPositiveLeft = g_bPotentialPositiveLeft;
    s.bCurrentPositiveUp = g_bCurrentPositiveUp;
    std::copy_n(g_crCurve, kCurveColors, s.acrCurve);
    s.crBackground = g_crBackground;
    s.crGrid = g_crGrid;
    s.crAxis = g_crAxis;
    s.crText = g_crAxisLabel;
    s.crTitle = g_crAxisTitle;
    s.crReadout = g_crNumerical;
    s.lfLabel = g_aLogFont[7];
    s.lfTitle = g_aLogFont[6];
    s.lfText = g_aLogFont[2];
    s.nGridStyle = g_nGridStyle;
    s.bGridX = g_bXGrid;
    s.bGridY = g_bYGrid;
    s.nAxisWidth = g_nAxisThickness;
    s.nLabelHeight = vnk::SaturatingMul(g_anFontSize[0], 20);
    s.nTitleHeight = vnk::SaturatingMul(g_anFontSize[1], 20);
    return s;
}

CCvSimDisplay::CCvSimDisplay(CCvSimulator& sim, vnk::DrawSurface* dc,
                             const CvSimDisplaySettings& settings)
    : m_sim(sim), m_dc(dc), m_set(settings)
{
    TakeClientSize();
}

// A plot size of zero or less falls back to 600 by 400, so the viewport extents derived from it
// are not zero.
void CCvSimDisplay::TakeClientSize()
{
    m_nWidth = g_nPlotWidth > 0 ? g_nPlotWidth : 600;
    m_nHeight = g_nPlotHeight > 0 ? g_nPlotHeight : 400;
}

// Potentials positive to the left reverse X, currents positive downwards reverse Y, for CV
// and LSV alike, as the view's own plot reads the System Setup.
bool CCvSimDisplay::IsXAxisReversed() const
{
    // The two settings cancel out: with bReverseX 0 and positive potentials to the left a sweep is
    // reversed, with both set it is not. Techniques other than 0 and 1 follow bReverseX alone.
    const bool inv = m_set.bReverseX != 0;
    const bool sweep = m_sim.m_nTechnique == 0 || m_sim.m_nTechnique == 1;
    return sweep && m_set.bPotentialPositiveLeft ? !inv : inv;
}

bool CCvSimDisplay::IsYAxisReversed() const
{
    const bool inv = m_set.bReverseY != 0;
    const bool sweep = m_sim.m_nTechnique == 0 || m_sim.m_nTechnique == 1;
    return sweep && !m_set.bCurrentPositiveUp ? !inv : inv;
}

// The origin sits at the bottom left and the Y extent is negative, so logical Y grows upwards.
void CCvSimDisplay::SetWholeArea()
{
    m_dc->SetViewportOrg(0, m_nHeight);
    m_dc->SetViewportExt(m_nWidth, -m_nHeight);
}

// Leaves a margin of 5 % of the client area at the left and bottom. At 600 by 400 the origin is
// (30, 380) and the extent 270 by -360, so the panel covers x 30 to 300 and y 20 to 380.
void CCvSimDisplay::SetCvViewport()
{
    const int cx = vnk::TruncUnchecked(m_nWidth / 2.0 * 0.9),
              cy = vnk::TruncUnchecked(0.9 * m_nHeight);
    m_dc->SetViewportOrg(vnk::TruncUnchecked(0.05 * m_nWidth),
                         m_nHeight - vnk::TruncUnchecked(0.05 * m_nHeight));
    m_dc->SetViewportExt(cx, -cy);
    m_graph.m_nAspectX = cx;
    m_graph.m_nAspectY = cy;
}

void CCvSimDisplay::SetRanges(const Ranges& r)
{
    m_graph.m_fXMin = r.xMin;
    m_graph.m_fXMax = r.xMax;
    m_graph.m_fYMin = r.yMin;
    m_graph.m_fYMax = r.yMax;
}

CCvSimDisplay::Ranges CCvSimDisplay::GetRanges() const
{
    return Ranges{m_graph.m_fXMin, m_graph.m_fXMax, m_graph.m_fYMin, m_graph.m_fYMax};
}

// Puts back what drawing a profile changed in the shared m_graph: symbol, colour, axis directions
// and ranges.
void CCvSimDisplay::SelectCvPanel()
{
    SetCvViewport();
    m_graph.m_nSymbol = kCurveSymbolPoint;
    m_graph.m_crCurve = m_set.acrCurve[0];
    m_graph.m_bReverseX = IsXAxisReversed();
    m_graph.m_bReverseY = IsYAxisReversed();
    SetRanges(m_cvRanges);
}

// Same size as the voltammogram panel, shifted by half the width: at 600 wide the origin is x =
// 330. The axes are not reversed here, whatever the sweep settings say.
void CCvSimDisplay::SelectProfilePanel()
{
    const int cx = vnk::TruncUnchecked(m_nWidth / 2.0 * 0.9),
              cy = vnk::TruncUnchecked(0.9 * m_nHeight);
    m_dc->SetViewportOrg(vnk::TruncUnchecked(m_nWidth / 2.0 + vnk::TruncUnchecked(0.05 * m_nWidth)),
                         m_nHeight - vnk::TruncUnchecked(0.05 * m_nHeight));
    m_dc->SetViewportExt(cx, -cy);
    m_graph.m_nAspectX = cx;
    m_graph.m_nAspectY = cy;
    m_graph.m_nSymbol = kCurveSymbolLine;
    m_graph.m_nSymbolSize = 1;
    m_graph.m_bReverseX = 0;
    m_graph.m_bReverseY = 0;
    SetRanges(m_profileRanges);
}

void CCvSimDisplay::DrawAxes()
{
    m_graph.DrawXAxis(*m_dc);
    m_graph.DrawYAxis(*m_dc);
}

void CCvSimDisplay::Begin()
{
    if (!m_dc) return;
    TakeClientSize();
    vnk::SetPageMapping(*m_dc, m_nWidth, m_nHeight);
    vnk::LOGFONT lf = m_set.lfText;
    // The font has to be selected before the metrics are read, because m_nStatusY is built from
    // them and places both the status line and the legend.
    lf.lfHeight = vnk::SaturatingMul(lf.lfHeight, 25);
    lf.lfWidth = vnk::SaturatingMul(lf.lfWidth, 25);
    m_font = vnk::MakeFont(lf);
    vnk::SelectFontIntoDC(*m_dc, m_font);
    const vnk::TEXTMETRIC tm = m_dc->GetTextMetrics();
    m_nStatusY = tm.tmHeight + 3 * tm.tmExternalLeading;

    CGraph& g = m_graph;
    g.m_bSimulation = 1;
    g.m_nTechnique = m_sim.m_nTechnique;
    g.m_bDrawFrame = 1;
    g.m_nAspectX = m_nWidth;
    g.m_nAspectY = m_nHeight;
    g.m_crCurve = m_set.acrCurve[0];
    g.m_crBackground = m_set.crBackground;
    g.m_crGrid = m_set.crGrid;
    g.m_crAxis = m_set.crAxis;
    g.m_crText = m_set.crText;
    g.m_crTitle = m_set.crTitle;
    g.m_lfLabel = m_set.lfLabel;
    g.m_lfTitle = m_set.lfTitle;
    g.m_lfText = m_set.lfText;
    g.m_nSymbol = kCurveSymbolPoint;
    g.m_nGridStyle = m_set.nGridStyle;
    g.m_bGridX = m_set.bGridX;
    g.m_bGridY = m_set.bGridY;
    g.m_nAxisWidth = m_set.nAxisWidth;
    g.m_nLabelHeight = m_set.nLabelHeight;
    g.m_nTitleHeight = m_set.nTitleHeight;
    g.m_bDimensionless = m_sim.m_bDimensionless;
    g.m_bConcentrationProfile = 0;
    g.m_bReverseX = IsXAxisReversed();
    g.m_bReverseY = IsYAxisReversed();
    g.SetAxisTitles();
    g.CreateTools(*m_dc);
    g.PaintBackground(*m_dc);

    // The Y range starts at the tiny default half-range and is widened by Autoscale as currents
    // arrive.
    m_cvRanges = Ranges{m_sim.m_fLowE, m_sim.m_fHighE, -m_fHalfRange, m_fHalfRange};
    if (m_set.bShowProfile) {
        SelectCvPanel();
        DrawAxes();
        // The ranges are read back after the axes are drawn, so later points are plotted against
        // the limits that m_graph then holds.
        m_cvRanges = GetRanges();
        m_profileRanges = Ranges{0.0f, m_set.fDistRange, 0.0f, m_set.fConcRange};
        SelectProfilePanel();
        g.m_bGridX = g.m_bGridY = 0;
        g.m_bConcentrationProfile = 1;
        g.SetAxisTitles();
        DrawAxes();
        m_profileRanges = GetRanges();
        DrawLegend();
    } else {
        SetRanges(m_cvRanges);
        DrawAxes();
        m_cvRanges = GetRanges();
    }
    // Has to follow the legend, which leaves the colour of the last species; OnPoint sets no text
    // colour for the status line.
    m_dc->SetTextColor(m_set.crReadout);
}

// "Species:" in curve 0 and each species letter in its curve colour, under the profile.
void CCvSimDisplay::DrawLegend()
{
    m_dc->SetViewportOrg(m_nWidth / 2, m_nHeight);
    m_dc->SetViewportExt(m_nWidth / 2, -m_nHeight);
    vnk::SelectFontIntoDC(*m_dc, m_font);
    const int a = m_dc->GetTextMetrics().tmAveCharWidth;
    m_dc->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    m_dc->SetTextColor(m_set.acrCurve[0]);
    m_dc->TextOut(4000, m_nStatusY, "Species:");
    // The letters start after the eight characters of the title and stand 1.5 average widths
    // apart: with a = 100, species 1 is at 4950 and species 2 at 5100. The bound on s keeps the
    // index inside acrCurve.
    for (int s = 1; s <= m_sim.m_nSpecies && s < kCurveColors; ++s) {
        m_dc->SetTextColor(m_set.acrCurve[s]);
        m_dc->TextOut(vnk::TruncUnchecked(8.0 * a + 4000 + 1.5 * s * a), m_nStatusY,
                      std::string(1, m_sim.m_szSpecies[s]));
    }
}

void CCvSimDisplay::End()
{
    if (m_dc) m_graph.ReleaseTools(*m_dc);
}

// Returns 1 to end the run and 0 to go on. The stop flag is left set.
int CCvSimDisplay::PollRunControl()
{
    vnk::PumpMessages();
    vnk::PumpMessages();
    if (g_bStopRequest) return 1;
    // While paused, messages are still pumped so that a stop or resume can arrive, reverse
    // requests are dropped, and the short sleep keeps the loop from using a whole processor.
    while (g_bPauseRequest) {
        vnk::PumpMessages();
        g_bReverseRequest = 0;
        if (g_bStopRequest) return 1;
        vnk::Sleep(1);
    }
    return 0;
}

// Clears the flag as it reports it, so one request turns the scan once.
bool CCvSimDisplay::TakeReverseRequest()
{
    if (!g_bReverseRequest) return false;
    g_bReverseRequest = 0;
    return true;
}

void CCvSimDisplay::PlotInRange(float e, float i)
{
    // A value outside the Y range is wrapped back by whole spans. For -5 to 5, 12 becomes 2 (one
    // span of 10 less) and -17 becomes 3 (two spans more). Non-finite values and an empty range
    // skip the wrapping.
    const double span = double(m_graph.m_fYMax) - m_graph.m_fYMin;
    double y = i;
    if (span > 0 && std::isfinite(y)) {
        if (y > m_graph.m_fYMax) y -= (std::trunc((y - m_graph.m_fYMax) / span) + 1) * span;
        else if (y < m_graph.m_fYMin) y -= (std::trunc((y - m_graph.m_fYMin) / span) - 1) * span;
    }
    m_graph.PlotPoint(*m_dc, e, float(y));
}

void CCvSimDisplay::ReplotAll()
{
    // The pen is lifted so that no line joins the last point drawn to the first one replayed.
    m_graph.m_bPenUp = 1;
    for (int k = 0; k < m_sim.m_nPoints; ++k) PlotInRange(m_sim.m_pfE[k], m_sim.m_pfI[k]);
}

void CCvSimDisplay::RedrawAll()
{
    // The flag is cleared before drawing, so a request raised meanwhile is not lost.
    g_bRepaintWanted = 0;
    ++m_nRedraws;
    TakeClientSize();
    SetWholeArea();
    m_graph.m_nAspectX = m_nWidth;
    m_graph.m_nAspectY = m_nHeight;
    m_graph.PaintBackground(*m_dc);
    // The voltammogram panel is selected last because ReplotAll draws into whichever panel is
    // current. The profile gets just its axes here; its curves return with the next OnProfileDue.
    if (m_set.bShowProfile) {
        SelectProfilePanel();
        m_graph.m_bConcentrationProfile = 1;
        m_graph.SetAxisTitles();
        DrawAxes();
        SelectCvPanel();
    }
    m_graph.m_bConcentrationProfile = 0;
    m_graph.SetAxisTitles();
    DrawAxes();
    ReplotAll();
}

// Widens the Y range to 2, 5 or 10 times a power of ten and never narrows it. A current of -3.2e-6
// gives r = 3.2 and p = -6, so the half-range becomes 5e-6.
void CCvSimDisplay::Autoscale(float i)
{
    const double a = std::fabs(double(i));
    // This test also protects the scaling loops: infinity would never shrink and zero would never
    // grow, but zero is below the positive half-range and returns here.
    if (!std::isfinite(a) || a < m_fHalfRange * 1.00001) return;
    double r = a;
    int p = 0;
    while (r > 10.0001) {
        r /= 10;
        ++p;
    }
    while (r < 0.999999) {
        r *= 10;
        --p;
    }
    r = r > 4.99 ? 10 : (r < 1.99 ? 2 : 5);
    m_fHalfRange = float(r * std::pow(10.0, p));
    ++m_nRedraws;
    CGraph& g = m_graph;
    g.m_bGridX = m_set.bGridX;
    g.m_bGridY = m_set.bGridY;
    g.m_bConcentrationProfile = 0;
    g.SetAxisTitles();
    if (m_set.bShowProfile) SetCvViewport();
    g.PaintBackground(*m_dc);
    g.m_fYMin = -m_fHalfRange;
    g.m_fYMax = m_fHalfRange;
    g.m_bReverseX = IsXAxisReversed();
    g.m_bReverseY = IsYAxisReversed();
    DrawAxes();
    // Without this copy the next SelectCvPanel would bring back the narrower range.
    m_cvRanges.yMin = g.m_fYMin;
    m_cvRanges.yMax = g.m_fYMax;
    // Replays the points stored so far; the one that caused the growth is plotted afterwards by
    // OnPoint.
    ReplotAll();
}

// The profile of every species in its curve colour: the grid points against their relative
// distance (points beyond the grid in use hold the bulk value), or a flat line for a
// surface system.
void CCvSimDisplay::OnProfileDue()
{
    if (!m_dc || !m_set.bShowProfile) return;
    ++m_nProfileDraws;
    SelectProfilePanel();
    CGraph& g = m_graph;
    g.ClearPlotArea(*m_dc);
    const bool diffusive = m_sim.m_nSystem == 0;
    const int xMax = m_sim.m_nGridMax;
    // Distances are divided by that of the last grid point, so the curve ends at 1. Point 0 is
    // left out of the loop below because its position is negative, about -0.43.
    const double far = diffusive && xMax > 0 ? m_sim.m_adGridPos[xMax] : 1.0;
    for (int s = 1; s <= m_sim.m_nSpecies && s < kCurveColors; ++s) {
        g.m_crCurve = m_set.acrCurve[s];
        g.SetCurvePen(*m_dc);
        g.SelectSymbol(*m_dc);
        // Each species starts with the pen up, or its curve would be joined to the previous one.
        g.m_bPenUp = 1;
        if (diffusive) {
            for (int x = 1; x <= xMax; ++x)
                g.PlotPoint(*m_dc, float(m_sim.m_adGridPos[x] / far), float(m_sim.Fraction(s, x)));
        } else {
            const float f = float(m_sim.Fraction(s, 0));
            g.PlotPoint(*m_dc, 0.0f, f);
            g.PlotPoint(*m_dc, 1.0f, f);
        }
    }
}

void CCvSimDisplay::OnPoint(int k, float e, float i, int seg)
{
    if (!m_dc) return;
    // RunLoop may just have called OnProfileDue, which leaves the profile's viewport and ranges in
    // m_graph. The panel is therefore selected before Autoscale, and Autoscale runs before the
    // point is plotted.
    if (m_set.bShowProfile) SelectCvPanel();
    Autoscale(i);
    if (k == 0) m_graph.m_bPenUp = 1;
    PlotInRange(e, i);
    char text[120];
    std::snprintf(text, sizeof text,
                  m_sim.m_nSystem == 0 ? "Seg = %ld  E = %+.3fV  i = %+.3eA "
                                       : "Seg = %ld, E = %+.3fV  i = %+.3eA ",
                  static_cast<long>(seg + 1), double(e), double(i));
    // The status line is placed in the coordinates of the whole area; seg counts from 0 and is
    // shown from 1.
    SetWholeArea();
    vnk::SelectFontIntoDC(*m_dc, m_font);
    m_dc->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    m_dc->TextOut(100, m_nStatusY, text);
    if (g_bRepaintWanted) RedrawAll();
}
