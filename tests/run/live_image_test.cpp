// The live image: how a pixel outside the colour range widens it (and waits for the redraw
// instead of drawing), that a range which cannot grow by its rule still grows, and that the
// redraw walks only the pixels measured so far.
#include "platform/RecordingSurface.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSide = 512;

struct ImageEngine {
    ImageEngine()
    {
        g_nPlotWidth = 640;
        g_nPlotHeight = 480;
        dc.SetMapMode(vnk::MM_ANISOTROPIC);
        dc.SetWindowExt(10000, 10000);
        e.m_nClientWidth = 640;
        e.m_nClientHeight = 480;
        e.SetFullView(&dc);
        e.m_nTechnique = 23;
        e.m_fIncrDist = 1;
        e.m_fXDistance = 4;
        e.m_fYDistance = 3;
        EXPECT_TRUE(e.SetUpImageGeometry());
        g_bRepaintWanted = 0;
    }
    ~ImageEngine() { g_bRepaintWanted = 0; }
    size_t Fills() const { return dc.OpsOf(vnk::DrawOp::Fill).size(); }
    vnk::RecordingSurface dc{640, 480};
    CRunEngine e;
};

TEST(LiveImage, PixelOutsideTheRangeWidensItAndWaitsForTheRedraw)
{
    struct Case {
        const char* name;
        int mode;
        float lo, hi, absI0, step, value;
        float newLo, newHi;
    } cases[] = {
        {"current inside", 0, 0.9f, 1.1f, 1, 1, 1.0f, 0.9f, 1.1f},
        {"current above: 20 % of i0, once", 0, 0.9f, 1.1f, 1, 1, 2.0f, 0.9f, 1.3f},
        {"current below: 10 % of i0", 0, 0.9f, 1.1f, 1, 1, 0.5f, 0.8f, 1.1f},
        {"potential below: 10 mV past it", 1, 0.0f, 0.02f, 0, 1, -0.5f, -0.51f, 0.02f},
        {"height: whole steps", 2, -1, 1, 0, 1, 3.5f, -1, 4},
        {"impedance above: x 1.1", 3, 100, 200, 0, 1, 300, 100, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEngine t;
        t.e.m_nScanMode = c.mode;
        t.e.m_fAbsI0 = c.absI0;
        t.e.m_fHeightRangeStep = c.step;
        t.e.m_graph.m_fZMin = c.lo;
        t.e.m_graph.m_fZMax = c.hi;
        t.e.PlotImagePixel(&t.dc, 1, 1, c.value);
        EXPECT_FLOAT_EQ(t.e.m_graph.m_fZMin, c.newLo);
        EXPECT_FLOAT_EQ(t.e.m_graph.m_fZMax, c.newHi);
        const bool widened = c.newLo != c.lo || c.newHi != c.hi;
        EXPECT_EQ(g_bRepaintWanted, widened ? 1 : 0);
        EXPECT_EQ(t.Fills(), widened ? 0u : 1u);
        if (widened) {
            EXPECT_FLOAT_EQ(t.e.m_fImageZMin, c.newLo);
            EXPECT_FLOAT_EQ(t.e.m_fImageZMax, c.newHi);
        }
    }
}

TEST(LiveImage, RangeThatCannotGrowByItsRuleStillTakesTheValueIn)
{
    // i0 = 0 (no quiet time, no earlier current) leaves the range 0 .. 0, and a height step
    // of 0 would never reach the value: repeated redraws take the value in all the same.
    for (int mode : {0, 2, 4}) {
        SCOPED_TRACE(mode);
        ImageEngine t;
        t.e.m_nScanMode = mode;
        t.e.m_fAbsI0 = 0;
        t.e.m_fHeightRangeStep = 0;
        t.e.m_graph.m_fZMin = t.e.m_graph.m_fZMax = 0;
        const float value = mode == 0 ? 2e-9f : 3.0f;
        int calls = 0;
        for (; calls < 20 && t.Fills() == 0; ++calls) t.e.PlotImagePixel(&t.dc, 0, 0, value);
        EXPECT_LT(calls, 20);
        EXPECT_GE(t.e.m_graph.m_fZMax, value);
    }
}

TEST(LiveImage, RedrawWalksOnlyTheMeasuredPixels)
{
    struct Case {
        const char* name;
        int xLong, rowsDone, columnsDone, pixelX, pixelY;
        size_t cells;
    } cases[] = {
        {"nothing yet", 0, 0, 0, -1, 0, 0},
        {"X long: row 0 and row 1 up to pixel 2", 0, 1, 0, 2, 1, 4 + 3},
        {"X long: all rows done, index past the end", 0, 3, 0, 4, 3, 12},
        {"Y long: column 0 and column 1 up to pixel 1", 1, 0, 1, 1, 1, 3 + 2},
        {"Y long: all columns done", 1, 0, 4, 4, 3, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageEngine t;
        // Pixels inside the range everywhere, also beyond the image's 4 x 3.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) t.e.m_pfImage[y * kSide + x] = 1.0f;
        t.e.m_nScanMode = 0;
        t.e.m_fImageZMin = 0.5f;
        t.e.m_fImageZMax = 1.5f;
        t.e.m_bXLongDirection = c.xLong;
        t.e.m_nRowsDone = c.rowsDone;
        t.e.m_nColumnsDone = c.columnsDone;
        t.e.m_nPixelX = c.pixelX;
        t.e.m_nPixelY = c.pixelY;
        g_bRepaintWanted = 1;
        t.e.RedrawImage(&t.dc);
        const size_t axesOnly = [&] {
            ImageEngine empty;
            empty.e.m_fImageZMin = 0.5f;
            empty.e.m_fImageZMax = 1.5f;
            empty.e.m_nPixelX = -1;
            empty.e.RedrawImage(&empty.dc);
            return empty.Fills();
        }();
        EXPECT_EQ(t.Fills() - axesOnly, c.cells);
        EXPECT_EQ(g_bRepaintWanted, 0);
    }
}

} // namespace

namespace {

// The impedance image stores Z' and Z'' and shows |Z|: a redraw shows |Z| too, so a range
// around |Z| stays as it is (Z' alone would lie below it and widen it).
TEST(LiveImage, ImpedanceRedrawShowsTheMagnitude)
{
    ImageEngine t;
    t.e.m_nScanMode = 3;
    for (int x = 0; x < 4; ++x) {
        t.e.m_pfImage[x] = 3.0f;
        t.e.m_pfImage2[x] = -4.0f;
    }
    t.e.m_fImageZMin = 4.5f;
    t.e.m_fImageZMax = 5.5f;
    t.e.m_nRowsDone = 1;
    t.e.m_nPixelX = -1;
    g_bRepaintWanted = 1;
    t.e.RedrawImage(&t.dc);
    EXPECT_EQ(g_bRepaintWanted, 0);
    EXPECT_EQ(t.e.m_graph.m_fZMin, 4.5f);
    EXPECT_EQ(t.e.m_graph.m_fZMax, 5.5f);
}

} // namespace
