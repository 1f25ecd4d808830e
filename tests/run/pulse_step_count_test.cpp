// The number of steps a staircase of pulses takes from Init E to Final E: every step of a
// span that is a whole number of increments, however the potentials and the increment fall
// in single precision, and no step beyond Final E for a span that is not.
#include "run/pulse/PulseShared.h"

#include <gtest/gtest.h>

TEST(PulseStepCount, EveryStepOfTheSpanAndNoneBeyondIt)
{
    struct Case {
        float from, to, increment;
        int steps;
    };
    // clang-format off
    const Case cases[] = {
        {0.0f, 2.5f, 0.001f, 2500},      // 2.5 / 0.001f is 2499.99988
        {-4.0f, 4.0f, 0.001f, 8000},     // 7999.99962
        {4.0f, -4.0f, 0.001f, 8000},     // negative-going
        {-9.99f, 10.0f, 0.001f, 19990},  // 19989.99882: past a guard of a thousandth
        {-9.98f, 2.5f, 0.001f, 12480},
        {-10.0f, 10.0f, 0.001f, 20000},
        {-0.1f, 0.5f, 0.004f, 150},
        {0.0f, 0.02f, 0.004f, 5},
        {0.2f, -0.2f, 0.004f, 100},
        {0.0f, 0.0105f, 0.001f, 10},     // half a step short of an eleventh
        {0.0f, 0.0109f, 0.001f, 10},
        {0.0f, 1.0f, 0.0015f, 666},      // 666.67: the last whole step
        {0.3f, 0.3f, 0.001f, 0},
        {0.0f, 1.0f, 0.0f, 0},           // no increment: no step (never a division by zero)
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " by " << c.increment);
        EXPECT_EQ(pulse::StepCount(c.from, c.to, c.increment), c.steps);
    }
}
