// The averaging count of the averaging acquisition modes and the one-digit interval
// rounding the time-based runs use when an interval has to grow.
#include "run/CRunEngine.h"

#include <gtest/gtest.h>

TEST(SamplingRounding, AverageCountIsTheLargestPowerOfTwoThatFits)
{
    struct Case {
        float t;
        int count, exponent;
    };
    // clang-format off
    const Case cases[] = {
        {0.0011f, 512, 9},    // c = 550.0001
        {0.000001f, 1, 0},    // below one reading: one
        {2.0f, 32768, 15},    // capped at 2^15
        {0.001f, 256, 8},     // 500 readings
        {0.000002f, 1, 0},    // exactly one reading
        {0.000004f, 2, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        CRunEngine e;
        e.m_wAverageCount = 77;
        e.m_wAverageExp = 77;
        e.SetAverageCount(c.t);
        EXPECT_EQ(e.m_wAverageCount, c.count);
        EXPECT_EQ(e.m_wAverageExp, c.exponent);
    }
}

TEST(SamplingRounding, RoundUpOneDigitKeepsWholeDigitsAndRaisesTheRest)
{
    struct Case {
        float x, rounded;
    };
    const Case cases[] = {
        {0.0153f, 0.02f}, {3.2f, 4.0f},  {0.095f, 0.1f},   {47.0f, 50.0f},   {10.0f, 10.0f},
        {1.0f, 1.0f},     {9.5f, 10.0f}, {0.002f, 0.002f}, {250.0f, 300.0f}, {1e-6f, 1e-6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(CRunEngine::RoundUpOneDigit(c.x), c.rounded);
    }
    // Outside its domain the value comes back unchanged (no endless scaling).
    EXPECT_EQ(CRunEngine::RoundUpOneDigit(0.0f), 0.0f);
    EXPECT_EQ(CRunEngine::RoundUpOneDigit(-3.2f), -3.2f);
}
