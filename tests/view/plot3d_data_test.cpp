// The numbers behind the 3D plots: the image grid (counts, coordinates, which lines carry
// values) and the impedance z-plot (mapping, shared Nyquist ranges, skipped points).
#include "view/C3DPlotData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace plot3d;

TEST(ImageGrid, CountsFollowDistanceOverIncrement)
{
    const struct {
        float dist, incr;
        int count;
    } cases[] = {{30, 10, 3}, {29.9f, 10, 2}, {-100, 10, 10}, {50, 10, 5}, {0.3f, 0.1f, 3},
                 {100, 0, 0}, {100, -5, 0},   {9000, 1, 512}, {1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dist << " / " << c.incr);
        EXPECT_EQ(GridCount(c.dist, c.incr), c.count);
    }
}

TEST(ImageGrid, CoordinatesSpanTheScanAreaWithNegativeDistancesBelowZero)
{
    SImageGridInput in;
    in.fXDist = -100;
    in.fYDist = 50;
    in.fIncrDist = 10;
    SImageGrid g;
    ASSERT_TRUE(ComputeImageGrid(in, g));
    EXPECT_EQ(g.nx, 10);
    EXPECT_EQ(g.ny, 5);
    EXPECT_DOUBLE_EQ(g.x.front(), -100);
    EXPECT_DOUBLE_EQ(g.x.back(), 0);
    EXPECT_DOUBLE_EQ(g.y.front(), 0);
    EXPECT_DOUBLE_EQ(g.y.back(), 50);
    EXPECT_DOUBLE_EQ(g.y[1], 12.5);
}

TEST(ImageGrid, NoSurfaceWithoutTwoColumnsAndTwoRows)
{
    for (float incr : {0.0f, 100.0f, 1000.0f}) {
        SImageGridInput in;
        in.fXDist = in.fYDist = 100;
        in.fIncrDist = incr;
        SImageGrid g;
        EXPECT_FALSE(ComputeImageGrid(in, g)) << incr;
        EXPECT_EQ(g.nx * g.ny, 0);
    }
}

TEST(ImageGrid, LinesBeyondTheStoredDistanceGiveTheExtentAcrossThem)
{
    // clang-format off
    const struct { float dist, incr; int lines; float extent; } cases[] = {
        {0, 10, 2, 20},       // an older file without the distance: two lines, 20 um
        {30, 10, 2, 30},      // the distance holds the lines: as stored
        {29.9f, 10, 3, 30},   // two steps stored, three lines acquired
        {-5, 10, 3, -30},     // a negative distance keeps its direction
        {0, 0, 4, 0},         // no increment: nothing to count in
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dist);
        EXPECT_FLOAT_EQ(ImageDistance(c.dist, c.incr, c.lines), c.extent);
    }
    // Lines along X with a Y distance of 0: the rows over 0..20 um.
    SImageGridInput in;
    in.fXDist = 30, in.fYDist = 0, in.fIncrDist = 10, in.nPoints3 = 2;
    SImageGrid g;
    ASSERT_TRUE(ComputeImageGrid(in, g));
    EXPECT_EQ(g.nx, 3);
    EXPECT_EQ(g.ny, 2);
    EXPECT_EQ(g.ymax, 20);
}

TEST(ImageGrid, OnlyAcquiredLinesCarryValuesAndCopiesStayInsideTheGrid)
{
    std::vector<float> image(512 * 512, 0.0f);
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 512; ++c) image[size_t(r * 512 + c)] = float(r * 1000 + c + 1);
    SImageGridInput in;
    in.fXDist = in.fYDist = 100;
    in.fIncrDist = 10;
    in.pfImage = image.data();
    in.nLongMoveAxis = 0;
    in.nPoints3 = 3; // three lines along X
    SImageGrid g;
    ASSERT_TRUE(ComputeImageGrid(in, g));
    EXPECT_EQ(g.Z(4, 2), 2 * 1000 + 4 + 1);
    EXPECT_EQ(g.Z(9, 0), 10);
    EXPECT_EQ(g.Z(4, 3), 0);
    EXPECT_EQ(g.Z(0, 9), 0);

    // Long moves along Y fill columns; more lines than the grid holds stop at its edge.
    in.nLongMoveAxis = 1;
    in.nPoints2 = 400;
    ASSERT_TRUE(ComputeImageGrid(in, g));
    EXPECT_EQ(g.Z(9, 9), 9 * 1000 + 9 + 1);
    // A grid larger than the image is clamped to it.
    in.fXDist = in.fYDist = 10000;
    in.fIncrDist = 1;
    in.nPoints2 = 100000;
    ASSERT_TRUE(ComputeImageGrid(in, g));
    EXPECT_EQ(g.nx, 512);
    EXPECT_EQ(g.Z(511, 511), 511 * 1000 + 511 + 1);
}

TEST(Zplot, NyquistSharesTheZRangesAndWidensACollapsedOne)
{
    // Two points with equal Z' and -Z'' at 0: the common range becomes -1 .. 1.
    const float X[] = {10, 100};
    const float Y[] = {0, 0, 0, 0};
    SZplot z;
    ASSERT_EQ(ComputeZplot(0, X, Y, 2, z), EZplotResult::Ok);
    EXPECT_EQ(z.bounds[0], -1);
    EXPECT_EQ(z.bounds[1], 1);
    EXPECT_EQ(z.bounds[4], -1);
    EXPECT_EQ(z.bounds[5], 1);
    EXPECT_DOUBLE_EQ(z.bounds[2], 1);
    EXPECT_DOUBLE_EQ(z.bounds[3], 2);

    const float X2[] = {1, 10, 100};
    const float Y2[] = {100, 150, 300, -10, -80, -40};
    ASSERT_EQ(ComputeZplot(0, X2, Y2, 3, z), EZplotResult::Ok);
    EXPECT_DOUBLE_EQ(z.curve[1][0], 150);
    EXPECT_DOUBLE_EQ(z.curve[1][1], 1);
    EXPECT_DOUBLE_EQ(z.curve[1][2], 80);
    EXPECT_DOUBLE_EQ(z.bounds[0], 10);  // min of Z' and -Z''
    EXPECT_DOUBLE_EQ(z.bounds[1], 300); // max of both
    EXPECT_DOUBLE_EQ(z.bounds[4], 10);
    EXPECT_DOUBLE_EQ(z.bounds[5], 300);
    // Floor, the back wall and the side wall.
    EXPECT_DOUBLE_EQ(z.xyProj[1][2], 10);
    EXPECT_DOUBLE_EQ(z.xzProj[1][1], 2);
    EXPECT_DOUBLE_EQ(z.yzProj[1][0], 10);
    ASSERT_EQ(z.dropLines.size(), 6u);
    EXPECT_DOUBLE_EQ(z.dropLines[3][2], 10);
    EXPECT_DOUBLE_EQ(z.markerSize, 0.1 * 2);
}

TEST(Zplot, BodeMapsPhaseAndMagnitudeAndSkipsPointsWithoutALogarithm)
{
    const float X[] = {10, 0, 100, 1000};
    const float Y[] = {0, 5, 0, 3, -5, 1, 0, 4};
    SZplot z;
    ASSERT_EQ(ComputeZplot(1, X, Y, 4, z), EZplotResult::Ok);
    // f = 0 and |Z| = 0 have no logarithm: two points left.
    ASSERT_EQ(z.curve.size(), 2u);
    EXPECT_DOUBLE_EQ(z.curve[0][0], 1);
    EXPECT_NEAR(z.curve[0][1], -90, 1e-6);
    EXPECT_DOUBLE_EQ(z.curve[0][2], std::log10(5.0));
    EXPECT_NEAR(z.curve[1][2], std::log10(5.0), 1e-12); // 3 + 4i
    EXPECT_EQ(ComputeZplot(7, X, Y, 4, z), EZplotResult::UnknownType);
    EXPECT_TRUE(z.curve.empty());
}

TEST(Zplot, OnePointGivesOneDropLineAndNoSegment)
{
    const float X[] = {50};
    const float Y[] = {20, -30};
    SZplot z;
    ASSERT_EQ(ComputeZplot(0, X, Y, 1, z), EZplotResult::Ok);
    EXPECT_EQ(z.curve.size(), 1u);
    EXPECT_EQ(z.dropLines.size(), 2u);
    EXPECT_EQ(StretchFactor(2, 0), 1.0);
    EXPECT_EQ(StretchFactor(4, 2), 2.0);
}
