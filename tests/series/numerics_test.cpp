// The arithmetic the series classes share: rounding to a step with single-precision steps,
// the ladders, the 1-2-5 frequency cut and the strict snap walk.
#include "series/SeriesNumerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace seriesnum;

namespace {

// Holds the computation as a callable, so that functions returning a value and ladders changing
// their argument fit one table.
struct NumberCase {
    const char* name;
    std::function<float()> compute;
    float expected;
};

void Check(const NumberCase& c)
{
    SCOPED_TRACE(c.name);
    const float got = c.compute();
    // NaN never equals itself, so an expected NaN needs its own check; an expected infinity passes
    // through the ordinary comparison.
    if (std::isnan(c.expected)) EXPECT_TRUE(std::isnan(got));
    else EXPECT_FLOAT_EQ(got, c.expected);
}

// The ladders change their argument in place. Each call works on a fresh copy of v, and the lambda
// captures by value because it outlives this function's parameters.
template <class Fn> std::function<float()> Ladder(Fn fn, float v)
{
    return [fn, v] {
        float x = v;
        fn(x);
        return x;
    };
}

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();

} // namespace

TEST(SeriesNumerics, RoundingToSingleStepsDecidesAtTheBorderAsTheFloatsDo)
{
    // clang-format off
    const NumberCase cases[] = {
        {"0.0125 lies just under 12.5 steps", [] { return RoundToStep(0.0125f, 0.001f); }, 0.012f},
        {"+0.0005 goes away from zero", [] { return RoundToStep(0.0005f, 0.001f); }, 0.001f},
        {"-0.0005 goes away from zero", [] { return RoundToStep(-0.0005f, 0.001f); }, -0.001f},
        {"0.12345 to 1 mV", [] { return RoundToStep(0.12345f, 0.001f); }, 0.123f},
        {"0.0249999 reaches the next step", [] { return TruncToStep(0.0249999f, 0.001f, 0.1f); }, 0.025f},
        {"0.02589 is cut", [] { return TruncToStep(0.02589f, 0.001f, 0.1f); }, 0.025f},
        {"-0.02505 moves toward zero", [] { return TruncToStep(-0.02505f, 0.001f, 0.1f); }, -0.024f},
        {"quiet time 2.095", [] { return TruncToStep(2.095f, 0.1f, 0.1f); }, 2.1f},
        {"quiet time 2.05", [] { return TruncToStep(2.05f, 0.1f, 0.1f); }, 2.0f},
        {"quiet time 2.08", [] { return TruncToStep(2.08f, 0.1f, 0.1f); }, 2.0f},
        {"5 V/s over two electrodes in tenths", [] { return float(TruncToStepD(5.0 / 2, 0.1f, 0)); }, 2.4f},
        {"5 V/s over five electrodes in tenths", [] { return float(TruncToStepD(5.0 / 5, 0.1f, 0)); }, 0.9f},
        {"5 V/s over eight electrodes in tenths", [] { return float(TruncToStepD(5.0 / 8, 0.1f, 0)); }, 0.6f},
        {"whole seconds: 2.6 + 0.4 falls just short", [] { return TruncWhole(2.6f, 0.4f); }, 2.0f},
        {"whole seconds", [] { return TruncWhole(2.7f, 0.4f); }, 3.0f},
        // A quotient a 32-bit integer cannot hold is not truncated: the value stays.
        {"infinite value", [] { return TruncToStep(kInf, 0.001f, 0.1f); }, kInf},
        {"NaN", [] { return RoundToStep(kNaN, 0.001f); }, kNaN},
        {"quotient past 2^31", [] { return TruncToStep(3e6f, 0.001f, 0.1f); }, 3e6f},
        {"whole past 2^31", [] { return TruncWhole(1e10f, 0.4f); }, 1e10f},
        {"whole of NaN", [] { return TruncWhole(kNaN, 0.4f); }, kNaN},
    };
    // clang-format on
    for (const NumberCase& c : cases) Check(c);
}

TEST(SeriesNumerics, LaddersAndTheFrequencyCut)
{
    const NumberCase cases[] = {
        {"interval 0.0004 up to 0.5 mV", Ladder(SweepIntervalLadder, 0.0004f), 0.0005f},
        {"interval 0.0003", Ladder(SweepIntervalLadder, 0.0003f), 0.0005f},
        {"interval 0.00152 by the 0.49 offset", Ladder(SweepIntervalLadder, 0.00152f), 0.002f},
        {"interval 0.0012", Ladder(SweepIntervalLadder, 0.0012f), 0.001f},
        {"interval 5e-7 stays", Ladder(SweepIntervalLadder, 5e-7f), 5e-7f},
        {"pulse 0.00327", Ladder(PulseWidthCascade, 0.00327f), 0.003f},
        {"pulse 0.0048", Ladder(PulseWidthCascade, 0.0048f), 0.0045f},
        {"pulse 0.0043", Ladder(PulseWidthCascade, 0.0043f), 0.004f},
        {"pulse 123.4", Ladder(PulseWidthCascade, 123.4f), 123.0f},
        {"pulse 0.25 stays", Ladder(PulseWidthCascade, 0.25f), 0.25f},
        {"staircase 0.0003", Ladder(StaircaseIncrement, 0.0003f), 0.0002f},
        {"staircase 0.0007", Ladder(StaircaseIncrement, 0.0007f), 0.0005f},
        {"staircase 0.0025", Ladder(StaircaseIncrement, 0.0025f), 0.002f},
        {"staircase 0.00015", Ladder(StaircaseIncrement, 0.00015f), 0.0001f},
        {"370 Hz", Ladder(FrequencyOneTwoFive, 370.0f), 200.0f},
        {"37 Hz", Ladder(FrequencyOneTwoFive, 37.0f), 20.0f},
        {"6000 Hz", Ladder(FrequencyOneTwoFive, 6000.0f), 5000.0f},
        {"1.5 Hz", Ladder(FrequencyOneTwoFive, 1.5f), 1.0f},
        {"0.5 Hz stays", Ladder(FrequencyOneTwoFive, 0.5f), 0.5f},
        // The mantissa loop never ends for an infinite frequency: it is left as it is.
        {"infinite frequency stays", Ladder(FrequencyOneTwoFive, kInf), kInf},
        {"NaN frequency stays", Ladder(FrequencyOneTwoFive, kNaN), kNaN},
    };
    for (const NumberCase& c : cases) Check(c);
}

// The walk returns the position of the first threshold that the value strictly exceeds, so the
// thresholds must descend. A value equal to the first one falls through to position 1.
TEST(SeriesNumerics, SnapWalkComparesStrictly)
{
    const double thresholds[] = {0.0005001, 0.00005001};
    EXPECT_EQ(SnapWalk(0.0005001, thresholds, 2, false), 1);
    EXPECT_EQ(SnapWalk(0.00051, thresholds, 2, false), 0);
    EXPECT_EQ(SnapWalk(2.0, thresholds, 2, false), 0);
    // Equal to the last threshold, the value exceeds none. With the flag false that gives -1; with
    // it true, the number of thresholds, here 2, stands for everything below.
    EXPECT_EQ(SnapWalk(0.00005001, thresholds, 2, false), -1);
    EXPECT_EQ(SnapWalk(0.0, thresholds, 2, true), 2);
    EXPECT_EQ(SnapWalk(-1.0, thresholds, 2, true), 2);
}

TEST(SeriesNumerics, SpecialStepsLimitTheCyclesByTheData)
{
    // All three values are changed in place. Step 0 loses its time though its sample time is
    // raised to 5 ms; step 1 has its sample time cut to 5 ms short of the step, 1 - 0.005 = 0.995;
    // step 3 has no time and so loses its sample time; step 5, at 2 ms, loses both.
    float time[6] = {0.005f, 1.0f, 0, 0, 0, 0.002f};
    float sample[6] = {0.001f, 0.9999f, 0, 0.5f, 0, 0.1f};
    float cycles = 1e6f;
    SpecialSteps(time, sample, cycles, 262144);
    EXPECT_EQ(time[0], 0.0f);
    EXPECT_FLOAT_EQ(sample[0], 0.005f);
    EXPECT_FLOAT_EQ(sample[1], 0.995f);
    EXPECT_EQ(sample[3], 0.0f);
    EXPECT_EQ(time[5], 0.0f);
    EXPECT_EQ(sample[5], 0.0f);
    // Only step 1 still has a time, and the million cycles are cut to exactly the data limit
    // passed in.
    EXPECT_EQ(cycles, 262144.0f);

    // With no step in use there is no data to limit by, so the cycles pass through unchanged.
    float none[6] = {};
    float noSample[6] = {};
    cycles = 5;
    SpecialSteps(none, noSample, cycles, 262144);
    EXPECT_EQ(cycles, 5.0f);
}
