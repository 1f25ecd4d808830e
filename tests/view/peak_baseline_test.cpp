// CPeakBaseline: drawn baselines subtracted, line fits and peak and wave measurements
// against drawn baselines, with the refusals of too short ranges.
#include "support/PromptRecorder.h"
#include "view/CPeakBaseline.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// x = 0, 0.01, ... (n points), y from f.
template <class F> void Fill(CPeakBaseline& pb, int n, F f)
{
    // m_nLast is one past the last point: n points fill indexes 0 to n - 1, so point i lies at x =
    // i * 0.01 and a pick at 0.3 meets point 30.
    pb.m_nFirst = 0;
    pb.m_nLast = n;
    for (int i = 0; i < n; ++i) {
        pb.m_x[size_t(i)] = float(i * 0.01);
        pb.m_y[size_t(i)] = float(f(i * 0.01));
    }
}
// Takes x, y pairs in the order of the picks. The count must be even, since the loop steps by two
// and stops only when it meets the end exactly. Picks beyond the list keep what they held.
void Picks(CPeakBaseline& pb, std::initializer_list<float> xy)
{
    int i = 0;
    for (auto it = xy.begin(); it != xy.end(); it += 2, ++i) {
        pb.m_afPickX[i] = it[0];
        pb.m_afPickY[i] = it[1];
    }
}
} // namespace

TEST(PeakBaseline, SubtractLineRemovesOnlyTheSlope)
{
    CPeakBaseline pb(100);
    Fill(pb, 51, [](double) { return 0.0; });
    Picks(pb, {0.1f, 2e-6f, 0.3f, 4e-6f});
    // The line rises 2e-6 over 0.2 in x. Only the rise since the first pick is taken off: 1e-6 at
    // point 20, 2e-6 at point 30. Points past the second pick keep losing the full 2e-6, which
    // leaves no step there.
    pb.SubtractLine();
    EXPECT_FLOAT_EQ(pb.m_y[10], 0.0f);
    EXPECT_NEAR(pb.m_y[20], -1e-6, 1e-12);
    EXPECT_NEAR(pb.m_y[30], -2e-6, 1e-12);
    EXPECT_NEAR(pb.m_y[50], -2e-6, 1e-12);
    EXPECT_FLOAT_EQ(pb.m_y[5], 0.0f); // before the first pick: unchanged
    CPeakBaseline level(100);
    Fill(level, 51, [](double) { return 3e-6; });
    Picks(level, {0.1f, 1e-6f, 0.3f, 1e-6f});
    // Unlike the slope, the offset also comes off points outside the picks: 3e-6 - 1e-6 = 2e-6
    // already at point 0.
    level.SubtractOffset();
    EXPECT_NEAR(level.m_y[0], 2e-6, 1e-12);
}

TEST(PeakBaseline, GaussianBelowASlopedBaselineIsNegative)
{
    CPeakBaseline pb(200);
    // The picks lie on the curve's own slope, 1e-6 * x, so the height over the baseline is the
    // bare -2e-6 at x = 0.5, point 50. The raw y there is -1.5e-6.
    Fill(pb, 101,
         [](double x) { return 1e-6 * x - 2e-6 * std::exp(-std::pow((x - 0.5) / 0.05, 2)); });
    Picks(pb, {0.8f, 0.8e-6f, 0.2f, 0.2e-6f}); // drawn right to left
    vnk::test::PromptRecorder boxes;
    ASSERT_TRUE(pb.Measure());
    EXPECT_EQ(pb.m_nPeakIndex, 50);
    EXPECT_NEAR(pb.m_fHeight, -2e-6, 1e-8);
    EXPECT_LT(pb.m_fArea, 0);
    EXPECT_NEAR(pb.m_fArea, -2e-6 * 0.05 * std::sqrt(M_PI), 5e-9);
    EXPECT_EQ(pb.m_afPickX[0], 0.2f); // the picks follow the ordered range
    // Half height before and after the maximum, symmetric about it.
    EXPECT_EQ(pb.m_nPeakIndex - pb.m_nHalfBefore, pb.m_nHalfAfter - pb.m_nPeakIndex);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(PeakBaseline, DiffusiveAreaStopsAtTheMaximum)
{
    CPeakBaseline pb(200);
    Fill(pb, 101, [](double x) { return 1e-6 * std::exp(-std::pow((x - 0.5) / 0.05, 2)); });
    Picks(pb, {0.2f, 0.0f, 0.8f, 0.0f});
    pb.m_nPeakShape = 1;
    ASSERT_TRUE(pb.Measure());
    // Half the Gaussian's area plus half a step at the top: a sum of rectangles up to and
    // including the maximum counts that point's full width of 0.01. The extra 5e-9 exceeds the
    // tolerance of 2e-9, so a sum without it fails.
    EXPECT_NEAR(pb.m_fArea, 0.5e-6 * 0.05 * std::sqrt(M_PI) + 0.5e-6 * 0.01, 2e-9);
}

TEST(PeakBaseline, SigmoidalWaveBetweenTwoPlateaus)
{
    CPeakBaseline pb(200);
    Fill(pb, 101, [](double x) { return 1e-6 / (1 + std::exp(-(x - 0.5) / 0.03)); });
    // Two picks lie on the lower plateau and two on the upper. The height is the distance between
    // the two lines, 1e-6, and the tolerance of 0.011 in x allows the midpoint to be off by one
    // point.
    Picks(pb, {0.05f, 0.0f, 0.25f, 0.0f, 0.75f, 1e-6f, 0.95f, 1e-6f});
    pb.m_nPeakShape = 2;
    // Scan polarity 0 with cathodic currents positive: waves point up.
    ASSERT_TRUE(pb.Measure());
    EXPECT_NEAR(pb.m_x[size_t(pb.m_nPeakIndex)], 0.5, 0.011);
    EXPECT_NEAR(pb.m_fHeight, 1e-6, 1e-9);
    EXPECT_NEAR(pb.m_fWaveBase, 0, 1e-12);
}

TEST(PeakBaseline, RefusalsOfShortRangesAndVerticalLines)
{
    struct Case {
        int technique, shape;
        float x1, x2;
        const char* text;
    } cases[] = {
        {3, 0, 0.10f, 0.12f, "At least 3 points for curve fitting."},
        {0, 0, 0.10f, 0.15f, "At least 10 points to define a Gaussian peak."},
        {0, 1, 0.10f, 0.13f, "At least 5 points to define a diffusive peak."},
        {0, 0, 0.10f, 0.10f, "At least 10 points to define a Gaussian peak."}, // vertical
        {0, 0, 2.00f, 3.00f, "At least 10 points to define a Gaussian peak."}, // both beyond
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new recorder for each case, so that one box and one beep are counted per refusal and
        // not over the whole table.
        vnk::test::PromptRecorder boxes;
        CPeakBaseline pb(200);
        Fill(pb, 101, [](double x) { return x; });
        // Three pairs, the third repeating the second. With equal x in the vertical case the picks
        // differ only in y, and the refusal must come from the short range.
        Picks(pb, {c.x1, 0.0f, c.x2, 1.0f, c.x2, 1.0f});
        pb.m_nTechnique = c.technique;
        pb.m_nPeakShape = c.shape;
        EXPECT_FALSE(pb.Measure());
        // Must stop the test on failure, because the next lines read element 0.
        ASSERT_EQ(boxes.Texts().size(), 1u);
        EXPECT_EQ(boxes.Texts()[0], c.text);
        EXPECT_EQ(boxes.Requests()[0].caption, "Error");
        EXPECT_EQ(boxes.Beeps(), 1);
    }
}

TEST(PeakBaseline, ChronoamperometryReverseStepSearchesTheSecondHalf)
{
    CPeakBaseline pb(200);
    pb.m_nFirst = 0;
    pb.m_nLast = 100;
    // Filled by hand because the time restarts with the second step: each x occurs twice, at i and
    // at i + 50. The picks alone can't tell the steps apart; m_nStep does. The flat first half
    // would give a slope of 0.
    for (int i = 0; i < 100; ++i) {
        pb.m_x[size_t(i)] = float((i % 50) * 0.01 + 0.01); // each step's time from 0.01 s
        pb.m_y[size_t(i)] = float(i < 50 ? 1.0 : 2.0 * i);
    }
    pb.m_nTechnique = 4;
    pb.m_nStepPoints = 50;
    pb.m_nStep = 2;
    Picks(pb, {0.1f, 0, 0.3f, 0});
    ASSERT_TRUE(pb.Measure());
    // In the second half x = 0.01 * (i - 49), so 0.1 is point 59 and 0.3 is point 79, both ends
    // included.
    EXPECT_EQ(pb.m_nRange1Start, 59);
    EXPECT_EQ(pb.m_nRange1End, 79);
    EXPECT_NEAR(pb.m_fSlope, 200.0, 1e-3); // y = 2 i over x = 0.01 (i - 49)
}
