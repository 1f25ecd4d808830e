// The hydrodynamic modulation's rotation table and the readings summed per table point.
#include "run/sweep/HmvTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(HmvTable, SquareRootOfTheRotationSwingsSinusoidally)
{
    const float cal = 1.02564f;
    const auto words = hmv::RotationTable(2500, 25, cal);
    ASSERT_EQ(words.size(), 200u);
    auto word = [&](double rpm) {
        return static_cast<int32_t>(rpm * 32767 / 10000 / cal + 32768 + 0.001);
    };
    EXPECT_EQ(words[49], word(3025));  // k = 50, sin = 1: (50 + 5)^2
    EXPECT_EQ(words[149], word(2025)); // k = 150, sin = -1: (50 - 5)^2
    EXPECT_EQ(words[199], word(2500)); // k = 200: the base rate, where the table starts over
}

TEST(HmvTable, ReadingsPerTablePointInSinglePrecisionOperands)
{
    // 2 Hz: 2.5 ms per table point; (0.0025 - 1e-5) / 2e-6 is 1244.99998 in the 32-bit
    // operands.
    const float t = static_cast<float>(1.0 / 2.0f / 200);
    EXPECT_EQ(hmv::ReadingsPerTablePoint(t, 2e-6f), 1244);
}
