// The arithmetic of the impedance runs: the decade grid and where a band starts, the record
// bands' snapped frequencies and expected bins, the sensitivity index from an estimate, the
// peak bin kept inside the transform, Z from two phasors, the Nyquist limits, the newest
// point's smoothing and the live display's first-point limits and pending toggle.
#include "run/CRunEngine.h"

#include "run/ImpedanceBands.h"
#include "run/ImpedanceDisplay.h"
#include "support/EndSmoothing.h"
#include "view/ViewGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using vnk::test::NewestOfFive;
using vnk::test::SecondNewestOfFive;

TEST(ImpedanceGrid, BandsStartNearTheHighFrequencyAndSkipEmptyOnes)
{
    // High Frequency 100000 exactly: band 0 is not entered, band 1 starts at its top point.
    EXPECT_FALSE(impband::Entered(0, 100000, 1, 10));
    EXPECT_TRUE(impband::Entered(1, 100000, 1, 10));
    EXPECT_EQ(impband::StartIndex(1, 100000, 10), 9);
    EXPECT_NEAR(impband::GridFrequency(1, 9, 10), 10000 * std::pow(10.0, 0.9), 0.1);
    // 1 MHz: band 0 from its top point below 1 MHz.
    EXPECT_EQ(impband::StartIndex(0, 1000000, 10), 9);
    // No points: the band is skipped.
    EXPECT_FALSE(impband::Entered(3, 100000, 1, 0));
    // Low Frequency 0.5 Hz: band 6 is entered (0.5 < 0.999).
    EXPECT_TRUE(impband::Entered(6, 100000, 0.5f, 10));
    EXPECT_FALSE(impband::Entered(7, 100000, 0.5f, 10));
}

TEST(ImpedanceGrid, RecordBandsSnapToTheirBinsAndSkipTheExcludedOnes)
{
    struct Case {
        int band;
        double f;
        int bin;
    };
    const Case cases[] = {
        {0, 537 * 976.5625, 538},
        {1, 2001 * 48.828125, 2002},
        {2, 1003 * 4.8828125, 1004},
        {0, 100000, 102},
        {3, 500, 102},
        {3, 5000 * 1023 / 1024.0 + 100, 1023},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        EXPECT_EQ(impband::SnapToBin(c.band, float(c.f)).bin, c.bin);
    }
    // 900 kHz sampled at 1 MHz with 2048 points: folded, its bin past N (reduced by the pick).
    const impband::ExpectedBin e = impband::ExpectBin(900000, 1e-6f, 2048);
    EXPECT_TRUE(e.folded);
    EXPECT_EQ(e.bin, 205);
    const impband::ExpectedBin low = impband::ExpectBin(1000, 1e-6f, 2048);
    EXPECT_FALSE(low.folded);
    EXPECT_EQ(low.bin, 2);
}

TEST(ImpedanceGrid, IndexFromEstimate)
{
    EXPECT_EQ(impband::IndexFromEstimate(1000, 0.005f, 8, 0, false, 3), 4);
    EXPECT_EQ(impband::IndexFromEstimate(300, 0.005f, 8, 0, false, 3), 4);
    EXPECT_EQ(impband::IndexFromEstimate(1000, 0.2f, 8, 0, false, 3), 3);
    EXPECT_EQ(impband::IndexFromEstimate(0.02f, 0.005f, 8, 0, false, 3), 0);
    EXPECT_EQ(impband::IndexFromEstimate(1e6f, 0.005f, 8, 5, false, 3), 5);  // the cap
    EXPECT_EQ(impband::IndexFromEstimate(1e6f, 0.005f, 8, 0, true, 3), 3);   // lowered
    EXPECT_EQ(impband::IndexFromEstimate(1e30f, 0.005f, 4, 0, false, 3), 4); // the top
    // No estimate, or one that is not finite: index 0, never ln(0).
    EXPECT_EQ(impband::IndexFromEstimate(0, 0.005f, 8, 0, false, 3), 0);
    EXPECT_EQ(impband::IndexFromEstimate(INFINITY, 0.005f, 8, 0, false, 3), 0);
    // The quarter-sum bands read a decade higher for the same |Z|.
    EXPECT_EQ(impband::IndexFromEstimate(3.18e6f, 0.01f, 12, 0, false, 3, 1.9), 8);
    EXPECT_EQ(impband::IndexFromEstimate(3.18e6f, 0.01f, 12, 0, false, 3, 2.7), 9);
}

TEST(ProbeImpedanceBands, TypedFrequencyAfterTheNudgeFallsIntoTheBandBelowItsLimit)
{
    // The runs measure at 0.9999 x the typed frequency; each band includes its upper limit.
    const struct {
        float typed;
        int band;
    } cases[] = {{1e6f, 0},      {100000, 1}, {10000, 2}, {1000, 3}, {100.1f, 3},
                 {100, 4},       {10.02f, 4}, {10, 5},    {1, 5},    {0.001f, 5},
                 {1.002e-5f, 5}, {1e-5f, -1}, {0, -1},    {-50, -1}, {NAN, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(CRunEngine::ProbeImpedanceBand(c.typed * 0.9999f), c.band) << c.typed;
}

TEST(ImpedanceGrid, PeakBinStaysInsideTheTransform)
{
    std::vector<float> re(8, 0), im(8, 0);
    re[7] = 5, re[0] = 3, re[1] = 1;
    float pr = -1, pi = -1;
    impband::PickPeak(re.data(), im.data(), 8, 8, pr,
                      pi); // bin 8 is bin 0; its neighbours 1 (and not -1)
    EXPECT_EQ(pr, 3);
    impband::PickPeak(re.data(), im.data(), 8, 14, pr, pi); // 14 -> 6: neighbours 5 and 7
    EXPECT_EQ(pr, 5);
    re.assign(8, 2);
    im.assign(8, 0);
    re[3] = 7;
    impband::PickPeak(re.data(), im.data(), 8, 4, pr, pi);
    EXPECT_EQ(pr, 7);
    re.assign(8, 2);
    re[4] = -2; // a tie of all three: the centre bin
    impband::PickPeak(re.data(), im.data(), 8, 4, pr, pi);
    EXPECT_EQ(pr, -2);
}

TEST(ImpedanceGrid, ZFromPhasorsTakesTheSignsOfAResistorAndACapacitor)
{
    impband::Point p;
    ASSERT_TRUE(impband::ZFromPhasors(1e-3, 0, 1, 0, false, p));
    EXPECT_NEAR(p.zMag, 1000, 1e-3);
    EXPECT_NEAR(p.phase, 0, 1e-6);
    // Current leading the potential by 90 degrees: a capacitor, phase -90, Z'' < 0.
    ASSERT_TRUE(impband::ZFromPhasors(0, 1e-3, 1, 0, false, p));
    impband::FromPolar(p.zMag, p.phase, p);
    EXPECT_NEAR(p.phase, -90, 1e-4);
    EXPECT_LT(p.zIm, 0);
    // Folded records take the phases the other way round.
    ASSERT_TRUE(impband::ZFromPhasors(0, 1e-3, 1, 0, true, p));
    EXPECT_NEAR(p.phase, 90, 1e-4);
    // No current: an invalid reading, nothing infinite stored.
    EXPECT_FALSE(impband::ZFromPhasors(0, 0, 1, 0, false, p));
    EXPECT_EQ(p.zMag, 0);
}

TEST(ImpedanceDisplayLimits, NyquistRounding)
{
    struct Case {
        float v, r;
    };
    for (const Case c : {Case{37, 40}, Case{0.37f, 0.4f}, Case{5, 6}, Case{9.99f, 10}, Case{1, 2},
                         Case{100, 110}}) {
        SCOPED_TRACE(c.v);
        EXPECT_NEAR(NyquistRoundUp(c.v), c.r, c.r * 1e-6);
    }
    EXPECT_EQ(NyquistRoundUp(0), 1.0f); // no scale: still a span
    EXPECT_EQ(NyquistRoundUp(NAN), 1.0f);
    float lo, hi;
    NyquistLimits(12, 370, -150, -2, lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 400);
    NyquistLimits(-3, 370, -150, -2, lo, hi);
    EXPECT_FLOAT_EQ(lo, -4);
}

class EngineDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        e.m_nTechnique = 14;
        e.m_fLowFreq = 1, e.m_fHighFreq = 100000;
        e.m_bImpBodeView = 1;
        g_bAltLiveView = 0;
    }
    void TearDown() override { g_bAltLiveView = 0; }
    void Store(int k, float f, float re, float im)
    {
        e.m_pfX[k] = f;
        e.m_pfY[k] = re;
        e.m_pfY[e.m_nDataLength / 2 + k] = im;
    }
    CRunEngine e;
};

TEST_F(EngineDisplay, FirstPointSetsTheLeftLimitsAndAToggleBeforeItWaits)
{
    struct Case {
        float logZ, lo, hi;
    };
    for (const Case c : {Case{2.37f, 2.2f, 2.4f}, Case{-2.35f, -2.4f, -2.2f}}) {
        SCOPED_TRACE(c.logZ);
        CRunEngine fresh;
        fresh.m_nTechnique = 14;
        fresh.m_bImpBodeView = 1;
        fresh.PlotImpedancePoint(nullptr, 1000, std::pow(10.0f, c.logZ), 0);
        EXPECT_NEAR(fresh.m_fPlot1YMin, c.lo, 1e-5);
        EXPECT_NEAR(fresh.m_fPlot1YMax, c.hi, 1e-5);
        EXPECT_EQ(fresh.m_bImpPlotStarted, 1);
    }
    g_bAltLiveView = 1; // a double-click before the first point stays pending
    e.ToggleImpedancePlot(nullptr);
    EXPECT_EQ(g_bAltLiveView, 1);
    EXPECT_EQ(e.m_bImpBodeView, 1);
    Store(0, 1000, 120, -30);
    e.PlotImpedancePoint(nullptr, 1000, 120, -30);
    e.m_nPoints = 1;
    EXPECT_EQ(e.m_bImpBodeView, 1); // the first point is drawn in the Bode form
    e.ToggleImpedancePlot(nullptr); // the next wait for data takes the request
    EXPECT_EQ(e.m_bImpBodeView, 0);
    EXPECT_EQ(g_bAltLiveView, 0);
    EXPECT_EQ(e.m_fPlot1XMin, 0); // Nyquist: both axes from 0 to R(120)
    EXPECT_FLOAT_EQ(e.m_fPlot1XMax, 200);
}

TEST_F(EngineDisplay, ZeroRealPartPlotsMinusNinetyAndZeroMagnitudeWidensToMinusTwenty)
{
    Store(0, 1000, 0, -5);
    e.PlotImpedancePoint(nullptr, 1000, 0, -5);
    EXPECT_EQ(e.m_fMinPhase, -90);
    e.m_nPoints = 1;
    Store(1, 100, 0, 0);
    e.PlotImpedancePoint(nullptr, 100, 0, 0);
    EXPECT_LE(e.m_fPlot1YMin, -20);
    EXPECT_GT(e.m_fPlot1YMin, -20.11);
}

TEST_F(EngineDisplay, SmoothingLeavesTheFirstThreePointsAndChangesOnlyTheNewest)
{
    const float re[6] = {100, 110, 90, 140, 80, 130};
    const int h = e.m_nDataLength / 2;
    for (int n = 0; n < 6; ++n) {
        std::vector<float> before(e.m_pfY, e.m_pfY + n);
        Store(n, 1, re[n], -re[n] / 2);
        e.m_nPoints = n;
        e.SmoothNewestImpedancePoint();
        for (int k = 0; k + 2 < n; ++k)
            EXPECT_EQ(e.m_pfY[k], before[k]) << "old point " << k << " moved";
        if (n <= 2) {
            EXPECT_EQ(e.m_pfY[n], re[n]);
        }
        EXPECT_NEAR(e.m_fNewestZ, std::hypot(e.m_pfY[n], e.m_pfY[h + n]), 1e-3);
        EXPECT_GT(e.m_fNewestPhase, 0); // capacitive: positive
    }
    Store(6, 1, 0, 0);
    e.m_nPoints = 6;
    e.SmoothNewestImpedancePoint();
}

// Three points through a quadratic are fitted exactly, so the fourth point keeps its value.
TEST_F(EngineDisplay, SmoothedNewestPointsAreTheEndValuesOfTheFittedQuadratic)
{
    const float re[6] = {1, 2, 3, 5, 10, 6}, im[6] = {0, -1, 0, -1, 4, 0};
    const int h = e.m_nDataLength / 2;
    auto add = [&](int n) {
        Store(n, 1, re[n], im[n]);
        e.m_nPoints = n;
        e.SmoothNewestImpedancePoint();
    };
    for (int n = 0; n <= 3; ++n) add(n);
    for (int n = 0; n <= 3; ++n) {
        EXPECT_EQ(e.m_pfY[n], re[n]) << n; // n = 3: three values fitted exactly
        EXPECT_EQ(e.m_pfY[h + n], im[n]) << n;
    }

    add(4);
    const double reWindow[5] = {1, 2, 3, 5, 10}, imWindow[5] = {0, -1, 0, -1, 4};
    const double re4 = NewestOfFive(reWindow), re3 = SecondNewestOfFive(reWindow);
    const double im4 = NewestOfFive(imWindow), im3 = SecondNewestOfFive(imWindow);
    EXPECT_NEAR(re4, 339.0 / 35, 1e-12); // worked by hand
    EXPECT_NEAR(im4, 120.0 / 35, 1e-12);
    EXPECT_NEAR(e.m_pfY[4], re4, 1e-5);
    EXPECT_NEAR(e.m_pfY[3], re3, 1e-5);
    EXPECT_NEAR(e.m_pfY[h + 4], im4, 1e-5);
    EXPECT_NEAR(e.m_pfY[h + 3], im3, 1e-5);
    EXPECT_EQ(e.m_pfY[2], 3);
    EXPECT_NEAR(e.m_fNewestZ, std::hypot(re4, im4), 1e-4);
    // Inductive (Z'' > 0): the shown phase, the negated angle, is negative.
    EXPECT_NEAR(e.m_fNewestPhase, -std::atan2(im4, re4) * 180 / 3.1415927, 1e-3);

    // The next point works from the values as they now stand, the smoothed ones included.
    add(5);
    const double window[5] = {2, 3, re3, re4, 6};
    EXPECT_NEAR(e.m_pfY[5], NewestOfFive(window), 1e-4);
    EXPECT_NEAR(e.m_pfY[4], SecondNewestOfFive(window), 1e-4);
    EXPECT_NEAR(e.m_pfY[3], re3, 1e-5); // no longer among the newest two
}

TEST_F(EngineDisplay, ZeroPointHasNoMagnitudeAndMinusNinetyDegrees)
{
    struct Case {
        float re, im, z, phase;
    } cases[] = {{0, 0, 0, -90}, {0, -5, 5, -90}, {0, 5, 5, -90}, {3, -4, 5, 53.130102f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.re << " " << c.im);
        Store(0, 1, c.re, c.im);
        e.m_nPoints = 0;
        e.SmoothNewestImpedancePoint();
        EXPECT_FLOAT_EQ(e.m_fNewestZ, c.z);
        EXPECT_NEAR(e.m_fNewestPhase, c.phase, 1e-4);
    }
}

TEST(ImpedanceTimeDisplay, TimeAxisDoublesOncePerPoint)
{
    CRunEngine e;
    e.m_nTechnique = 17;
    e.m_fPlot1XMax = e.m_fPlot2XMax = 50;
    e.PlotIMPTPoint(nullptr, 40, 1000, 0);
    EXPECT_EQ(e.m_fPlot1XMax, 50);
    e.PlotIMPTPoint(nullptr, 60, 1000, 0);
    EXPECT_EQ(e.m_fPlot1XMax, 100);
    EXPECT_EQ(e.m_fPlot2XMax, 100);
    e.PlotIMPTPoint(nullptr, 450, 1000, 0); // beyond twice the maximum: one doubling only
    EXPECT_EQ(e.m_fPlot1XMax, 200);
    // Impedance against potential keeps its axis.
    CRunEngine p;
    p.m_nTechnique = 28;
    p.m_fPlot1XMax = 0.1f;
    p.PlotIMPTPoint(nullptr, 0.5f, 1000, 0);
    EXPECT_EQ(p.m_fPlot1XMax, 0.1f);
}

} // namespace

namespace {

// The transform mode's stages: the range code plus the stages switched in is the index's
// decade at every frequency, and the table's own cases.
TEST(ImpedanceTransformStages, RangeAndStagesMakeTheIndexDecadeAtEveryFrequency)
{
    for (const float f : {200000.0f, 5000.0f, 500.0f, 50.0f, 5.0f, 0.5f})
        for (int k = 0; k <= 12; ++k) {
            const acmath::SensitivityStages s = impft::StagesFT(k, f, 0);
            EXPECT_EQ(s.range + s.a + s.b + s.c, k) << f << " Hz, index " << k;
            EXPECT_FLOAT_EQ(s.scale, k == 0 ? 1.0f : float(std::pow(10.0, -k)));
            EXPECT_EQ(s.InputConfig(), s.range + 16 * s.a + 32 * s.b + 64 * s.c);
        }
    struct Case {
        int index;
        float f;
        int range, g1, g2, g3;
    };
    for (const Case c :
         {Case{5, 20000, 3, 1, 1, 0}, Case{3, 5000, 2, 0, 0, 1}, Case{8, 500, 6, 0, 1, 1},
          Case{4, 50, 4, 0, 0, 0}, Case{12, 0.5f, 9, 1, 1, 1}, Case{13, 0.5f, 13, 0, 0, 0},
          Case{1, 200000, 1, 0, 0, 0}, Case{-1, 500, 0, 0, 0, 0}}) {
        const acmath::SensitivityStages s = impft::StagesFT(c.index, c.f, 0);
        EXPECT_EQ(s.range, c.range) << c.index << " at " << c.f;
        EXPECT_EQ(s.a, c.g1) << c.index << " at " << c.f;
        EXPECT_EQ(s.b, c.g2) << c.index << " at " << c.f;
        EXPECT_EQ(s.c, c.g3) << c.index << " at " << c.f;
    }
    // Accessory 22 takes the lowest ranges on its own words; the booster halves the top one.
    const acmath::SensitivityStages ext = impft::StagesFT(11, 5, 22);
    EXPECT_EQ(ext.range, 3);
    EXPECT_EQ(ext.c, 1);
    EXPECT_EQ(ext.accessoryAction, 1);
    EXPECT_EQ(ext.accRange1, 1); // first word of command 64
    EXPECT_EQ(ext.accRange0, 1); // second
    EXPECT_EQ(impft::StagesFT(8, 5, 22).accRange1, 0);
    EXPECT_EQ(impft::StagesFT(7, 5, 22).accessoryAction, -1);
    const acmath::SensitivityStages boost = impft::StagesFT(1, 500, 3);
    EXPECT_FLOAT_EQ(boost.scale, 0.2f);
    EXPECT_EQ(boost.range, 0);
    EXPECT_EQ(boost.c, 1);
}

TEST(ImpedanceTransformTables, MultiSineHoldsItsTwelveComponentsAtTheirHarmonics)
{
    const float peak = 0.01f, eStep = 0.0001f;
    const std::vector<impft::TablePart> t = impft::FTTables(peak, eStep);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].address, 0);
    EXPECT_EQ(t[0].words.size(), 5121u);
    EXPECT_EQ(t[1].address, 23232);
    EXPECT_EQ(t[1].words.size(), 5220u);
    EXPECT_EQ(t[2].address, 65534);
    EXPECT_EQ(t[3].words, std::vector<int32_t>(4, 0x8000));
    // The played potential -(word - 32768) x step: each component's amplitude is the peak.
    for (int i = 0; i < impft::kComponents; ++i) {
        double re = 0, im = 0;
        for (int j = 0; j < 5120; ++j) {
            const double v = (32768 - t[0].words[size_t(j)]) * double(eStep);
            const double a = 2 * 3.14159265358979 * impft::kHarmonic[i] * (j + 1) / 5120;
            re += v * std::cos(a), im += v * std::sin(a);
        }
        EXPECT_NEAR(2 * std::hypot(re, im) / 5120, peak, 0.02 * peak) << i;
    }
}

TEST(ImpedanceGalvanostatic, CorrectionsByFrequencyBracketAndRange)
{
    float added = 0, divisor = 0;
    impft::GalvanostaticCorrection(2, 9000, 3, added, divisor);
    EXPECT_FLOAT_EQ(added, 6.3f);
    EXPECT_FLOAT_EQ(divisor, 1);
    impft::GalvanostaticCorrection(2, 8300, 7, added, divisor); // upper limit included
    EXPECT_FLOAT_EQ(added, -6.2f);
    EXPECT_FLOAT_EQ(divisor, 1.04f);
    impft::GalvanostaticCorrection(2, 999, 3, added, divisor);
    EXPECT_FLOAT_EQ(added, 0);
    impft::GalvanostaticCorrection(3, 500, 5, added, divisor);
    EXPECT_FLOAT_EQ(added, 0.5f);
    impft::GalvanostaticCorrection(3, 500, 6, added, divisor); // no correction from code 6
    EXPECT_FLOAT_EQ(added, 0);
    impft::GalvanostaticCorrection(4, 50, 3, added, divisor);
    EXPECT_FLOAT_EQ(added, 0);
    EXPECT_FLOAT_EQ(divisor, 1);
}

} // namespace
