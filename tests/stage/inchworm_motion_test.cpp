// The inchworm motors' counter arithmetic: turning points, steps per update, reflections,
// positions, and the words of the inchworm panel.
#include "stage/InchwormMotion.h"

#include <gtest/gtest.h>

namespace {

using namespace vnk::stage;

struct InchwormState : ::testing::Test {
    void SetUp() override
    {
        g_nInchwormCountMin = 3000;
        g_nInchwormCountMax = 50000;
        for (int a = 0; a < 3; ++a) {
            g_anInchwormCount[a] = 3000;
            g_abInchwormRising[a] = 1;
            g_anInchwormClickCount[a] = 0;
        }
        g_anInchwormEnd[0] = g_anInchwormEnd[1] = 50000;
    }
};

TEST_F(InchwormState, PlansFollowTheRateAndTheRatio)
{
    const InchwormPlan back = PlanInchwormMove(0, 1, -10, 0.95f, 10000, 10000);
    EXPECT_EQ(back.end, 47650);
    EXPECT_EQ(g_anInchwormEnd[0], 47650);
    EXPECT_FALSE(back.countUp);
    EXPECT_EQ(PlanInchwormMove(2, 1, -10, 0.95f, 10000, 10000).end, 50000); // Z ignores the ratio
    EXPECT_EQ(PlanInchwormMove(0, 100, 10, 1, 10000, 10000).stepsPerUpdate, 47000);
    const InchwormPlan slow = PlanInchwormMove(0, 50, 10, 1, 10000, 10000);
    EXPECT_EQ(slow.stepsPerUpdate, 4700);
    EXPECT_EQ(slow.updates, 100);
    // No clicks (or no distance) is no move rather than a division by zero.
    EXPECT_EQ(PlanInchwormMove(0, 50, 10, 1, 10000, 0).updates, 0);
    EXPECT_EQ(PlanInchwormMove(0, 50, 10, 1, 0, 10000).updates, 0);
    EXPECT_EQ(InchwormPosition(0, 10000, 0), 0.f);
}

TEST_F(InchwormState, CounterReflectsAtTheEndsAndCountsClicks)
{
    InchwormPlan p = PlanInchwormMove(0, 50, 10, 1, 10000, 10000);
    g_anInchwormCount[0] = 49000;
    StepInchworm(0, p);
    EXPECT_EQ(g_anInchwormCount[0], 46300);
    EXPECT_FALSE(p.countUp);
    EXPECT_EQ(g_abInchwormRising[0], 0);
    EXPECT_EQ(g_anInchwormClickCount[0], 1);
    g_anInchwormCount[0] = 5000;
    StepInchworm(0, p);
    EXPECT_EQ(g_anInchwormCount[0], 4700 + 6000 - 5000);
    EXPECT_TRUE(p.countUp);
    EXPECT_EQ(g_anInchwormClickCount[0], 2);

    // At the reverse limit (click count 0, counter at the minimum): 0 rising, one click falling.
    g_anInchwormClickCount[0] = 0;
    g_anInchwormCount[0] = 3000;
    g_abInchwormRising[0] = 1;
    EXPECT_FLOAT_EQ(InchwormPosition(0, 10000, 10000), 0);
    g_abInchwormRising[0] = 0;
    EXPECT_FLOAT_EQ(InchwormPosition(0, 10000, 10000), 1);
}

TEST(InchwormWords, SensitivitiesPotentialsAndConverter)
{
    EXPECT_EQ(InchwormSensitivityOf(3).rangeCode, 3);
    EXPECT_EQ(InchwormSensitivityOf(8).rangeCode, 6);
    EXPECT_EQ(InchwormSensitivityOf(8).extraGain, 2);
    EXPECT_FLOAT_EQ(InchwormSensitivityOf(9).ampsPerVolt, 1e-12f);
    EXPECT_EQ(InchwormPotentialWord(0), 32768);
    EXPECT_EQ(InchwormPotentialWord(3.0f), 62768);
    EXPECT_EQ(InchwormDriveWord(1.0f), 6553);
    EXPECT_NEAR(InchwormConverterVolts(8409579), 0.0499988, 1e-6);
    EXPECT_GT(InchwormConverterVolts(8409580), 0.05);
}

} // namespace
