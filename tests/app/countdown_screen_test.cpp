// The remaining time a run shows on the screen against vnk-instrument: each run counts down
// from its own estimate, also when the run before it was stopped early.
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "link/PortOpen.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using vnk::test::EngineWatch;
using vnk::test::GuiSession;

class CountdownOnScreen : public vnk::test::ScreenTest {};

// The first remaining time a run draws ("%.1fs remaining"); the run is stopped once drawn.
float FirstRemainingShown(GuiSession& s, EngineWatch& watch)
{
    float shown = -1;
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || shown >= 0 || !(e->m_fRemainingShown < 1e5f)) return;
            shown = e->m_fRemainingShown;
            s.Command(ID_STOP_RUN);
        },
        120000);
    return shown;
}

TEST_F(CountdownOnScreen, RunAfterAStoppedOneCountsDownItsOwnSegments)
{
    GuiSession s({"--redox", "--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    // A new emulator has never streamed: the first run starts with a plain handshake (the
    // clearing one of a newly opened port is not what this test is about).
    SetPortStreamUnchecked(false);
    // 0 V up to 0.5 V (5 s at 0.1 V/s), then three segments of 1 V (10 s each): 35 s.
    vnk::test::CvSettings cv;
    cv.segments = "4";
    ASSERT_EQ(s.ChooseCv(cv), "");
    const float full = 35;
    EngineWatch watch;
    const float first = FirstRemainingShown(s, watch); // stopped in its first segment
    ASSERT_GE(first, 0) << "the first run showed no remaining time";
    EXPECT_GT(first, 0.75f * full);
    const float second = FirstRemainingShown(s, watch);
    ASSERT_GE(second, 0) << "the second run showed no remaining time";
    EXPECT_GT(second, 0.75f * full) << "the second run took the stopped one's segment count";
    EXPECT_LE(second, full + 0.1f);
}

} // namespace
