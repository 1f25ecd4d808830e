// The live image of the imaging procedures: one pixel at a time coloured into the image box
// (one channel, or two side by side), the colour range widened when a value falls outside
// it, and the whole image redrawn from the engine's buffers when the range grew or the view
// asked for a repaint.
#include "run/probe/ProbeShared.h"

#include "platform/DrawSurface.h"
#include "run/LiveDisplay.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Row stride of the image buffers: pixel (x, y) lies at y * 512 + x, so (3, 2) is element 1027
// whatever the image's own width.
constexpr int kSide = 512;

// A widening step that cannot be 0 (i0 = 0, a zero range): a fifth of the value's size, or
// a femtoampere-sized floor, so a value outside the range is always taken in at last.
float GrowthStep(float wanted, float value)
{
    // The sign is dropped because callers add the step to a maximum or subtract it from a minimum,
    // and a negative step would narrow the range.
    const float s = std::fabs(wanted);
    if (s > 0) return s;
    const float v = 0.2f * std::fabs(value);
    return v > 1e-15f ? v : 1e-15f;
}

} // namespace

// Either widens the range or colours the pixel, never both in one call. A widened range makes the
// cells already drawn out of date, so the call only requests a repaint and leaves this pixel to
// RedrawImage, which sends the buffered pixels through here again.
void CRunEngine::PlotImagePixel(DC* dc, int x, int y, float value)
{
    CGraph& g = m_graph;
    // clang-format off
    switch (m_nScanMode) {
    case 0:
        // One step per call, so a far value needs several passes: with i0 at 1 nA and the maximum
        // at 1 nA, 1.5 nA takes it to 1.2, 1.4 and then 1.6 nA, each pass asking for another
        // redraw. The comma keeps the flag under the same condition as the step.
        if (value > g.m_fZMax) g.m_fZMax += GrowthStep(0.2f * m_fAbsI0, value), m_bRangeChanged = 1;
        if (value < g.m_fZMin) g.m_fZMin -= GrowthStep(0.1f * m_fAbsI0, value), m_bRangeChanged = 1;
        break;
    case 1:
        // The limit jumps just past the value, so a single pass takes it in: 0.35 gives a maximum
        // of 0.36.
        if (value > g.m_fZMax) g.m_fZMax = value + 0.01f, m_bRangeChanged = 1;
        if (value < g.m_fZMin) g.m_fZMin = value - 0.01f, m_bRangeChanged = 1;
        break;
    case 2: {
        // The fallback of 1 keeps the loops below from spinning forever on a zero step. With a
        // step of 0.5 a maximum of 1 reaches 2.5 for a value of 2.2, all in this call.
        const float step = m_fHeightRangeStep > 0 ? m_fHeightRangeStep : 1.0f;
        while (value > g.m_fZMax) g.m_fZMax += step, m_bRangeChanged = 1;
        while (value < g.m_fZMin) g.m_fZMin -= step, m_bRangeChanged = 1;
        break;
    }
    case 3: case 4:
        if (value > g.m_fZMax) {
            // Scaling by 1.1 raises only a positive maximum; zero would stay put and a negative
            // one would sink, so those grow by a fifth of the value's size instead.
            g.m_fZMax = g.m_fZMax > 0 ? g.m_fZMax * 1.1f : g.m_fZMax + GrowthStep(0, value);
            m_bRangeChanged = 1;
        }
        if (value < g.m_fZMin) {
            // The mirror case: 0.9 lowers a positive minimum, but would turn -10 into -9 and
            // narrow the range.
            g.m_fZMin = g.m_fZMin > 0 ? g.m_fZMin * 0.9f : g.m_fZMin - GrowthStep(0, value);
            m_bRangeChanged = 1;
        }
        break;
    default: break;
    }
    // clang-format on
    if (m_bRangeChanged) {
        // RedrawImage reloads the graph's range from these two, so a widening not copied here
        // would be lost at the repaint.
        m_fImageZMin = g.m_fZMin;
        m_fImageZMax = g.m_fZMax;
        g_bRepaintWanted = 1;
        // Cleared at once, or the next pixel would return undrawn even when it lies inside the
        // range.
        m_bRangeChanged = 0;
        return;
    }
    if (m_nTechnique == TECH_SECM) {
        const double X = double(x) * m_fIncrDist, Y = double(y) * m_fIncrDist;
        char text[160];
        // Stays empty for a mode without a readout, such as 2, and the status line is then left
        // alone.
        text[0] = 0;
        // clang-format off
        switch (m_nScanMode) {
        case 0:
            std::snprintf(text, sizeof text, "X=%.4fum  Y=%.4fum  i=%.3eA        ", X, Y,
                          double(value) * m_fCurrentSign);
            break;
        case 1: std::snprintf(text, sizeof text, "X=%.4fum  Y=%.4fum  E=%.4fV        ", X, Y, double(value)); break;
        case 3: std::snprintf(text, sizeof text, "X=%.4fum  Y=%.4fum  Z=%.3e Ohm        ", X, Y, double(value)); break;
        case 4:
            std::snprintf(text, sizeof text, "X=%.4fum  Y=%.4fum  Height=%.4fum        ", X, Y, double(value));
            break;
        default: break;
        }
        // clang-format on
        if (text[0]) StatusLine(dc, m_nStatusY, text);
    }
    // Without a dc the range and the repaint request above are still kept up; only the cell is
    // skipped.
    if (dc && m_nScanMode >= 0 && m_nScanMode <= 4) g.DrawImageCell(*dc, x, y, value);
}

// Two-channel counterpart of PlotImagePixel. Each channel keeps its own range in members, since
// the graph holds just one at a time, and widening happens only in mode 0.
void CRunEngine::PlotImagePixelDual(DC* dc, int x, int y, float value1, float value2)
{
    if (m_nScanMode == 0) {
        if (value1 > m_fImage1ZMax)
            m_fImage1ZMax += GrowthStep(0.2f * m_fAbsI0, value1), m_bRangeChanged = 1;
        if (value1 < m_fImage1ZMin)
            m_fImage1ZMin -= GrowthStep(0.1f * m_fAbsI0, value1), m_bRangeChanged = 1;
        if (value2 > m_fImage2ZMax)
            m_fImage2ZMax += GrowthStep(0.2f * m_fAbsI02, value2), m_bRangeChanged = 1;
        if (value2 < m_fImage2ZMin)
            m_fImage2ZMin -= GrowthStep(0.2f * m_fAbsI02, value2), m_bRangeChanged = 1;
    }
    // One flag serves both channels: if either range grew, neither cell is drawn and the whole
    // pair waits for the repaint.
    if (m_bRangeChanged) {
        g_bRepaintWanted = 1;
        m_bRangeChanged = 0;
        return;
    }
    SetFullView(dc);
    const double X = double(x) * m_fIncrDist, Y = double(y) * m_fIncrDist;
    char text[160];
    text[0] = 0;
    if (m_nScanMode == 0)
        std::snprintf(text, sizeof text, "X=%.4fum  Y=%.4fum  i1=%.3eA  i2=%.3eA      ", X, Y,
                      double(value1) * m_fCurrentSign, double(value2) * m_fCurrentSign2);
    else if (m_nScanMode == 4)
        std::snprintf(text, sizeof text, "X=%.4fum  Y=%.4fum  Height=%.4fum  i=%.3eA       ", X, Y,
                      double(value1), double(value2));
    if (text[0]) StatusLine(dc, m_nStatusY, text);
    CGraph& g = m_graph;
    if (m_nScanMode == 0 || m_nScanMode == 4) {
        SetLeftPlotArea(dc);
        // The graph's range must be this channel's before its cell is coloured; the right panel
        // loads the other one in the same way.
        if (m_nScanMode == 0) g.m_fZMin = m_fImage1ZMin, g.m_fZMax = m_fImage1ZMax;
        if (dc) g.DrawImageCell(*dc, x, y, value1);
        SetRightPlotArea(dc);
        if (m_nScanMode == 0) g.m_fZMin = m_fImage2ZMin, g.m_fZMax = m_fImage2ZMax;
        if (dc) g.DrawImageCell(*dc, x, y, value2);
    }
    SetFullView(dc);
    // Puts the aspect back to the whole client area, the same values the redraws start from.
    g.m_nAspectX = m_nClientWidth;
    g.m_nAspectY = m_nClientHeight;
}

namespace {

// Calls visit(x, y) for every pixel measured so far, in raster order, bounded to the pixels
// the image has (the row or column in progress up to and including the current pixel).
template <typename Visit> void WalkMeasured(const CRunEngine& e, Visit visit)
{
    // Capped at the buffer side, so an index formed from x and y stays inside a row of 512 and
    // below 512 rows.
    const int px = std::min(e.m_nPixelsX, kSide), py = std::min(e.m_nPixelsY, kSide);
    if (e.m_bXLongDirection == 0) {
        const int rows = std::clamp(e.m_nRowsDone, 0, py);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < px; ++x) visit(x, y);
        // The unfinished row is added only while one remains. With 100 pixels a row, 3 rows done
        // and m_nPixelX at 41, the visits are 300 + 42 = 342.
        if (rows < py)
            for (int x = 0; x <= e.m_nPixelX && x < px; ++x) visit(x, rows);
    } else {
        // With the long direction along y the finished lines are columns, so x becomes the outer
        // loop and m_nPixelY marks the progress.
        const int cols = std::clamp(e.m_nColumnsDone, 0, px);
        for (int x = 0; x < cols; ++x)
            for (int y = 0; y < py; ++y) visit(x, y);
        if (cols < px)
            for (int y = 0; y <= e.m_nPixelY && y < py; ++y) visit(cols, y);
    }
}

} // namespace

void CRunEngine::RedrawImage(DC* dc)
{
    // Cleared before the walk, because PlotImagePixel may set it again during the walk when a
    // value still falls outside; clearing it afterwards would drop that request.
    g_bRepaintWanted = 0;
    m_nClientWidth = g_nPlotWidth;
    m_nClientHeight = g_nPlotHeight;
    CGraph& g = m_graph;
    g.m_nAspectX = m_nClientWidth;
    g.m_nAspectY = m_nClientHeight;
    SetFullView(dc);
    if (dc) g.PaintBackground(*dc);
    if (m_nTechnique != TECH_SPC && m_nScanMode != 3) {
        char text[80];
        std::snprintf(text, sizeof text, "i0=%.3eA          ", double(m_fI0));
        StatusLine(dc, m_nStatusY2, text);
    }
    // Loaded before the axes are drawn, so that the scale and the cells start from the same range.
    g.m_fZMin = m_fImageZMin;
    g.m_fZMax = m_fImageZMax;
    if (dc) g.DrawImageAxes(*dc);
    const bool negate = m_nTechnique == TECH_SECM && m_bNegativeI0;
    // The impedance image keeps Z' and Z'' but shows |Z|, live and redrawn alike.
    const bool magnitude = m_nTechnique == TECH_SECM && m_nScanMode == 3;
    WalkMeasured(*this, [&](int x, int y) {
        float v = m_pfImage[y * kSide + x];
        // Both parts combine into the magnitude: 3 and 4 give 5.
        if (magnitude) v = std::hypot(v, m_pfImage2[y * kSide + x]);
        if (negate) v *= m_fCurrentSign;
        // A zero element is taken as having nothing to show and leaves the background visible.
        if (v != 0) PlotImagePixel(dc, x, y, v);
    });
}

void CRunEngine::RedrawImageDual(DC* dc)
{
    g_bRepaintWanted = 0;
    m_nClientWidth = g_nPlotWidth;
    m_nClientHeight = g_nPlotHeight;
    SetFullView(dc);
    CGraph& g = m_graph;
    if (dc) g.PaintBackground(*dc);
    if (m_nTechnique != TECH_SPC && m_nScanMode != 3) {
        char text[96];
        std::snprintf(text, sizeof text, "i0=%.3eA  i02=%.3eA         ", double(m_fI0),
                      double(m_fI02));
        StatusLine(dc, m_nStatusY2, text);
    }
    probe::DrawImageAxesPair(*this, dc);
    const bool sign = m_nTechnique == TECH_SECM;
    WalkMeasured(*this, [&](int x, int y) {
        float v1 = m_pfImage[y * kSide + x], v2 = m_pfImage2[y * kSide + x];
        // Each channel has its own negative flag and sign, so one can be turned over without the
        // other.
        if (sign && m_bNegativeI0) v1 *= m_fCurrentSign;
        if (sign && m_bNegativeI02) v2 *= m_fCurrentSign2;
        if (v2 != 0) PlotImagePixelDual(dc, x, y, v1, v2);
    });
}

void CRunEngine::RedrawLiveImage(DC* dc)
{
    // The pair is drawn only for SECM; with another technique the dual flag has no effect here and
    // the single image is used.
    if (m_nTechnique == TECH_SECM && m_bDualChannel) RedrawImageDual(dc);
    else RedrawImage(dc);
}
