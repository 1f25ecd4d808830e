// The sample interval of the potential-step runs fitted to the step length and the
// capacity, the instrument's sampling mode for it, and the step potentials' words.
#include "run/step/StepSampling.h"

#include <gtest/gtest.h>

namespace {

using steprun::Form;

// Builds the fit's inputs with the limits fixed, so a case varies only the request, the step width
// and the number of steps. currentRange is not set here; a test that depends on it sets it on the
// result.
steprun::StepInputs Inputs(float requested, float width, float steps)
{
    steprun::StepInputs in;
    in.requested = requested;
    in.pulseWidth = width;
    in.cycles = steps;
    // Just under 2 ms: with one channel, shorter intervals are bounded by the instrument's 262120
    // points and longer ones by the arrays' 262144.
    in.minSumInterval = 0.00199999f;
    in.instrumentMemory = 262120;
    in.dataLength = 262144;
    return in;
}

// Points per step are the whole intervals that fit in the width, and the total is that times the
// steps: 1 s / 0.00023 s = 4347.8 gives 4347, times 5 steps 21735. When 20 s / 0.01 s x 200 steps
// = 400000 points exceed the arrays, the interval grows to 0.02 s and all 200 steps are kept.
TEST(StepInterval, FittedToTheStepsAndTheCapacity)
{
    struct Case {
        const char* what;
        Form form;
        float requested, width, steps;
        bool currentRange;
        float interval;
        int perStep, total;
        float stepsKept;
    };
    // clang-format off
    const Case cases[] = {
        {"one step gets 100 points", Form::Single, 0.1f, 1, 1, true, 0.01f, 100, 100, 1},
        {"three steps keep the interval", Form::Single, 0.1f, 1, 3, true, 0.1f, 10, 30, 3},
        {"at least 5 points a step", Form::Single, 0.2f, 0.5f, 3, true, 0.1f, 5, 15, 3},
        {"10 us grid kept", Form::Single, 0.00023f, 1, 5, true, 0.00023f, 4347, 21735, 5},
        {"10 us grid rounds up", Form::Single, 0.000231f, 1, 5, true, 0.00024f, 4166, 20830, 5},
        {"0.1 ms grid kept", Form::Single, 0.0042f, 1, 5, true, 0.0042f, 238, 1190, 5},
        {"the arrays hold 200000 of 400000", Form::Single, 0.01f, 20, 200, true, 0.02f, 1000, 200000, 200},
        {"a charge range keeps a long interval", Form::Charge, 0.1f, 1, 1, false, 0.1f, 10, 10, 1},
        {"a current range of the charge run does not", Form::Charge, 0.1f, 1, 1, true, 0.01f, 100, 100, 1},
        {"two channels share the arrays", Form::Dual, 0.01f, 20, 200, true, 0.04f, 500, 100000, 200},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        steprun::StepInputs in = Inputs(c.requested, c.width, c.steps);
        in.currentRange = c.currentRange;
        const steprun::StepFit f = steprun::FitStepInterval(c.form, in);
        // The tolerance is far below the 10 us grid, so an interval one grid step off fails.
        EXPECT_NEAR(f.interval, c.interval, 1e-9);
        EXPECT_EQ(f.perStep, c.perStep);
        EXPECT_EQ(f.total, c.total);
        EXPECT_FLOAT_EQ(f.cycles, c.stepsKept);
        // Only the single form may fill the capacity. The charge and two-channel forms get half,
        // 131072 of 262144, which is why the dual case goes on to 0.04 s and 100000 points where
        // the single one stops at 200000.
        EXPECT_LE(f.total, c.form == Form::Single ? f.capacity : f.capacity / 2);
    }
}

TEST(StepInterval, FastIntervalsUseTheInstrumentsMemory)
{
    const steprun::StepFit fast = steprun::FitStepInterval(Form::Single, Inputs(0.001f, 1, 5));
    EXPECT_EQ(fast.capacity, 262120);
    const steprun::StepFit slow = steprun::FitStepInterval(Form::Single, Inputs(0.01f, 1, 5));
    EXPECT_EQ(slow.capacity, 262144);
    // Two channels are paced by twice the interval.
    const steprun::StepFit dual = steprun::FitStepInterval(Form::Dual, Inputs(0.0015f, 1, 5));
    // 2 x 0.0015 s = 0.003 s lies above the 0.00199999 s limit, although 0.0015 s alone lies below
    // it.
    EXPECT_EQ(dual.capacity, 262144);
}

// Two-channel modes are the one-channel ones plus 20. The exponent changes meaning with the mode:
// when averaging it is the power of two of the count (256 = 2^8), when summing it is the high word
// of the sum count.
TEST(StepSamplingMode, ByIntervalAndLinkSpeed)
{
    CRunEngine e;
    e.m_fValueXferTime = 0.0006f;
    e.m_fMinPointTime = 0.00199999f;
    struct Case {
        float interval;
        bool dual;
        int mode, count, exponent;
    };
    // 0.001 s: the instrument averages 256 readings (SetAverageCount of 0.000996 s). 0.01 s:
    // (0.01 - 4 x 0.0006) / 2 us sums, 3799.99... in single-precision operands, so 3799.
    // clang-format off
    const Case cases[] = {
        {5e-6f, false, 0, 1, 0},      {0.001f, false, 1, 256, 8},     {0.0022f, false, 3, 199, 0},
        {0.01f, false, 4, 3799, 0},   {0.2f, false, 5, 32964, 1},     {5e-6f, true, 20, 1, 0},
        {0.003f, true, 21, 1024, 10}, {0.0041f, true, 23, 249, 0},    {0.01f, true, 24, 2599, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << (c.dual ? " dual" : ""));
        EXPECT_EQ(steprun::ChooseSamplingMode(e, c.interval, c.dual), c.mode);
        EXPECT_EQ(e.m_wAverageCount, c.count);
        EXPECT_EQ(e.m_wAverageExp, c.exponent);
        // Only modes 3 to 5 and 23 to 24 sum. For 0.2 s the two words give 1 x 65536 + 32964 =
        // 98500 sums. The engine is shared by the cases, so m_fSumCount is not checked for the
        // other modes.
        if (c.mode % 10 >= 3) {
            EXPECT_FLOAT_EQ(e.m_fSumCount, c.exponent * 65536.0f + c.count);
        }
    }
}

// Direction 1 puts High E in the first word, 0 puts Low E there. A level beyond +-3.2767 V moves
// both by the same amount, so the step height survives: 4.0 and 1.0 V drop by 0.7233 V and stay 3
// V apart.
TEST(StepLevels, FirstStepFirstAndShiftedIntoTheConvertersReach)
{
    CRunEngine e;
    e.m_fEStep = 0.0001f;
    e.m_fDacHalfRange = 32767 * 0.0001f;
    struct Case {
        float high, low;
        int direction;
        double first, second; // volts of words 6 and 7
    };
    // clang-format off
    const Case cases[] = {
        {0.5f, -0.2f, 1, 0.5, -0.2},
        {0.5f, -0.2f, 0, -0.2, 0.5},
        {4.0f, 1.0f, 1, 3.2767, 0.2767},    // High E beyond the reach: both shift down
        {0.0f, -4.0f, 1, 0.7233, -3.2767},  // Low E beyond it: both shift up
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << " " << c.low << " " << c.direction);
        e.m_fHighE = c.high;
        e.m_fLowE = c.low;
        e.m_nScanDirection = c.direction;
        steprun::SetStepLevelWords(e);
        // Word 32768 is 0 V and one count is 0.1 mV, so 0.5 V is 37768. The tolerance admits a
        // word one count off from rounding, but not two.
        EXPECT_NEAR((e.m_wLevel[0] - 32768) * 0.0001, c.first, 1.5e-4);
        EXPECT_NEAR((e.m_wLevel[1] - 32768) * 0.0001, c.second, 1.5e-4);
    }
}

} // namespace
