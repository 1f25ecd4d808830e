/*
 * Checks the arithmetic that turns a technique, its timing and a sensitivity index into a current
 * range, gain stages and filter numbers. No instrument or link is involved: a test fills the
 * selector's public fields, calls a compute or filter method, then reads the return value and the
 * fields left behind. For channel 1 without an accessory the range code is index + 1, and decades
 * taken off the range reappear as stages set to 1. Several tests reuse one selector across calls,
 * so fields set earlier still count and the order of statements matters.
 */
#include "run/CFilterSelector.h"

#include <gtest/gtest.h>

namespace {

// Filled by position as {range, stage1, stage2, stage3}, so reordering the members would silently
// change what the tests expect.
struct Channel1 {
    int range, stage1, stage2, stage3;
};

// A mismatch is reported at the lines in this helper, not at the caller; inside loops the
// SCOPED_TRACE value tells which case failed.
void ExpectCh1(const CFilterSelector& s, Channel1 want)
{
    EXPECT_EQ(s.m_nRange, want.range);
    EXPECT_EQ(s.m_nStage1, want.stage1);
    EXPECT_EQ(s.m_nStage2, want.stage2);
    EXPECT_EQ(s.m_nStage3, want.stage3);
}

// Returns a fresh selector, so assigning its result to an existing one also clears accessory,
// filter and channel 2 settings made before.
CFilterSelector Chronoamperometry(float sampleInterval, int sensIndex)
{
    CFilterSelector s;
    s.m_nTechnique = 4;
    s.m_fSampleInterval = sampleInterval;
    s.m_nSensIndex = sensIndex;
    return s;
}

} // namespace

// ComputeGainStages is not called here: the range and stages checked at the end are what the
// filter calls leave in the selector.
TEST(FilterSelector, CyclicVoltammetryAtOneTenthVoltPerSecond)
{
    CFilterSelector s;
    s.m_nTechnique = 0;
    s.m_fScanRate = 0.1f;
    EXPECT_EQ(s.AutoPotentialFilter(), 5); // 8 - trunc(log(1000) + 0.999): "150 Hz"
    EXPECT_EQ(s.AutoSignalFilter(), 5);
    s.m_nSensIndex = 5; // 1e-6 A/V
    EXPECT_EQ(s.AutoIEFilter(), 5);
    EXPECT_EQ(s.m_nGainStage, 4);
    ExpectCh1(s, {6, 0, 0, 0});
}

TEST(FilterSelector, SlowSweepWithAutomaticSensitivityUsesRangeThreeWithoutStages)
{
    CFilterSelector s;
    s.m_nTechnique = 0;
    s.m_fScanRate = 0.005f;
    s.m_bAutoSens = 1;
    // With a fixed sensitivity index 11 would be code 12; here the range stays 3 and no stage
    // takes up the difference.
    s.m_nSensIndex = 11;
    s.ComputeGainStages();
    ExpectCh1(s, {3, 0, 0, 0});
    EXPECT_EQ(s.AutoSignalFilter(), 4);
    EXPECT_EQ(s.AutoIEFilter(), 1);
    EXPECT_EQ(s.m_nGainStage, 0);
}

TEST(FilterSelector, SlowTechniquesAtHighSensitivityTradeRangeForStages)
{
    // Exponent 0, index 10 (code 11): two decades become stages 3 and 2.
    CFilterSelector s = Chronoamperometry(0.1f, 10);
    EXPECT_EQ(s.TimeScaleExponent(), 0);
    s.ComputeGainStages();
    ExpectCh1(s, {9, 0, 1, 1});

    // Exponent 3, index 11 (code 12): step 3 leaves 12, the folding gives 9 with all stages.
    s = Chronoamperometry(100.0f, 11);
    EXPECT_EQ(s.TimeScaleExponent(), 3);
    s.ComputeGainStages();
    ExpectCh1(s, {9, 1, 1, 1});

    // Exponent 2, index 11: one decade by the time-scale rule and two by the folding; every
    // decade taken off the range is a stage, so 1e-12 A/V is kept (range 9 + 3 stages).
    s = Chronoamperometry(10.0f, 11);
    EXPECT_EQ(s.TimeScaleExponent(), 2);
    s.ComputeGainStages();
    ExpectCh1(s, {9, 1, 1, 1});
    // Same split as at 0.1 s: range 9 plus two stages makes up code 11.
    s = Chronoamperometry(1.0f, 10);
    s.ComputeGainStages();
    ExpectCh1(s, {9, 0, 1, 1});
}

TEST(FilterSelector, BoosterUsesTheIndexAsRangeCode)
{
    CFilterSelector s = Chronoamperometry(0.001f, 5);
    s.m_nAccessory = 3;
    s.ComputeGainStages();
    EXPECT_EQ(s.m_nRange, 5);
    // The same selector without the accessory returns to index + 1, so 5 becomes 6 and nothing
    // lingers from the first computation.
    s.m_nAccessory = 0;
    s.ComputeGainStages();
    EXPECT_EQ(s.m_nRange, 6);
}

TEST(FilterSelector, RangeAccessoriesMakeTheAutomaticIEFilterNone)
{
    for (int accessory : {1, 2}) {
        SCOPED_TRACE(accessory);
        CFilterSelector s;
        s.m_nTechnique = 0;
        s.m_nSensIndex = 5;
        s.m_nAccessory = accessory;
        // A nonzero start value makes the 0 expected below prove that the call resets the gain
        // stage.
        s.m_nGainStage = 3;
        EXPECT_EQ(s.AutoIEFilter(), 1);
        EXPECT_EQ(s.m_nGainStage, 0);
        s.m_nIEFilterChoice = 6;
        EXPECT_EQ(s.IEFilterWithGain(), 1);
    }
}

TEST(FilterSelector, AccessoryTwoKeepsRangeThreeAndMovesDecadesToItsWords)
{
    // The first accessory word is not monotonic in the index: it is 1 at 5, 0 at 7 and 1 again at
    // 9, so rows cannot be interpolated.
    const struct {
        int index, accRange1, accRange2, stage3;
    } cases[] = {{5, 1, 0, 0}, {7, 0, 0, 0}, {9, 1, 0, 1}, {10, 1, 1, 1}, {11, 1, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CFilterSelector s = Chronoamperometry(0.001f, c.index);
        s.m_nAccessory = 2;
        s.ComputeGainStages();
        EXPECT_EQ(s.m_nRange, 3);
        EXPECT_EQ(s.m_nAccRange1, c.accRange1);
        EXPECT_EQ(s.m_nAccRange2, c.accRange2);
        EXPECT_EQ(s.m_nStage3, c.stage3);
    }
}

TEST(FilterSelector, SecondChannelWorksOnTheIndex)
{
    CFilterSelector s = Chronoamperometry(0.1f, 5);
    s.m_nSensIndex2 = 10;
    s.ComputeGainStages();
    // Range 8 plus two stages gives 10, the index itself, where channel 1 would have to reach 11.
    EXPECT_EQ(s.m_nRange2, 8);
    EXPECT_EQ(s.m_nStage2A, 0);
    EXPECT_EQ(s.m_nStage2B, 1);
    EXPECT_EQ(s.m_nStage2C, 1);
    s.m_nSensIndex2 = 11;
    s.m_fSampleInterval = 100.0f; // exponent 3: only the folding applies
    s.ComputeGainStages();
    EXPECT_EQ(s.m_nRange2, 9);
    EXPECT_EQ(s.m_nStage2A, 1);
    EXPECT_EQ(s.m_nStage2C, 1);
    // The two decades here sit in stages A and C (9 + 2 = 11), unlike the B and C pair above.
    EXPECT_EQ(s.m_nStage2B, 0);
}

TEST(FilterSelector, ImpedanceTechniquesAlwaysUseRangeThree)
{
    for (int technique : {14, 15, 16, 17, 21, 28, 30, 32}) {
        SCOPED_TRACE(technique);
        CFilterSelector s;
        s.m_nTechnique = technique;
        s.m_nSensIndex = 11;
        s.ComputeGainStages();
        ExpectCh1(s, {3, 0, 0, 0});
    }
}

TEST(FilterSelector, NoiseLeavesChannelTwoAlone)
{
    CFilterSelector s;
    s.m_nTechnique = 37;
    s.m_nSensIndex = 4;
    s.m_nSensIndex2 = 7;
    // A marker far from the ranges expected elsewhere; if channel 2 were computed, index 7 would
    // overwrite it.
    s.m_nRange2 = 42;
    s.ComputeGainStages();
    EXPECT_EQ(s.m_nRange, 5);
    EXPECT_EQ(s.m_nRange2, 42);
    EXPECT_EQ(s.AutoSignalFilter(), 6);
    EXPECT_EQ(s.AutoIEFilter(), 5);
}

TEST(FilterSelector, FilterRulesByTechnique)
{
    CFilterSelector s;
    s.m_nTechnique = 9; // A.C. voltammetry at 50 Hz
    s.m_fFrequency = 50.0f;
    EXPECT_EQ(s.AutoPotentialFilter(), 3); // trunc(log(2000))
    EXPECT_EQ(s.AutoSignalFilter(), 3);
    s.m_nTechnique = 2;                 // staircase, 0.2 s period
    EXPECT_EQ(s.AutoSignalFilter(), 5); // L(0.2 / 3e-7) = trunc(5.82)
    EXPECT_EQ(s.AutoPotentialFilter(), 1);
    s.m_nTechnique = 4;
    s.m_fSampleInterval = 0.001f;
    EXPECT_EQ(s.AutoSignalFilter(), 4);
    s.m_nTechnique = 27;
    s.m_fScanRate = 0.1f;
    s.m_fDataInterval = 0.001f;
    // The logs are about -0.23 and -2; truncation toward zero gives 0 and -2, and the larger is
    // taken.
    EXPECT_EQ(s.TimeScaleExponent(), 0); // max(trunc(log 0.59), trunc(log 0.01))
    EXPECT_EQ(s.AutoSignalFilter(), 3);  // min(5, L(3333))
    s.m_nTechnique = 0;
    s.m_fScanRate = 1000.0f; // very fast sweeps use the x 1000 rule and stop at 0
    EXPECT_EQ(s.AutoSignalFilter(), 2);
    s.m_fScanRate = 0.0f; // a zero rate does not crash; it limits to the slowest filter
    EXPECT_EQ(s.AutoPotentialFilter(), 8);
    // A number without a rule of its own falls back to 1 for both results, even with the zero scan
    // rate still set.
    s.m_nTechnique = 99;
    EXPECT_EQ(s.AutoSignalFilter(), 1);
    EXPECT_EQ(s.TimeScaleExponent(), 1);
}

TEST(FilterSelector, UserChoiceGoesThroughTheGainStage)
{
    CFilterSelector s = Chronoamperometry(0.001f, 5); // range 6
    s.m_nIEFilterChoice = 8;
    EXPECT_EQ(s.IEFilterWithGain(), 7); // stage 7 > 6: capped, filter range + 1
    EXPECT_EQ(s.m_nGainStage, 6);
    s.m_nIEFilterChoice = 1;
    EXPECT_EQ(s.IEFilterWithGain(), 1);
    EXPECT_EQ(s.m_nGainStage, 0);
    // Below the cap the choice is returned unchanged and the stage follows it: choice 4 on range 6
    // gives stage 3.
    s.m_nIEFilterChoice = 4;
    EXPECT_EQ(s.IEFilterWithGain(), 4);
    EXPECT_EQ(s.m_nGainStage, 3);

    s.m_nSensIndex2 = 5;
    s.m_nIEFilter2Choice = 8;
    EXPECT_EQ(s.IEFilter2WithGain(), 7); // 8 - 5 + 4 = 7 > 6: filter range2 + 2
    EXPECT_EQ(s.m_nGainStage2, 6);
    s.m_nIEFilter2Choice = 3;
    EXPECT_EQ(s.IEFilter2WithGain(), 3);
    EXPECT_EQ(s.m_nGainStage2, 2);
}
