// The live display of a CV simulation on a recording surface: the current axis widening, the
// voltammogram and profile panels with the species legend, the axis directions of the System
// Setup, the status line under the plot and a resize served at the next step.
#include "SimTestSupport.h"

#include "control/RunRequests.h"
#include "platform/RecordingSurface.h"
#include "run/LiveDisplay.h"
#include "sim/CCvSimDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kW = 1000, kH = 800;

// Records the device x of every pixel, line end and rectangle, so a test can tell the panels
// apart (the recording itself is in the logical units of whichever viewport was set).
class DeviceSurface : public vnk::RecordingSurface {
public:
    DeviceSurface() : RecordingSurface(kW, kH) {}
    struct Mark {
        vnk::DrawOp::Kind kind;
        double x, y;
        vnk::COLORREF color;
    };
    std::vector<Mark> marks;
    std::vector<double> rectRights;

    void SetPixel(int x, int y, vnk::COLORREF c) override
    {
        marks.push_back({vnk::DrawOp::Pixel, DeviceX(x), DeviceY(y), c});
        RecordingSurface::SetPixel(x, y, c);
    }
    void Rectangle(int l, int t, int r, int b) override
    {
        rectRights.push_back(DeviceX(r));
        RecordingSurface::Rectangle(l, t, r, b);
    }

protected:
    void DrawLine(vnk::POINT from, vnk::POINT to) override
    {
        marks.push_back({vnk::DrawOp::Line, DeviceX(to.x), DeviceY(to.y), CurrentPen().color});
        RecordingSurface::DrawLine(from, to);
    }
};

CvSimDisplaySettings Look(bool profile)
{
    CvSimDisplaySettings s;
    for (int c = 0; c < 10; ++c) s.acrCurve[c] = 0x010101u * vnk::COLORREF(c + 1) + 0x100000u;
    s.lfText.lfHeight = 12;
    s.lfLabel.lfHeight = 10;
    s.lfTitle.lfHeight = 14;
    s.bShowProfile = profile;
    s.bPotentialPositiveLeft = 0; // X grows to the right unless a case says otherwise
    return s;
}

struct SimRun {
    CSimMechanism m = vnk::test::PreparedSetup("A + e = B", 0.2f, 0.2f, -0.2f);
    CCvSimulator sim{65536};
    DeviceSurface dc;
    std::unique_ptr<CCvSimDisplay> display;

    explicit SimRun(const CvSimDisplaySettings& look, int system = 0)
    {
        g_nPlotWidth = kW;
        g_nPlotHeight = kH;
        g_bRepaintWanted = 0;
        g_bStopRequest = g_bPauseRequest = g_bReverseRequest = 0;
        if (system == 1) m.m_setup.afConc[1] = 1e-9f; // mol/cm2
        sim.TakeSetup(m.m_setup, 0);
        sim.m_nSystem = system;
        display = std::make_unique<CCvSimDisplay>(sim, &dc, look);
    }
    void Simulate()
    {
        display->Begin();
        sim.Run(display.get());
        display->End();
    }
    std::vector<DeviceSurface::Mark> Marks(vnk::DrawOp::Kind kind, vnk::COLORREF color) const
    {
        std::vector<DeviceSurface::Mark> out;
        for (const auto& mk : dc.marks)
            if (mk.kind == kind && mk.color == color) out.push_back(mk);
        return out;
    }
};

} // namespace

TEST(CvSimDisplay, CurrentAxisGrowsAlongTwoFiveTenAndNeverShrinks)
{
    SimRun r(Look(false));
    r.display->Begin();
    struct Case {
        float i, halfRange;
    } cases[] = {{1e-16f, 1e-15f}, {3.2e-7f, 5e-7f}, {6.1e-7f, 1e-6f}, {-1.2e-6f, 2e-6f},
                 {4e-7f, 2e-6f},   {2e-6f, 2e-6f},   {9.9e-3f, 1e-2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        r.display->OnPoint(0, 0.1f, c.i, 0);
        EXPECT_FLOAT_EQ(r.display->m_fHalfRange, c.halfRange);
        EXPECT_FLOAT_EQ(r.display->m_graph.m_fYMax, c.halfRange);
    }
}

TEST(CvSimDisplay, ProfilePanelBesideTheVoltammogramWithTheSpeciesLegend)
{
    for (const int system : {0, 1}) {
        SCOPED_TRACE(system ? "surface" : "diffusive");
        const CvSimDisplaySettings look = Look(true);
        SimRun r(look, system);
        r.Simulate();
        ASSERT_GT(r.sim.m_nPoints, 700);
        // The voltammogram: one pixel per point in curve 0, all in the left half.
        const auto cv = r.Marks(vnk::DrawOp::Pixel, look.acrCurve[0]);
        ASSERT_GT(cv.size(), 700u);
        for (const auto& p : cv) EXPECT_LT(p.x, kW / 2.0);
        // Each species' profile in its own colour, in the right half; about every 10 mV.
        for (int s = 1; s <= 2; ++s) {
            const auto lines = r.Marks(vnk::DrawOp::Line, look.acrCurve[s]);
            ASSERT_FALSE(lines.empty()) << "species " << s;
            for (const auto& l : lines) EXPECT_GT(l.x, kW / 2.0);
        }
        EXPECT_NEAR(r.display->m_nProfileDraws, r.sim.m_nPoints / 10, 2);
        // The legend under the profile: the title in curve 0, each letter in its colour,
        // on the status line's height.
        std::vector<std::pair<std::string, vnk::COLORREF>> legend;
        for (const vnk::DrawOp& op : r.dc.OpsOf(vnk::DrawOp::Text))
            if (op.pts[0].y == r.display->m_nStatusY && op.text.rfind("Seg", 0) != 0)
                legend.emplace_back(op.text, op.color);
        const std::vector<std::pair<std::string, vnk::COLORREF>> want = {
            {"Species:", look.acrCurve[0]}, {"A", look.acrCurve[1]}, {"B", look.acrCurve[2]}};
        EXPECT_EQ(legend, want);
    }
}

TEST(CvSimDisplay, WithoutTheProfileTheVoltammogramFillsTheClientAreaAndNoLegend)
{
    const CvSimDisplaySettings look = Look(false);
    SimRun r(look);
    r.Simulate();
    const auto cv = r.Marks(vnk::DrawOp::Pixel, look.acrCurve[0]);
    ASSERT_GT(cv.size(), 700u);
    const auto [lo, hi] = std::minmax_element(
        cv.begin(), cv.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    EXPECT_LT(lo->x, 0.3 * kW);
    EXPECT_GT(hi->x, 0.8 * kW);
    EXPECT_TRUE(r.Marks(vnk::DrawOp::Line, look.acrCurve[1]).empty());
    EXPECT_EQ(r.display->m_nProfileDraws, 0);
    for (const std::string& t : r.dc.Texts()) EXPECT_NE(t, "Species:");
}

// The status line hangs from just above the bottom of the client area, in the text font at
// the display's scale; it shows the last point.
TEST(CvSimDisplay, StatusLineUnderThePlotShowsTheLastPoint)
{
    const CvSimDisplaySettings look = Look(false);
    SimRun r(look);
    r.Simulate();
    const auto texts = r.dc.OpsOf(vnk::DrawOp::Text);
    std::vector<vnk::DrawOp> status;
    for (const vnk::DrawOp& op : texts)
        if (op.text.rfind("Seg = ", 0) == 0) status.push_back(op);
    ASSERT_EQ(int(status.size()), r.sim.m_nPoints);
    const vnk::DrawOp& last = status.back();
    EXPECT_EQ(last.pts[0].x, 100);
    EXPECT_EQ(last.pts[0].y, r.display->m_nStatusY);
    EXPECT_GT(r.display->m_nStatusY, 0);
    EXPECT_LT(r.display->m_nStatusY, 1000);
    EXPECT_EQ(last.font.lf.lfHeight, 12 * 25);
    char want[120];
    std::snprintf(want, sizeof want, "Seg = %ld  E = %+.3fV  i = %+.3eA ", 2L,
                  double(r.sim.m_pfE[r.sim.m_nPoints - 1]),
                  double(r.sim.m_pfI[r.sim.m_nPoints - 1]));
    EXPECT_EQ(last.text, want);
}

// Positive potentials to the left and currents positive downwards turn the axes, on top of
// the document's own reverse options.
TEST(CvSimDisplay, SystemSetupAxisDirectionsTurnTheDocumentsReverseOptions)
{
    struct Case {
        int positiveLeft, reverseX, currentUp, reverseY;
        bool xReversed, yReversed;
    } cases[] = {{1, 0, 1, 0, true, false},
                 {0, 0, 1, 0, false, false},
                 {1, 1, 0, 0, false, true},
                 {0, 1, 0, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.positiveLeft << c.reverseX << c.currentUp << c.reverseY);
        CvSimDisplaySettings look = Look(false);
        look.bPotentialPositiveLeft = c.positiveLeft;
        look.bReverseX = c.reverseX;
        look.bCurrentPositiveUp = c.currentUp;
        look.bReverseY = c.reverseY;
        SimRun r(look);
        r.Simulate();
        EXPECT_EQ(r.display->IsXAxisReversed(), c.xReversed);
        EXPECT_EQ(r.display->IsYAxisReversed(), c.yReversed);
        // The scan starts at the high end: at the right edge unless X is reversed.
        const auto cv = r.Marks(vnk::DrawOp::Pixel, look.acrCurve[0]);
        ASSERT_FALSE(cv.empty());
        EXPECT_EQ(cv.back().x < kW / 2.0, c.xReversed) << cv.back().x;
    }
}

TEST(CvSimDisplay, ResizeDuringTheSimulationRedrawsAtTheNewSizeOnTheNextStep)
{
    SimRun r(Look(true));
    r.display->Begin();
    r.display->OnPoint(0, 0.199f, 1e-6f, 0);
    const int redraws = r.display->m_nRedraws;
    g_nPlotWidth = 600;
    g_nPlotHeight = 500;
    g_bRepaintWanted = 1;
    r.dc.rectRights.clear();
    r.display->OnPoint(1, 0.198f, 1e-6f, 0);
    EXPECT_EQ(r.display->m_nRedraws, redraws + 1);
    EXPECT_EQ(g_bRepaintWanted, 0);
    ASSERT_FALSE(r.dc.rectRights.empty());
    EXPECT_DOUBLE_EQ(r.dc.rectRights.front(), 600.0); // the background of the new client area
    // The next profile comes in the new right half.
    r.dc.marks.clear();
    r.display->OnProfileDue();
    ASSERT_FALSE(r.dc.marks.empty());
    for (const auto& m : r.dc.marks) EXPECT_GT(m.x, 300.0);
    g_nPlotWidth = kW;
    g_nPlotHeight = kH;
}
