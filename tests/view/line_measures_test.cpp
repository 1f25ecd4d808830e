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
        }
    }
    EXPECT_GT(tiesAtTheTop, 100); // the first of equal tops was asked for often
    EXPECT_GT(cases, 1500);
}

} // namespace
