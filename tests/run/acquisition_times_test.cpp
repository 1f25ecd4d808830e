// The time an impedance acquisition takes on the instrument before it answers, as the read
// limits count it, against times worked by hand from the acquisition's periods: the records
// of the upper bands with averaging, the quarter sums and the galvanostatic sums of the low
// bands over several cycles and a settling period.
#include "run/CRunEngine.h"

#include "run/EngineShared.h"

#include <gtest/gtest.h>

namespace {

// The low bands' middle frequencies, 1 - 10 Hz down to 0.00001 - 0.0001 Hz.
const double kLowBands[] = {5, 0.5, 0.05, 0.005, 0.0005, 0.00005};
// The sample timer counts whole ticks: a period may be short by a tick a sample, 2e-4 of
// it at 5 Hz (4882 ticks of 10 ns for 48.83 us).
constexpr double kTimerShare = 2.5e-4;

// One table period of `points` samples at f: the sample timer as the band sets it.
void TablePeriod(CRunEngine& e, int points, double f, float averageShare)
{
    const float si = static_cast<float>(1.0 / (points * f));
    e.SetSampleTimer(si);
    e.SetAverageCount(averageShare * si);
    e.m_dwPointCount = uint32_t(points);
}

TEST(AcquisitionTimes, QuarterSumsTakeTheirSettlingAndSummedPeriods)
{
    for (const double f : kLowBands) {
        SCOPED_TRACE(f);
        CRunEngine e;
        TablePeriod(e, 4096, f, 0.95f);
        ASSERT_GT(e.m_wAverageCount, 1);
        e.m_wAcqParam6 = 3; // cycles summed
        e.m_wAcqParam1 = 1; // settling cycles
        EXPECT_NEAR(engine::QuadratureSeconds(e), 4 / f, kTimerShare * 4 / f);
        e.m_wAcqParam1 = 0;
        EXPECT_NEAR(engine::QuadratureSeconds(e), 3 / f, kTimerShare * 3 / f);
    }
}

// The instrument adds every code of a summed period into the sums, 8 us a code: 3 periods
// of 4000 codes add 0.096 s, of 4 x 20 samples a point 1.92 ms, whatever the frequency.
TEST(AcquisitionTimes, GalvanostaticSumsAddTheirCodesToThePeriods)
{
    for (const double f : kLowBands) {
        SCOPED_TRACE(f);
        CRunEngine e;
        TablePeriod(e, 4000, f, 0.95f);
        e.m_wAcqParam6 = 3;
        e.m_wAcqParam1 = 1;
        const double everyCode = engine::GalvanostaticSeconds(e, true);
        EXPECT_NEAR(everyCode, 4 / f + 0.096, kTimerShare * 4 / f);
        e.m_wAverageCount = 20;
        EXPECT_NEAR(everyCode - engine::GalvanostaticSeconds(e, false), 0.096 - 0.00192, 1e-9);
    }
}

// A record of the upper bands: its points a sample apart, each the sum of its averages.
TEST(AcquisitionTimes, RecordsTakeTheirPointsTimesTheirAverages)
{
    struct Case {
        int band, points, divider;
        float interval;
        int average;
        double seconds;
    };
    const Case cases[] = {
        {0, 2048, 50, 0, 8, 2048 * 1e-6 * 8},      // 1 us samples (divider 50 of 50 MHz)
        {2, 2048, 100, 0, 63, 2048 * 2e-6 * 63},   // 2 us
        {2, 2048, 100, 5e-6f, 4, 2048 * 5e-6 * 4}, // the sample interval when it is longer
        {3, 1024, 0, 0.0002f, 4, 1024 * 0.0002 * 4},
        {3, 1024, 0, 0.0002f, 255, 1024 * 0.0002 * 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band * 1000 + c.average);
        CRunEngine e;
        e.m_dwPointCount = uint32_t(c.points);
        e.m_wAcqOption[1] = c.divider;
        e.m_fSampleInterval = c.interval;
        if (c.band == 3) e.SetSampleTimer(c.interval);
        e.m_wAcqParam6 = c.average;
        EXPECT_NEAR(engine::ImpedanceRecordSeconds(e, c.band), c.seconds, 1e-4 * c.seconds);
    }
}

} // namespace
