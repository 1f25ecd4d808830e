// The time base of the clock-paced procedures without an instrument: the timer words at the
// mode boundaries, interval rounding, the reading count with the fast-run limit, the sample
// modes and their summed counts, points with the in-place halving, the doubling time axis and
// the panel ranges.
#include "run/CRunEngine.h"
#include "run/ReadingEnd.h"
#include "run/timebase/TimeBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An engine at 19200 baud (the stream threshold and dead time the dispatcher sets there).
void SlowLink(CRunEngine& e, int lineHz = 60)
{
    e.m_fMinPointTime = 0.00199999f;
    e.m_fMinSampleInterval = 0.0006f;
    e.m_nLineFrequency = lineHz;
}

// Points into a small buffer of the test's own.
struct SmallBuffer {
    std::vector<float> x, y;
    SmallBuffer(CRunEngine& e, int length) : x(length, -1), y(length, -1)
    {
        e.m_pfX = x.data();
        e.m_pfY = y.data();
        e.m_nDataLength = length;
    }
};

} // namespace

TEST(TimeBaseTimer, TenMillisecondsUseTheDividerAndVeryLongIntervalsThePrescaleToo)
{
    CRunEngine e;
    e.SetSampleTimer(0.01f);
    EXPECT_EQ(e.m_wTimerMode, 2);
    EXPECT_EQ(e.m_dwTimerDivider, 16u);
    EXPECT_EQ(e.m_wTimerReload, 0x10000 - 62500);
    e.SetSampleTimer(50.0f);
    EXPECT_EQ(e.m_wTimerMode, 3);
    // 5e9 counts / 12 over the divider stay within one 16-bit reload.
    EXPECT_GT(e.m_wTimerReload, 0);
    EXPECT_LE(e.m_wTimerReload, 0xFFFF);
    EXPECT_NEAR((0x10000 - e.m_wTimerReload) * 12.0 * e.m_dwTimerDivider * 1e-8, 50.0, 0.001);
}

TEST(TimeBaseRounding, IntervalsGoToTheTimersStepsOfTheirRange)
{
    struct Case {
        float entered, expected;
    };
    // clang-format off
    const Case cases[] = {
        {0.00123f, 0.0013f},    // rounded up to the next 0.1 ms
        {0.00120005f, 0.0012f}, // less than a thousandth of a step over: kept
        {3.3e-6f, 4e-6f},
        {2.2e-5f, 2.5e-5f},
        {0.5f, 0.5f},           // 10 ms and above: as entered
        {1e-7f, 1e-6f},         // below the shortest interval
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        CRunEngine e;
        SlowLink(e);
        e.m_fSampleIntervalParam = c.entered;
        e.m_fRunTime = 0.01f; // few enough readings for the shortest interval
        timebase::PlanSingleChannel(e);
        EXPECT_FLOAT_EQ(e.m_fSampleInterval, c.expected);
    }
}

TEST(TimeBasePlan, CountModeAndSummedConversionsFollowTheInterval)
{
    struct Case {
        float interval, runTime;
        int lineHz;
        float expectedInterval;
        uint32_t readings;
        int mode;
        double summed; // conversions per reading: the averaging count, or the sum's count
        float axis;
    };
    const Case cases[] = {
        // Whole line cycles: 0.0976 s holds 4.88 periods of 50 Hz, four are summed.
        {0.1f, 400, 50, 0.1f, 4000, 4, 40000, 50},
        // Less than one period fits: the time is kept (0.015 - 4 x 0.6 ms).
        {0.015f, 100, 50, 0.015f, 6666, 4, 6300, 7.5f},
        // One conversion per reading: a fast run of 100000 readings on a fixed axis.
        {1e-6f, 0.1f, 60, 1e-6f, 100000, 0, 1, 0.1f},
        // 4e8 readings do not fit: the interval doubles to 2.048 ms, which streams.
        {1e-6f, 400, 60, 2.048e-3f, 195312, 2, 128, 1.024f},
        // 10 ms rounds to just below 10 ms in single precision: still an averaged word.
        {0.01f, 100, 60, 0.01f, 10000, 2, 2048, 5},
        // Averaged word of a fast run: 1 ms less 4 us of conversions gives 256.
        {0.001f, 10, 60, 0.001f, 10000, 1, 256, 10},
        // More than 65536 conversions: the 40-bit sum over 59 whole periods of 60 Hz.
        {1.0f, 1000, 60, 1.0f, 1000, 5, 491667, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        CRunEngine e;
        SlowLink(e, c.lineHz);
        e.m_fSampleIntervalParam = c.interval;
        e.m_fRunTime = c.runTime;
        timebase::PlanSingleChannel(e);
        EXPECT_FLOAT_EQ(e.m_fSampleInterval, c.expectedInterval);
        EXPECT_EQ(e.m_dwPointCount, c.readings);
        EXPECT_EQ(e.m_wAcqMode, c.mode);
        if (c.mode == 1 || c.mode == 2) {
            EXPECT_EQ(e.m_wAverageCount, int(c.summed));
            EXPECT_EQ(1 << e.m_wAverageExp, e.m_wAverageCount);
        } else if (c.mode >= 4) {
            EXPECT_NEAR(e.m_fSumCount, c.summed, 1.0);
            EXPECT_EQ(e.m_wAverageExp * 65536.0 + e.m_wAverageCount, e.m_fSumCount);
        }
        EXPECT_FLOAT_EQ(timebase::InitialTimeAxis(e), c.axis);
    }
    CRunEngine e;
    SlowLink(e);
    e.m_fSampleIntervalParam = 0.01f;
    e.m_fRunTime = 1;
    timebase::PlanSingleChannel(e);
    EXPECT_LT(e.m_fSampleInterval, 0.01);
}

TEST(TimeBasePoints, AFullBufferIsHalvedInPlaceAndLaterPointsAverageMoreReadings)
{
    CRunEngine e;
    SmallBuffer b(e, 8);
    e.m_fSampleInterval = 0.5f;
    timebase::PointStore points(e, 1);
    // Readings 1, 2, 3, ... at t = 1, 2, 3, ...
    int reading = 0;
    auto add = [&] {
        ++reading;
        if (points.Add(reading, float(reading))) {
            points.Commit();
            return true;
        }
        return false;
    };
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(add());
    EXPECT_EQ(e.m_nPoints, 7);
    EXPECT_TRUE(add()); // the 8th point fills the buffer: four points remain
    EXPECT_EQ(e.m_nPoints, 4);
    EXPECT_EQ(points.PerPoint(), 2);
    EXPECT_FLOAT_EQ(e.m_fSampleInterval, 1.0f);
    const float halvedX[4] = {2, 4, 6, 8}, halvedY[4] = {1.5f, 3.5f, 5.5f, 7.5f};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(b.x[j], halvedX[j]);
        EXPECT_FLOAT_EQ(b.y[j], halvedY[j]);
    }
    // The next point is the mean of readings 9 and 10, at the time of the later one.
    EXPECT_FALSE(add());
    EXPECT_TRUE(add());
    EXPECT_EQ(e.m_nPoints, 5);
    EXPECT_FLOAT_EQ(b.x[4], 10);
    EXPECT_FLOAT_EQ(b.y[4], 9.5f);

    // Zero Time: single readings again from the start of the buffer.
    points.Restart();
    EXPECT_EQ(e.m_nPoints, 0);
    EXPECT_TRUE(points.Add(0.25, 42));
    points.Commit();
    EXPECT_FLOAT_EQ(b.y[0], 42);
    EXPECT_EQ(e.m_nPoints, 1);
}

// 4096 s into a run at 0.01 s a single-precision step is 2^-11 s: times summed there step by
// 20 of them (0.009765625 s), so four readings span 0.0390625 s. Times from the count keep
// 0.04 s within one step, and the 409,600th reading is at 4096 s.
TEST(TimeBaseClock, LongRunsKeepTheirIntervalAndZeroTimeCountsAgain)
{
    CRunEngine e;
    e.m_fSampleInterval = 0.01f;
    e.m_dwPointCount = 500000;
    timebase::Clock clock(e);
    std::vector<float> t;
    while (clock.Next(nullptr, true) && clock.Readings() <= 409604)
        if (clock.Readings() >= 409600) t.push_back(float(clock.T()));
    ASSERT_EQ(t.size(), 5u);
    const double step = 1.0 / 2048;
    EXPECT_NEAR(t[0], 4096.0, step);
    EXPECT_NEAR(double(t[4]) - t[0], 0.04, step);
    // Zero Time: the first reading after it is at dt again.
    clock.Restart();
    ASSERT_TRUE(clock.Next(nullptr, true));
    EXPECT_EQ(float(clock.T()), 0.01f);
}

TEST(TimeBasePoints, TwoSeriesAreHalvedTogetherInTheirHalves)
{
    CRunEngine e;
    SmallBuffer b(e, 16);
    e.m_fSampleInterval = 1;
    timebase::PointStore points(e, 2);
    for (int k = 1; k <= 8; ++k) {
        ASSERT_TRUE(points.Add(k, float(k), float(100 * k)));
        points.Commit();
    }
    // The 8th point fills the lower half: four points of each series remain.
    EXPECT_EQ(e.m_nPoints, 4);
    const float first[4] = {1.5f, 3.5f, 5.5f, 7.5f};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(b.x[j], 2.0f * (j + 1));
        EXPECT_FLOAT_EQ(b.y[j], first[j]);
        EXPECT_FLOAT_EQ(b.y[8 + j], 100 * first[j]);
    }
}

TEST(TimeBaseAxis, TheTimeAxisDoublesUpToHalfAnIntervalPastTheRunTime)
{
    struct Case {
        float runTime;
        std::vector<float> maxima;
    };
    const Case cases[] = {{300, {100, 200, 300.05f}}, {400, {100, 200, 400}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runTime);
        CRunEngine e;
        e.m_fRunTime = c.runTime;
        e.m_graph.m_fXMax = 50;
        std::vector<float> seen;
        for (int k = 1; k <= int(c.runTime * 10); ++k)
            if (engine::GrowTimeAxis(e, nullptr, engine::kClockPaced, k * 0.1, 0.1f))
                seen.push_back(e.m_graph.m_fXMax);
        ASSERT_EQ(seen.size(), c.maxima.size());
        for (size_t j = 0; j < seen.size(); ++j) EXPECT_NEAR(seen[j], c.maxima[j], 1e-4);
    }
}

TEST(TimeBaseAxis, ThreePanelsSpanTenTimesOnceAndATenthOfTheSensitivity)
{
    CRunEngine e;
    timebase::SetPanelRanges(e, 0, 1e-6f, 3);
    const float expected[3] = {1e-5f, 1e-6f, 1e-7f};
    for (int p = 0; p < 3; ++p) {
        EXPECT_FLOAT_EQ(e.m_fPanelYMax[p], expected[p]);
        EXPECT_FLOAT_EQ(e.m_fPanelYMin[p], -expected[p]);
    }
}
