/*
 * Turns raw measurement arrays into geometry ready for drawing. For a probe image, the distances
 * are first corrected for the acquired lines, then node counts and coordinates are derived from
 * them, and last the row-ordered image is copied into column-ordered storage. For an impedance
 * spectrum, points are transformed and filtered before the box is computed, because projections
 * and drop lines are placed on the finished box. Both builders reset their output first, so a
 * result object can be reused.
 */
#include "view/C3DPlotData.h"

#include <algorithm>
#include <cmath>

namespace plot3d {

int GridCount(float dist, float incr)
{
    if (!(incr > 0.0f)) return 0;
    // Single precision, as the setup fields are: the 0.001 only absorbs the rounding of
    // exact multiples.
    const float q = std::fabs(dist) / incr + 0.001f;
    // Written as a negated test so that a NaN quotient also ends here instead of reaching the int
    // conversion. A distance of 25 with increment 10 gives 2.501, hence 2.
    if (!(q < float(kMaxGridNodes))) return kMaxGridNodes;
    return int(q);
}

float ImageDistance(float dist, float incr, int32_t acquiredLines)
{
    const int lines = std::min(int(acquiredLines), kMaxGridNodes);
    if (!(incr > 0.0f) || lines <= GridCount(dist, incr)) return dist;
    // A stored distance of 0 with increment 5 and 40 lines becomes 200; -100 with increment 10 and
    // 20 lines becomes -200.
    const float extent = float(lines) * incr;
    return dist < 0 ? -extent : extent;
}

namespace {
void Range(float dist, double& lo, double& hi)
{
    lo = dist >= 0 ? 0.0 : double(dist);
    hi = dist >= 0 ? double(dist) : 0.0;
}

std::vector<double> Coordinates(double lo, double hi, int n)
{
    std::vector<double> c(static_cast<size_t>(n));
    // Both ends are included, so n must be at least 2: 0 to 100 with n = 5 gives 0, 25, 50, 75,
    // 100. ComputeImageGrid checks the counts before calling.
    for (int i = 0; i < n; ++i) c[size_t(i)] = lo + i * (hi - lo) / (n - 1);
    return c;
}
} // namespace

bool ComputeImageGrid(const SImageGridInput& in, SImageGrid& g)
{
    g = SImageGrid{};
    // Lines along X stack up in Y, lines along Y in X.
    const float xDist =
        in.nLongMoveAxis == 0 ? in.fXDist : ImageDistance(in.fXDist, in.fIncrDist, in.nPoints2);
    const float yDist =
        in.nLongMoveAxis == 0 ? ImageDistance(in.fYDist, in.fIncrDist, in.nPoints3) : in.fYDist;
    Range(xDist, g.xmin, g.xmax);
    Range(yDist, g.ymin, g.ymax);
    const int nx = GridCount(xDist, in.fIncrDist), ny = GridCount(yDist, in.fIncrDist);
    if (nx < 2 || ny < 2) return false;
    g.nx = nx;
    g.ny = ny;
    g.x = Coordinates(g.xmin, g.xmax, nx);
    g.y = Coordinates(g.ymin, g.ymax, ny);
    g.z.assign(size_t(nx) * size_t(ny), 0.0);
    if (!in.pfImage) return true;
    // Long moves along X fill whole rows (one per acquired line), along Y whole columns.
    int rows = ny, cols = nx;
    // The counts are limited to the grid, itself at most 512 each way, so the copy stays inside
    // the image. A negative count copies nothing.
    if (in.nLongMoveAxis == 0) rows = std::clamp(in.nPoints3, 0, ny);
    else cols = std::clamp(in.nPoints2, 0, nx);
    // The source stride is always 512, whatever the grid size. With ny = 5, row 3 and column 2 go
    // from pfImage[1538] to z[13].
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            g.z[size_t(c) * size_t(ny) + size_t(r)] = double(in.pfImage[r * kMaxGridNodes + c]);
    return true;
}

namespace {
void Widen(double& lo, double& hi)
{
    if (lo != hi) return;
    const double v = lo, d = v == 0 ? 1.0 : std::fabs(0.1 * v);
    lo = v - d;
    hi = v + d;
}
} // namespace

EZplotResult ComputeZplot(int type, const float* X, const float* Y, int n, SZplot& out)
{
    out = SZplot{};
    if (type != 0 && type != 1) return EZplotResult::UnknownType;
    for (int i = 0; i < n; ++i) {
        // Y must hold 2n values, the real parts before the imaginary ones. For f = 100, Z' = 3,
        // Z'' = -4, type 0 gives (3, 2, 4) and type 1 about (2, -53.1, 0.699).
        const double f = X[i], a = Y[i], b = Y[n + i];
        Point3 p;
        if (type == 0) p = {a, std::log10(f), -b};
        else
            p = {std::log10(f), std::atan2(b, a) * 180 / 3.1415926535,
                 std::log10(std::sqrt(a * a + b * b))};
        if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
            out.curve.push_back(p);
    }
    auto& b = out.bounds;
    if (out.curve.empty()) {
        b = {-1, 1, -1, 1, -1, 1};
        return EZplotResult::Ok;
    }
    b = {out.curve[0][0], out.curve[0][0], out.curve[0][1],
         out.curve[0][1], out.curve[0][2], out.curve[0][2]};
    for (const Point3& p : out.curve)
        for (int k = 0; k < 3; ++k) {
            b[size_t(2 * k)] = std::min(b[size_t(2 * k)], p[size_t(k)]);
            b[size_t(2 * k + 1)] = std::max(b[size_t(2 * k + 1)], p[size_t(k)]);
        }
    // Ranges 0..10 in X and 2..4 in Z both become 0..10. Merging comes before widening, so the two
    // axes stay identical.
    if (type == 0) {
        // Equal scales for Z' and -Z''.
        b[0] = b[4] = std::min(b[0], b[4]);
        b[1] = b[5] = std::max(b[1], b[5]);
        Widen(b[0], b[1]);
        Widen(b[4], b[5]);
    }
    // Must follow the range changes above, or the projections would miss the walls of the box.
    for (const Point3& p : out.curve) {
        out.xyProj.push_back({p[0], p[1], b[4]});
        out.xzProj.push_back({p[0], b[3], p[2]});
        out.yzProj.push_back({b[0], p[1], p[2]});
        out.dropLines.push_back(p);
        out.dropLines.push_back({p[0], p[1], b[4]});
    }
    out.markerSize = 0.1 * std::min({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
    return EZplotResult::Ok;
}

double StretchFactor(double wanted, double extent)
{
    const double s = wanted / extent;
    // A wanted size of 0 also yields 1, so the result is never a zero scale.
    return (extent != 0 && std::isfinite(s) && s != 0) ? s : 1.0;
}

} // namespace plot3d
