// Control > Step Functions' output and its stop on vnk-instrument, after an i-t at +8 V or
// -8 V that kept the cell on: the levels at 0.6 V; the stop puts the output at 0 V, which
// none of the levels set, with the connected cell on the internal dummy from there on, and
// says so; it never leaves the cell at a 0 V nobody asked for. With a level at 0 V the cell
// stays connected there. Kept off, the cell stays off and the output stops at 0 V. The command
// layer keeps each level within the scan converter's reach around its offset: +7 V with -7 V asked
// (a window the dialog warns of and runs all the same) gives +6.1069 V, the end of that reach, not
// -6.1075 V.
#include "link/CInstrumentCommand.h"

#include "link/InstrumentProtocol.h"
#include "support/HeldRun.h"
#include "support/InstrumentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::CellPoint;
using vnk::test::CellPoints;

class StepFunctionsOnAKeptOnCell : public vnk::test::InstrumentTest {
protected:
    static void Steps(CInstrumentCommand& step, float e1, float e2, float e3)
    {
        step.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        step.m_fE1 = e1, step.m_fE2 = e2, step.m_fE3 = e3;
        step.m_fT1 = step.m_fT2 = step.m_fT3 = 0.05f;
        step.m_fCycles = 3;
    }
};

TEST_F(StepFunctionsOnAKeptOnCell, TheStopLeavesTheCellWhereTheUserPutIt)
{
    for (const vnk::test::FarRun& c : vnk::test::FarRuns(8.0f)) {
        SCOPED_TRACE(c.Name());
        StartInstrument({"--speed", "20"});
        vnk::test::PointRunAt(false);
        g_bCellOnBetweenRuns = c.keptOn;
        ASSERT_EQ(vnk::test::RunItAt(c.held, c.keptOn).runError, 0);
        const size_t mark = instrument->Trace().size();
        boxes.Clear();
        CInstrumentCommand step;
        Steps(step, 0.6f, 0.6f, 0.6f);
        step.StartStepFunctions();
        ASSERT_EQ(step.m_bLinked, 1);
        step.StopStepFunctions();
        const std::vector<CellPoint> cell = CellPoints(instrument->Trace(), mark);
        ASSERT_FALSE(cell.empty());
        size_t reached = 0;
        const std::string outside = vnk::test::CellOutsideAsked(
            cell, c.keptOn ? std::vector<double>{c.held, 0.6} : std::vector<double>{}, 1e-3,
            reached);
        EXPECT_TRUE(outside.empty()) << "the connected cell passed" << outside;
        EXPECT_FALSE(cell.back().on) << "the stop left the cell connected at " << cell.back().e;
        EXPECT_NEAR(cell.back().e, 0.0, 1e-3);
        const std::vector<std::string> said =
            c.keptOn ? std::vector<std::string>{kStepStopCellOffText} : std::vector<std::string>{};
        EXPECT_EQ(boxes.Texts(), said);
        if (!c.keptOn) {
            for (const CellPoint& p : cell) EXPECT_FALSE(p.on) << p.e << " V at " << p.ms;
        }
        g_bCellOnBetweenRuns = 0;
        TearDown();
    }
}

TEST_F(StepFunctionsOnAKeptOnCell, WithALevelAtZeroTheStopKeepsTheCellConnectedThere)
{
    StartInstrument({"--speed", "20"});
    vnk::test::PointRunAt(false);
    g_bCellOnBetweenRuns = 1;
    ASSERT_EQ(vnk::test::RunItAt(8.0f, true).runError, 0);
    const size_t mark = instrument->Trace().size();
    boxes.Clear();
    CInstrumentCommand step;
    Steps(step, 0.6f, 0.0f, 0.6f);
    step.StartStepFunctions();
    ASSERT_EQ(step.m_bLinked, 1);
    step.StopStepFunctions();
    g_bCellOnBetweenRuns = 0;
    const std::vector<CellPoint> cell = CellPoints(instrument->Trace(), mark);
    ASSERT_FALSE(cell.empty());
    EXPECT_TRUE(cell.back().on);
    EXPECT_NEAR(cell.back().e, 0.0, 1e-3);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
}

TEST_F(StepFunctionsOnAKeptOnCell, ALevelBeyondTheOffsetsReachStopsAtItsEnd)
{
    StartInstrument({"--speed", "20"});
    vnk::test::PointRunAt(false);
    CSerialLink link;
    ASSERT_TRUE(link.OpenPort());
    CInstrumentCommand step;
    Steps(step, 7.0f, -7.0f, 0.0f);
    step.StartStepFunctions();
    ASSERT_EQ(step.m_bLinked, 1);
    step.StopStepFunctions();
    // The offset is -7 V + 6.5535 V; the scan converter reaches 6.5534 V above it.
    const std::vector<int> offset = FrameWords(kCmdBiasDac, 0);
    const std::vector<int> block = LastFrame(kCmdStepFunctions);
    ASSERT_EQ(offset.size(), 1u);
    ASSERT_EQ(block.size(), 20u);
    const double offsetVolts = (offset[0] - 32768) * 10 * 1.02564 / 32767;
    EXPECT_NEAR(offsetVolts, -0.4465, 0.0005);
    const auto level = [&](int k) { return (block[k] - 32768) * 0.0002 + offsetVolts; };
    EXPECT_NEAR(level(0), 6.1069, 0.0005);
    EXPECT_NEAR(level(1), -7.0, 0.0005);
    EXPECT_NEAR(level(2), 0.0, 0.0005);
}

} // namespace
