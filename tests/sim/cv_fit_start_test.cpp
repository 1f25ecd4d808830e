// Start values of the CV fit read from the measured curve: the sweep search for the peaks of a
// mechanism of two or more lines, and the spreading of short peak lists over the lines.
#include "SimTestSupport.h"

#include "sim/CCvFitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace vnk::test;

namespace {

// Two reversible one-electron waves 300 mV apart, E first down from 0.4 V to -0.4 V.
std::unique_ptr<CCvFitter> TwoWaveFitter(double sign, double noise = 0.0)
{
    CSimMechanism m = PreparedSetup("A + e = B\r\nB + e = C", 0.4f, 0.4f, -0.4f);
    m.m_setup.afKoKf[1] = m.m_setup.afKoKf[2] = 1.0f;
    m.m_setup.afEoKb[1] = 0.15f;
    m.m_setup.afEoKb[2] = -0.15f;
    m.m_setup.afAlpha[1] = m.m_setup.afAlpha[2] = 0.5f;
    const SimResult r = Simulate(m);
    auto f = std::make_unique<CCvFitter>();
    f->m_mech = m;
    double peak = 0;
    for (float v : r.i) peak = std::max(peak, std::fabs(double(v)));
    std::mt19937 gen(3);
    std::normal_distribution<double> rnd(0.0, noise * peak);
    for (float v : r.i) f->m_afCurrent.push_back(float(sign * v + rnd(gen)));
    f->m_nPoints = r.points;
    f->m_fInitE = f->m_fHighE = 0.4f;
    f->m_fLowE = -0.4f;
    f->m_fScanRate = 0.1f;
    f->m_fSegments = 2;
    f->m_fSampleInterval = 0.001f;
    return f;
}

} // namespace

// Each wave gives a maximum on the way down and a minimum on the way back; their mean is the
// wave's formal potential (reversible: within a few mV) and their distance about 59 mV.
TEST(CvFitStart, SweepSearchFindsEachWaveOfATwoLineMechanism)
{
    for (const double sign : {1.0, -1.0}) {
        SCOPED_TRACE(sign > 0 ? "cathodic currents positive" : "anodic currents positive");
        auto f = TwoWaveFitter(sign);
        f->PrepareFit();
        ASSERT_EQ(f->m_nMaxPeaks, 2);
        ASSERT_EQ(f->m_nMinPeaks, 2);
        // Sorted by descending potential: line 1 takes the upper wave.
        EXPECT_GT(f->m_adPotential[f->m_anMaxPeak[1]], f->m_adPotential[f->m_anMaxPeak[2]]);
        EXPECT_NEAR(f->m_afEoStart[1], 0.15, 0.004);
        EXPECT_NEAR(f->m_afEoStart[2], -0.15, 0.004);
        for (int j = 1; j <= 2; ++j)
            EXPECT_NEAR(std::fabs(f->m_afPeakSeparation[j]), 0.059, 0.004) << "line " << j;
        // The separations read as fast electron transfer: ko starts of 1 cm/s.
        f->BuildSimplex(0);
        EXPECT_FLOAT_EQ(f->m_afKoStart[1], 1.0f);
        EXPECT_FLOAT_EQ(f->m_afKoStart[2], 1.0f);
    }
}

// Noise makes extrema everywhere: more than 12 leave both lists empty, and the lines start
// from the rules for lines without an estimate.
TEST(CvFitStart, NoisyCurveLeavesThePeakListsEmpty)
{
    auto f = TwoWaveFitter(1.0, 0.05);
    f->PrepareFit();
    EXPECT_EQ(f->m_nMaxPeaks, 0);
    EXPECT_EQ(f->m_nMinPeaks, 0);
    f->BuildSimplex(0);
    EXPECT_FLOAT_EQ(f->m_afKoStart[1], 1.0f);
    EXPECT_FLOAT_EQ(f->m_afEoStart[1], 0.0618f);
}

// A short list is spread over the lines: its upper half keeps the first lines, its lower half
// moves to the last, and the lines between repeat their neighbours.
TEST(CvFitStart, ShortPeakListsAreStretchedOverTheLines)
{
    const struct {
        int c, n;
        std::vector<int> in, out;
    } cases[] = {
        {1, 3, {7}, {7, 7, 7}},          {2, 3, {7, 8}, {7, 8, 8}},
        {2, 4, {7, 8}, {7, 7, 8, 8}},    {3, 6, {7, 8, 9}, {7, 8, 8, 8, 8, 9}},
        {2, 5, {7, 8}, {7, 7, 8, 8, 8}}, {3, 3, {7, 8, 9}, {7, 8, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " peaks over " << c.n << " lines");
        int list[14] = {};
        for (int k = 0; k < c.c; ++k) list[k + 1] = c.in[k];
        CCvFitter::StretchPeakList(list, c.c, c.n);
        for (int k = 0; k < c.n; ++k) EXPECT_EQ(list[k + 1], c.out[k]) << "entry " << k + 1;
    }
}

// The Eo start is the mean of a line's peak potentials to the millivolt: positive means round
// to the nearest, negative ones away from zero on an electron-transfer line; a chemical line
// (whose second constant is a rate) takes the magnitude and rounds it down.
TEST(CvFitStart, EoStartsAreFormedToTheMillivolt)
{
    const struct {
        double mean;
        bool electron;
        double start;
    } cases[] = {
        {0.1234, true, 0.123},   {0.1236, true, 0.124},   {-0.1236, true, -0.124},
        {-0.1236, false, 0.123}, {-0.1234, false, 0.122}, {8e-5, true, 0.0},
        {-8e-5, false, 0.0},     {12.0, true, 6.18},      {-12.0, true, -6.18},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CCvFitter::FormEoStart(c.mean, c.electron), c.start, 1e-9)
            << c.mean << (c.electron ? " electron" : " chemical");
}

// The capacitance start comes from the current jump where the sweep turns (2 Cdl v) and keeps
// two significant figures; a curve that never turns inside it gives 1 uF.
TEST(CvFitStart, CapacitanceStartIsTheSwitchingJumpToTwoFigures)
{
    const struct {
        double cdl;  // uF, in the measured curve
        int points;  // 400 turn at the middle; 150 end before the turn
        float start; // uF
    } cases[] = {{12.34, 400, 12.0f},
                 {3.7, 400, 3.7f},
                 {0.01234, 400, 0.012f},
                 {1234.5, 400, 1200.0f},
                 {5.0, 150, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cdl);
        CCvFitter f;
        f.m_fInitE = f.m_fHighE = 0.1f;
        f.m_fLowE = -0.1f;
        f.m_fScanRate = 0.1f;
        f.m_fSegments = 2;
        f.m_fSampleInterval = 0.001f;
        f.m_bDimensionless = 0;
        f.m_nPoints = c.points;
        f.m_afCurrent.assign(c.points, 0.0f);
        for (int i = 0; i < c.points; ++i)
            f.m_afCurrent[i] = float((i < 200 ? 1 : -1) * c.cdl * 1e-6 * 0.1);
        f.BuildPotentialAxis();
        EXPECT_FLOAT_EQ(f.m_fEstCapacitance, c.start);
    }
}
