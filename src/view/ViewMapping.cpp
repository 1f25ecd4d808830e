/*
 * Converts between logical plot coordinates and data values, and builds the pointer actions on
 * them: picked lines, axis rescaling, zoom boxes and a circle through three points. The code takes
 * logical Y as growing upward, with left below right and bottom below top. Picked lines pass
 * through PickPosition into PickedLines, whose count selects the line being written. A reversed
 * axis is handled by measuring from the opposite end.
 */
#include "view/ViewMapping.h"

#include "platform/NumericCast.h"

#include <algorithm>
#include <cmath>

namespace {

// The image column (or row) at a fraction (num / den) of the box.
float ImageIndex(float lo, float hi, float step, float dist, int fromLow, int fromHigh, int span)
{
    if (step == 0 || span == 0) return 0;
    // Number of steps across the range. Multiplying by it before the integer division keeps the
    // fraction: 50 of 200 units over 40 steps gives 10, whereas 50 / 200 first would give 0.
    const int n = vnk::TruncSaturated((double(hi) - lo) / step);
    if (dist > 0) return float(vnk::TruncSaturated(double(lo) / step) + (fromLow * n) / span);
    // For a scan that does not run in the positive direction the index counts from the high end:
    // range 0 to 20, step 0.5 and 150 of 200 units from the high edge give -40 + 30 = -10.
    return float(vnk::TruncSaturated(-double(hi) / step) + (fromHigh * n) / span);
}

int ToLogical(int lo, int hi, float v0, float v1, float v, bool reversed)
{
    // An empty range has no scale, so every value lands on the edge where the axis starts.
    if (v1 == v0) return reversed ? hi : lo;
    const int d = vnk::TruncSaturated(double(hi - lo) * (double(v) - v0) / (double(v1) - v0));
    return reversed ? hi - d : lo + d;
}

// Pick-point form: the ratio first, then the product.
int PickOffset(int lo, int hi, float v0, float v1, float v)
{
    if (v1 == v0) return 0;
    return vnk::TruncSaturated((double(v) - v0) / (double(v1) - v0) * (hi - lo));
}

// Sorts a position into below the axis (0), lower half (1), upper half (2) or above it (3); hi
// itself still counts as 2.
int Zone(int v, int lo, int hi)
{
    const int mid = lo + (hi - lo) / 2;
    if (v < lo) return 0;
    if (v < mid) return 1;
    if (v <= hi) return 2;
    return 3;
}

} // namespace

// For an image the result is a column index, not an axis value; callers must treat the two cases
// differently.
float LogicalToDataX(const ViewGeometry& g, int lx)
{
    if (g.image)
        return ImageIndex(g.xMin, g.xMax, g.incrDist, g.xDist, lx - g.left, g.right - lx,
                          g.right - g.left);
    const double f = double(g.xMax) - g.xMin, t = double(lx - g.left) / (g.right - g.left);
    return g.xReversed ? float(g.xMax - f * t) : float(g.xMin + f * t);
}

float LogicalToDataY(const ViewGeometry& g, int ly)
{
    if (g.image)
        return ImageIndex(g.yMin, g.yMax, g.incrDist, g.yDist, g.top - ly, ly - g.bottom,
                          g.top - g.bottom);
    const double f = double(g.yMax) - g.yMin, t = double(ly - g.bottom) / (g.top - g.bottom);
    return g.yReversed ? float(g.yMax - f * t) : float(g.yMin + f * t);
}

int DataToLogicalX(const ViewGeometry& g, float x)
{
    return ToLogical(g.left, g.right, g.xMin, g.xMax, x, g.xReversed);
}

int DataToLogicalY(const ViewGeometry& g, float y)
{
    return ToLogical(g.bottom, g.top, g.yMin, g.yMax, y, g.yReversed);
}

namespace {
vnk::POINT PickPosition(const ViewGeometry& g, float x, float y)
{
    const int dx = PickOffset(g.left, g.right, g.xMin, g.xMax, x);
    const int dy = PickOffset(g.bottom, g.top, g.yMin, g.yMax, y);
    return {g.xReversed ? g.right - dx : g.left + dx, g.yReversed ? g.top - dy : g.bottom + dy};
}
} // namespace

// Store the start before the end: the end call raises count, which moves later points on to the
// next line. With count 0 no point is written, but an end still raises it to 1. The clamps need
// left <= right and bottom <= top.
void StorePickPoint(const ViewGeometry& g, PickedLines& p, float x, float y, bool end)
{
    vnk::POINT pt = PickPosition(g, x, y);
    pt.x = std::clamp(pt.x, g.left, g.right);
    pt.y = std::clamp(pt.y, g.bottom, g.top);
    if (end) {
        if (p.count == 1) p.line2End = pt;
        else if (p.count == 2) p.line3End = pt;
        ++p.count;
    } else {
        if (p.count == 1) p.line2Start = pt;
        else if (p.count == 2) p.line3Start = pt;
    }
}

void StoreLine3Point(const ViewGeometry& g, PickedLines& p, float x, float y, bool end)
{
    vnk::POINT pt = PickPosition(g, x, y);
    if (pt.x < g.left || pt.x > g.right || pt.y < g.bottom || pt.y > g.top) pt = {0, 0};
    (end ? p.line3End : p.line3Start) = pt;
}

void StoreFitLine(const ViewGeometry& g, PickedLines& p, float slope, float intercept, float xa,
                  float xb, float xc)
{
    // Three swaps sort the values, so the line spans from the smallest to the largest; the middle
    // one only takes part in the sorting.
    if (xa > xb) std::swap(xa, xb);
    if (xb > xc) std::swap(xb, xc);
    if (xa > xb) std::swap(xa, xb);
    float xs = xa, xe = xc;
    auto clampX = [&](float& v) {
        // The negated comparison also catches NaN, which would pass a plain v < xMin test.
        if (v > g.xMax) v = g.xMax;
        else if (!(v >= g.xMin)) v = g.xMin;
    };
    clampX(xs);
    clampX(xe);
    // A flat line outside the Y range has no crossing: it stays on the edge it passes.
    auto clampY = [&](float& xv, float& yv) {
        yv = float(double(slope) * xv + intercept);
        // Moving y to the edge must move x along the line as well, or the slope would change:
        // slope 2, intercept 0 and x 8 give y 16; with yMax 10 the point becomes 5, 10.
        if (yv > g.yMax) {
            yv = g.yMax;
            if (slope != 0) xv = float((double(g.yMax) - intercept) / slope);
        } else if (yv < g.yMin) {
            yv = g.yMin;
            if (slope != 0) xv = float((double(g.yMin) - intercept) / slope);
        }
    };
    float ys = 0, ye = 0;
    clampY(xs, ys);
    clampY(xe, ye);
    StorePickPoint(g, p, xs, ys, false);
    StorePickPoint(g, p, xe, ye, true);
}

// Stretches the axis so that the value at P comes to lie at Q while one end stays fixed. With lo
// 0, hi 100, range 0 to 10, P 20 and Q 60, hi is fixed, k is 80 / 40 = 2 and v0 becomes -10, which
// puts the value 2 at 60.
AxisDrag RescaleAxis(int P, int Q, int lo, int hi, bool reversed, float& v0, float& v1)
{
    const int sum = P + Q;
    if (sum == 0) return AxisDrag::Unchanged;
    if (std::fabs(double(P - Q) / sum) < 0.002) return AxisDrag::Unchanged;
    const int zp = Zone(P, lo, hi), zq = Zone(Q, lo, hi);
    // A drag from beyond one end to beyond the other gives no usable fixed end.
    if ((zp == 0 && zq == 3) || (zp == 3 && zq == 0)) return AxisDrag::Refused;
    const bool farFixed = zp == 0 || (zp == 1 && zq <= 2) || (zp == 2 && zq <= 1);
    const double span = double(v1) - v0;
    if (farFixed) {
        if (Q == hi) return AxisDrag::Unchanged;
        const double k = double(hi - P) / (hi - Q);
        // On a reversed axis v0 sits at hi, so keeping hi fixed means changing v1.
        if (reversed) v1 = float(v0 + k * span);
        else v0 = float(v1 - k * span);
    } else {
        if (Q == lo) return AxisDrag::Unchanged;
        const double k = double(P - lo) / (Q - lo);
        if (reversed) v0 = float(v1 - k * span);
        else v1 = float(v0 + k * span);
    }
    return AxisDrag::Rescaled;
}

bool ZoomBox(float x1, float y1, float x2, float y2, float& xMin, float& xMax, float& yMin,
             float& yMax)
{
    // Equal corners are turned away first, which also keeps 0 / 0 out of the relative tests below.
    // The outputs are written only when the box is accepted.
    if (x1 == x2 || y1 == y2) return false;
    if (std::fabs(double(x1) - x2) / (std::fabs(double(x1)) + std::fabs(double(x2))) < 0.0001)
        return false;
    if (std::fabs(double(y1) - y2) / (std::fabs(double(y1)) + std::fabs(double(y2))) < 0.0001)
        return false;
    xMin = std::min(x1, x2);
    xMax = std::max(x1, x2);
    yMin = std::min(y1, y2);
    yMax = std::max(y1, y2);
    return true;
}

bool FitCircle(float x1, float y1, float x2, float y2, float x3, float y3, CircleFit& out)
{
    const double a1 = 2.0 * x2 - 2.0 * x1, b1 = 2.0 * y2 - 2.0 * y1;
    const double c1 = double(x2) * x2 - double(x1) * x1 + double(y2) * y2 - double(y1) * y1;
    const double a2 = 2.0 * x3 - 2.0 * x1, b2 = 2.0 * y3 - 2.0 * y1;
    const double c2 = double(x3) * x3 - double(x1) * x1 + double(y3) * y3 - double(y1) * y1;
    // The centre solves both chords' bisector equations; collinear points (parallel chords)
    // have none.
    const double det = a1 * b2 - a2 * b1;
    // The limit is relative to the size of the products, so the test works alike for very small
    // and very large coordinates.
    if (det == 0 || std::fabs(det) <= 1e-12 * (std::fabs(a1 * b2) + std::fabs(a2 * b1)))
        return false;
    const double xc = (c1 * b2 - c2 * b1) / det;
    const double yc = (a1 * c2 - a2 * c1) / det;
    const double r = std::sqrt((x1 - xc) * (x1 - xc) + (y1 - yc) * (y1 - yc));
    out.x = float(xc) + 0.0f; // no negative zero in the texts
    out.y = float(yc) + 0.0f;
    out.r = float(r);
    // This is the discriminant for the circle's crossings with y = 0. Centre 3, -4 and radius 5
    // give 36, hence crossings at 0 and 6; a circle that misses the axis reports 0 for both.
    const double d = 4 * xc * xc - 4 * (xc * xc + yc * yc - r * r);
    if (d < 0 || yc + r < 0 || yc - r > 0) {
        out.xLeft = out.xRight = 0;
    } else {
        out.xRight = float((2 * xc + std::sqrt(d)) / 2);
        out.xLeft = float((2 * xc - std::sqrt(d)) / 2);
    }
    out.yMax = float(yc + r);
    return true;
}
