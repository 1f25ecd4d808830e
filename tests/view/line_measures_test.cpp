// The peak measures over a baseline, with the bounds of the points' blocks, against a plain
// walk over every point.
#include "view/LineMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using peakline::Line;

// Every point in order: the first of the most extreme y beyond zero on the sought side of
// the line, and the first point nearest to a height above the line.
struct Walked {
    int peak = 0;
    double peakHeight = 0;
    int nearest = 0;
    float nearestHeight = -1;
};

Walked Walk(const std::vector<float>& x, const std::vector<float>& y, const Line& line, int lo,
            int hi, bool minima, double target)
{
    Walked w;
    w.peak = lo;
    double best = 0;
    for (int i = lo; i <= hi; ++i) {
        const double h = double(y[size_t(i)]) - line.At(x[size_t(i)]);
        const bool side = minima ? h < 0 : h > 0;
        const bool beyond = minima ? y[size_t(i)] < best : y[size_t(i)] > best;
        if (side && beyond) best = y[size_t(i)], w.peak = i, w.peakHeight = h;
    }
    w.nearest = lo;
    double d = -1;
    for (int i = lo; i <= hi; ++i) {
        const double h = double(y[size_t(i)]) - line.At(x[size_t(i)]);
        if (d < 0 || std::fabs(h - target) < d)
            d = std::fabs(h - target), w.nearest = i, w.nearestHeight = float(h);
    }
    return w;
}

// Every point in order: the first point strictly between ylo and yhi nearest the midline of
// two lines (-1 when none), and the greatest distance of y from a background with the sign of
// the first point that far.
struct WalkedWave {
    int nearest = -1;
    double size = 0, direction = 0;
};

WalkedWave WalkWave(const std::vector<float>& x, const std::vector<float>& y, const Line& first,
                    const Line& second, int lo, int hi, double ylo, double yhi, double background)
{
    WalkedWave w;
    double d = -1;
    for (int i = lo; i <= hi; ++i) {
        const float v = y[size_t(i)];
        if (!(v > ylo && v < yhi)) continue;
        const double m =
            std::fabs(0.5 * (first.At(x[size_t(i)]) + second.At(x[size_t(i)])) - double(v));
        if (d < 0 || m < d) d = m, w.nearest = i;
    }
    for (int i = lo; i <= hi; ++i) {
        const double v = y[size_t(i)] - background;
        if (std::fabs(v) > w.size) w.size = std::fabs(v), w.direction = v > 0 ? 1 : -1;
    }
    return w;
}

TEST(LineMeasures, TheBlocksFindThePointsEveryPointsWalkFinds)
{
    // Curves written to a few digits: stairs of equal values, flat tops of thousands of
    // points, ties everywhere, and lines through the curve, above it and below it.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0, 1);
    int cases = 0, tiesAtTheTop = 0;
    for (int c = 0; c < 300; ++c) {
        const int n = 100 + int(u(rng) * 20000);
        const int digits = 1 + int(u(rng) * 4);
        const double period = n * (0.2 + 2 * u(rng));
        const double offset = u(rng) < 0.3 ? 0.5 * (u(rng) - 0.5) : 0.0;
        const bool rising = u(rng) < 0.5;
        std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            const double v = std::sin(6.2831853 * k / period) + offset;
            const double scale = std::pow(10.0, digits);
            x[size_t(k)] = float(rising ? 1e-4 * k : 0.7 - 1e-4 * k);
            y[size_t(k)] = float(1e-6 * std::round(v * scale) / scale);
        }
        peakline::PointBlocks blocks;
        const int first = int(u(rng) * n / 4);
        blocks.Build(x.data(), y.data(), first, n);
        for (int q = 0; q < 6; ++q, ++cases) {
            int lo = first + int(u(rng) * (n - first)), hi = first + int(u(rng) * (n - first));
            if (lo > hi) std::swap(lo, hi);
            if (x[size_t(lo)] == x[size_t(hi)]) continue;
            // A level line gives every point of a stair the same height: a target of one
            // stair's height is met by all of its points.
            const bool level = q % 3 == 2;
            const double lift = 1e-6 * (u(rng) - 0.5);
            const Line line{x[size_t(lo)], y[size_t(lo)] + lift, x[size_t(hi)],
                            level ? y[size_t(lo)] + lift : y[size_t(hi)] + 2 * lift * u(rng)};
            const bool minima = q % 2 == 1;
            const int at = lo + int(u(rng) * (hi - lo));
            const double target = level ? double(y[size_t(at)]) - line.y1 : 1e-6 * (u(rng) - 0.3);
            SCOPED_TRACE(testing::Message() << "case " << c << ", [" << lo << ", " << hi << "]");
            const Walked w = Walk(x, y, line, lo, hi, minima, target);
            double height = 0;
            int64_t steps = 0;
            EXPECT_EQ(peakline::PeakOverLine(x.data(), y.data(), line, lo, hi, minima, &blocks,
                                             &height, &steps),
                      w.peak);
            EXPECT_EQ(height, w.peakHeight);
            float nearestHeight = -1;
            EXPECT_EQ(peakline::NearestHeight(x.data(), y.data(), line, lo, hi, target,
                                              &nearestHeight, &blocks, &steps),
                      w.nearest);
            EXPECT_EQ(nearestHeight, w.nearestHeight);
            if (w.peak + 1 <= hi && y[size_t(w.peak + 1)] == y[size_t(w.peak)]) ++tiesAtTheTop;
            // A wave's tangents: a level pair meets every point of a stair alike.
            const Line second{line.x1, line.y1 + 1e-6, line.x2,
                              line.y2 + (level ? 1e-6 : 1e-6 * u(rng))};
            const double ylo = level ? -2e-6 : y[size_t(lo)], yhi = ylo + 4e-6 * u(rng);
            // A level sine without offset is as far above zero as below it at its tops.
            const double background = level ? 0.0 : y[size_t(at)];
            const WalkedWave ww = WalkWave(x, y, line, second, lo, hi, ylo, yhi, background);
            EXPECT_EQ(peakline::NearestMidline(x.data(), y.data(), line, second, lo, hi, ylo, yhi,
                                               &blocks, &steps),
                      ww.nearest);
            const peakline::Steepest st =
                peakline::SteepestOff(y.data(), lo, hi, background, &blocks, &steps);
            EXPECT_EQ(st.size, ww.size);
            EXPECT_EQ(st.direction, ww.direction);
        }
    }
    EXPECT_GT(tiesAtTheTop, 100); // the first of equal tops was asked for often
    EXPECT_GT(cases, 1500);
}

} // namespace
