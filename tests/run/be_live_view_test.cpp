// The bulk electrolysis run's two live views, switched by the double-click request: the
// charge from 0 to |Q| and the current relative to the first one, each redrawn from the
// points so far; a request before the third point waits, and a charge or first current of
// 0 draws without dividing by it.
#include "platform/RecordingSurface.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr vnk::COLORREF kCurve = 0x0000FF;

struct BulkRun {
    BulkRun()
    {
        g_nPlotWidth = 800;
        g_nPlotHeight = 600;
        dc.SetMapMode(vnk::MM_ANISOTROPIC);
        dc.SetWindowExt(10000, 10000);
        e.m_nTechnique = e.m_graph.m_nTechnique = TECH_BE;
        e.m_nClientWidth = 800;
        e.m_nClientHeight = 600;
        e.SetFullView(&dc);
        e.m_graph.m_nSymbol = 0;
        e.m_graph.m_crCurve = kCurve;
        e.m_graph.m_fXMin = 0, e.m_graph.m_fXMax = 10;
        e.m_graph.m_fYMin = 0, e.m_graph.m_fYMax = 1.1f;
        e.m_graph.m_nPlotMode = 10;
        e.m_graph.CreateTools(dc);
    }
    // Points at t = 1, 2, ...: charges (C) in m_pfY, currents (A) in the upper half.
    void Points(const std::vector<float>& charge, const std::vector<float>& current)
    {
        const int h = e.m_nDataLength / 2;
        for (size_t k = 0; k < charge.size(); ++k) {
            e.m_pfX[k] = float(k + 1);
            e.m_pfY[k] = charge[k];
            e.m_pfY[h + int(k)] = current[k];
        }
        e.m_nPoints = int(charge.size());
        e.m_fCharge = charge.back();
    }
    // The curve's vertices in drawing order (logical y, up), from its line segments.
    std::vector<int> CurveY() const
    {
        std::vector<int> y;
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Line)) {
            if (op.pen.color != kCurve) continue;
            if (y.empty()) y.push_back(op.pts[0].y);
            y.push_back(op.pts[1].y);
        }
        return y;
    }
    CRunEngine e;
    vnk::RecordingSurface dc{800, 600};
};

// The drawn heights stand in the ratios of the values (a straight map, y up): the vertices
// are those of `values`, not of their folds or signs.
void ExpectHeightsOf(const std::vector<int>& y, const std::vector<double>& values)
{
    ASSERT_EQ(y.size(), values.size());
    const double slope = (y.back() - y.front()) / (values.back() - values.front());
    ASSERT_GT(slope, 0);
    for (size_t k = 0; k < y.size(); ++k)
        EXPECT_NEAR(y[k], y.front() + slope * (values[k] - values.front()), 3) << k;
}

TEST(BulkElectrolysisLiveView, DoubleClickSwitchesBetweenChargeAndRelativeCurrent)
{
    BulkRun r;
    // A cathodic run: charge and current negative; |Q| 1, 2, 4, 5, 5.5 uC.
    r.Points({-1e-6f, -2e-6f, -4e-6f, -5e-6f, -5.5e-6f},
             {-2e-6f, -1.5e-6f, -1e-6f, -0.8e-6f, -0.5e-6f});
    g_bAltLiveView = 1;
    r.e.UpdateWaitDisplay(&r.dc);
    EXPECT_EQ(g_bAltLiveView, 0);
    EXPECT_EQ(r.e.m_bAbsolutePlot, 1);
    EXPECT_EQ(r.e.m_graph.m_nPlotMode, 0);
    EXPECT_EQ(r.e.m_graph.m_fYMin, 0);
    EXPECT_GE(r.e.m_graph.m_fYMax, 5.5e-6f);
    EXPECT_LT(r.e.m_graph.m_fYMax, 1.1e-5f);
    EXPECT_EQ(r.e.m_graph.m_strYTitle.rfind("Charge", 0), 0u) << r.e.m_graph.m_strYTitle;
    EXPECT_EQ(r.e.m_graph.m_strYUnit, "C");
    ExpectHeightsOf(r.CurveY(), {1, 2, 4, 5, 5.5});

    r.dc.Clear();
    g_bAltLiveView = 1;
    r.e.UpdateWaitDisplay(&r.dc);
    EXPECT_EQ(r.e.m_bAbsolutePlot, 0);
    EXPECT_EQ(r.e.m_graph.m_nPlotMode, 10);
    EXPECT_GE(r.e.m_graph.m_fYMax, 1.1f); // 1.1, or the axis tick just above it
    EXPECT_LE(r.e.m_graph.m_fYMax, 1.2f);
    EXPECT_EQ(r.e.m_graph.m_strYTitle, "Relative Current");
    ExpectHeightsOf(r.CurveY(), {1, 0.75, 0.5, 0.4, 0.25});

    // A repaint asked for meanwhile redraws the view in force.
    r.dc.Clear();
    r.e.RedrawRunPlot(&r.dc);
    EXPECT_EQ(r.e.m_graph.m_strYTitle, "Relative Current");
    ExpectHeightsOf(r.CurveY(), {1, 0.75, 0.5, 0.4, 0.25});
}

TEST(BulkElectrolysisLiveView, RequestWaitsForTheThirdPointAndZerosDrawSafely)
{
    {
        BulkRun r;
        r.Points({1e-6f, 2e-6f}, {1e-6f, 1e-6f});
        g_bAltLiveView = 1;
        r.e.UpdateWaitDisplay(&r.dc);
        EXPECT_EQ(g_bAltLiveView, 1); // still pending
        EXPECT_EQ(r.e.m_bAbsolutePlot, 0);
        EXPECT_TRUE(r.CurveY().empty());
        g_bAltLiveView = 0;
    }
    {
        // No charge and a first current of 0: real axes, every point drawn at 0.
        BulkRun r;
        r.Points({0, 0, 0}, {0, 1e-6f, 2e-6f});
        g_bAltLiveView = 1;
        r.e.UpdateWaitDisplay(&r.dc);
        EXPECT_EQ(r.e.m_bAbsolutePlot, 1);
        EXPECT_GT(r.e.m_graph.m_fYMax, r.e.m_graph.m_fYMin);
        EXPECT_EQ(r.CurveY().size(), 3u);
        r.dc.Clear();
        g_bAltLiveView = 1;
        r.e.UpdateWaitDisplay(&r.dc);
        const auto y = r.CurveY();
        ASSERT_EQ(y.size(), 3u);
        EXPECT_EQ(y[0], y[1]);
        EXPECT_EQ(y[1], y[2]);
    }
}

} // namespace
