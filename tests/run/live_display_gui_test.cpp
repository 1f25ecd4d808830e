// The live plot's areas (halves, stacked panels in one or two columns), the growing Y
// axes of plot 1 and plot 2, and the full repaint drawing every panel's points.
#include "platform/DrawSurface.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/QPainterSurface.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

struct Rect {
    int x, y, w, h; // origin (bottom-left in device units), width, height
};

Rect Viewport(const vnk::DrawSurface& dc)
{
    const int x = int(std::lround(dc.DeviceX(0))), y = int(std::lround(dc.DeviceY(0)));
    return {x, y, int(std::lround(dc.DeviceX(10000))) - x, y - int(std::lround(dc.DeviceY(10000)))};
}

void Frame(CRunEngine& e, vnk::DrawSurface& dc, int w, int h)
{
    e.m_nClientWidth = w;
    e.m_nClientHeight = h;
    dc.SetMapMode(vnk::MM_ANISOTROPIC);
    dc.SetWindowExt(10000, 10000);
    e.SetFullView(&dc);
}

} // namespace

TEST(LivePanels, RectanglesOfTheTwoAndThreePanelLayouts)
{
    struct Case {
        int panels, column, panel;
        Rect expected;
    };
    // 1000 x 800: panel heights trunc(0.48 H) = 384 and trunc(0.32 H) = 256; the columns
    // start at 25 and 525, each trunc(W/2 x 0.9) = 450 wide.
    // clang-format off
    const Case cases[] = {
        {2, 0, 1, {0, 784, 1000, 384}}, {2, 0, 2, {0, 384, 1000, 384}},
        {3, 0, 1, {0, 784, 1000, 256}}, {3, 0, 2, {0, 518, 1000, 256}}, {3, 0, 3, {0, 251, 1000, 256}},
        {3, 1, 2, {25, 518, 450, 256}}, {3, 2, 3, {525, 251, 450, 256}}, {2, 2, 1, {525, 784, 450, 384}},
        // Layouts without such a panel: a zero-height area at the top edge; the third panel
        // always takes the three-panel layout.
        {1, 0, 2, {0, 0, 1000, 0}},     {4, 1, 1, {25, 0, 450, 0}},       {1, 0, 3, {0, 251, 1000, 256}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.panels << " panels, column " << c.column << ", panel " << c.panel);
        CRunEngine e;
        vnk::RecordingSurface dc(1000, 800);
        Frame(e, dc, 1000, 800);
        e.m_nPanels = c.panels;
        const int index = (c.column == 2 ? 3 : 0) + c.panel - 1;
        e.m_fPanelYMin[index] = -3e-6f;
        e.m_fPanelYMax[index] = 7e-6f;
        e.SelectPanel(&dc, c.column, c.panel);
        const Rect r = Viewport(dc);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
        EXPECT_EQ(e.m_graph.m_nAspectX, c.expected.w);
        EXPECT_EQ(e.m_graph.m_nAspectY, c.expected.h);
        EXPECT_FLOAT_EQ(e.m_graph.m_fYMin, -3e-6f); // the panel's own range
        EXPECT_FLOAT_EQ(e.m_graph.m_fYMax, 7e-6f);
    }
    // One panel: the panel 1 selectors keep the full view and the graph's range.
    CRunEngine e;
    vnk::RecordingSurface dc(1000, 800);
    Frame(e, dc, 1000, 800);
    e.m_nPanels = 1;
    e.m_graph.m_fYMax = 1e-6f;
    e.SetLeftPanel1(&dc);
    const Rect r = Viewport(dc);
    EXPECT_EQ(r.y, 800);
    EXPECT_EQ(r.h, 800);
    EXPECT_FLOAT_EQ(e.m_graph.m_fYMax, 1e-6f);
}

TEST(LivePanels, HalvesRestoreTheirOwnStoredRanges)
{
    CRunEngine e;
    vnk::RecordingSurface dc(1000, 800);
    Frame(e, dc, 1000, 800);
    e.m_fPlot1XMin = -0.5f, e.m_fPlot1XMax = 0.5f, e.m_fPlot1YMin = -1e-6f, e.m_fPlot1YMax = 1e-6f;
    e.m_fPlot2XMin = -0.5f, e.m_fPlot2XMax = 0.5f, e.m_fPlot2YMin = -1e-5f, e.m_fPlot2YMax = 1e-5f;
    e.SetRightPlotArea(&dc);
    Rect r = Viewport(dc);
    EXPECT_EQ(r.x, 550);
    EXPECT_EQ(r.y, 760);
    EXPECT_EQ(r.w, 450);
    EXPECT_EQ(r.h, 720);
    EXPECT_FLOAT_EQ(e.m_graph.m_fYMax, 1e-5f);
    e.SetLeftPlotArea(&dc);
    r = Viewport(dc);
    EXPECT_EQ(r.x, 50);
    EXPECT_FLOAT_EQ(e.m_graph.m_fYMax, 1e-6f);
}

TEST(LiveAxes, HalfHeightsOfAGrownAxis)
{
    struct Case {
        float value, expected;
    };
    const Case cases[] = {{3.2e-6f, 5e-6f},  {5.0e-6f, 1e-5f}, {1.5e-6f, 2e-6f}, {-1e-6f, 2e-6f},
                          {4.99e-6f, 5e-6f}, {2.5e-9f, 5e-9f}, {0.0f, 7e-6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FLOAT_EQ(LiveHalfHeight(c.value, 7e-6f), c.expected);
    }
}

TEST(LiveAxes, EachPlotGrowsItsOwnAxisUnlessFrozen)
{
    CRunEngine e;
    vnk::RecordingSurface dc(1000, 800);
    Frame(e, dc, 1000, 800);
    e.m_fYRange = e.m_fYRange2 = 1e-6f;
    e.m_graph.m_fYMin = -1e-6f, e.m_graph.m_fYMax = 1e-6f;
    e.StorePlotRanges(1);
    e.StorePlotRanges(2);

    e.CheckYRange(&dc, 1.0009e-6f * 0.999f); // inside the axis and within 1.001 x the range
    EXPECT_FLOAT_EQ(e.m_fYRange, 1e-6f);
    EXPECT_TRUE(dc.Ops().empty());

    e.SetRightPlotArea(&dc);
    e.CheckY2Range(&dc, -3.2e-6f);
    EXPECT_FLOAT_EQ(e.m_fYRange2, 5e-6f);
    EXPECT_FLOAT_EQ(e.m_fPlot2YMin, -5e-6f);
    EXPECT_FLOAT_EQ(e.m_fPlot2YMax, 5e-6f);
    EXPECT_FLOAT_EQ(e.m_fYRange, 1e-6f); // plot 1 untouched
    EXPECT_FLOAT_EQ(e.m_fPlot1YMax, 1e-6f);
    EXPECT_FALSE(dc.Ops().empty()); // the plot was repainted

    g_bYFreezeDuringRun = 1;
    e.CheckYRange(&dc, 4e-5f);
    g_bYFreezeDuringRun = 0;
    EXPECT_FLOAT_EQ(e.m_fYRange, 1e-6f);
}

TEST(LiveRepaint, ThreePanelsInTwoColumnsEachDrawTheirChannel)
{
    const int W = 800, H = 600;
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto surface = std::make_unique<vnk::QPainterSurface>(&image);
    vnk::DrawSurface& dc = *surface;
    CRunEngine e;
    g_nPlotWidth = W;
    g_nPlotHeight = H;
    Frame(e, dc, W, H);
    e.m_nTechnique = 11; // i-t with the second electrode: left channel 1, right channel 2
    e.m_bSecondElectrode = 1;
    e.m_nPanels = 3;
    e.m_graph.m_nSymbol = 0;
    e.m_graph.m_crCurve = 0x0000FF;
    e.m_graph.m_fXMin = 0, e.m_graph.m_fXMax = 10;
    e.m_graph.CreateTools(dc);
    const int n = 200, half = e.m_nDataLength / 2;
    for (int k = 0; k < n; ++k) {
        e.m_pfX[k] = k * 0.05f;
        e.m_pfY[k] = static_cast<float>(0.5e-6 * std::sin(k * 0.1));
        e.m_pfY[half + k] = static_cast<float>(3e-6 * std::cos(k * 0.1));
    }
    e.m_nPoints = n;
    for (int p = 0; p < 6; ++p) {
        e.m_fPanelYMin[p] = p < 3 ? -1e-6f : -5e-6f;
        e.m_fPanelYMax[p] = p < 3 ? 1e-6f : 5e-6f;
    }
    e.RedrawRunPlot(&dc);
    surface.reset();
    // Every one of the six panels holds curve-coloured pixels.
    auto curvePixels = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, H); ++y)
            for (int x = x0; x < x1; ++x)
                if (image.pixel(x, y) == qRgb(255, 0, 0)) ++count;
        return count;
    };
    const int tops[3] = {H - int(0.02 * H) - int(0.32 * H),
                         H - int(H / 3.0 + 0.02 * H) - int(0.32 * H),
                         H - int(2.0 * H / 3 + 0.02 * H) - int(0.32 * H)};
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p + 1);
        const int top = tops[p], bottom = top + int(0.32 * H);
        EXPECT_GT(curvePixels(int(0.025 * W), W / 2, top, bottom), 20);
        EXPECT_GT(curvePixels(W / 2 + int(0.025 * W), W, top, bottom), 20);
    }
    EXPECT_EQ(g_bRepaintWanted, 0);
}

TEST(LiveAxes, LogarithmicAndPhaseAxesGrowInFixedSteps)
{
    struct Case {
        int plot; // 1 tenths, 2 fives
        float yMin, yMax, value;
        float newMin, newMax;
    };
    const Case cases[] = {
        {1, -6, -4, -3.75f, -6, -3.7f}, {1, -6, -4, -6.25f, -6.3f, -4}, {1, -6, -4, -5, -6, -4},
        {2, -90, 0, 12, -90, 15},       {2, -90, 0, -93, -95, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.plot << " " << c.value);
        CRunEngine e; // no surface: the axis drawing would round the limits to its ticks
        e.m_nTechnique = 3;
        e.m_graph.m_fYMin = c.yMin, e.m_graph.m_fYMax = c.yMax;
        if (c.plot == 1) e.ExpandYRangeByTenths(nullptr, c.value);
        else e.ExpandYRangeByFives(nullptr, c.value);
        EXPECT_NEAR(e.m_graph.m_fYMin, c.newMin, 1e-5);
        EXPECT_NEAR(e.m_graph.m_fYMax, c.newMax, 1e-5);
    }
    // A value no step reaches leaves the axis alone.
    CRunEngine e;
    e.m_graph.m_fYMin = -6, e.m_graph.m_fYMax = -4;
    e.ExpandYRangeByTenths(nullptr, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(e.m_graph.m_fYMax, -4);
}

TEST(LiveAxes, NyquistRefitIsSquareFromZeroOrBelow)
{
    struct Case {
        float reMin, reMax, imMin, imMax;
        float low, high;
    };
    const Case cases[] = {
        {10, 340, -250, -5, 0, 400}, // every real part and every -Z'' positive: from 0
        {-12, 80, -95, 3, -20, 100}, // a negative real part: rounded up below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reMin);
        CRunEngine e;
        e.m_fZReMin = c.reMin, e.m_fZReMax = c.reMax, e.m_fZImMin = c.imMin, e.m_fZImMax = c.imMax;
        e.m_graph.m_fYMin = 0, e.m_graph.m_fYMax = 1;
        e.FitYRangeToValues(nullptr, c.reMax, -c.imMin);
        EXPECT_FLOAT_EQ(e.m_graph.m_fXMin, c.low);
        EXPECT_FLOAT_EQ(e.m_graph.m_fYMin, c.low);
        EXPECT_FLOAT_EQ(e.m_graph.m_fXMax, c.high);
        EXPECT_FLOAT_EQ(e.m_graph.m_fYMax, c.high);
        EXPECT_FLOAT_EQ(e.m_fPlot1YMax, c.high);
    }
}
