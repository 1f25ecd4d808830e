/*
 * Checks the pure conversions from volts, rotation rates and range codes to converter words, step
 * values and scales against fixed numbers. Each test calls the functions directly, with no engine
 * or instrument and no shared state, so the order of tests does not matter. The integer words are
 * compared exactly, so a change of rounding or of float against double can fail them.
 */
#include "run/RunConversions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace runconv;

TEST(Conversions, ScanDacWordIsOffsetBinaryAroundMidScale)
{
    // The word is e / eStep counted from 32768: 0.1 V at 0.0001 V gives 1000 steps, hence 33768.
    // The rows at 3.2767 V and -3.2768 V reach both ends of the 16 bits.
    const struct {
        float e, eStep;
        uint32_t word;
    } cases[] = {
        {0.0f, 0.0001f, 32768},    {0.1f, 0.0001f, 33768}, {-0.1f, 0.0001f, 31768},
        {3.2767f, 0.0001f, 65535}, {-3.2768f, 0.0001f, 0}, {1.0f, 0.0002f, 37768},
        {0.5f, 0.0001f, 37768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        EXPECT_EQ(PotentialToDacWord(c.e, c.eStep), c.word);
    }
}

TEST(Conversions, BiasDacValueIsSixteenDotSixteenOnTheTenVoltScale)
{
    const struct {
        float e, cal;
        uint32_t value;
    } cases[] = {
        {0.0f, 1.0f, 0x80000000u},
        {10.0f, 1.0f, 0xFFFF0000u}, // the 0.1 comes after the x 65536, so no carry
        {-10.0f, 1.0f, 0x00010000u},
        {1.0f, 1.02564f, 0x8C7AC921u}, // calibrated divisor, evaluated in double
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e);
        EXPECT_EQ(BiasDacValue(c.e, c.cal), c.value);
    }
}

TEST(Conversions, AuxUnipolarAndRotationWords)
{
    EXPECT_EQ(AuxDacValue(0.0f, 1.0f), 32768u);
    EXPECT_EQ(AuxDacValue(10.0f, 1.0f), 65535u);
    EXPECT_EQ(AuxDacValue(-10.0f, 1.0f), 1u);
    EXPECT_EQ(UnipolarDacValue(10.0f), 65535u);
    // Half scale is 32767.5, and the fraction is dropped rather than rounded up.
    EXPECT_EQ(UnipolarDacValue(5.0f), 32767u);
    EXPECT_EQ(UnipolarDacValue(0.0f), 0u);
    EXPECT_EQ(RdeWord(0.0f, 1.0f), 32768u);
    EXPECT_EQ(RdeWord(10000.0f, 1.0f), 64715u); // full scale over the 1.02564 calibration
}

TEST(Conversions, StepValuesAreTwosComplementTimes65536)
{
    // Minus one step is -65536, which modulo 2^32 is 0xFFFF0000.
    EXPECT_EQ(StepValue(-0.0001f, 0.0001f), 0xFFFF0000u);
    EXPECT_EQ(StepValue(0.0001f, 0.0001f), 0x00010000u);
    EXPECT_EQ(StepValue(0.0f, 0.0001f), 0u);
    // One step here is 10 V / 32768, whereas the bias and auxiliary values span 32767 steps per 10
    // V.
    EXPECT_EQ(StepValueFromScale(10.0f / 32768, 1.0f), 0x00010000u);
    EXPECT_EQ(StepValueFromScale(-10.0f / 32768, 1.0f), 0xFFFF0000u);
    EXPECT_EQ(StepValueFromScale(0.0f, 1.0f), 0u); // 2^32 added at zero wraps to 0
}

TEST(Conversions, SensitivityScaleByRunTimeCode)
{
    EXPECT_FLOAT_EQ(SensitivityToScale(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(SensitivityToScale(0, 3), 2.0f); // current booster
    EXPECT_FLOAT_EQ(SensitivityToScale(1, 3), 0.1f);
    for (int code = 1; code <= 12; ++code) {
        SCOPED_TRACE(code);
        EXPECT_FLOAT_EQ(SensitivityToScale(code, 0), static_cast<float>(std::pow(10.0, -code)));
    }
    EXPECT_EQ(SensitivityToScale(13, 0), 0.0f);
    EXPECT_EQ(SensitivityToScale(-1, 0), 0.0f);
}

TEST(Conversions, FilterFoldingAndPotentialRangeSteps)
{
    // Only codes 4 and 8 fold, each onto the code below it.
    const int folded[9] = {0, 1, 2, 3, 3, 5, 6, 7, 7};
    for (int code = 0; code <= 8; ++code) EXPECT_EQ(FoldFilter(code), folded[code]);

    // Only the last factor differs from 1, so the 1.05 expected for code 5 shows which entry it
    // takes.
    const float cal[4] = {1.0f, 1.0f, 1.0f, 1.05f};
    EXPECT_FLOAT_EQ(EStepOfRange(0, cal, 9.0f), 0.0002f);
    EXPECT_FLOAT_EQ(EStepOfRange(1, cal, 9.0f), 0.0001f);
    EXPECT_FLOAT_EQ(EStepOfRange(2, cal, 9.0f), 0.65535f / 32768);
    EXPECT_FLOAT_EQ(EStepOfRange(3, cal, 9.0f), 0.1f / 32768);
    EXPECT_FLOAT_EQ(EStepOfRange(4, cal, 9.0f), 0.05f / 32768);
    EXPECT_FLOAT_EQ(EStepOfRange(5, cal, 9.0f), 1.05f * 0.01f / 32768);
    EXPECT_FLOAT_EQ(EStepOfRange(6, cal, 9.0f), 9.0f); // unknown code keeps the step
}
