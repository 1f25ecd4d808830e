// CGraph: construction, pens, brushes and fonts, the page background, symbols and curve
// points with the tolerance and pen-up rules.
#include "view/CGraph.h"

#include "platform/NumericCast.h"
#include "view/GraphGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

using namespace vnk;

namespace {

// Builds the drawing tools and turns data points into lines or symbols on the surface. SetCurvePen
// remakes the tools for a curve, then SelectSymbol picks the pen and works out the half-sizes and
// outline that DrawPointAt reads. PlotPoint drops points outside the ranges, maps the others into
// the plot box and hands them to DrawPointAt; PlotPoints gives the same result but collects the
// points of a line into runs. Both share the pen-up flag, which breaks a line at a gap, and the
// record of the first point, from which MarkStillCurve tells whether the curve ever moved.
bool IsFilledSymbol(int style)
{
    return style == 3 || style == 5 || style == 7 || style == 9 || style == 11;
}

} // namespace

CGraph::CGraph() { std::memset(m_szNumber, 0, sizeof m_szNumber); }

CGraph::~CGraph() = default;

Font CGraph::ScaledFont(const LOGFONT& lf, int escapement) const
{
    LOGFONT scaled = lf;
    scaled.lfHeight = vnk::SaturatingMul(lf.lfHeight, m_nFontScale);
    scaled.lfWidth = vnk::SaturatingMul(lf.lfWidth, m_nFontScale);
    // A negative escapement keeps the angles already in the font description; otherwise the value
    // is in tenths of a degree, so 2700 is 270 degrees.
    if (escapement >= 0) {
        scaled.lfEscapement = escapement;
        scaled.lfOrientation = escapement;
    }
    return MakeFont(scaled);
}

void CGraph::CreateTools(DC& dc)
{
    // This has to come before the fonts are made, since ScaledFont multiplies by this factor.
    if (m_bPrinting) m_nFontScale = 20;

    int curveStyle = m_bFourierSpectrum ? 0 : m_nSymbol;
    m_penBackground = MakePen(PS_SOLID, 1, m_crBackground);
    m_penAxis = MakePen(PS_SOLID, vnk::SaturatingMul(m_nAxisWidth, 10), m_crAxis);
    m_penTick = MakePen(PS_SOLID, vnk::SaturatingMul(m_nAxisWidth, 6), m_crAxis);
    m_penTitle = MakePen(PS_SOLID, 1, m_crTitle);
    m_penCurve = Pen{};
    // Only a curve drawn as a line gets this pen; with a symbol it stays an empty Pen. Size 1
    // gives a width of 1 unit, while size 3 gives 30.
    if (curveStyle == 0)
        m_penCurve = MakePen(
            PS_SOLID, m_nSymbolSize == 1 ? 1 : vnk::SaturatingMul(m_nSymbolSize, 10), m_crCurve);
    m_penSymbol = MakePen(PS_SOLID, 1, m_crCurve);
    m_penFill = MakePen(PS_SOLID, 1, m_crFill);
    static const int kGridStyles[] = {PS_DOT, PS_DOT, PS_DASH, PS_DASHDOT, PS_DASHDOTDOT, PS_SOLID};
    m_penGrid = Pen{};
    // A grid style outside 0 to 5 leaves the grid pen empty instead of reading past the table.
    if (m_nGridStyle >= 0 && m_nGridStyle <= 5)
        m_penGrid = MakePen(kGridStyles[m_nGridStyle], 1, m_crGrid);

    m_brushBackground = MakeBrush(m_crBackground);
    m_brushCurve = MakeBrush(m_crCurve);

    m_lfWork = m_lfLabel;
    m_fontLabel = ScaledFont(m_lfWork, -1);
    m_lfWork = m_lfTitle;
    m_fontTitle = ScaledFont(m_lfWork, -1);
    m_fontTitleRotated =
        ScaledFont(m_lfWork, (m_bPrinting && m_nPrintTitleRotation == 0) ? 900 : 2700);
    m_lfWork = m_lfText;
    m_fontText = ScaledFont(m_lfWork, -1);

    // The pen and brush selected before are kept for ReleaseTools and for the Set methods. A
    // second call without ReleaseTools between would save this object's own tools in their place.
    m_penOld = dc.SelectPen(m_penBackground);
    m_brushOld = dc.SelectBrush(m_brushBackground);
}

void CGraph::ReleaseTools(DC& dc)
{
    // The earlier tools go back first, so that the ones marked as gone below are no longer
    // selected.
    dc.SelectPen(m_penOld);
    dc.SelectBrush(m_brushOld);
    for (Pen* p : {&m_penBackground, &m_penAxis, &m_penTitle, &m_penTick, &m_penCurve, &m_penFill,
                   &m_penSymbol, &m_penGrid})
        p->created = false;
    m_brushBackground.created = false;
    m_brushCurve.created = false;
    for (Font* f : {&m_fontLabel, &m_fontTitle, &m_fontTitleRotated, &m_fontText})
        f->created = false;
}

// Call this after changing m_crCurve, m_nSymbol or m_nSymbolSize. It selects only the new brush;
// the new pen comes into use through SelectSymbol, which therefore has to follow. The fill pen is
// marked as gone and has to be made again by SetFillPen.
void CGraph::SetCurvePen(DC& dc)
{
    dc.SelectPen(m_penOld);
    dc.SelectBrush(m_brushOld);
    m_penFill.created = false;
    m_penCurve = Pen{};
    if ((m_bFourierSpectrum ? 0 : m_nSymbol) == 0)
        m_penCurve = MakePen(
            PS_SOLID, m_nSymbolSize == 1 ? 1 : vnk::SaturatingMul(m_nSymbolSize, 10), m_crCurve);
    m_penSymbol = MakePen(PS_SOLID, 1, m_crCurve);
    m_brushCurve = MakeBrush(m_crCurve);
    dc.SelectBrush(m_brushCurve);
}

void CGraph::SetFillPen(DC& dc)
{
    dc.SelectPen(m_penOld);
    m_penFill = MakePen(PS_SOLID, 1, m_crFill);
    dc.SelectPen(m_penFill);
}

void CGraph::SetFillBrush(DC& dc)
{
    dc.SelectBrush(m_brushOld);
    // This takes over the curve brush, so filled symbols and the still-curve dot use the fill
    // colour until SetCurvePen makes the brush again.
    m_brushCurve = MakeBrush(m_crFill);
    dc.SelectBrush(m_brushCurve);
    dc.SetPolyFillMode(WINDING);
}

void CGraph::PaintBackground(DC& dc)
{
    dc.SetBkColor(m_crBackground);
    dc.SetBkMode(TRANSPARENT);
    dc.SelectBrush(m_brushBackground);
    // Rectangle also draws an outline, so the pen has the background colour to keep a border from
    // showing.
    dc.SelectPen(m_penBackground);
    dc.Rectangle(m_nBackgroundLeft, 0, 10000, 10000);
}

void CGraph::ClearPlotArea(DC& dc)
{
    const GraphRect& r = m_rcPlot;
    dc.FillRect(RECT{r.left, r.top, r.right, r.bottom}, m_brushBackground);
    dc.SelectPen(m_penAxis);
    dc.MoveTo(r.right, r.bottom);
    dc.LineTo(r.left, r.bottom);
    dc.LineTo(r.left, r.top);
    dc.LineTo(r.right, r.top);
}

// Fills m_aptSymbol with offsets from the centre of the symbol, y up. The array holds ten points,
// which the open star uses in full. Styles not listed get a count of 0, and DrawPointAt draws
// those from the half-sizes alone.
void CGraph::SymbolPolygon(int style, int w, int h)
{
    POINT* p = m_aptSymbol;
    auto set = [&](std::initializer_list<POINT> pts) {
        m_nSymbolPoints = 0;
        for (const POINT& q : pts) p[m_nSymbolPoints++] = q;
    };
    switch (style) {
    // The two base corners lie half as far below the centre as the tip lies above it, which puts
    // the centroid on the data point. With h = 45 the base is at -25 and the tip at 51.
    case 8:
    case 9:
        set({{-w, -vnk::TruncSaturatedNanLow(0.57735 * h)},
             {w, -vnk::TruncSaturatedNanLow(0.57735 * h)},
             {0, vnk::TruncSaturatedNanLow(1.1547 * h)}});
        break;
    case 10:
        set({{0, h},
             {-vnk::TruncSaturatedNanLow(0.22875 * w), vnk::TruncSaturatedNanLow(0.29375 * h)},
             {-vnk::TruncSaturatedNanLow(0.95625 * w), vnk::TruncSaturatedNanLow(0.29375 * h)},
             {-vnk::TruncSaturatedNanLow(0.36625 * w), -vnk::TruncSaturatedNanLow(0.12875 * h)},
             {-vnk::TruncSaturatedNanLow(0.5875 * w), -vnk::TruncSaturatedNanLow(0.8125 * h)},
             {0, -vnk::TruncSaturatedNanLow(0.39125 * h)},
             {vnk::TruncSaturatedNanLow(0.5875 * w), -vnk::TruncSaturatedNanLow(0.8125 * h)},
             {vnk::TruncSaturatedNanLow(0.36625 * w), -vnk::TruncSaturatedNanLow(0.12875 * h)},
             {vnk::TruncSaturatedNanLow(0.95625 * w), vnk::TruncSaturatedNanLow(0.29375 * h)},
             {vnk::TruncSaturatedNanLow(0.22875 * w), vnk::TruncSaturatedNanLow(0.29375 * h)}});
        break;
    // The five tips are joined in crossing order, so the outline cuts through itself. SelectSymbol
    // sets WINDING for this style; ALTERNATE would leave the middle of the star empty.
    case 11:
        set({{0, h},
             {-vnk::TruncSaturatedNanLow(0.5875 * w), -vnk::TruncSaturatedNanLow(0.8125 * h)},
             {vnk::TruncSaturatedNanLow(0.95625 * w), vnk::TruncSaturatedNanLow(0.29375 * h)},
             {-vnk::TruncSaturatedNanLow(0.95625 * w), vnk::TruncSaturatedNanLow(0.29375 * h)},
             {vnk::TruncSaturatedNanLow(0.5875 * w), -vnk::TruncSaturatedNanLow(0.8125 * h)}});
        break;
    // These are three separate strokes through the centre stored as pairs of end points, not an
    // outline, so the order within the list matters.
    case 14:
        set({{-w, 0},
             {w, 0},
             {vnk::TruncSaturatedNanLow(0.5 * w), vnk::TruncSaturatedNanLow(0.866 * h)},
             {-vnk::TruncSaturatedNanLow(0.5 * w), -vnk::TruncSaturatedNanLow(0.866 * h)},
             {-vnk::TruncSaturatedNanLow(0.5 * w), vnk::TruncSaturatedNanLow(0.866 * h)},
             {vnk::TruncSaturatedNanLow(0.5 * w), -vnk::TruncSaturatedNanLow(0.866 * h)}});
        break;
    default: m_nSymbolPoints = 0; break;
    }
}

void CGraph::SelectSymbol(DC& dc)
{
    int size = vnk::SaturatingMul(m_nSymbolSize, 15);
    // The half-sizes differ so that a symbol looks as wide as it is high on a page that is not
    // square. With aspect 100 by 200 and symbol size 2, the half-width is 30 and the half-height
    // 30 * 100 / 200 = 15.
    if (m_nAspectX < m_nAspectY) {
        m_nSymbolHalfX = size;
        m_nSymbolHalfY =
            vnk::TruncSaturatedNanLow(static_cast<double>(size) * m_nAspectX / m_nAspectY);
    } else {
        m_nSymbolHalfY = size;
        m_nSymbolHalfX =
            m_nAspectX != 0
                ? vnk::TruncSaturatedNanLow(static_cast<double>(size) * m_nAspectY / m_nAspectX)
                : size;
    }
    int style = m_bFourierSpectrum ? 0 : m_nSymbol;
    SymbolPolygon(style, m_nSymbolHalfX, m_nSymbolHalfY);
    // With a symbol the curve pen is empty, so the one-unit symbol pen has to be taken.
    dc.SelectPen(style != 0 ? m_penSymbol : m_penCurve);
    if (IsFilledSymbol(style)) {
        dc.SelectBrush(m_brushCurve);
        dc.SetPolyFillMode(WINDING);
    } else {
        dc.SetPolyFillMode(ALTERNATE);
    }
}

const CGraph::PointMapping& CGraph::CurrentPointMapping()
{
    PointMapping& m = m_pointMapping;
    const PointMapping::Key key{m_fXMin, m_fXMax, m_fYMin, m_fYMax, m_rcPlot};
    // The key is compared as bytes, so a range that holds NaN still matches itself; comparing with
    // == would rebuild the mapping for every point. Key has only four-byte members, with no
    // padding to upset the comparison.
    if (m.valid && std::memcmp(&key, &m.key, sizeof key) == 0) return m;
    m.key = key;
    m.valid = true;
    const double xmin = m_fXMin, xmax = m_fXMax, ymin = m_fYMin, ymax = m_fYMax;
    // Points on the frame belong to the plot: axes set to the data's own extremes must not
    // lose them to the float rounding of a range, which goes with the size of its values.
    auto slack = [](double lo, double hi) {
        // For a range of 1000 to 1001 the slack is about 0.001. Taken from the width alone it
        // would be 0.000001, less than the spacing of floats near 1000, and would have no effect.
        return static_cast<float>(
            std::max(std::fabs(hi - lo), std::max(std::fabs(lo), std::fabs(hi))) * 1e-6);
    };
    const float tolerance = slack(xmin, xmax);
    const float yTolerance = slack(ymin, ymax);
    m.loX = xmin - tolerance;
    m.hiX = xmax + tolerance;
    m.loY = ymin - yTolerance;
    m.hiY = ymax + yTolerance;
    const GraphRect& r = m_rcPlot;
    // The subtraction is done in 64 bits so that extreme box edges cannot overflow.
    m.width = static_cast<double>(static_cast<int64_t>(r.right) - r.left);
    m.height = static_cast<double>(static_cast<int64_t>(r.top) - r.bottom);
    return m;
}

inline bool CGraph::Inside(const PointMapping& m, float x, float y)
{
    // A NaN coordinate fails these comparisons and so counts as outside.
    return m.loX <= x && x <= m.hiX && m.loY <= y && y <= m.hiY;
}

inline POINT CGraph::MapPoint(const PointMapping& m, float x, float y) const
{
    const double xmin = m_fXMin, xmax = m_fXMax, ymin = m_fYMin, ymax = m_fYMax;
    const GraphRect& r = m_rcPlot;
    // With a box from 2000 to 9500 and a range of 0 to 10, x = 2.5 gives px = 1875 and lands at
    // 3875, or at 7625 when reversed. A range of zero width puts the point on the starting edge
    // instead of dividing by zero.
    int px = xmax != xmin ? vnk::TruncSaturatedNanLow(m.width * (x - xmin) / (xmax - xmin)) : 0;
    int py = ymax != ymin ? vnk::TruncSaturatedNanLow(m.height * (y - ymin) / (ymax - ymin)) : 0;
    return POINT{m_bReverseX ? r.right - px : r.left + px,
                 m_bReverseY ? r.top - py : r.bottom + py};
}

inline bool CGraph::TakeLinePoint(POINT p)
{
    // Positions are compared after mapping, so values that differ by too little to reach another
    // logical unit still count as one spot.
    if (m_nLinePoints++ == 0) m_ptLineStart = p;
    else if (p.x != m_ptLineStart.x || p.y != m_ptLineStart.y) m_bLineMoved = 1;
    return std::exchange(m_bPenUp, 0) != 0;
}

void CGraph::PlotPoint(DC& dc, float x, float y)
{
    const PointMapping& m = CurrentPointMapping();
    if (!Inside(m, x, y)) {
        // The next point inside then starts a new line instead of being joined across the gap.
        // Symbols stand alone and leave the flag as it is.
        if ((m_bFourierSpectrum ? 0 : m_nSymbol) == 0) m_bPenUp = 1;
        return;
    }
    const POINT p = MapPoint(m, x, y);
    DrawPointAt(dc, p.x, p.y);
}

void CGraph::PlotPoints(DC& dc, const float* xs, const float* ys, int count)
{
    if ((m_bFourierSpectrum ? 0 : m_nSymbol) != 0 || g_nPointDrawMode != 0) {
        for (int i = 0; i < count; ++i) PlotPoint(dc, xs[i], ys[i]);
        return;
    }
    // PlotPoint and DrawPointAt of a line curve, the lines kept to be drawn as one run.
    const PointMapping& m = CurrentPointMapping();
    constexpr int kRun = 4096;
    POINT run[kRun];
    int kept = 0;
    auto drawRun = [&] {
        dc.LinesThrough(run, kept);
        kept = 0;
    };
    for (int i = 0; i < count; ++i) {
        if (!Inside(m, xs[i], ys[i])) {
            m_bPenUp = 1;
            continue;
        }
        const POINT p = MapPoint(m, xs[i], ys[i]);
        // The kept points belong to the line before the gap, so they are drawn before the position
        // moves. The run may be empty here, as at the first point of a curve, so LinesThrough must
        // accept a count of 0.
        if (TakeLinePoint(p)) {
            drawRun();
            dc.MoveTo(p.x, p.y);
            continue;
        }
        run[kept++] = p;
        // No MoveTo follows a full run: the next run goes on from the last point drawn.
        if (kept == kRun) drawRun();
    }
    drawRun();
}

// The pen-up flag is left alone, so a curve that must not join the one before needs m_bPenUp set
// as well.
void CGraph::BeginLineCurve()
{
    m_nLinePoints = 0;
    m_bLineMoved = 0;
}

void CGraph::MarkStillCurve(DC& dc)
{
    if (m_nLinePoints == 0 || m_bLineMoved) return;
    // The size of a middling symbol, in the aspect of the plot.
    const int w = m_nAspectX < m_nAspectY || m_nAspectX == 0 ? 45 : 45 * m_nAspectY / m_nAspectX;
    // With aspect 100 by 200, w is 45 and h is 45 * 100 / 200 = 22 in whole numbers.
    const int h = m_nAspectX < m_nAspectY && m_nAspectY != 0 ? 45 * m_nAspectX / m_nAspectY : 45;
    const Brush old = dc.SelectBrush(m_brushCurve);
    dc.Ellipse(m_ptLineStart.x - w, m_ptLineStart.y - h, m_ptLineStart.x + w, m_ptLineStart.y + h);
    dc.SelectBrush(old);
    // Clearing the record keeps a second call from drawing the dot again.
    BeginLineCurve();
}

void CGraph::DrawPointAt(DC& dc, int X, int Y)
{
    // This mode only moves the position; the pen-up flag and the still-curve record stay
    // untouched.
    if (g_nPointDrawMode == 1) {
        dc.MoveTo(X, Y);
        return;
    }
    Pen replaced;
    bool thinPen = g_nPointDrawMode == 2;
    // A pen of width 0 is one pixel wide at any scale. The pen it replaces goes back at the end,
    // so each case below has to break rather than return.
    if (thinPen) replaced = dc.SelectPen(MakePen(PS_SOLID, 0, 0x3F3F00));

    int w = m_nSymbolHalfX, h = m_nSymbolHalfY;
    auto shape = [&](std::initializer_list<POINT> offsets, bool closed, bool filled) {
        POINT pts[12];
        int n = 0;
        for (const POINT& o : offsets) pts[n++] = POINT{X + o.x, Y + o.y};
        if (filled) {
            dc.Polygon(pts, n);
            return;
        }
        if (closed) pts[n++] = pts[0];
        dc.Polyline(pts, n);
    };
    auto symbolShape = [&](bool closed, bool filled) {
        // Twelve places hold the ten symbol points and the repeated first point that closes an
        // outline.
        POINT pts[12];
        int n = m_nSymbolPoints;
        for (int i = 0; i < n; ++i) pts[i] = POINT{X + m_aptSymbol[i].x, Y + m_aptSymbol[i].y};
        if (filled) {
            dc.Polygon(pts, n);
            return;
        }
        if (closed && n > 0) pts[n++] = pts[0];
        dc.Polyline(pts, n);
    };
    auto stroke = [&](POINT a, POINT b) {
        POINT pts[2] = {{X + a.x, Y + a.y}, {X + b.x, Y + b.y}};
        dc.Polyline(pts, 2);
    };

    switch (m_bFourierSpectrum ? 0 : m_nSymbol) {
    case 0:
        if (TakeLinePoint(POINT{X, Y})) dc.MoveTo(X, Y);
        else dc.LineTo(X, Y);
        break;
    case 1: dc.SetPixel(X, Y, m_crCurve); break;
    case 2: dc.Arc(X - w, Y - h, X + w, Y + h); break;
    case 3: dc.Ellipse(X - w, Y - h, X + w, Y + h); break;
    case 4: shape({{-w, -h}, {-w, h}, {w, h}, {w, -h}}, true, false); break;
    case 5:
        // Because y runs upwards, the top of the rectangle is Y + h.
        m_rcWork = RECT{X - w, Y + h, X + w, Y - h};
        dc.FillRect(m_rcWork, m_brushCurve);
        break;
    case 6: shape({{0, -h}, {-w, 0}, {0, h}, {w, 0}}, true, false); break;
    case 7: shape({{0, -h}, {-w, 0}, {0, h}, {w, 0}}, true, true); break;
    case 8:
    case 10: symbolShape(true, false); break;
    case 9:
    case 11: symbolShape(true, true); break;
    case 12:
        stroke({-w, 0}, {w, 0});
        stroke({0, h}, {0, -h});
        break;
    case 13:
        stroke({w, h}, {-w, -h});
        stroke({-w, h}, {w, -h});
        break;
    case 14:
        for (int i = 0; i + 1 < m_nSymbolPoints; i += 2) stroke(m_aptSymbol[i], m_aptSymbol[i + 1]);
        break;
    default: break;
    }
    if (thinPen) dc.SelectPen(replaced);
}
