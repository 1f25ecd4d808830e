// The sampling plan of an AC voltammetry point: table, divisor, quarters, cycles and the step
// time they need, and the frequency the sample timer really gives.
#include "run/ac/AcvPlan.h"

#include <gtest/gtest.h>

using acv::AcvPlan;

TEST(AcvPlan, PointsOfThePlanByFrequencyAndStepTime)
{
    const struct {
        bool second;
        float f, period;
        int table, samples, word34, quarter, cycles, skip;
        float periodAfter;
    } cases[] = {
        // (1 - 0.05) x 100 in the 32-bit operands is 94.99999993: 94 cycles, one skipped.
        {false, 100, 1.0f, 500, 100, 517, 125, 94, 1, 1.0f},
        // 1 Hz: the table of 5000, two readings per point of it; 65536 / 2500 caps the cycles.
        {false, 1, 100.0f, 5000, 2500, 258, 1250, 26, 1, 100.0f},
        // Second harmonic: the bins cover quarters of half the period.
        {true, 100, 1.0f, 1000, 200, 517, 125, 94, 1, 1.0f},
        // Too short for a cycle: one cycle, and the step time raised to hold it.
        {false, 5, 0.1f, 5000, 2500, 258, 1250, 1, 0, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.second ? "SHACV " : "ACV ") << c.f << " Hz " << c.period << " s");
        AcvPlan p = acv::PlanTable(c.second, c.f, 0);
        ASSERT_TRUE(acv::PlanSampling(p, c.second, c.f, c.period));
        EXPECT_EQ(p.tableLength, c.table);
        EXPECT_EQ(p.samples, c.samples);
        EXPECT_EQ(p.word34, c.word34);
        EXPECT_EQ(p.quarter, c.quarter);
        EXPECT_EQ(p.cycles, c.cycles);
        EXPECT_EQ(p.skip, c.skip);
        EXPECT_FLOAT_EQ(p.pulsePeriod, c.periodAfter);
    }
    AcvPlan p = acv::PlanTable(false, 20000, 0);
    EXPECT_FALSE(acv::PlanSampling(p, false, 20000, 1.0f)); // no divisor above 10 kHz
}

TEST(AcvPlan, DcCompensationByTheFrequencyBand)
{
    const struct {
        int mode;
        float f;
        bool on;
    } cases[] = {{0, 0.5f, false}, {1, 0.5f, true}, {1, 1, false},
                 {2, 99, true},    {2, 100, false}, {3, 5000, true}};
    for (const auto& c : cases)
        EXPECT_EQ(acv::PlanTable(false, c.f, c.mode).biasDC, c.on) << c.mode << " " << c.f;
}

TEST(AcvPlan, TimerFrequencyReplacesTheEnteredOneBeyondOnePointFivePercent)
{
    // 7000 Hz: 0.2857 us per point is 28 timer counts, 7142.86 Hz: 2 % off.
    EXPECT_EQ(acv::AdjustedFrequency(static_cast<float>(1.0 / 7000 / 500), 500, 7000), 7142.0f);
    EXPECT_EQ(acv::AdjustedFrequency(static_cast<float>(1.0 / 100 / 500), 500, 100), 100.0f);
    EXPECT_EQ(acv::AdjustedFrequency(static_cast<float>(1.0 / 1000 / 500), 500, 1000), 1000.0f);
}
