// Pens, fonts, symbols and curve points: where points land, the X tolerance and the pen-up
// rule, on a recording surface.
#include "GraphTestSupport.h"

#include "platform/RecordingSurface.h"

#include <algorithm>
#include <limits>
#include <vector>

using vnk::DrawOp;
using vnk::RecordingSurface;

namespace {

class GraphPoints : public GraphGlobalsGuard {
protected:
    GraphPoints() : dc(1000, 1000)
    {
        SetDefaultGraphFonts(g);
        g.m_fXMin = 0;
        g.m_fXMax = 10;
        g.m_fYMin = 0;
        g.m_fYMax = 10;
        g.m_rcPlot = GraphRect{2000, 9500, 2000, 9500};
    }

    void Begin(int symbol)
    {
        g.m_nSymbol = symbol;
        g.CreateTools(dc);
        g.SetCurvePen(dc);
        g.SelectSymbol(dc);
        dc.Clear();
    }

    CGraph g;
    RecordingSurface dc;
};

} // namespace

TEST_F(GraphPoints, LineCurveBreaksWhereAPointLeavesTheRange)
{
    Begin(0);
    const float ys[] = {5, 5, 20, 5, 5};
    for (int i = 0; i < 5; ++i) g.PlotPoint(dc, static_cast<float>(i + 1), ys[i]);
    std::vector<DrawOp> lines = dc.OpsOf(DrawOp::Line);
    ASSERT_EQ(2u, lines.size());
    // 750 logical units per data unit over the 7500-unit box.
    EXPECT_EQ((vnk::POINT{2750, 5750}), lines[0].pts[0]);
    EXPECT_EQ((vnk::POINT{3500, 5750}), lines[0].pts[1]);
    EXPECT_EQ((vnk::POINT{5000, 5750}), lines[1].pts[0]);
    EXPECT_EQ((vnk::POINT{5750, 5750}), lines[1].pts[1]);
    EXPECT_EQ(g.m_crCurve, lines[0].pen.color);
}

TEST_F(GraphPoints, SymbolCurveSkipsOnlyTheOutsidePoint)
{
    Begin(4);
    const float ys[] = {5, 5, 20, 5, 5};
    for (int i = 0; i < 5; ++i) g.PlotPoint(dc, static_cast<float>(i + 1), ys[i]);
    std::vector<DrawOp> squares = dc.OpsOf(DrawOp::Polyline);
    ASSERT_EQ(4u, squares.size());
    EXPECT_EQ(5u, squares[0].pts.size()); // closed outline
    EXPECT_EQ((vnk::POINT{2750 - 15, 5750 - 15}), squares[0].pts[0]);
    EXPECT_TRUE(dc.OpsOf(DrawOp::Line).empty());
}

// A point is inside when it lies within a millionth of the larger of a range's span and
// the size of its ends beyond either end, in X and in Y alike (points on the frame are kept
// whatever the float rounding of the ranges). The ranges are chosen so that a tolerance
// from the span alone, from the size alone, or none in Y draws a different set.
TEST_F(GraphPoints, PointsWithinAMillionthOfTheRangeBeyondItsEndsAreDrawn)
{
    struct Case {
        float xMin, xMax, yMin, yMax, x, y;
        bool drawn;
    } cases[] = {
        // X span 10, ends 10 and 0: tolerance 1e-5 (the size of the upper end gives none).
        {-10, 0, 0, 10, 5e-6f, 5, true},
        {-10, 0, 0, 10, 2e-5f, 5, false},
        {-10, 0, 0, 10, -10 - 5e-6f, 5, true},
        {-10, 0, 0, 10, -10 - 2e-5f, 5, false},
        // X span 0.1, ends 0.1 and 0.2: tolerance 2e-7 (the span alone gives 1e-7).
        {0.1f, 0.2f, 0, 10, 0.2f + 1.5e-7f, 5, true},
        {0.1f, 0.2f, 0, 10, 0.2f + 3e-7f, 5, false},
        {0.1f, 0.2f, 0, 10, 0.1f - 1.5e-7f, 5, true},
        // Y as X: span 10, tolerance 1e-5.
        {0, 10, 0, 10, 5, 10 + 5e-6f, true},
        {0, 10, 0, 10, 5, 10 + 2e-5f, false},
        {0, 10, 0, 10, 5, -5e-6f, true},
        {0, 10, 0, 10, 5, -2e-5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.xMin << ".." << c.xMax << " x " << c.x << " y " << c.y);
        g.m_fXMin = c.xMin;
        g.m_fXMax = c.xMax;
        g.m_fYMin = c.yMin;
        g.m_fYMax = c.yMax;
        Begin(1);
        g.PlotPoint(dc, c.x, c.y);
        const std::vector<DrawOp> pixels = dc.OpsOf(DrawOp::Pixel);
        ASSERT_EQ(pixels.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(g.m_crCurve, pixels[0].color);
        // Within the tolerance the point lands on the nearer edge of the plot box.
        if (double(c.x) > double(c.xMax)) {
            EXPECT_EQ(pixels[0].pts[0].x, 9500);
        } else if (double(c.x) < double(c.xMin)) {
            EXPECT_EQ(pixels[0].pts[0].x, 2000);
        }
    }
}

TEST_F(GraphPoints, ReversedAxesMirrorThePlotBox)
{
    g.m_bReverseX = 1;
    g.m_bReverseY = 1;
    Begin(1);
    g.PlotPoint(dc, 0, 0);
    g.PlotPoint(dc, 10, 2.5f);
    std::vector<DrawOp> pixels = dc.OpsOf(DrawOp::Pixel);
    ASSERT_EQ(2u, pixels.size());
    EXPECT_EQ((vnk::POINT{9500, 9500}), pixels[0].pts[0]);
    EXPECT_EQ((vnk::POINT{2000, 9500 - 1875}), pixels[1].pts[0]);
}

TEST_F(GraphPoints, SymbolSizeFollowsTheSurfaceAspect)
{
    struct Case {
        int ax, ay, size, halfX, halfY;
    } cases[] = {
        {200, 100, 2, 15, 30}, {100, 200, 2, 30, 15}, {100, 100, 1, 15, 15}, {640, 480, 3, 33, 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ax);
        g.m_nAspectX = c.ax;
        g.m_nAspectY = c.ay;
        g.m_nSymbolSize = c.size;
        g.SelectSymbol(dc);
        EXPECT_EQ(c.halfX, g.m_nSymbolHalfX);
        EXPECT_EQ(c.halfY, g.m_nSymbolHalfY);
    }
}

// Extreme sizes from a damaged settings file: pens, fonts and symbols stay as large as the
// int range allows instead of wrapping round to negative sizes.
TEST_F(GraphPoints, ExtremeSettingsSizesSaturateInsteadOfWrapping)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    g.m_nAxisWidth = kMax;
    g.m_nSymbolSize = kMax;
    g.m_nSymbol = 0;
    g.CreateTools(dc);
    EXPECT_EQ(g.m_penAxis.width, kMax);
    EXPECT_EQ(g.m_penTick.width, kMax);
    EXPECT_EQ(g.m_penCurve.width, kMax);
    g.m_nSymbol = 9; // the triangle, the widest of the shapes
    g.m_nAspectX = g.m_nAspectY = 100;
    g.SelectSymbol(dc);
    EXPECT_EQ(g.m_nSymbolHalfX, kMax);
    EXPECT_EQ(g.m_nSymbolHalfY, kMax);
}

TEST_F(GraphPoints, EverySymbolStyleDrawsItsShape)
{
    struct Case {
        int style;
        DrawOp::Kind kind;
        int ops;
        int points; // of the first op
    } cases[] = {
        {2, DrawOp::Arc, 1, 2},       {3, DrawOp::Ellipse, 1, 2},   {4, DrawOp::Polyline, 1, 5},
        {5, DrawOp::Fill, 1, 2},      {6, DrawOp::Polyline, 1, 5},  {7, DrawOp::Polygon, 1, 4},
        {8, DrawOp::Polyline, 1, 4},  {9, DrawOp::Polygon, 1, 3},   {10, DrawOp::Polyline, 1, 11},
        {11, DrawOp::Polygon, 1, 5},  {12, DrawOp::Polyline, 2, 2}, {13, DrawOp::Polyline, 2, 2},
        {14, DrawOp::Polyline, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Begin(c.style);
        g.PlotPoint(dc, 5, 5);
        ASSERT_EQ(static_cast<size_t>(c.ops), dc.Ops().size());
        EXPECT_EQ(c.kind, dc.Ops()[0].kind);
        EXPECT_EQ(static_cast<size_t>(c.points), dc.Ops()[0].pts.size());
        bool filled = c.style == 3 || c.style == 5 || c.style == 7 || c.style == 9 || c.style == 11;
        EXPECT_EQ(filled ? vnk::WINDING : vnk::ALTERNATE, dc.GetPolyFillMode());
    }
    Begin(9);
    g.PlotPoint(dc, 5, 5);
    // Triangle: (-w, -trunc(0.57735 h)), (w, ...), (0, trunc(1.1547 h)) around (5750, 5750).
    std::vector<vnk::POINT> tri = {{5735, 5742}, {5765, 5742}, {5750, 5767}};
    EXPECT_EQ(tri, dc.Ops()[0].pts);
}

TEST_F(GraphPoints, FittedCurveDrawModes)
{
    Begin(0);
    g_nPointDrawMode = 1; // only moves
    g.m_bPenUp = 0;
    g.PlotPoint(dc, 1, 1);
    EXPECT_TRUE(dc.Ops().empty());
    g_nPointDrawMode = 2; // one-pixel pen in the fit colour
    g.PlotPoint(dc, 2, 2);
    ASSERT_EQ(1u, dc.Ops().size());
    EXPECT_EQ((vnk::POINT{2750, 2750}), dc.Ops()[0].pts[0]);
    EXPECT_EQ(0x3F3F00u, dc.Ops()[0].pen.color);
    EXPECT_EQ(0, dc.Ops()[0].pen.width);
    EXPECT_EQ(g.m_crCurve, dc.CurrentPen().color); // the curve pen is back
}

TEST_F(GraphPoints, ToolsFollowTheSettings)
{
    g.m_bPrinting = 1;
    g.m_nFontScale = 31;
    g.m_nGridStyle = 1;
    g.m_nSymbolSize = 3;
    g.m_nAxisWidth = 2;
    g.m_nPrintTitleRotation = 0;
    g.CreateTools(dc);
    EXPECT_EQ(20, g.m_nFontScale);
    EXPECT_EQ(-15 * 20, g.m_fontLabel.lf.lfHeight);
    EXPECT_EQ(900, g.m_fontTitleRotated.lf.lfEscapement);
    EXPECT_EQ(vnk::PS_DOT, g.m_penGrid.style);
    EXPECT_EQ(30, g.m_penCurve.width);
    EXPECT_EQ(20, g.m_penAxis.width);
    EXPECT_EQ(12, g.m_penTick.width);
    EXPECT_EQ(g.m_crBackground, dc.CurrentPen().color);

    CGraph other;
    other.m_nGridStyle = 0;
    other.m_nSymbol = 3;
    other.CreateTools(dc);
    EXPECT_EQ(vnk::PS_DOT, other.m_penGrid.style); // styles 0 and 1 share the dotted pen
    EXPECT_FALSE(other.m_penCurve.created);        // symbols draw with the symbol pen

    other.ReleaseTools(dc);
    EXPECT_FALSE(other.m_penAxis.created);
    EXPECT_FALSE(other.m_fontLabel.created);
}

TEST_F(GraphPoints, ClearPlotAreaRefillsTheBoxAndRedrawsThreeEdges)
{
    g.CreateTools(dc);
    dc.Clear();
    g.ClearPlotArea(dc);
    ASSERT_EQ(1u, dc.OpsOf(DrawOp::Fill).size());
    std::vector<DrawOp> lines = dc.OpsOf(DrawOp::Line);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ((vnk::POINT{9500, 2000}), lines[0].pts[0]);
    EXPECT_EQ((vnk::POINT{9500, 9500}), lines[2].pts[1]);
}

// Points given in runs draw what the same points draw one by one, and leave the pen and the
// still-curve state as they do: lines, symbols, points outside the ranges and not numbers.
TEST_F(GraphPoints, PointsInRunsDrawWhatTheyDrawOneByOne)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> xs = {1, 2, 3, 3, 4, 5, nan, 6, 7, 8, 9, 9, 9, 2};
    const std::vector<float> ys = {5, 6, 20, 4, 4, 4, 4, 7, nan, 1, 1, 1, 1, 9.5f};
    for (int symbol : {0, 1, 4}) {
        for (int split : {1, 3, 6}) {
            SCOPED_TRACE(testing::Message() << "symbol " << symbol << " split " << split);
            auto draw = [&](bool runs, int& penUp, int& moved) {
                Begin(symbol);
                g.m_bPenUp = 1;
                g.BeginLineCurve();
                if (runs) {
                    for (size_t at = 0; at < xs.size(); at += size_t(split))
                        g.PlotPoints(dc, xs.data() + at, ys.data() + at,
                                     int(std::min(xs.size() - at, size_t(split))));
                } else {
                    for (size_t i = 0; i < xs.size(); ++i) g.PlotPoint(dc, xs[i], ys[i]);
                }
                penUp = g.m_bPenUp;
                moved = g.m_bLineMoved;
                g.MarkStillCurve(dc);
                return dc.Ops();
            };
            int penUp[2], moved[2];
            const std::vector<DrawOp> each = draw(false, penUp[0], moved[0]);
            const std::vector<DrawOp> inRuns = draw(true, penUp[1], moved[1]);
            ASSERT_EQ(each.size(), inRuns.size());
            for (size_t k = 0; k < each.size(); ++k) {
                EXPECT_EQ(each[k].kind, inRuns[k].kind) << k;
                EXPECT_EQ(each[k].pts, inRuns[k].pts) << k;
            }
            EXPECT_EQ(penUp[0], penUp[1]);
            EXPECT_EQ(moved[0], moved[1]);
        }
    }
}
