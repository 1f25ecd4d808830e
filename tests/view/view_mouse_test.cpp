// Gesture scripts on the mouse controller in logical units: zoom boxes, axis drags, a point
// drag, a drawn baseline, the cursor lock and its read-out, and manual measurements.
#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "technique/TechniqueId.h"
#include "view/mouse/CViewMouse.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class ViewMouse : public ::testing::Test {
protected:
    ViewMouse()
    {
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        doc->m_bPlotEnabled = 1;
        mouse.SetDocument(doc.get());
        g_bCursorLock = 0;
        g_bPeakRetentionTime = g_bPeakCurrent = g_bPeakArea = 1;
        g_bPeakHalfWidth = 0;
    }
    ~ViewMouse() override { g_bCursorLock = 0; }

    // n points x = x0 .. x1 with y = f(x) in the present and the working data.
    template <class F> void Fill(int technique, int n, double x0, double x1, F f)
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = technique;
        for (int i = 0; i < n; ++i) {
            const double x = x0 + (x1 - x0) * i / (n - 1);
            d.m_pfDataX[i] = d.m_pfX[i] = float(x);
            d.m_pfDataY[i] = d.m_pfY[i] = float(f(x));
        }
        d.m_nPoints = d.m_nDataPoints = n;
        d.m_nDataFirstPoint = 0;
        d.m_nDataLastPoint = n;
    }
    // A paint of the box 2000..9500 over x0..x1, y0..y1.
    void Paint(float x0, float x1, float y0, float y1)
    {
        ViewGeometry g;
        g.xMin = x0;
        g.xMax = x1;
        g.yMin = y0;
        g.yMax = y1;
        mouse.OnPaint(g, 0, 250, 1.5f);
    }
    void Drag(vnk::POINT a, vnk::POINT b)
    {
        mouse.OnMouseMove(a);
        mouse.OnLButtonDown(a);
        mouse.OnMouseMove(b);
        mouse.OnLButtonUp(b);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> t;
        for (const auto& x : mouse.Overlay().texts) t.push_back(x.text);
        return t;
    }

    vnk::test::TempFolder folder;
    std::unique_ptr<CRoDoc> doc;
    CViewMouse mouse{nullptr};
};

double Gauss(double x, double c, double w) { return std::exp(-std::pow((x - c) / w, 2)); }

} // namespace

TEST_F(ViewMouse, ZoomBoxEitherWayAndADegenerateOneRefused)
{
    Fill(0, 100, 0, 1, [](double x) { return x; });
    doc->m_bZoomMode = 1;
    for (bool reverse : {false, true}) {
        doc->m_bZoomed = 0;
        Paint(0, 7.5f, 0, 7.5f);
        const vnk::POINT a{3000, 3000}, b{6000, 7000};
        reverse ? Drag(b, a) : Drag(a, b);
        EXPECT_EQ(doc->m_bZoomed, 1);
        EXPECT_FLOAT_EQ(mouse.m_geom.xMin, 1.0f);
        EXPECT_FLOAT_EQ(mouse.m_geom.xMax, 4.0f);
        EXPECT_FLOAT_EQ(mouse.m_geom.yMin, 1.0f);
        EXPECT_FLOAT_EQ(mouse.m_geom.yMax, 5.0f);
    }
    doc->m_bZoomed = 0;
    Paint(0, 7.5f, 0, 7.5f);
    mouse.OnLButtonDown({3000, 3000});
    mouse.OnMouseMove({6000, 3000});
    // The rubber box is drawn while the button is held.
    EXPECT_EQ(mouse.Overlay().lines.size(), 4u);
    mouse.OnLButtonUp({6000, 3000});
    EXPECT_EQ(doc->m_bZoomed, 0);
    EXPECT_FLOAT_EQ(mouse.m_geom.xMax, 7.5f);
}

TEST_F(ViewMouse, AxisDragsRescaleWithTheZoneRules)
{
    Fill(0, 100, 0, 1, [](double x) { return x; });
    Paint(0, 1, 0, 1);
    mouse.OnMouseMove({3000, 1700});
    EXPECT_EQ(mouse.m_bOverXAxis, 1);
    EXPECT_EQ(mouse.m_cursor, CursorShape::SizeWE);
    mouse.OnLButtonDown({3000, 1700});
    mouse.OnLButtonUp({5000, 1700});
    EXPECT_NEAR(mouse.m_geom.xMin, 1 - 6500.0 / 4500.0, 1e-6);
    EXPECT_EQ(doc->m_bZoomed, 1);
    // Y axis: the far end stays for a drag inside the lower half.
    Paint(0, 1, 0, 1);
    mouse.OnMouseMove({1700, 3000});
    EXPECT_EQ(mouse.m_cursor, CursorShape::SizeNS);
    mouse.OnLButtonDown({1700, 3000});
    mouse.OnLButtonUp({1700, 5000});
    EXPECT_NEAR(mouse.m_geom.yMin, 1 - 6500.0 / 4500.0, 1e-6);
    // Across the box: refused with the view's message.
    Paint(0, 1, 0, 1);
    vnk::test::PromptRecorder boxes;
    mouse.OnMouseMove({3000, 1700});
    mouse.OnLButtonDown({1500, 1700});
    mouse.m_nDragStartX = 1500;
    mouse.OnLButtonUp({9700, 1700});
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"No axis operation is taken for the range selected."}));
    EXPECT_FLOAT_EQ(mouse.m_geom.xMin, 0.0f);
    // Released outside the window: nothing changes.
    mouse.OnLButtonDown({3000, 1700});
    mouse.OnLButtonUp({5000, 1700}, false);
    EXPECT_FLOAT_EQ(mouse.m_geom.xMin, 0.0f);
}

TEST_F(ViewMouse, ZoomAndAxisDragReturnTheDivisionsToAutomatic)
{
    // Axis Options left 5 long divisions and 5 short ticks on both axes; a zoom, a zoom box
    // that is refused and an axis drag each let the graph choose them again.
    Fill(0, 100, 0, 1, [](double x) { return x; });
    const struct {
        const char* gesture;
        bool zoomMode;
        vnk::POINT a, b;
        int zoomed;
    } cases[] = {
        {"zoom box", true, {3000, 3000}, {6000, 7000}, 1},
        {"refused zoom box", true, {3000, 3000}, {6000, 3000}, 0},
        {"x-axis drag", false, {3000, 1700}, {5000, 1700}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gesture);
        doc->m_bZoomMode = c.zoomMode;
        doc->m_bZoomed = 0;
        doc->m_nLongDivX = doc->m_nShortTicksX = doc->m_nLongDivY = doc->m_nShortTicksY = 5;
        Paint(0, 1, 0, 1);
        Drag(c.a, c.b);
        EXPECT_EQ(doc->m_bZoomed, c.zoomed);
        EXPECT_EQ(doc->m_nLongDivX, 0);
        EXPECT_EQ(doc->m_nShortTicksX, 0);
        EXPECT_EQ(doc->m_nLongDivY, 0);
        EXPECT_EQ(doc->m_nShortTicksY, 0);
    }
}

TEST_F(ViewMouse, ImpedancePointDragStoresTheNegatedPowerOfTen)
{
    Fill(14, 76, 0, 7.5, [](double) { return 2.0; });
    doc->m_bPointModifyMode = 1;
    doc->m_bOverridePointModify = 1;
    doc->m_nModifySelection = 1;
    Paint(0, 7.5f, 0, 7.5f);
    // x = 3.0 is point 30; dragged up by 1000 units = 1 decade.
    mouse.OnLButtonDown({5000, 4000});
    EXPECT_EQ(mouse.m_nPickIndex, 30);
    mouse.OnMouseMove({5000, 5000});
    mouse.OnLButtonUp({5000, 5000});
    EXPECT_FLOAT_EQ(doc->m_pfDataY[30], 3.0f);
    EXPECT_NEAR(doc->m_pfY[30], -1000.0, 0.01);
    EXPECT_EQ(doc->m_abProcessed[12], 1);
    EXPECT_FLOAT_EQ(doc->m_pfY[31], 2.0f);
}

TEST_F(ViewMouse, DrawnBaselineIsSubtracted)
{
    Fill(0, 76, 0, 7.5, [](double x) { return 1.0 + 0.5 * x; });
    doc->m_bBaselineCorrMode = 1;
    doc->m_bOverrideBaselineCorr = 1;
    Paint(0, 7.5f, 0, 7.5f);
    Drag({3000, 3500}, {7000, 5500}); // (1, 1.5) to (5, 3.5): the data's own line
    EXPECT_EQ(doc->m_bBaselineCorrMode, 0);
    // Between the picks the data lose the line's slope; beyond the second pick the
    // correction stays at its value there; before the first pick nothing changes.
    for (int i : {10, 30, 49}) EXPECT_NEAR(doc->m_pfDataY[i], 1.5, 1e-5) << i;
    EXPECT_NEAR(doc->m_pfDataY[70], 2.5, 1e-5);
    EXPECT_NEAR(doc->m_pfDataY[5], 1.25, 1e-6);
    EXPECT_NEAR(doc->m_pfY[40], 1.5, 1e-5);
    EXPECT_EQ(doc->m_strDataTitle, "Baseline Corr Unsaved");
    EXPECT_EQ(doc->m_abProcessed[10], 1);
}

// A CV of two segments 0.1 V a point, 0 V up to the vertex at 0.5 V (the first point of the
// second segment) and back to 0 V. A line drawn on one segment corrects that segment through
// its last point, the vertex it shares when the sweep reaches it there, and leaves the other
// segment as measured. Worked by hand for a line of slope 1 from 0.1 V: the points from it
// lose (x - 0.1), those past its far end at 0.3 V what that end lost, 0.2; drawn on the way
// back from 0.3 V they lose (x - 0.3), so 0.2 V gains 0.1 and 0.1 V and on gain 0.2; a level
// line at 0.3 takes 0.3 from every point of its segment.
TEST_F(ViewMouse, DrawnBaselineCorrectsTheSegmentShownAndNoOther)
{
    const float x[11] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0};
    const auto y = [&](int i) { return i <= 5 ? 1.0f + x[i] : 2.0f - x[i]; };
    const struct {
        const char* name;
        int first, last, segment;
        vnk::POINT a, b; // (0.1, 0.3) and (0.3, 0.5), or level at 0.3
        float taken[11];
    } cases[] = {
        {"a sloped line on segment 1",
         0,
         5,
         1,
         {3500, 4250},
         {6500, 5750},
         {0, 0, 0.1f, 0.2f, 0.2f, 0.2f, 0, 0, 0, 0, 0}},
        {"a level line on segment 1",
         0,
         5,
         1,
         {3500, 4250},
         {6500, 4250},
         {0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0, 0, 0, 0, 0}},
        {"a level line on segment 2",
         5,
         11,
         2,
         {3500, 4250},
         {6500, 4250},
         {0, 0, 0, 0, 0, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
        {"a sloped line on segment 2, drawn from 0.3 V back to 0.1 V",
         5,
         11,
         2,
         {6500, 5750},
         {3500, 4250},
         {0, 0, 0, 0, 0, 0, 0, 0, -0.1f, -0.2f, -0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = TECH_CV;
        d.m_nPoints = d.m_nDataPoints = 11;
        for (int i = 0; i < 11; ++i) {
            d.m_pfDataX[i] = d.m_pfX[i] = x[i];
            d.m_pfDataY[i] = d.m_pfY[i] = y(i);
        }
        d.m_nDataFirstPoint = c.first;
        d.m_nDataLastPoint = c.last;
        d.m_nDataSegmentFrom = d.m_nDataSegmentTo = c.segment;
        d.m_nBaselineCorrSegments = d.m_nDataBaselineCorrSegments = 0;
        d.m_bBaselineCorrMode = 1;
        d.m_bOverrideBaselineCorr = 1;
        Paint(0, 0.5f, 0, 1);
        Drag(c.a, c.b);
        ASSERT_NEAR(mouse.m_fPickX1, c.a.x == 3500 ? 0.1 : 0.3, 1e-6);
        ASSERT_NEAR(mouse.m_fPickY2, c.b.y == 5750 ? 0.5 : 0.3, 1e-6);
        for (int i = 0; i < 11; ++i) {
            EXPECT_NEAR(d.m_pfDataY[i], y(i) - c.taken[i], 1e-5) << "point " << i;
            EXPECT_NEAR(d.m_pfY[i], y(i) - c.taken[i], 1e-5) << "point " << i;
        }
        // The segment corrected, for the side text, in the present and the working data.
        EXPECT_EQ(d.m_nDataBaselineCorrSegments, 1 << (c.segment - 1));
        EXPECT_EQ(d.m_nBaselineCorrSegments, 1 << (c.segment - 1));
    }
}

TEST_F(ViewMouse, CursorLockWaitsTwoMovesThenFollowsTheFirstBranch)
{
    // A cyclic scan 0 -> 7.5 -> 0: the lock follows the forward branch.
    Fill(0, 151, 0, 15, [](double) { return 0.0; });
    for (int i = 0; i < 151; ++i) {
        const double t = i * 0.1;
        doc->m_pfDataX[i] = float(t <= 7.5 ? t : 15 - t);
        doc->m_pfDataY[i] = float(t <= 7.5 ? 1.0 : 2.0);
    }
    g_bCursorLock = 1;
    Paint(0, 7.5f, 0, 7.5f);
    mouse.OnMouseMove({4020, 6000});
    mouse.OnMouseMove({4020, 6000});
    EXPECT_TRUE(mouse.m_szReadout.empty());
    EXPECT_EQ(mouse.m_bCrossDrawn, 0);
    EXPECT_EQ(mouse.m_cursor, CursorShape::Hidden);
    mouse.OnMouseMove({4020, 6000}); // x = 2.02: point 20 (2.0) is nearer than 21
    EXPECT_EQ(mouse.m_bCrossDrawn, 1);
    EXPECT_EQ(mouse.m_szReadout, "E=2.0000V  i=1.000e+0A  ");
    EXPECT_EQ(mouse.m_picks.down, (vnk::POINT{4000, 3000}));
    mouse.OnMouseMove({9700, 6000}); // leaving the box erases it
    EXPECT_TRUE(mouse.m_szReadout.empty());
    EXPECT_EQ(mouse.m_cursor, CursorShape::Arrow);
}

TEST_F(ViewMouse, ManualPeakWithOneLineAndWaveWithTwo)
{
    // A peak of 2e-6 A at 0.5 V on a flat baseline, scan rate 0.1 V/s.
    Fill(0, 201, -0.25, 1.25, [](double x) { return 2e-6 * Gauss(x, 0.5, 0.05); });
    doc->m_bManualResultsMode = 1;
    doc->m_anDataPeakSettings[0] = 0;
    doc->m_fDataScanRate = 0.1f;
    Paint(-0.25f, 1.25f, -1e-6f, 4e-6f);
    const int y0 = 2000 + 1500; // y = 0
    Drag({3000, y0}, {8000, y0});
    const auto t = Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], "Ep = 0.500V");
    EXPECT_EQ(t[1], "ip = 2.000e-6A");
    EXPECT_EQ(t[2], "Ap = " + std::string("1.772e-6") + "C"); // 2e-6 0.05 sqrt(pi) / 0.1
    EXPECT_EQ(mouse.m_picks.count, 2); // the drawn line and the vertical marker
    EXPECT_EQ(mouse.m_bMeasureDone, 1);

    // A wave: two plateaus, two drawn lines.
    Fill(1, 201, -0.25, 1.25, [](double x) { return 3e-6 / (1 + std::exp(-(x - 0.5) / 0.03)); });
    doc->m_anDataPeakSettings[0] = 2;
    Paint(-0.25f, 1.25f, -1e-6f, 4e-6f);
    Drag({2500, y0}, {4000, y0});
    EXPECT_TRUE(Texts().empty());
    const int yTop = 2000 + 6000; // y = 3e-6
    Drag({7000, yTop}, {9000, yTop});
    const auto w = Texts();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], "Ew = 0.500V");
    EXPECT_EQ(w[1], "iw = 3.000e-6A");
    EXPECT_EQ(mouse.m_picks.count, 3);
}

TEST_F(ViewMouse, TafelLineAfterTheSecondClick)
{
    Fill(3, 76, 0, 7.5, [](double x) { return 2.0 * x - 1.0; });
    doc->m_bManualResultsMode = 1;
    Paint(0, 7.5f, -1, 14);
    Drag({3000, 4000}, {6000, 4000}); // the fit range x = 1 .. 4
    EXPECT_TRUE(Texts().empty());
    mouse.OnLButtonDown({7000, 3000}); // the marker at x = 5
    mouse.OnLButtonUp({7000, 3000});
    const auto t = Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0], "Slp = 2.0000e+0");
    EXPECT_EQ(t[1], "Int = 9.0000e+0"); // the line's value at x = 5
    EXPECT_EQ(t[2], "Cor = 1.00000");
}

TEST_F(ViewMouse, NyquistCircleFromThreeClicks)
{
    Fill(14, 10, 0, 7.5, [](double) { return 0.0; });
    doc->m_bManualResultsMode = 1;
    doc->m_fDataPlotXMin = 0;
    doc->m_fDataPlotXMax = 7.5f;
    doc->m_fDataPlotYMax = 7.5f;
    Paint(0, 7.5f, 0, 7.5f);
    for (vnk::POINT p : {vnk::POINT{3000, 2000}, vnk::POINT{4000, 3000}, vnk::POINT{5000, 2000}}) {
        mouse.OnLButtonDown(p);
        mouse.OnLButtonUp(p);
    }
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Xorg=2.000  Yorg=0.000 ", "Diameter = 2.000  ",
                                        "Xleft = 1.000  ", "Xright = 3.000  ", "Ymax = 1.000  "}));
    EXPECT_GT(mouse.Overlay().lines.size(), 170u); // the upper half of the circle
    // Three points on a line give no circle and no text.
    Paint(0, 7.5f, 0, 7.5f);
    for (vnk::POINT p : {vnk::POINT{3000, 3000}, vnk::POINT{4000, 4000}, vnk::POINT{5000, 5000}}) {
        mouse.OnLButtonDown(p);
        mouse.OnLButtonUp(p);
    }
    EXPECT_TRUE(Texts().empty());
}
