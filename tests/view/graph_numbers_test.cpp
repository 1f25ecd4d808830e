// Decades, engineering prefixes, division choice, step rounding and the number formatters.
#include "GraphTestSupport.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

// The tolerance is a millionth of the expected value, because results here go from 1e-30 to 1e3
// and a fixed one would accept anything among the small ones. An expected zero would demand an
// exact match.
void ExpectRel(float expected, float actual)
{
    EXPECT_NEAR(expected, actual, std::fabs(expected) * 1e-6) << "expected " << expected;
}

} // namespace

// The decade lies strictly below the magnitude: 10 gives 1 and 10.5 gives 10. The sign is ignored.
// In engineering mode 0.05 has exponent -2, which goes down to -3, hence 1e-3.
TEST(GraphNumbers, DecadeOfRoundsEngineeringExponentsDownToMultiplesOfThree)
{
    struct Case {
        float v;
        int eng;
        float decade;
    } cases[] = {
        {0.5f, 1, 1e-3f}, {0.05f, 1, 1e-3f},       {5000, 1, 1e3f},
        {0.5f, 0, 0.1f},  {1.99996e-6f, 0, 1e-6f}, {1.99996e-5f, 1, 1e-6f},
        {10, 0, 1},       {10.5f, 0, 10},          {1, 0, 0.1f},
        {-250, 0, 100},   {2e-30f, 0, 1e-30f},     {20, 1, 1},
    };
    CGraph g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        ExpectRel(c.decade, g.DecadeOf(c.v, c.eng));
    }
}

// These values have no power of ten below them, and a search that did not stop would hang the
// test. The answer is 1, which leaves a value unchanged when used as a factor.
TEST(GraphNumbers, DecadeOfEndsForValuesWithoutADecade)
{
    CGraph g;
    EXPECT_EQ(1.0f, g.DecadeOf(std::numeric_limits<float>::infinity(), 0));
    EXPECT_EQ(1.0f, g.DecadeOf(-std::numeric_limits<float>::infinity(), 1));
    EXPECT_EQ(1.0f, g.DecadeOf(std::numeric_limits<float>::quiet_NaN(), 0));
    EXPECT_EQ(1.0f, g.DecadeOf(0.0f, 0));
}

TEST(GraphNumbers, EngineeringPrefixFollowsTheLargerMagnitude)
{
    struct Case {
        float a, b;
        const char* prefix;
    } cases[] = {
        {0.5f, -0.5f, "m"}, {2e-4f, 0, "u"}, {0, -5e-7f, "n"}, {3e-11f, 0, "p"},
        {1e-14f, 0, "f"},   {5000, 1, "k"},  {2e6f, 0, "M"},   {4e9f, 0, "G"},
        {7e13f, 0, "T"},    {150, 2, ""},    {5, 0, ""},
    };
    CGraph g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        // Reset to a marker each time, so that an empty prefix, as for 5 or 150, is known to have
        // been written by the call.
        g.m_strPrefix = "?";
        g.SetEngineeringPrefix(c.a, c.b);
        EXPECT_EQ(c.prefix, g.m_strPrefix);
    }
    g.m_strPrefix = "k";
    g.SetEngineeringPrefix(1e-20f, 0); // outside the prefixes: kept
    EXPECT_EQ("k", g.m_strPrefix);
    g.SetEngineeringPrefix(0, 0);
    EXPECT_EQ("k", g.m_strPrefix);
}

// Count times step covers the span in each row: 7 x 300 = 2100 for 2000.5, and 6 x 0.2 = 1.2 for
// 1.1. Spans just under or on a limit stay with the lower row of choices, while a float just above
// 2 already moves to 7 x 0.3.
TEST(GraphNumbers, MajorDivisionsByNormalisedSpan)
{
    struct Case {
        float span;
        int count;
        float step;
    } cases[] = {
        {1.99996f, 10, 0.2f},
        {4.9999f, 10, 0.5f},
        {499.99f, 10, 50},
        {9.9998f, 10, 1},
        {10.000001f, 11, 1},
        {2000.5f, 7, 300},
        {2.0000003f, 7, 0.3f},
        {1.0f, 10, 0.1f},
        {2.0000001f, 10, 0.2f}, // stored as the float 2: not above the threshold
        {1.1f, 6, 0.2f},
        {3.3f, 9, 0.4f},
        {25, 9, 3},
        {205, 7, 30},
    };
    CGraph g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_EQ(c.count, g.ChooseMajorDivisions(c.span));
        // The step is a second result that ChooseMajorDivisions leaves in m_fXStep, so it is read
        // after the call.
        ExpectRel(c.step, g.m_fXStep);
    }
}

// The count is v / step taken up to the next rung: 20.5 goes to 30 and 201 to 300. The tolerance
// keeps 20.000001 at 20, and the ladder ends at 2000 however large the value.
TEST(GraphNumbers, CeilDivisionsClimbsTheLadderWithATolerance)
{
    struct Case {
        float v, step;
        int n;
    } cases[] = {
        {4.9999f, 0.5f, 10}, {0.5f, 1, 1},  {20.000001f, 1, 20}, {20.5f, 1, 30},
        {25, 1, 30},         {201, 1, 300}, {1950, 1, 2000},     {3e9f, 1, 2000},
    };
    CGraph g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(c.n, g.CeilDivisions(c.v, c.step));
    }
}

// 0.333 has mantissa 3.33, which goes up to 3.4 and gives 0.34. A tiny excess is dropped instead:
// 3.001 stays 3.0, but 3.015 becomes 3.1.
TEST(GraphNumbers, RoundUpStepRoundsTheMantissaUpToOneDecimal)
{
    struct Case {
        float in, out;
    } cases[] = {
        {0.25f, 0.25f}, {0.333f, 0.34f},   {0.3015f, 0.31f}, {0.3001f, 0.3f}, {47, 47},
        {4.71f, 4.8f},  {0.0202f, 0.021f}, {8.012f, 8.1f},   {8.001f, 8.0f},
    };
    CGraph g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        ExpectRel(c.out, g.RoundUpStep(c.in));
    }
}

TEST(GraphNumbers, FormatFixedAndFormatExponent)
{
    CGraph g;
    EXPECT_STREQ("0", g.FormatFixed(0, 3));
    // A value that rounds to zero loses its sign and its decimals.
    EXPECT_STREQ("0", g.FormatFixed(-0.001f, 1));
    EXPECT_STREQ("1.5", g.FormatFixed(1.5f, 1));
    EXPECT_STREQ("-0.40", g.FormatFixed(-0.4f, 2));
    // Nine decimals are asked for and seven are written.
    EXPECT_STREQ("2.0000000", g.FormatFixed(2, 9));
    EXPECT_STREQ("1000", g.FormatFixed(1000, 0));

    // The exponent carries a sign and no leading zero, unlike the "1e-06" that printf gives.
    EXPECT_STREQ("1e-6", g.FormatExponent(1e-6f, 0));
    EXPECT_STREQ("2.5e+10", g.FormatExponent(2.5e10f, 1));
    EXPECT_STREQ("1e+0", g.FormatExponent(1, 0));
    EXPECT_STREQ("1.50e-7", g.FormatExponent(1.5e-7f, 2));
    EXPECT_STREQ("-3.000e+3", g.FormatExponent(-3000, 3));
}

// Four significant digits at most: 12346 becomes 1.235e+4. Small and large values switch to an
// exponent, so 0.001 and 250.4 are written out while 0.0005 and 1500 are not.
TEST(GraphNumbers, FormatNumberTrimsTrailingZeros)
{
    struct Case {
        float v;
        const char* text;
    } cases[] = {
        {0.5f, "0.5"},     {12.5f, "12.5"},     {250.4f, "250"},  {3, "3"},
        {0.0005f, "5e-4"}, {12346, "1.235e+4"}, {10.04f, "10."},  {0, "0"},
        {-0.25f, "-0.25"}, {0.0123f, "0.0123"}, {1500, "1.5e+3"}, {-2e-6f, "-2e-6"},
        {0.001f, "0.001"}, {99.5f, "99.5"},
    };
    CGraph g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_STREQ(c.text, g.FormatNumber(c.v));
    }
}
