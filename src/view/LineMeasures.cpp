// The measures of a peak over its straight baseline, over the bounds of its points' blocks.
#include "view/LineMeasures.h"

#include <algorithm>
#include <cmath>

namespace peakline {

namespace {

using Bounds = PointBlocks::Bounds;

void Widen(Bounds& b, const Bounds& by)
{
    b.xMin = std::min(b.xMin, by.xMin);
    b.xMax = std::max(b.xMax, by.xMax);
    b.yMin = std::min(b.yMin, by.yMin);
    b.yMax = std::max(b.yMax, by.yMax);
}

} // namespace

void PointBlocks::Build(const float* x, const float* y, int first, int last)
{
    m_blocks.clear();
    m_groups.clear();
    m_nFirst = first;
    m_nLast = last;
    std::vector<Bounds> blocks;
    blocks.reserve(size_t(std::max(0, (last - first + kBlock - 1) / kBlock)));
    for (int a = first; a < last; a += kBlock) {
        Bounds b{x[a], x[a], y[a], y[a]};
        for (int i = a, e = std::min(last, a + kBlock); i < e; ++i) {
            if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return;
            Widen(b, {x[i], x[i], y[i], y[i]});
        }
        blocks.push_back(b);
    }
    for (size_t k = 0; k < blocks.size(); ++k) {
        if (k % kGroup == 0) m_groups.push_back(blocks[k]);
        else Widen(m_groups.back(), blocks[k]);
    }
    m_blocks = std::move(blocks);
}

namespace {

// The heights above the line the points of a block may have, widened by far more than the
// rounding of the line's value at a point.
struct HeightRange {
    double lo, hi;
};
HeightRange HeightsIn(const Bounds& b, const Line& line, double target)
{
    const double a = line.At(b.xMin), c = line.At(b.xMax);
    const double slack = 1e-9 * (std::fabs(b.yMin) + std::fabs(b.yMax) + std::fabs(a) +
                                 std::fabs(c) + std::fabs(target));
    return {b.yMin - std::max(a, c) - slack, b.yMax - std::min(a, c) + slack};
}

// Visits the points of [lo, hi] in order, passing over the groups and blocks whose bounds
// skip refuses.
template <class Skip, class Body>
void Visit(const PointBlocks* blocks, int lo, int hi, Skip skip, Body body, int64_t* steps)
{
    if (!blocks) {
        *steps += std::max(0, hi - lo + 1);
        for (int i = lo; i <= hi; ++i) body(i);
        return;
    }
    for (int i = lo; i <= hi;) {
        const int g = blocks->GroupOf(i), groupEnd = std::min(hi, blocks->LastOfGroup(g));
        ++*steps;
        if (skip(blocks->Group(g))) {
            i = groupEnd + 1;
            continue;
        }
        while (i <= groupEnd) {
            const int k = blocks->BlockOf(i), e = std::min(groupEnd, blocks->LastOfBlock(k));
            ++*steps;
            if (!skip(blocks->Block(k))) {
                *steps += e - i + 1;
                for (int j = i; j <= e; ++j) body(j);
            }
            i = e + 1;
        }
    }
}

// The points within [lo, hi] of a block of least score: of the group of least score, its
// block of least score.
template <class Score>
void SeedBlock(const PointBlocks& blocks, int lo, int hi, Score score, int& from, int& to,
               int64_t* steps)
{
    const auto least = [&](int first, int last, auto bounds) {
        int best = first;
        double s = score(bounds(first));
        for (int k = first + 1; k <= last; ++k)
            if (const double t = score(bounds(k)); t < s) s = t, best = k;
        *steps += last - first + 1;
        return best;
    };
    const int g = least(blocks.GroupOf(lo), blocks.GroupOf(hi),
                        [&](int j) -> const Bounds& { return blocks.Group(j); });
    const int a = std::max(lo, blocks.LastOfGroup(g - 1) + 1);
    const int b = std::min(hi, blocks.LastOfGroup(g));
    const int k = least(blocks.BlockOf(a), blocks.BlockOf(b),
                        [&](int j) -> const Bounds& { return blocks.Block(j); });
    from = std::max(lo, blocks.LastOfBlock(k - 1) + 1);
    to = std::min(hi, blocks.LastOfBlock(k));
}

const PointBlocks* Usable(const PointBlocks* blocks, int lo, int hi, double target)
{
    return blocks && lo <= hi && blocks->Holds(lo, hi) && std::isfinite(target) ? blocks : nullptr;
}

} // namespace

int PeakOverLine(const float* X, const float* Y, const Line& line, int lo, int hi, bool minima,
                 const PointBlocks* blocks, double* height, int64_t* steps)
{
    int64_t unused = 0;
    if (!steps) steps = &unused;
    blocks = Usable(blocks, lo, hi, 0.0);
    const auto sought = [minima](double h) { return minima ? h < 0.0 : h > 0.0; };
    int peak = lo;
    double h0 = 0.0, best = 0.0;
    const auto body = [&](int i) {
        const double h = Y[i] - line.At(X[i]);
        if (sought(h) && (minima ? Y[i] < best : Y[i] > best)) {
            best = Y[i];
            peak = i;
            h0 = h;
        }
    };
    // A block can hold the peak only where some point lies above the line and beyond zero,
    // and, once a point of the sought side is known, not short of that point.
    bool seeded = false;
    double seed = 0.0;
    const auto hopeless = [&](const Bounds& b) {
        const HeightRange r = HeightsIn(b, line, 0.0);
        if (minima) return r.lo >= 0.0 || b.yMin >= 0.0f || (seeded && b.yMin > seed);
        return r.hi <= 0.0 || b.yMax <= 0.0f || (seeded && b.yMax < seed);
    };
    if (blocks) {
        // The block of the most extreme y gives a point of the sought side to begin from.
        int from = lo, to = hi;
        SeedBlock(
            *blocks, lo, hi,
            [minima](const Bounds& b) { return minima ? double(b.yMin) : -double(b.yMax); }, from,
            to, steps);
        Visit(nullptr, from, to, hopeless, body, steps);
        seeded = best != 0.0; // a point of the sought side was found
        seed = best;
        peak = lo, h0 = 0.0, best = 0.0;
    }
    Visit(blocks, lo, hi, hopeless, body, steps);
    if (height) *height = h0;
    return peak;
}

int NearestHeight(const float* X, const float* Y, const Line& line, int from, int to, double target,
                  float* height, const PointBlocks* blocks, int64_t* steps)
{
    int64_t unused = 0;
    if (!steps) steps = &unused;
    blocks = Usable(blocks, from, to, target);
    int best = from;
    double nearest = -1.0;
    const auto body = [&](int i) {
        const double h = Y[i] - line.At(X[i]);
        if (nearest < 0.0 || std::fabs(h - target) < nearest) {
            nearest = std::fabs(h - target);
            best = i;
            if (height) *height = static_cast<float>(h);
        }
    };
    // The least distance from target the heights within bounds may come to.
    const auto bound = [&](const Bounds& b) {
        const HeightRange r = HeightsIn(b, line, target);
        return std::max({0.0, r.lo - target, target - r.hi});
    };
    double reached = 0.0;
    if (blocks) {
        // The block that may come nearest gives a distance the nearest point is within.
        int a = from, b = to;
        SeedBlock(*blocks, from, to, bound, a, b, steps);
        const float kept = height ? *height : 0.0f;
        Visit(nullptr, a, b, bound, body, steps);
        reached = nearest;
        best = from, nearest = -1.0;
        if (height) *height = kept;
    }
    Visit(
        blocks, from, to, [&](const Bounds& b) { return bound(b) > reached; }, body, steps);
    return best;
}

int NearestMidline(const float* X, const float* Y, const Line& first, const Line& second, int lo,
                   int hi, double ylo, double yhi, const PointBlocks* blocks, int64_t* steps)
{
    int64_t unused = 0;
    if (!steps) steps = &unused;
    blocks = Usable(blocks, lo, hi, ylo + yhi);
    int peak = -1;
    double nearest = -1.0;
    const auto body = [&](int i) {
        if (!(Y[i] > ylo && Y[i] < yhi)) return;
        const double f = first.At(X[i]), g = second.At(X[i]);
        const double d = std::fabs(0.5 * (f + g) - double(Y[i]));
        if (nearest < 0.0 || d < nearest) nearest = d, peak = i;
    };
    // The least distance from the midline a point between ylo and yhi within bounds may
    // have; infinite when no point of the bounds lies between.
    const auto bound = [&](const Bounds& b) {
        if (!(b.yMax > ylo) || !(b.yMin < yhi)) return HUGE_VAL;
        const double f1 = first.At(b.xMin), f2 = first.At(b.xMax);
        const double g1 = second.At(b.xMin), g2 = second.At(b.xMax);
        const double m1 = 0.5 * (f1 + g1), m2 = 0.5 * (f2 + g2);
        const double slack = 1e-9 * (std::fabs(b.yMin) + std::fabs(b.yMax) + std::fabs(f1) +
                                     std::fabs(f2) + std::fabs(g1) + std::fabs(g2));
        return std::max({0.0, b.yMin - std::max(m1, m2), std::min(m1, m2) - b.yMax}) - slack;
    };
    double reached = HUGE_VAL;
    if (blocks) {
        int a = lo, b = hi;
        SeedBlock(*blocks, lo, hi, bound, a, b, steps);
        Visit(nullptr, a, b, bound, body, steps);
        if (nearest >= 0.0) reached = nearest;
        peak = -1, nearest = -1.0;
    }
    const auto hopeless = [&](const Bounds& b) {
        const double least = bound(b);
        return least == HUGE_VAL || least > reached;
    };
    Visit(blocks, lo, hi, hopeless, body, steps);
    return peak;
}

Steepest SteepestOff(const float* d, int lo, int hi, double background, const PointBlocks* blocks,
                     int64_t* steps)
{
    int64_t unused = 0;
    if (!steps) steps = &unused;
    blocks = Usable(blocks, lo, hi, background);
    Steepest s;
    const auto body = [&](int i) {
        const double v = d[i] - background;
        if (std::fabs(v) > s.size) s.size = std::fabs(v), s.direction = v > 0 ? 1 : -1;
    };
    // The greatest distance from background within bounds.
    const auto bound = [&](const Bounds& b) {
        const double slack = 1e-9 * (std::fabs(b.yMin) + std::fabs(b.yMax) + std::fabs(background));
        return std::max(double(b.yMax) - background, background - double(b.yMin)) + slack;
    };
    double reached = 0.0;
    if (blocks) {
        int a = lo, b = hi;
        SeedBlock(
            *blocks, lo, hi, [&](const Bounds& b) { return -bound(b); }, a, b, steps);
        Visit(nullptr, a, b, bound, body, steps);
        reached = s.size;
        s = Steepest{};
    }
    Visit(
        blocks, lo, hi, [&](const Bounds& b) { return bound(b) < reached; }, body, steps);
    return s;
}

} // namespace peakline
