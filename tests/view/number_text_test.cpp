// Number texts of the view's text column, with the graph labels' variant where the two
// schemes differ.
#include "view/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {
std::string Number(float v, const NumberScheme& s = kViewNumberScheme)
{
    char out[64];
    FormatNumberText(v, s, out, sizeof out);
    return out;
}
} // namespace

TEST(NumberText, MagnitudeChoosesDecimalsOrExponent)
{
    struct Case {
        float v;
        const char* view;
        const char* graph; // nullptr: as the view
    };
    // clang-format off
    const Case cases[] = {
        {0, "0", nullptr},          {-0.0f, "0", nullptr},       {3, "3", nullptr},
        {-42, "-42", nullptr},      {1000, "1000", nullptr},     {1.5f, "1.5", nullptr},
        {0.25f, "0.25", nullptr},   {-0.125f, "-0.125", nullptr}, {0.005f, "0.005", nullptr},
        {0.00123f, "0.00123", nullptr}, {12.34f, "12.3", nullptr}, {250.75f, "251", nullptr},
        {999.4f, "999", nullptr},   {0.0005f, "5e-4", nullptr},  {-0.00012f, "-1.2e-4", nullptr},
        {1250, "1.25e+3", nullptr}, {2000, "2e+3", nullptr},     {123456, "1.235e+5", nullptr},
        {1.5e-10f, "1.5e-10", nullptr}, {2.0005f, "2.", "2"},    {2.99996f, "3.", nullptr},
        {9.99996f, "10.", nullptr}, {-0.99996f, "-1.", nullptr},
        {std::numeric_limits<float>::quiet_NaN(), "0", "0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(Number(c.v), c.view);
        EXPECT_EQ(Number(c.v, kGraphNumberScheme), c.graph ? c.graph : c.view);
    }
}

TEST(NumberText, FixedAndExponentForms)
{
    char out[64];
    struct Fixed {
        float v;
        int decimals;
        const char* text;
    };
    // The view's forms: up to five decimals, nothing trimmed, the sign of a rounded zero kept.
    for (const Fixed& c : {Fixed{1.23456f, 3, "1.235"}, Fixed{0.1f, 7, "0.100000"},
                           Fixed{0, 2, "0.00"}, Fixed{-0.0001f, 2, "-0.00"}}) {
        FormatFixedText(c.v, c.decimals, 5, false, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.v;
    }
    for (const Fixed& c : {Fixed{-0.000123f, 1, "-1.2e-4"}, Fixed{1234.5f, 2, "1.23e+3"},
                           Fixed{0, 3, "0.000e+0"}, Fixed{1, 9, "1.000000e+0"}}) {
        FormatExponentText(c.v, c.decimals, 5, out, sizeof out);
        EXPECT_STREQ(out, c.text) << c.v;
    }
    // The graph's fixed form writes the digit 0 for zero and for what rounds to it.
    FormatFixedText(-0.0001f, 2, 6, true, out, sizeof out);
    EXPECT_STREQ(out, "0");
}
