// The end of a reading of the time-based and current-controlled procedures: each rule's time
// axis, and the order of status line, Y widening, axis, stored point and repaint.
#include "platform/RecordingSurface.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "run/ReadingEnd.h"
#include "run/current/CurrentControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The places of the background paints (the axis drawn again, the repaint) and of the status
// text among the recorded operations.
struct CurveTrace {
    std::vector<size_t> paints;
    long status = -1;
};

CurveTrace TraceOf(const vnk::RecordingSurface& dc)
{
    CurveTrace t;
    const std::vector<vnk::DrawOp>& ops = dc.Ops();
    for (size_t k = 0; k < ops.size(); ++k) {
        if (ops[k].kind == vnk::DrawOp::Rectangle && ops[k].pts.size() == 2 &&
            ops[k].pts[0].x == 0 && ops[k].pts[1].x == 10000)
            t.paints.push_back(k);
        if (ops[k].kind == vnk::DrawOp::Text && ops[k].text == "status" && t.status < 0)
            t.status = long(k);
    }
    return t;
}

void SetUpPlot(CRunEngine& e)
{
    e.m_graph.m_fXMin = 0;
    e.m_graph.m_fXMax = 10;
    e.m_graph.m_fYMin = -1;
    e.m_graph.m_fYMax = 1;
    e.StorePlotRanges(1);
    e.m_fRunTime = 100;
    e.m_nPoints = 0;
    std::snprintf(e.m_szStatus, sizeof e.m_szStatus, "status");
}

} // namespace

TEST(ReadingEnd, OnePlotProceduresKeepTheirOrderOfStatusAxisPointAndRepaint)
{
    struct Case {
        const char* name;
        galv::ReadingEnd rule;
        float y;         // the reading past the axis
        size_t paints;   // background paints: Y widening, axis, repaint
        int penUp;       // the pen afterwards
        float plot1XMax; // plot 1's stored X maximum afterwards
    };
    // The widening's redraw serves the view's request: no repaint follows it.
    const Case cases[] = {
        {"ramp", galv::kRampEnd, 0.5f, 2, 1, 20},
        {"segments", galv::kSegmentEnd, 1.15f, 2, 0, 20},
        {"steps", galv::kStepEnd, 0.5f, 2, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRunEngine e;
        SetUpPlot(e);
        vnk::RecordingSurface dc;
        galv::Pen pen;
        galv::PointAverager points(e, 0, e.m_nDataLength, nullptr);
        for (int k = 1; k <= 3; ++k) {
            e.m_pfX[k - 1] = float(k), e.m_pfY[k - 1] = 0.1f * k;
            galv::EndOfReading(e, &dc, c.rule, pen,
                               c.rule.y == galv::YRule::Check ? nullptr : &points, float(k),
                               0.1f * k, k);
        }
        ASSERT_EQ(e.m_nPoints, 3);
        EXPECT_EQ(pen.up, 0);
        dc.Clear();

        g_bRepaintWanted = 1;
        if (c.rule.y == galv::YRule::Check) e.m_pfX[3] = 15, e.m_pfY[3] = c.y;
        galv::EndOfReading(e, &dc, c.rule, pen, c.rule.y == galv::YRule::Check ? nullptr : &points,
                           15, c.y, 4);
        const CurveTrace t = TraceOf(dc);
        EXPECT_EQ(g_bRepaintWanted, 0);
        EXPECT_EQ(e.m_nPoints, 4);
        EXPECT_EQ(pen.up, c.penUp); // a repaint came last and lifted the pen
        EXPECT_FLOAT_EQ(e.m_graph.m_fXMax, 20);
        EXPECT_FLOAT_EQ(e.m_fPlot1XMax, c.plot1XMax);
        EXPECT_GE(e.m_graph.m_fYMax, c.y);
        ASSERT_EQ(t.paints.size(), c.paints);
        if (c.rule.status) EXPECT_LT(size_t(t.status), t.paints.front());
        else EXPECT_EQ(t.status, -1);
    }
    g_bRepaintWanted = 0;
}

TEST(ReadingEnd, ClockPacedAxesGrowByTheirRuleAndAskForTheRepaint)
{
    struct Case {
        const char* name;
        engine::TimeAxisRule rule;
        double t;
        int repaintWanted;
        bool lifted;
        float xMax, plot2XMax;
    };
    // The run time is 100 s and the interval 1 s: a capped axis stops at 100.5 s.
    const Case cases[] = {
        {"inside the axis", engine::kClockPaced, 5, 0, false, 10, 10},
        {"the view asked", engine::kClockPaced, 5, 1, true, 10, 10},
        {"past the axis", engine::kClockPaced, 11, 0, true, 20, 10},
        {"both asked once", engine::kClockPaced, 11, 1, true, 20, 10},
        {"halves follow", engine::kClockPacedHalves, 11, 0, true, 20, 20},
        {"capped", engine::kClockPaced, 80, 0, true, 100.5f, 10},
        {"not capped", engine::kElectrolysis, 80, 0, true, 120, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRunEngine e;
        SetUpPlot(e);
        if (c.t > 50) e.m_graph.m_fXMax = 60;
        e.m_fPlot2XMax = 10;
        g_bRepaintWanted = c.repaintWanted;
        EXPECT_EQ(engine::EndOfReading(e, nullptr, c.rule, c.t, 1.0f), c.lifted);
        EXPECT_EQ(g_bRepaintWanted, 0);
        EXPECT_FLOAT_EQ(e.m_graph.m_fXMax, c.xMax);
        EXPECT_FLOAT_EQ(e.m_fPlot2XMax, c.plot2XMax);
    }
    g_bRepaintWanted = 0;
}
