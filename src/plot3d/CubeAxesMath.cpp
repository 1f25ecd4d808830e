/*
 * Does the arithmetic behind the cube axes on plain numbers, without touching VTK objects. One
 * group of functions picks tick steps and turns them into label texts, sizes and strides; another
 * compares axes and text boxes in screen pixels to find crowding, overlap and the zoom that brings
 * texts into view. The last group decides where axes stand: ChooseAxisPositions yields an edge
 * number from 0 to 3 per direction, RenewAxisChoice says when to choose again, and RenderedAxes
 * turns the numbers into the edges to draw. No state is kept here; the one counter belongs to the
 * caller.
 */
#include "plot3d/CubeAxesMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace cubeaxes {

// Corner numbers are bit patterns: bit 0 is the x side, bit 1 the y side, bit 2 the z side. Column
// a holds the corner reached along axis a, so corner 5 has neighbours 4, 7 and 1.
const int kCornerNeighbours[8][3] = {{1, 2, 4}, {0, 3, 5}, {3, 0, 6}, {2, 1, 7},
                                     {5, 6, 0}, {4, 7, 1}, {7, 4, 2}, {6, 5, 3}};
// For each corner, the number of the x, y and z edge that meets there. Both ends of an edge carry
// the same number: corners 0 and 1 share x edge 0. Numbers run round the box, so edges two apart
// lie diagonally opposite.
const int kCornerAxisPositions[8][3] = {{0, 0, 0}, {0, 3, 3}, {3, 0, 1}, {3, 3, 2},
                                        {1, 1, 0}, {1, 2, 3}, {2, 1, 1}, {2, 2, 2}};

// Cuts toward zero, so -2.7 becomes -2. The clamp keeps the conversion to int32_t defined for huge
// values, and NaN gives 0.
double Truncate(double v)
{
    if (std::isnan(v)) return 0;
    const double lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    return double(int32_t(std::clamp(v, lo, hi)));
}

namespace {
double CopySign(double v, double s) { return s < 0 ? -std::fabs(v) : std::fabs(v); }
} // namespace

// Accepts the range ends in either order. For 3 to 47 the range is 44, the decade 10 and count 5,
// so the major step is 10, the minor 1, and the ticks start at 10 and 4.
STickSpacing ComputeTickSpacing(double r0, double r1)
{
    const double lo = r0 < r1 ? r0 : r1, hi = r0 > r1 ? r0 : r1, range = hi - lo;
    STickSpacing t;
    if (!(range > 0) || !std::isfinite(range)) {
        // Flat data: one tick at the value itself.
        t.majorStart = t.minorStart = std::isfinite(lo) ? lo : 0;
        return t;
    }
    double e = std::log10(range);
    // The nudge away from zero keeps an exact power of ten in its own decade when log10 comes out
    // a hair short. Below 1, truncation would round up, hence the extra step down: a range of 0.25
    // gives -1.6, which is cut to -1, a decade of 0.1.
    if (e != 0) e = CopySign(std::fabs(e) + 1e-9, e);
    if (e < 0) e -= 1;
    const double decade = std::pow(10.0, Truncate(e));
    const double n = Truncate(range / decade);
    const int count = n > 0.5 ? int(Truncate(n) + 1) : int(Truncate(n));
    // The fewer decades fit, the finer the step: a range of 10 holds one, so count is 2 and the
    // step is 10 / 5 = 2.
    const double divisor = count >= 5 ? 1 : count >= 3 ? 2 : 5;
    t.major = decade / divisor;
    t.minor = (decade / divisor) / 10;
    // Truncation moves a positive start below the range, so one step is added; a negative start is
    // already moved up into it.
    const double up = lo > 0 ? 1 : 0;
    t.majorStart = t.major * (Truncate(lo * (1 / t.major)) + up);
    t.minorStart = t.minor * (Truncate(lo * (1 / t.minor)) + up);
    return t;
}

std::vector<std::string> MakeLabelTexts(double start, double step, double end, double factor,
                                        const char* format)
{
    // The end is included. The cap at kMaxLabels also ends the loop when the step is zero or too
    // small to advance v. Both loops add up v in the same way, so they agree on the count.
    int count = 0;
    for (double v = start; v <= end && count < kMaxLabels; v += step) ++count;
    std::vector<std::string> labels;
    labels.reserve(size_t(count));
    double v = start;
    for (int i = 0; i < count; ++i, v += step) {
        char buf[64];
        // The format must take exactly one double; longer texts are cut at 63 characters.
        std::snprintf(buf, sizeof buf, format ? format : "%-6.4g", factor * v);
        labels.emplace_back(buf);
    }
    return labels;
}

// "Phase" with "deg" gives "Phase / deg"; null or empty units leave out the slash. The result is
// cut at 63 characters.
std::string ComposeTitle(const char* title, const char* units)
{
    char buf[64];
    if (units && *units) std::snprintf(buf, sizeof buf, "%s / %s", title ? title : "", units);
    else std::snprintf(buf, sizeof buf, "%s", title ? title : "");
    return buf;
}

STextScales ComputeTextScales(const double b[6], double longestLabel, double longestTitle,
                              bool xUnits)
{
    longestLabel = std::max(longestLabel, 0.0);
    longestTitle = std::max(longestTitle, 0.0);
    const double dx = b[1] - b[0], dy = b[3] - b[2];
    const double diagonal = std::sqrt(dx * dx + dy * dy);
    STextScales s;
    // Text is sized against the floor diagonal: sides of 3 and 4 give 5, and a longest label of 5
    // gets 0.04 * 5 / 5 = 0.04, doubled below to 0.08. A length of 0 means no text and takes a
    // plain 1 instead of dividing by zero.
    s.label = longestLabel == 0 ? 1.0 : 0.04 * diagonal / longestLabel;
    s.title = longestTitle == 0 ? 1.0 : 0.1 * diagonal / longestTitle;
    if (xUnits) s.title *= 2;
    s.label *= 2;
    s.title /= 1.5;
    // The axis texts are vector text about one unit high, so a scale is a character height in
    // world units. The camera fits the whole box, so a height below a small part of the box's
    // diagonal is unreadable: long labels (exponents) or a tall box would give that.
    const double dz = b[5] - b[4];
    const double box = std::sqrt(diagonal * diagonal + dz * dz);
    s.label = std::max(s.label, kMinLabelHeight * box);
    s.title = std::max(s.title, kMinTitleHeight * box);
    return s;
}

// Lets the longest label fill at most 90 percent of a tick step: length 5 with ticks 2 apart caps
// the scale at 0.36. It only ever shrinks, and the negated tests also let NaN through to the
// unchanged scale.
double FitLabelScale(double scale, double longestLabel, double tickSpacing)
{
    if (!(longestLabel > 0) || !(tickSpacing > 0)) return scale;
    return std::min(scale, 0.9 * tickSpacing / longestLabel);
}

// Returns how many ticks to advance per label shown, or 0 when not even two labels fit. With 11
// labels on 200 pixels the spacing is 20; labels of 45 with a gap of 5 need 50, so every third is
// shown. Callers must handle 0 themselves, as StrideLabels treats it as 1.
int LabelStride(double axisPixels, int labels, double labelPixels, double gapPixels)
{
    if (labels < 2 || !(labelPixels > 0)) return 1;
    if (!(axisPixels > 0) || !std::isfinite(axisPixels)) return 0;
    const double spacing = axisPixels / (labels - 1);
    const double need = labelPixels + std::max(gapPixels, 0.0);
    // The small allowance keeps a need of exactly two spacings from being rounded up to three.
    const double steps = std::ceil(need / spacing - 1e-9);
    if (!(steps <= labels - 1)) return 0;
    return std::max(1, int(steps));
}

namespace {
// Whether two axes run within 20 degrees of each other on the screen. A point on the screen has
// no direction of its own: it lies beside anything near it.
bool RunAlike(const SScreenAxis& p, const SScreenAxis& q)
{
    const double pu[2] = {p.b[0] - p.a[0], p.b[1] - p.a[1]};
    const double qu[2] = {q.b[0] - q.a[0], q.b[1] - q.a[1]};
    const double lp = std::hypot(pu[0], pu[1]), lq = std::hypot(qu[0], qu[1]);
    const double kSin20 = 0.342;
    // The cross product over both lengths is the sine of the angle; its absolute value makes axes
    // running in opposite directions count as alike.
    return lp == 0 || lq == 0 || std::fabs(pu[0] * qu[1] - pu[1] * qu[0]) / (lp * lq) < kSin20;
}

double LabelReach(const SScreenAxis& p, const SScreenAxis& q)
{
    return std::max(p.labelLength, q.labelLength) + std::max(p.labelHeight, q.labelHeight);
}

// From point s to the segment a..b, in pixels.
double DistanceToSegment(const double s[2], const double a[2], const double b[2])
{
    const double u[2] = {b[0] - a[0], b[1] - a[1]};
    const double uu = u[0] * u[0] + u[1] * u[1];
    // The clamp keeps the nearest point within the segment; a segment of no length counts as its
    // point a.
    const double t =
        uu > 0 ? std::clamp(((s[0] - a[0]) * u[0] + (s[1] - a[1]) * u[1]) / uu, 0.0, 1.0) : 0.0;
    return std::hypot(s[0] - a[0] - t * u[0], s[1] - a[1] - t * u[1]);
}
} // namespace

// Returns 0 for p, 1 for q and -1 when the two do not crowd each other; equal lengths give p. Only
// the distances between end points count here, unlike in CloseBeside.
int ShorterOfSideBySide(const SScreenAxis& p, const SScreenAxis& q)
{
    if (!p.measured || !q.measured) return -1;
    const double lp = std::hypot(p.b[0] - p.a[0], p.b[1] - p.a[1]);
    const double lq = std::hypot(q.b[0] - q.a[0], q.b[1] - q.a[1]);
    const int shorter = lp <= lq ? 0 : 1;
    if (!RunAlike(p, q)) return -1;
    const double reach = LabelReach(p, q);
    double nearest = 1e300;
    for (const double* u : {p.a, p.b})
        for (const double* v : {q.a, q.b})
            nearest = std::min(nearest, std::hypot(u[0] - v[0], u[1] - v[1]));
    return nearest < reach ? shorter : -1;
}

bool CloseBeside(const SScreenAxis& p, const SScreenAxis& q)
{
    if (!p.measured || !q.measured || !RunAlike(p, q)) return false;
    // Unless two segments cross, their shortest distance is found at one of the four ends, so
    // these four measurements are enough.
    const double gap =
        std::min({DistanceToSegment(p.a, q.a, q.b), DistanceToSegment(p.b, q.a, q.b),
                  DistanceToSegment(q.a, p.a, p.b), DistanceToSegment(q.b, p.a, p.b)});
    return gap < 2 * LabelReach(p, q);
}

bool QuadsOverlap(const SScreenQuad& p, const SScreenQuad& q)
{
    // Two convex shapes are apart when the sides of one of them hold a line between them.
    for (const SScreenQuad* side : {&p, &q})
        for (int i = 0; i < 4; ++i) {
            const double* a = side->c[i];
            const double* b = side->c[(i + 1) % 4];
            // The side's normal. It need not have unit length, since both quads are projected on
            // it and only compared with each other.
            const double n[2] = {a[1] - b[1], b[0] - a[0]};
            double pl = kFarAway, ph = -kFarAway, ql = kFarAway, qh = -kFarAway;
            for (int k = 0; k < 4; ++k) {
                const double sp = n[0] * p.c[k][0] + n[1] * p.c[k][1];
                const double sq = n[0] * q.c[k][0] + n[1] * q.c[k][1];
                pl = std::min(pl, sp), ph = std::max(ph, sp);
                ql = std::min(ql, sq), qh = std::max(qh, sq);
            }
            // Touching quads count as apart. One separating side settles it, while an overlap
            // needs all eight sides to fail.
            if (ph <= ql || qh <= pl) return false;
        }
    return true;
}

// Assumes that zooming scales about the middle of rect, and never returns more than 1. For a plot
// from 0 to 632, a margin of 6 and text reaching to -50, the factor is (316 - 6) / (316 + 50),
// about 0.85.
double ZoomToFit(const double reach[4], const double rect[4], double margin)
{
    double zoom = 1;
    for (int k = 0; k < 2; ++k) {
        const double lo = rect[2 * k] + margin, hi = rect[2 * k + 1] - margin;
        const double mid = 0.5 * (rect[2 * k] + rect[2 * k + 1]);
        // Margins that use up the whole extent leave nothing to fit into, so that direction is
        // skipped.
        if (!(hi > lo)) continue;
        if (reach[2 * k] < lo && reach[2 * k] < mid)
            zoom = std::min(zoom, (mid - lo) / (mid - reach[2 * k]));
        if (reach[2 * k + 1] > hi && reach[2 * k + 1] > mid)
            zoom = std::min(zoom, (hi - mid) / (reach[2 * k + 1] - mid));
    }
    return zoom;
}

bool QuadInside(const SScreenQuad& q, const double rect[4])
{
    // Corners on the border count as inside; the negated test makes a NaN coordinate count as
    // outside.
    for (const auto& c : q.c)
        if (!(c[0] >= rect[0] && c[0] <= rect[1] && c[1] >= rect[2] && c[1] <= rect[3]))
            return false;
    return true;
}

// Hidden labels become empty strings and are not removed, so indexes still match the ticks: five
// texts at stride 2 keep 0, 2 and 4.
std::vector<std::string> StrideLabels(const std::vector<std::string>& texts, int stride)
{
    std::vector<std::string> shown(texts.size());
    const size_t step = size_t(std::max(stride, 1));
    for (size_t i = 0; i < texts.size(); i += step) shown[i] = texts[i];
    return shown;
}

namespace {
void Normalize(double v[3])
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (n != 0)
        for (int k = 0; k < 3; ++k) v[k] /= n;
}

void OuterEdges(const double c[8][3], int pos[3])
{
    // Starts from the corner nearest the screen origin, with the lowest number winning a tie.
    int c0 = 0;
    double best = kFarAway;
    for (int i = 0; i < 8; ++i) {
        const double d2 = c[i][0] * c[i][0] + c[i][1] * c[i][1];
        if (d2 < best) {
            best = d2;
            c0 = i;
        }
    }
    // The first axis is the flattest edge running to the right from that corner. A vertical edge
    // keeps the previous slope, but the den > 0 test then rules it out.
    double bestSlope = kFarAway, slope = 0;
    int cx = 0, cy = 0, cz = 0, ax = 0;
    for (int a = 0; a < 3; ++a) {
        const int n = kCornerNeighbours[c0][a];
        const double num = c[n][1] - c[c0][1], den = c[n][0] - c[c0][0];
        if (den != 0) slope = num / den;
        if (slope < bestSlope && den > 0) {
            cx = n;
            cy = kCornerNeighbours[c0][(a + 1) % 3];
            cz = kCornerNeighbours[c0][(a + 2) % 3];
            ax = a;
            bestSlope = slope;
        }
    }
    double e1[3], e2[3], e3[3];
    for (int k = 0; k < 3; ++k) {
        e1[k] = c[cx][k] - c[c0][k];
        e2[k] = c[cy][k] - c[c0][k];
        e3[k] = c[cz][k] - c[c0][k];
    }
    Normalize(e1);
    Normalize(e2);
    Normalize(e3);
    // Of the two edges left, the second axis is the one at the wider angle to the first, which is
    // the one with the smaller dot product.
    const double d12 = e1[0] * e2[0] + e1[1] * e2[1] + e1[2] * e2[2];
    const double d13 = e1[0] * e3[0] + e1[1] * e3[1] + e1[2] * e3[2];
    int ay;
    if (d12 < d13) {
        ay = (ax + 1) % 3;
    } else {
        cy = cz;
        ay = (ax + 2) % 3;
    }
    // The third axis takes the remaining direction and stands at the far end of one of the first
    // two, whichever leads to the corner with the smaller depth.
    const int az = (ax != 0 && ay != 0) ? 0 : (ax != 1 && ay != 1) ? 1 : 2;
    int cz2;
    if (c[kCornerNeighbours[cx][az]][2] < c[kCornerNeighbours[cy][az]][2]) {
        cz = cx;
        cz2 = kCornerNeighbours[cx][az];
    } else {
        cz = cy;
        cz2 = kCornerNeighbours[cy][az];
    }
    pos[0] = pos[1] = pos[2] = 0;
    // Both ends of an edge hold the same entry for its axis, so taking the lower corner number
    // merely settles on one of them.
    pos[ax] = kCornerAxisPositions[std::min(c0, cx)][ax];
    pos[ay] = kCornerAxisPositions[std::min(c0, cy)][ay];
    pos[az] = kCornerAxisPositions[std::min(cz, cz2)][az];
}
} // namespace

void ChooseAxisPositions(int flyMode, const double c[8][3], int pos[3])
{
    // Triad modes put all three axes at one corner, the one with the least or greatest depth
    // c[i][2]. Every other mode falls through to the outer edges.
    if (flyMode == CLOSEST_TRIAD || flyMode == FURTHEST_TRIAD) {
        const bool closest = flyMode == CLOSEST_TRIAD;
        double best = closest ? kFarAway : -kFarAway;
        int corner = 0;
        for (int i = 0; i < 8; ++i)
            if (closest ? c[i][2] < best : c[i][2] > best) {
                best = c[i][2];
                corner = i;
            }
        for (int k = 0; k < 3; ++k) pos[k] = kCornerAxisPositions[corner][k];
        return;
    }
    OuterEdges(c, pos);
}

// A counter of 0 always asks for a new choice, so resetting it forces one. With inertia 3 the
// calls 1, 3, 6 and 9 return true; with 0 or less only the first does.
bool RenewAxisChoice(int& counter, int inertia)
{
    const int prev = counter++;
    return prev == 0 || (inertia > 0 && counter % inertia == 0);
}

SRenderedAxes RenderedAxes(int flyMode, const int positions[3], const bool gridlines[3])
{
    SRenderedAxes r;
    // All four parallel edges are drawn, so neither positions nor gridlines matter in this mode.
    if (flyMode == STATIC_EDGES) {
        for (int d = 0; d < 3; ++d) r.count[d] = 4;
        return r;
    }
    for (int d = 0; d < 3; ++d) {
        const int q = flyMode == STATIC_TRIAD ? 0 : positions[d];
        r.axes[d][0] = q % 4;
        r.count[d] = 1;
        if (gridlines[d]) {
            // Gridlines also need the diagonally opposite edge, two numbers on: edge 3 is paired
            // with edge 1.
            r.axes[d][1] = (q + 2) % 4;
            r.count[d] = 2;
            r.partnerMuted[d] = true;
        }
    }
    return r;
}

} // namespace cubeaxes
