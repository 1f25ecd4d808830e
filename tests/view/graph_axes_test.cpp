// Axis rounding, ticks, tick labels and titles, drawn on a recording surface.
#include "GraphTestSupport.h"

#include "platform/RecordingSurface.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using vnk::DrawOp;
using vnk::RecordingSurface;

namespace {

// Tests set ranges and settings on g, run the drawing calls and then read back two things: the
// members of g that the axis code rewrote, and the operations recorded in dc. Nothing is compared
// as an image, so a label or tick is recognised by its position, alignment or pen.
class GraphAxes : public GraphGlobalsGuard {
protected:
    GraphAxes() : dc(1000, 1000)
    {
        SetDefaultGraphFonts(g);
        // Equal aspect values give a symbol the same half size in X and Y.
        g.m_nAspectX = 1000;
        g.m_nAspectY = 1000;
    }

    // SetAxisTitles and CreateTools run before the axis calls, which need the title texts and the
    // created pens and fonts. The axis calls also change g: ranges, tick counts and titles are
    // meant to be checked after Draw(), not before.
    void Draw()
    {
        g.SetAxisTitles();
        g.CreateTools(dc);
        g.PaintBackground(dc);
        g.DrawXAxis(dc);
        g.DrawYAxis(dc);
    }

    // Labels drawn at the given anchor height (X) or with the given alignment (Y).
    std::vector<std::string> XLabels() const
    {
        std::vector<std::string> out;
        // Logical Y grows upwards, so bottom - 200 lies just below the box. The X title sits at
        // bottom - 1000 and is not picked up. The result keeps the drawing order.
        for (const DrawOp& op : dc.OpsOf(DrawOp::Text))
            if (op.pts[0].y == g.m_rcPlot.bottom - 200) out.push_back(op.text);
        return out;
    }
    std::vector<std::string> YLabels() const
    {
        std::vector<std::string> out;
        for (const DrawOp& op : dc.OpsOf(DrawOp::Text))
            if (op.align == (vnk::TA_RIGHT | vnk::TA_TOP)) out.push_back(op.text);
        return out;
    }
    // Ticks on the right edge: one per Y tick interval boundary.
    int RightEdgeTicks() const
    {
        int n = 0;
        // A tick starts exactly on the right edge and ends outside it, so frame edges and grid
        // lines, which stop at the edge, are not counted.
        for (const DrawOp& op : dc.OpsOf(DrawOp::Line))
            if (op.pts[0].x == g.m_rcPlot.right && op.pts[1].x > g.m_rcPlot.right) ++n;
        return n;
    }

    CGraph g;
    RecordingSurface dc;
};

} // namespace

// The span of 2e-6 is labelled as 0 to 2.0 in units of 1e-6, and that factor moves into the title.
// The range members must come back in amperes, because points are plotted in data units.
TEST_F(GraphAxes, CurrentRangeGetsAPowerOfTenInTheTitle)
{
    g.m_nTechnique = 11;
    g.m_fYMin = 0;
    g.m_fYMax = 2e-6f;
    Draw();
    EXPECT_EQ(0.0f, g.m_fYMin);
    EXPECT_FLOAT_EQ(2e-6f, g.m_fYMax);
    EXPECT_EQ(41, RightEdgeTicks()); // 10 majors of 0.2 with 4 ticks each
    // Unreversed Y labels are drawn from the highest value down. Zero is written as "0", without
    // the decimal the other labels have.
    std::vector<std::string> expected = {"2.0", "1.8", "1.6", "1.4", "1.2", "1.0",
                                         "0.8", "0.6", "0.4", "0.2", "0"};
    EXPECT_EQ(expected, YLabels());
    EXPECT_EQ("Current / 1e-6A", g.m_strYTitle);
}

// A span of 1 gives 10 major divisions of 0.1 with 5 ticks each, hence 50 ticks. Both ends carry a
// label, which makes 11 labels for 10 divisions.
TEST_F(GraphAxes, PotentialRangeAcrossZeroHalvesTooManyDivisions)
{
    g.m_nTechnique = 0;
    g.m_fXMin = -0.5f;
    g.m_fXMax = 0.5f;
    Draw();
    EXPECT_FLOAT_EQ(-0.5f, g.m_fXMin);
    EXPECT_FLOAT_EQ(0.5f, g.m_fXMax);
    EXPECT_EQ(5, g.m_nXTicksPerMajor);
    EXPECT_EQ(50, g.m_nXTicks);
    std::vector<std::string> expected = {"-0.5", "-0.4", "-0.3", "-0.2", "-0.1", "0",
                                         "0.1",  "0.2",  "0.3",  "0.4",  "0.5"};
    EXPECT_EQ(expected, XLabels());
    EXPECT_EQ("Potential / V", g.m_strXTitle);
}

TEST_F(GraphAxes, EngineeringLabelsUseAPrefix)
{
    // The label style is a global, not a member of g, so a later test would see this value too
    // unless it is put back.
    g_nXLabelStyle = 1;
    g.m_nTechnique = 0;
    g.m_fXMin = -0.5f;
    g.m_fXMax = 0.5f;
    Draw();
    std::vector<std::string> expected = {"-500", "-400", "-300", "-200", "-100", "0",
                                         "100",  "200",  "300",  "400",  "500"};
    EXPECT_EQ(expected, XLabels());
    EXPECT_EQ("Potential / mV", g.m_strXTitle);
    // Only the labels are in millivolts; the range itself stays in volts, so 500 on the axis still
    // means 0.5 in m_fXMax.
    EXPECT_FLOAT_EQ(0.5f, g.m_fXMax);
}

// 2e-5 A has the plain decade 1e-5, which would make the top label 2.0. With engineering labels
// the exponent goes down to a multiple of three, so the unit is 1e-6 and the top label reads 20.0.
TEST_F(GraphAxes, EngineeringCurrentKeepsTheLabelsInThePrefixUnit)
{
    g_nYLabelStyle = 1;
    g.m_nTechnique = 11;
    g.m_fYMin = 0;
    g.m_fYMax = 2e-5f;
    Draw();
    std::vector<std::string> labels = YLabels();
    // front() and back() are undefined on an empty vector, so the test has to stop here if no
    // label was found.
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ("20.0", labels.front());
    EXPECT_EQ("0", labels.back());
    EXPECT_EQ("Current / uA", g.m_strYTitle);
}

// The span of 10 gives ten divisions of 1, so label 5 is 1000 + 5 = 1005. A time axis takes no
// power of ten here, although its values reach 1000.
TEST_F(GraphAxes, AmperometricTimeRangeStaysInDataUnits)
{
    g.m_nTechnique = 11;
    g.m_fXMin = 1000;
    g.m_fXMax = 1010;
    Draw();
    EXPECT_EQ(5, g.m_nXTicksPerMajor);
    std::vector<std::string> labels = XLabels();
    ASSERT_EQ(11u, labels.size());
    EXPECT_EQ("1000.0", labels.front());
    EXPECT_EQ("1005.0", labels[5]);
    EXPECT_EQ("1010.0", labels.back());
    EXPECT_EQ("Time / sec", g.m_strXTitle);
}

// Drawing order shows the direction: the first X label is -0.5 on a normal axis and 0.5 on a
// reversed one, and for Y the top label 2.0 changes places with 0.
TEST_F(GraphAxes, ReversedAxesLabelFromTheOtherEnd)
{
    g.m_nTechnique = 0;
    g.m_fXMin = -0.5f;
    g.m_fXMax = 0.5f;
    g.m_bReverseX = 1;
    g.m_fYMin = 0;
    g.m_fYMax = 2e-6f;
    g.m_bReverseY = 1;
    Draw();
    EXPECT_EQ("0.5", XLabels().front());
    EXPECT_EQ("-0.5", XLabels().back());
    EXPECT_EQ("0", YLabels().front());
    EXPECT_EQ("2.0", YLabels().back());
}

TEST_F(GraphAxes, LongLabelsAreShortenedAndThinnedOut)
{
    g.m_nTechnique = 11;
    // Near 12.3 neighbouring floats are about 1e-6 apart, so this span of 0.0005 covers only some
    // five hundred of them, and its labels need many decimals to differ.
    g.m_fXMin = 12.3f;
    g.m_fXMax = 12.3005f;
    Draw();
    std::vector<std::string> labels = XLabels();
    ASSERT_FALSE(labels.empty());
    for (const std::string& s : labels) {
        SCOPED_TRACE(s);
        EXPECT_LE(s.size(), 8u);
        if (s.size() == 8) {
            EXPECT_NE('0', s.back());
        }
    }
    // Every second label is left out once a label is longer than 7 characters.
    int majors = g.m_nXTicks / g.m_nXTicksPerMajor + 1;
    // Rounding up means that the first label is kept: 11 major boundaries give 6 labels.
    EXPECT_EQ((majors + 1) / 2, static_cast<int>(labels.size()));
}

// The ranges have to be rounded even without a frame, because curve points are scaled by them.
// Here 0.03 to 9.7 becomes 0 to 10, and Y must widen strictly beyond both given ends.
TEST_F(GraphAxes, WithoutFrameTheRangesAreRoundedAndNothingIsDrawn)
{
    g.m_bDrawFrame = 0;
    g.m_nTechnique = 11;
    g.m_fXMin = 0.03f;
    g.m_fXMax = 9.7f;
    g.m_fYMin = -3.3e-7f;
    g.m_fYMax = 4.1e-7f;
    g.m_nSymbol = 2;
    g.SetAxisTitles();
    g.CreateTools(dc);
    // Drops anything recorded so far, so that the empty list checked below speaks for the two axis
    // calls alone.
    dc.Clear();
    g.DrawXAxis(dc);
    g.DrawYAxis(dc);
    EXPECT_FLOAT_EQ(0.0f, g.m_fXMin);
    EXPECT_FLOAT_EQ(10.0f, g.m_fXMax);
    EXPECT_LT(g.m_fYMin, -3.3e-7f);
    EXPECT_GT(g.m_fYMax, 4.1e-7f);
    EXPECT_TRUE(dc.Ops().empty());
    EXPECT_EQ(15, g.m_nSymbolHalfY); // the symbol is still prepared
    EXPECT_EQ(g.m_penSymbol.color, dc.CurrentPen().color);
}

// Rounding that never finished on such input would hang the test, so reaching the checks is
// already part of the result. Each case gets its own graph because the axis calls write the ranges
// back.
TEST_F(GraphAxes, DegenerateRangesEndAndGiveUsableAxes)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float xmin, xmax, ymin, ymax;
    } cases[] = {
        {0, 0, 0, 0},                         // zero width at zero
        {5, 5, 2e-6f, 2e-6f},                 // zero width away from zero
        {0, inf, -inf, 1},                    // infinite
        {std::nanf(""), 1, 0, std::nanf("")}, // not a number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xmin);
        CGraph h;
        SetDefaultGraphFonts(h);
        h.m_nTechnique = 11;
        h.m_fXMin = c.xmin;
        h.m_fXMax = c.xmax;
        h.m_fYMin = c.ymin;
        h.m_fYMax = c.ymax;
        RecordingSurface rec;
        h.SetAxisTitles();
        h.CreateTools(rec);
        h.DrawXAxis(rec);
        h.DrawYAxis(rec);
        // The order check further down is not enough by itself, since -infinity is less than
        // infinity.
        EXPECT_TRUE(std::isfinite(h.m_fXMin) && std::isfinite(h.m_fXMax));
        EXPECT_TRUE(std::isfinite(h.m_fYMin) && std::isfinite(h.m_fYMax));
        EXPECT_LT(h.m_fXMin, h.m_fXMax);
        EXPECT_LT(h.m_fYMin, h.m_fYMax);
        EXPECT_GT(h.m_nXTicks, 0);
    }
}

// Four long divisions over 10 are 2.5 wide, and one short tick cuts each in two: 2 ticks per
// major, 8 in all, each 1.25 wide.
TEST_F(GraphAxes, UserDivisionsAndShortTicks)
{
    g.m_nTechnique = 11;
    g.m_fXMin = 0;
    g.m_fXMax = 10;
    g.m_nXLongDivisions = 4;
    g.m_nXShortTicks = 1;
    Draw();
    EXPECT_EQ(2, g.m_nXTicksPerMajor);
    EXPECT_EQ(8, g.m_nXTicks);
    EXPECT_FLOAT_EQ(1.25f, g.m_fXStep); // 2.5 per major division
    // With fixed divisions the low end keeps its small inward offset; the top is 4 steps up.
    EXPECT_NEAR(10.0f, g.m_fXMax, 2e-4f);
    EXPECT_NEAR(0.0f, g.m_fXMin, 2e-4f);
}

TEST_F(GraphAxes, GridStyleZeroDrawsPixelsAtTickPositions)
{
    g.m_nTechnique = 11;
    g.m_fXMin = 0;
    g.m_fXMax = 10;
    g.m_fYMin = 0;
    g.m_fYMax = 2e-6f;
    Draw();
    std::vector<DrawOp> pixels = dc.OpsOf(DrawOp::Pixel);
    ASSERT_FALSE(pixels.empty());
    // The strict comparisons keep grid pixels off the frame. The bottom edge has the smaller Y
    // value because logical Y grows upwards.
    for (const DrawOp& p : pixels) {
        EXPECT_EQ(g.m_crGrid, p.color);
        EXPECT_GT(p.pts[0].x, g.m_rcPlot.left);
        EXPECT_LT(p.pts[0].x, g.m_rcPlot.right);
        EXPECT_GT(p.pts[0].y, g.m_rcPlot.bottom);
        EXPECT_LT(p.pts[0].y, g.m_rcPlot.top);
    }
    // X: 10 majors of 1 with 5 ticks -> 9 inner boundaries x 39 inner Y ticks; Y: 9 x 49.
    EXPECT_EQ(9 * 39 + 9 * 49, static_cast<int>(pixels.size()));

    CGraph lines;
    SetDefaultGraphFonts(lines);
    lines.m_nTechnique = 11;
    lines.m_nGridStyle = 2;
    // Only X is set on this graph, so the 9 horizontal lines expected below rest on the Y range a
    // new CGraph starts with.
    lines.m_fXMin = 0;
    lines.m_fXMax = 10;
    RecordingSurface rec;
    lines.SetAxisTitles();
    lines.CreateTools(rec);
    lines.DrawXAxis(rec);
    lines.DrawYAxis(rec);
    int gridLines = 0;
    for (const DrawOp& op : rec.OpsOf(DrawOp::Line))
        if (op.pen.style == vnk::PS_DASH) ++gridLines;
    EXPECT_EQ(9 + 9, gridLines);
    EXPECT_TRUE(rec.OpsOf(DrawOp::Pixel).empty());
}

TEST_F(GraphAxes, TitlesAreDrawnWithTheirFontsAndTheRotatedYTitleReadsUpwards)
{
    g.m_nTechnique = 0;
    g.m_fXMin = -0.5f;
    g.m_fXMax = 0.5f;
    Draw();
    // These pointers are used after the loop, so they rely on dc.Ops() handing out its own list
    // and on nothing being drawn or cleared before the checks.
    const DrawOp* xTitle = nullptr;
    const DrawOp* yTitle = nullptr;
    for (const DrawOp& op : dc.Ops()) {
        if (op.kind != DrawOp::Text) continue;
        if (op.text == "Potential / V") xTitle = &op;
        if (op.text == g.m_strYTitle) yTitle = &op;
    }
    ASSERT_TRUE(xTitle && yTitle);
    EXPECT_EQ((g.m_rcPlot.left + g.m_rcPlot.right) / 2, xTitle->pts[0].x);
    EXPECT_EQ(g.m_rcPlot.bottom - 1000, xTitle->pts[0].y);
    EXPECT_EQ(-21 * 25, xTitle->font.lf.lfHeight);
    // Escapement is in tenths of a degree, so 2700 is a turn of 270 degrees.
    EXPECT_EQ(2700, yTitle->font.lf.lfEscapement);
    EXPECT_LT(yTitle->pts[0].x, g.m_rcPlot.left - 600);
    // The text state is left for the caller: black, left/top, the text font.
    EXPECT_EQ(0u, dc.GetTextColor());
    EXPECT_EQ(vnk::OPAQUE, dc.GetBkMode());
    EXPECT_EQ(-11 * 25, dc.CurrentFont().lf.lfHeight);
}
