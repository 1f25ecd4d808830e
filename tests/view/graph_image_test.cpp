// Palettes, the colour-map image and the oblique wire plot.
#include "GraphTestSupport.h"

#include "platform/RecordingSurface.h"

#include <string>
#include <vector>

using vnk::DrawOp;
using vnk::RecordingSurface;
using vnk::RGB;

namespace {

// The default scene is an image of 200 by 100 with a step of 10 and values from 0 to 1e-9. Tests
// that need another shape or direction change g before CreateTools and the axes call, since those
// fix the plot box that cells and points are placed in.
class GraphImage : public GraphGlobalsGuard {
protected:
    GraphImage() : dc(1000, 1000)
    {
        SetDefaultGraphFonts(g);
        g.m_nAspectX = 1000;
        g.m_nAspectY = 1000;
        g.m_fXMin = 0;
        g.m_fXMax = 200;
        g.m_fYMin = 0;
        g.m_fYMax = 100;
        g.m_fImageStep = 10;
        g.m_fZMin = 0;
        g.m_fZMax = 1e-9f;
    }

    vnk::COLORREF Palette(int palette, int level)
    {
        g.m_nPalette = palette;
        // A marker colour: SetPaletteColour leaves m_crFill alone for a level or palette it does
        // not know, and the marker then shows through.
        g.m_crFill = 0x123456;
        g.SetPaletteColour(level);
        return g.m_crFill;
    }

    CGraph g;
    RecordingSurface dc;
};

} // namespace

// Levels run from 0 to 1279. Palette 0 fits five ramps of 256 levels: level 300 is 44 into the
// second, so red is 255 - 44 = 211, and level 1000 is 232 into the fourth, so green is 255 - 232 =
// 23.
TEST_F(GraphImage, PaletteLevels)
{
    struct Case {
        int palette, level;
        vnk::COLORREF colour;
    } cases[] = {
        {0, 0, RGB(255, 0, 0)},
        {0, 300, RGB(211, 255, 0)},
        {0, 600, RGB(0, 255, 88)},
        {0, 1000, RGB(0, 23, 255)},
        {0, 1279, RGB(255, 0, 255)},
        {0, 1280, 0x123456},
        {0, -1, 0x123456},
        {1, 0, RGB(0, 135, 0)},
        {1, 500, RGB(108, 255, 108)},
        {1, 800, RGB(234, 255, 150)},
        {1, 1279, RGB(192, 150, 2)},
        {2, 0, RGB(55, 55, 55)},
        {2, 1279, RGB(255, 255, 255)},
        {3, 0, RGB(110, 0, 0)},
        {3, 464, RGB(255, 0, 0)},
        {3, 1279, RGB(255, 254, 254)},
        {4, 464, RGB(0, 255, 0)},
        {5, 1279, RGB(254, 254, 255)},
        {6, 10, 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.palette << "/" << c.level);
        EXPECT_EQ(c.colour, Palette(c.palette, c.level));
    }
}

// The longer side fills 7000 units. At 200 by 100 the height is 3500, centred on 5500, which gives
// 3750 to 7250.
TEST_F(GraphImage, ImageBoxKeepsTheImageShape)
{
    g.CreateTools(dc);
    g.DrawImageAxes(dc);
    EXPECT_EQ(2000, g.m_rcPlot.left);
    EXPECT_EQ(9000, g.m_rcPlot.right);
    EXPECT_EQ(5500 - 1750, g.m_rcPlot.bottom);
    EXPECT_EQ(5500 + 1750, g.m_rcPlot.top);
    // The colour bar: one band per level.
    EXPECT_EQ(1280u, dc.OpsOf(DrawOp::Fill).size());
    std::vector<std::string> texts = dc.Texts();
    // The two escapes are the UTF-8 bytes of the micro sign; the m after them is no hex digit, so
    // it ends the second escape.
    EXPECT_EQ("0 \xC2\xB5m", texts[0]);
    EXPECT_EQ("200 \xC2\xB5m", texts[1]);
    EXPECT_EQ("0.00e+0 A", texts[4]);
    EXPECT_EQ("1.00e-9 A", texts.back());

    // With this global set the unit is written as plain "um". For the 50 by 100 image the height
    // takes the full 7000 and the width becomes 3500, measured from the unchanged left edge at
    // 2000.
    g_bOrientalWindows = 1;
    CGraph tall;
    SetDefaultGraphFonts(tall);
    tall.m_fXMax = 50;
    tall.m_fYMax = 100;
    tall.m_nProbeQuantity = 1;
    RecordingSurface rec;
    tall.CreateTools(rec);
    tall.DrawImageAxes(rec);
    EXPECT_EQ(2000 + 3500, tall.m_rcPlot.right);
    EXPECT_EQ(9000, tall.m_rcPlot.top);
    EXPECT_EQ("50 um", rec.Texts()[1]);
    EXPECT_EQ("0.0000 V", rec.Texts()[4]);
}

TEST_F(GraphImage, CellsTakeThePaletteColourAndTheTopOfTheRangeStaysInThePalette)
{
    g.m_nPalette = 2;
    g.CreateTools(dc);
    g.DrawImageAxes(dc);
    // Without this the 1280 fills of the colour bar would be counted as cells.
    dc.Clear();
    g.DrawImageCell(dc, 0, 0, 0);
    // The top value has to land on level 1279. Level 1280 has no colour, so the cell would
    // otherwise keep the fill colour of the one before it.
    g.DrawImageCell(dc, 3, 2, 1e-9f); // z = ZMax
    g.DrawImageCell(dc, 4, 2, 5e-9f); // above the range
    std::vector<DrawOp> cells = dc.OpsOf(DrawOp::Fill);
    ASSERT_EQ(3u, cells.size());
    EXPECT_EQ(RGB(55, 55, 55), cells[0].brush.color);
    EXPECT_EQ(RGB(255, 255, 255), cells[1].brush.color);
    EXPECT_EQ(RGB(255, 255, 255), cells[2].brush.color);
    // Cell (0, 0) starts at the top-left corner and extends right and down.
    EXPECT_EQ(g.m_rcPlot.left, cells[0].pts[0].x);
    EXPECT_EQ(g.m_rcPlot.top, cells[0].pts[0].y);
    EXPECT_GT(cells[0].pts[1].x, g.m_rcPlot.left);
    EXPECT_LT(cells[0].pts[1].y, g.m_rcPlot.top);

    g.m_nPalette = 0;
    dc.Clear();
    g.DrawImageCell(dc, 1, 1, 1e-9f);
    EXPECT_EQ(RGB(255, 0, 255), dc.OpsOf(DrawOp::Fill)[0].brush.color);

    // With equal ends there is no span to scale by, so the level must not come from a division.
    // Red is level 0 of palette 0, which is still selected.
    g.m_fZMax = g.m_fZMin; // an empty value range draws the first level
    dc.Clear();
    g.DrawImageCell(dc, 1, 1, 0);
    EXPECT_EQ(RGB(255, 0, 0), dc.OpsOf(DrawOp::Fill)[0].brush.color);
}

// A negative m_fImageX makes column 0 the rightmost one, with its right side on the plot edge, and
// the cell extends to the left from there.
TEST_F(GraphImage, NegativeScanDirectionStartsAtTheRightEdge)
{
    g.m_fImageX = -200;
    g.m_fXMin = -200;
    g.m_fXMax = 0;
    g.CreateTools(dc);
    g.DrawImageAxes(dc);
    dc.Clear();
    g.DrawImageCell(dc, 0, 0, 0);
    std::vector<DrawOp> cells = dc.OpsOf(DrawOp::Fill);
    ASSERT_EQ(1u, cells.size());
    EXPECT_EQ(g.m_rcPlot.right, cells[0].pts[1].x); // right edge of the cell
    EXPECT_LT(cells[0].pts[0].x, g.m_rcPlot.right);
}

// Y is widened from 50 to 100 to match X. Front and back faces are both 5000 units square, the
// back one shifted by 2500 to the right and upwards.
TEST_F(GraphImage, ObliqueBoxStretchesTheShorterAxisAndProjectsDepth)
{
    g.m_fXMax = 100;
    g.m_fYMax = 50;
    g.m_nPlotMode = 2;
    g.CreateTools(dc);
    g.DrawObliqueAxes(dc);
    EXPECT_EQ(0.0f, g.m_fYMin);
    EXPECT_EQ(100.0f, g.m_fYMax);
    EXPECT_EQ((GraphRect{2000, 7000, 2000, 7000}), g.m_rcPlot);
    EXPECT_EQ((GraphRect{4500, 9500, 4500, 9500}), g.m_rcBack);

    g.ProjectObliquePoint(0, 0, 0); // depth low: on the back face
    EXPECT_EQ((vnk::POINT{4500, 4500}), g.m_ptProjected);
    g.ProjectObliquePoint(0, 100, 0); // depth high: on the front face
    EXPECT_EQ((vnk::POINT{2000, 2000}), g.m_ptProjected);
    // From the front corner at 2000, full X adds 5000 across and the top value adds 5000 upwards,
    // giving 7000 for both.
    g.ProjectObliquePoint(100, 100, 1e-9f);
    EXPECT_EQ((vnk::POINT{7000, 7000}), g.m_ptProjected);

    // One row drawn as a polyline through the projected points.
    for (int p = 0; p < 11; ++p) g.m_afLine[p] = 1e-10f * p;
    g.m_fImageStep = 10;
    dc.Clear();
    g.DrawObliqueLine(dc, 0, 0, 11);
    EXPECT_EQ(10u, dc.OpsOf(DrawOp::Line).size());
    std::vector<std::string> texts = dc.Texts();
    EXPECT_TRUE(texts.empty());
}

// The six box numbers read as three pairs of ends. Modes 3 to 5 turn round the first two pairs,
// both or one of them, while 6 and 7 move the 0 to 5 value range into the second pair. Equal X and
// Y spans leave nothing to stretch.
TEST_F(GraphImage, ObliqueModesExchangeTheAxes)
{
    g.m_fXMax = 100;
    g.m_fYMax = 100;
    g.m_fZMax = 5;
    g.m_bReverseZ = 1;
    struct Case {
        int mode;
        float box[6];
    } cases[] = {
        {2, {0, 100, 0, 100, 5, 0}}, {3, {100, 0, 100, 0, 5, 0}}, {4, {0, 100, 100, 0, 5, 0}},
        {5, {100, 0, 0, 100, 5, 0}}, {6, {0, 100, 5, 0, 100, 0}}, {7, {0, 100, 0, 5, 0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g.m_nPlotMode = c.mode;
        g.CreateTools(dc);
        g.DrawObliqueAxes(dc);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(c.box[k], g.m_afBox[k]) << k;
        // Released in each pass so that the next mode creates its tools afresh.
        g.ReleaseTools(dc);
    }
    dc.Clear();
    g.m_nPlotMode = 1; // not an oblique mode: no line
    g.DrawObliqueLine(dc, 0, 0, 5);
    EXPECT_TRUE(dc.Ops().empty());
}
