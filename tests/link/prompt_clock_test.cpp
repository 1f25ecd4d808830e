// The counters behind the run-time prompts.
#include "link/PromptClock.h"

#include <gtest/gtest.h>

namespace {

// One tick takes off all the whole seconds gone by, so 3100 ms from 5 leaves 2. The close is
// decided when a second is counted: a start of 0 stays open at 999 ms and closes at 1000 ms with
// -1 remaining.
TEST(PromptCountdown, CountsWholeSecondsFromTheTickCounter)
{
    struct Case {
        const char* what;
        int32_t start;
        uint32_t tick;
        int32_t remaining;
        bool closes;
    };
    const Case cases[] = {
        {"a zero delay waits for the first whole second", 0, 999, 0, false},
        {"a zero delay closes after one second", 0, 1000, -1, true},
        {"a late tick counts every second at once", 5, 3100, 2, false},
        {"reaching zero closes", 3, 3000, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPromptCountdown clock;
        const uint32_t t0 = 0xFFFFF000u; // across the counter's wrap-around
        clock.Start(c.start, t0);
        EXPECT_EQ(clock.Tick(t0 + c.tick), c.closes);
        EXPECT_EQ(clock.Remaining(), c.remaining);
    }
}

TEST(PromptCountdown, PausedTimeIsNotCounted)
{
    CPromptCountdown clock;
    clock.Start(10, 0);
    clock.Tick(2000);
    EXPECT_EQ(clock.Remaining(), 8);
    clock.TogglePause(2500);
    EXPECT_FALSE(clock.Tick(32500));
    // The 500 ms run between the last counted second and the pause are dropped. Were they kept,
    // the tick at 33400 would already show 7, since 500 + 900 ms is more than a second.
    EXPECT_EQ(clock.Remaining(), 8);
    clock.TogglePause(32500); // resume: the clock starts again from here
    clock.Tick(33400);
    EXPECT_EQ(clock.Remaining(), 8);
    clock.Tick(33500);
    EXPECT_EQ(clock.Remaining(), 7);
}

TEST(PromptCountUp, ShowsEachNewWholeSecond)
{
    CPromptCountUp clock;
    clock.Start(500);
    EXPECT_FALSE(clock.Tick(1499));
    EXPECT_TRUE(clock.Tick(1500));
    EXPECT_FALSE(clock.Tick(2000));
    // From 1 straight to 3: a tick that skips a second reports one change.
    EXPECT_TRUE(clock.Tick(3600));
    EXPECT_EQ(clock.Shown(), 3u);
}

TEST(StepCountdown, TotalTimeAndTheLastStep)
{
    CStepCountdown odd;
    // The first time runs once, then the second and third alternate, one per step: 1 + 2 + 3 + 2 =
    // 8.
    odd.Start(3, 1, 2, 3, 0);
    EXPECT_DOUBLE_EQ(odd.TotalTime(), 8.0);
    EXPECT_FALSE(odd.Tick(2999)); // inside step 2
    EXPECT_EQ(odd.StepsDone(), 0);
    EXPECT_FALSE(odd.Tick(3001)); // step 3 began
    EXPECT_EQ(odd.StepsDone(), 1);
    EXPECT_TRUE(odd.StepsChanged());
    EXPECT_FALSE(odd.Tick(7999));
    EXPECT_EQ(odd.RemainingSteps(), 1);
    EXPECT_TRUE(odd.Tick(8001));
    EXPECT_NEAR(odd.RemainingTime(), -0.001, 1e-9);

    CStepCountdown even;
    // A fourth step adds the third time again: 8 + 3 = 11.
    even.Start(4, 1, 2, 3, 0);
    EXPECT_DOUBLE_EQ(even.TotalTime(), 11.0);
}

} // namespace
