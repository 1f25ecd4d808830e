// The shared truncations at NaN, infinities and the ends of their ranges, and the small text
// and code helpers beside them.
#include "platform/IsOneOf.h"
#include "platform/NumericCast.h"
#include "platform/Paths.h"
#include "platform/TextCase.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Each row holds one input and what four truncations make of it. They agree within ±2e9 and part
// only at NaN and towards the ends of the range.
TEST(NumericCast, TruncationsAtNanInfinityAndTheRangeEnds)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double v;
        // nanLow differs from saturated at NaN alone, giving INT32_MIN instead of 0; symmetric
        // stops at -INT32_MAX, so its result can be negated without overflow.
        int32_t saturated, nanLow, symmetric;
        // Clamped to ±2000000000: 1999999999.9 is still cut to 1999999999, while 2147483646.9
        // gives 2000000000.
        long within2e9;
    } cases[] = {
        {nan, 0, INT32_MIN, 0, 0},
        {-inf, INT32_MIN, INT32_MIN, -INT32_MAX, -2000000000},
        {-3e9, INT32_MIN, INT32_MIN, -INT32_MAX, -2000000000},
        {-2147483648.0, INT32_MIN, INT32_MIN, -INT32_MAX, -2000000000},
        {-2147483647.5, -INT32_MAX, -INT32_MAX, -INT32_MAX, -2000000000},
        {-2.7, -2, -2, -2, -2},
        {-0.5, 0, 0, 0, 0},
        {0.0, 0, 0, 0, 0},
        {2.7, 2, 2, 2, 2},
        {1999999999.9, 1999999999, 1999999999, 1999999999, 1999999999},
        {2147483646.9, 2147483646, 2147483646, 2147483646, 2000000000},
        {2147483647.0, INT32_MAX, INT32_MAX, INT32_MAX, 2000000000},
        {3e9, INT32_MAX, INT32_MAX, INT32_MAX, 2000000000},
        {inf, INT32_MAX, INT32_MAX, INT32_MAX, 2000000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(c.saturated, vnk::TruncSaturated(c.v));
        EXPECT_EQ(c.nanLow, vnk::TruncSaturatedNanLow(c.v));
        EXPECT_EQ(c.symmetric, vnk::TruncSymmetric(c.v));
        EXPECT_EQ(c.within2e9, vnk::TruncWithin2e9(c.v));
        // Converting NaN or an out-of-range double to an integer is undefined in C++, so the
        // unchecked form is compared only where the result is sure to fit.
        if (std::isfinite(c.v) && std::fabs(c.v) < 2147483647.0) {
            EXPECT_EQ(c.saturated, vnk::TruncUnchecked(c.v));
        }
    }
}

TEST(SmallHelpers, CodesCaseAndFileNames)
{
    EXPECT_TRUE(vnk::IsOneOf(3, {1, 2, 3}));
    EXPECT_TRUE(vnk::IsOneOf(-1, {-1}));
    EXPECT_FALSE(vnk::IsOneOf(4, {1, 2, 3}));
    // An empty list matches nothing, not even 0.
    EXPECT_FALSE(vnk::IsOneOf(0, {}));

    // Bytes beyond ASCII: LowerAscii keeps them whatever the locale.
    EXPECT_EQ("abc xyz-09", vnk::Lower("ABC xYz-09"));
    EXPECT_EQ("abc xyz-09", vnk::LowerAscii("ABC xYz-09"));
    // The literal is split because a hex escape swallows every hex digit after it: written
    // together, the b would become part of the escape.
    EXPECT_EQ("\xC0"
              "b",
              vnk::LowerAscii("\xC0"
                              "B"));

    // Both slashes separate, and the last of either kind counts, so a/b\c and a\b/c both give c. A
    // trailing separator leaves an empty name; a path without one comes back whole.
    struct {
        const char* path;
        const char* name;
    } names[] = {
        {"c:\\vnk\\a.bin", "a.bin"},
        {"/x/y/z.txt", "z.txt"},
        {"a/b\\c", "c"},
        {"a\\b/c", "c"},
        {"name", "name"},
        {"dir/", ""},
        {"", ""},
    };
    for (const auto& n : names) EXPECT_EQ(n.name, vnk::AfterLastSeparator(n.path)) << n.path;
}

} // namespace
