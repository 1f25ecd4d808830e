// The plot's logical and data coordinates, the picked-line store, axis drags, zoom boxes and
// the three-point circle.
#include "view/ViewMapping.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
ViewGeometry Unit()
{
    ViewGeometry g;
    g.xMin = 0;
    g.xMax = 1;
    g.yMin = 0;
    g.yMax = 1;
    return g;
}
} // namespace

TEST(ViewMapping, ReversedAxisMapsTheLeftEdgeToTheMaximum)
{
    ViewGeometry g = Unit();
    g.xReversed = true;
    EXPECT_FLOAT_EQ(LogicalToDataX(g, g.left), 1.0f);
    EXPECT_FLOAT_EQ(LogicalToDataX(g, g.right), 0.0f);
    EXPECT_EQ(DataToLogicalX(g, 0.0f), g.right);
    g.xReversed = false;
    EXPECT_EQ(DataToLogicalX(g, 0.5f), 5750);
    EXPECT_FLOAT_EQ(LogicalToDataY(g, 5750), 0.5f);
    // Nothing is clamped: a point below the box lies below the range.
    EXPECT_LT(LogicalToDataY(g, 1000), 0.0f);
}

TEST(ViewMapping, ImageColumnsFromTheGridStep)
{
    ViewGeometry g = Unit();
    g.image = true;
    g.xMax = 100;
    g.incrDist = 2;
    g.xDist = 50;
    EXPECT_FLOAT_EQ(LogicalToDataX(g, g.left), 0.0f);
    EXPECT_FLOAT_EQ(LogicalToDataX(g, (g.left + g.right) / 2), 25.0f);
    g.incrDist = 0; // no grid: no column rather than a division by zero
    EXPECT_FLOAT_EQ(LogicalToDataX(g, g.right), 0.0f);
}

TEST(ViewMapping, ZeroSpanMapsToTheBoxEdge)
{
    ViewGeometry g = Unit();
    g.xMax = g.xMin;
    EXPECT_EQ(DataToLogicalX(g, 3.0f), g.left);
}

TEST(ViewMapping, PickStoreClampsAndCountsLines)
{
    const ViewGeometry g = Unit();
    PickedLines p;
    p.count = 1;
    StorePickPoint(g, p, 2.0f, -1.0f, false);
    EXPECT_EQ(p.line2Start, (vnk::POINT{g.right, g.bottom}));
    StorePickPoint(g, p, 0.5f, 0.5f, true);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.line2End, (vnk::POINT{5750, 5750}));
    // An end with no line to end still raises the count.
    PickedLines q;
    q.count = 3;
    StorePickPoint(g, q, 0.5f, 0.5f, true);
    EXPECT_EQ(q.count, 4);
    EXPECT_EQ(q.line3End, (vnk::POINT{0, 0}));
    StoreLine3Point(g, q, 1.5f, 0.5f, true);
    EXPECT_EQ(q.line3End, (vnk::POINT{0, 0}));
    StoreLine3Point(g, q, 0.5f, 0.5f, false);
    EXPECT_EQ(q.line3Start, (vnk::POINT{5750, 5750}));
}

TEST(ViewMapping, FitLineLeavingThroughTheTopEndsOnTheTopEdge)
{
    const ViewGeometry g = Unit();
    PickedLines p;
    p.count = 1;
    // y = 2x: crosses y = 1 at x = 0.5.
    StoreFitLine(g, p, 2.0f, 0.0f, 0.9f, 0.0f, 0.3f);
    EXPECT_EQ(p.count, 2);
    EXPECT_EQ(p.line2Start, (vnk::POINT{g.left, g.bottom}));
    EXPECT_EQ(p.line2End, (vnk::POINT{5750, g.top}));
}

TEST(ViewMapping, AxisDragCases)
{
    struct Case {
        int P, Q;
        AxisDrag result;
        float v0, v1;
    } cases[] = {
        {3000, 5000, AxisDrag::Rescaled, float(1 - 6500.0 / 4500.0), 1.0f}, // far end stays
        {8000, 9000, AxisDrag::Rescaled, 0.0f, float(6000.0 / 7000.0)},     // near end stays
        {1500, 9700, AxisDrag::Refused, 0.0f, 1.0f},                        // across the box
        {3000, 3005, AxisDrag::Unchanged, 0.0f, 1.0f},                      // a click
        {3000, 9500, AxisDrag::Unchanged, 0.0f, 1.0f}, // released on the edge that stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.P) + " -> " + std::to_string(c.Q));
        float v0 = 0, v1 = 1;
        EXPECT_EQ(RescaleAxis(c.P, c.Q, 2000, 9500, false, v0, v1), c.result);
        EXPECT_NEAR(v0, c.v0, 1e-6);
        EXPECT_NEAR(v1, c.v1, 1e-6);
    }
    // The value under the press lies under the release afterwards.
    float v0 = 0, v1 = 1;
    RescaleAxis(3000, 5000, 2000, 9500, false, v0, v1);
    EXPECT_NEAR(v0 + (v1 - v0) * 3000.0 / 7500.0, 1000.0 / 7500.0, 1e-6);
}

TEST(ViewMapping, ZoomBoxEitherWayAndDegenerate)
{
    float a[4], b[4];
    ASSERT_TRUE(ZoomBox(0.1f, 2e-6f, 0.4f, -1e-6f, a[0], a[1], a[2], a[3]));
    ASSERT_TRUE(ZoomBox(0.4f, -1e-6f, 0.1f, 2e-6f, b[0], b[1], b[2], b[3]));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a[i], b[i]);
    EXPECT_FLOAT_EQ(a[0], 0.1f);
    EXPECT_FLOAT_EQ(a[3], 2e-6f);
    EXPECT_FALSE(ZoomBox(0.1f, 1.0f, 0.4f, 1.0f, a[0], a[1], a[2], a[3]));
    EXPECT_FALSE(ZoomBox(1000.0f, 1.0f, 1000.05f, 2.0f, a[0], a[1], a[2], a[3]));
}

TEST(ViewMapping, CircleThroughThreePoints)
{
    CircleFit c;
    ASSERT_TRUE(FitCircle(1, 0, 2, 1, 3, 0, c));
    EXPECT_NEAR(c.x, 2, 1e-6);
    EXPECT_NEAR(c.y, 0, 1e-6);
    EXPECT_NEAR(c.r, 1, 1e-6);
    EXPECT_NEAR(c.xLeft, 1, 1e-6);
    EXPECT_NEAR(c.xRight, 3, 1e-6);
    EXPECT_NEAR(c.yMax, 1, 1e-6);
    ASSERT_TRUE(FitCircle(0, 3, 1, 0, -1, 0, c));
    EXPECT_NEAR(c.y, 4.0 / 3, 1e-6);
    EXPECT_NEAR(c.r, 5.0 / 3, 1e-6);
    EXPECT_NEAR(c.xLeft, -1, 1e-5);
    EXPECT_NEAR(c.xRight, 1, 1e-5);
    EXPECT_NEAR(c.yMax, 3, 1e-6);
    EXPECT_FALSE(FitCircle(0, 0, 1, 1, 2, 2, c)); // on one line
    EXPECT_FALSE(FitCircle(1, 0, 1, 1, 1, 2, c)); // on one vertical line
    // The first two picks above one another: the centre lies on y = 1 and x = 2.
    ASSERT_TRUE(FitCircle(1, 0, 1, 2, 3, 0, c));
    EXPECT_NEAR(c.x, 2, 1e-6);
    EXPECT_NEAR(c.y, 1, 1e-6);
    EXPECT_NEAR(c.r, std::sqrt(2.0), 1e-6);
    EXPECT_NEAR(c.xLeft, 1, 1e-5);
    EXPECT_NEAR(c.xRight, 3, 1e-5);
    EXPECT_NEAR(c.yMax, 1 + std::sqrt(2.0), 1e-6);
}
