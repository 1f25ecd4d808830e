// How a sweep-step segment is sampled: the sample mode by what the 19200-baud link can stream,
// the conversions per reading and the words that go with the sweep or step.
#include "run/CRunEngine.h"

#include <gtest/gtest.h>

namespace {

TEST(SegmentSampling, SweepModeByScanRate)
{
    struct Case {
        float rate, interval;
        int aux;
        int mode, average;
    } const cases[] = {
        {1.0f, 0.001f, 0, 1, 6}, // stored: averaging by the rate band
        {0.78125f, 0.001f, 0, 1, 7}, {25.0f, 0.001f, 0, 1, 2},
        {50.0f, 0.001f, 0, 1, 1},    {0.3f, 0.001f, 0, 2, 6}, // words per millivolt
        {0.2f, 0.002f, 0, 4, 250}, // sums of (1 mV / 0.2 V/s) / 2 us / 10 conversions
        {0.01f, 0.001f, 0, 4, 5000}, {0.0001f, 0.001f, 0, 4, 6553}, // the count is capped at 65536
        {0.1f, 0.001f, 1, 14, 320}, // (0.01 s - 6 dead times) / 2 us / 10
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        CRunEngine e;
        e.m_fSampleInterval = c.interval;
        e.m_bAuxRecording = c.aux;
        e.SetSweepSampling(c.rate);
        EXPECT_EQ(e.m_wAcqMode, c.mode);
        EXPECT_NEAR(e.m_wAverageCount, c.average, 1);            // single-precision operands
        EXPECT_EQ(e.m_wAcqParam3, c.interval > 0.0015f ? 2 : 1); // millivolts per point
        EXPECT_EQ(e.m_wAcqParam5, 10);                           // DAC steps per millivolt
    }
    CRunEngine coarse;
    coarse.m_fEStep = 0.0002f;
    coarse.m_fSampleInterval = 0.004f;
    coarse.SetSweepSampling(0.1f);
    EXPECT_EQ(coarse.m_wAcqParam5, 5);
    EXPECT_EQ(coarse.m_wAcqParam3, 4);
    // One timer tick per 0.2 mV step at 0.1 V/s: 2 ms in 12-count units.
    EXPECT_EQ(coarse.m_wTimerMode, 1);
    EXPECT_EQ(coarse.m_wTimerReload, 65536 - 200000 / 12);
}

TEST(SegmentSampling, StepModeByInterval)
{
    struct Case {
        float interval;
        int aux;
        int mode, average, exponent;
    } const cases[] = {
        {0.01f, 0, 4, 3800,
         -1}, // (0.01 - 3 x 0.6 ms) / 2 us = 4100 > 255: (0.01 - 4 x 0.6 ms) / 2 us
        {0.0023f, 0, 3, 250, -1}, // (0.0023 - 1.8 ms) / 2 us = 250: 24-bit sums
        {0.0005f, 0, 1, 128, 7},  // streamed too fast: averaged words of a power of two
        {0.0019f, 0, 1, 512, 8},  // from 256 conversions on the exponent word says 8
        {2.0f, 0, 4, 65535, -1},  // capped
        {0.01f, 1, 14, 1600, -1}, // (0.01 - 6 dead times) / 2 / 2 us
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        CRunEngine e;
        e.m_fRunTime = c.interval;
        e.m_bAuxRecording = c.aux;
        e.SetStepSampling();
        EXPECT_EQ(e.m_wAcqMode, c.mode);
        EXPECT_NEAR(e.m_wAverageCount, c.average, 1);
        if (c.exponent >= 0) {
            EXPECT_EQ(e.m_wAverageCount, c.average);
            EXPECT_EQ(e.m_wAverageExp, c.exponent);
        }
    }
}

} // namespace
