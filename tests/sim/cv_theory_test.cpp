// The simulator against published analytic results of cyclic voltammetry at 25 C.
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vnk::test;

namespace {

constexpr double kArea = 1.0, kConc = 1e-6, kD = 1e-5; // cm2, mol/cm3, cm2/s

} // namespace

TEST(CvTheory, ReversibleSweepMatchesRandlesSevcikAndItsHalfPeakPotentials)
{
    CSimMechanism m = PreparedSetup("A + e = B", 0.5f, 0.5f, -0.5f);
    m.m_setup.afKoKf[1] = 1000.0f;
    SimResult r = Simulate(m);
    ASSERT_GT(r.turn, 0);
    const Peak p = FindPeak(r.e, r.i, 0, r.turn - 1, +1);
    const double ip = 0.4463 * kF * kArea * kConc * std::sqrt(kFRT * 0.1 * kD);
    EXPECT_NEAR(p.i / ip, 1.0, 0.005) << p.i << " vs " << ip;
    EXPECT_NEAR(p.e * 1000, -28.5, 0.5);            // Ep - E1/2 = -1.109 RT/F
    EXPECT_NEAR((p.eHalf - p.e) * 1000, 56.5, 0.5); // |Ep - Ep/2| = 2.20 RT/F
}

TEST(CvTheory, ReversiblePeakSeparationFollowsTheSwitchingPotential)
{
    // n(E1/2 - Elambda) in mV against the peak separation in mV (extrema of the current).
    const struct {
        double lambda, separation;
    } cases[] = {{121.5, 59.2}, {171.5, 58.3}, {271.5, 57.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lambda);
        CSimMechanism m = PreparedSetup("A + e = B", 0.4f, 0.4f, float(-c.lambda / 1000));
        m.m_setup.afKoKf[1] = 1000.0f;
        SimResult r = Simulate(m);
        ASSERT_GT(r.turn, 0);
        const Peak red = FindPeak(r.e, r.i, 0, r.turn - 1, +1);
        const Peak ox = FindPeak(r.e, r.i, r.turn, r.points - 1, -1);
        EXPECT_NEAR((ox.e - red.e) * 1000, c.separation, 1.0);
    }
}

TEST(CvTheory, QuasiReversibleSeparationFollowsNicholsonsWorkingCurve)
{
    // psi = ko / sqrt(pi D f v) with alpha 0.5 and equal D.
    const struct {
        double psi, separation;
    } cases[] = {{7, 63}, {3, 68}, {1, 84}, {0.5, 105}, {0.25, 141}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.psi);
        const double ko = c.psi * std::sqrt(M_PI * kD * kFRT * 0.1);
        CSimMechanism m = PreparedSetup("A + e = B", 0.5f, 0.5f, -0.5f);
        m.m_setup.afKoKf[1] = float(ko);
        SimResult r = Simulate(m);
        ASSERT_GT(r.turn, 0);
        const Peak red = FindPeak(r.e, r.i, 0, r.turn - 1, +1);
        const Peak ox = FindPeak(r.e, r.i, r.turn, r.points - 1, -1);
        EXPECT_NEAR((ox.e - red.e) * 1000, c.separation, 2.0);
    }
}

TEST(CvTheory, IrreversibleSweepHasItsPeakFunctionAndWidth)
{
    for (double alpha : {0.3, 0.5, 0.7}) {
        SCOPED_TRACE(alpha);
        CSimMechanism m = PreparedSetup("A + e = B", 0.6f, 0.6f, -0.9f);
        m.m_setup.afKoKf[1] = 1e-5f;
        m.m_setup.afEoKb[1] = 0.3f;
        m.m_setup.afAlpha[1] = float(alpha);
        m.m_setup.fSegments = 1;
        SimResult r = Simulate(m);
        const Peak p = FindPeak(r.e, r.i, 0, r.points - 1, +1);
        const double ip = 0.4958 * kF * kArea * kConc * std::sqrt(alpha * kFRT * 0.1 * kD);
        EXPECT_NEAR(p.i / ip, 1.0, 0.01);
        EXPECT_NEAR((p.eHalf - p.e) * 1000, 1.857 / (alpha * kFRT) * 1000, 0.5);
    }
}

TEST(CvTheory, SurfaceWaveHasItsPeakWidthAndCharge)
{
    CSimMechanism m = PreparedSetup("A + e = B", 0.3f, 0.3f, -0.3f);
    const double gamma = 1e-10; // mol/cm2
    m.m_setup.afConc[1] = float(gamma);
    m.m_setup.afKoKf[1] = 1e4f;
    m.m_setup.fSegments = 1;
    SimResult r = Simulate(m, 1);
    const Peak p = FindPeak(r.e, r.i, 0, r.points - 1, +1);
    EXPECT_NEAR(p.i / (kF * kF * 0.1 * kArea * gamma / (4 * kR * kT)), 1.0, 0.005);
    EXPECT_NEAR(p.e * 1000, 0.0, 1.0); // the implicit step lags by half a step
    EXPECT_NEAR((p.eHalf - p.e) * 2000, 90.6, 0.5);
    double q = 0;
    for (int k = 0; k < r.points; ++k) q += r.i[k] * 0.001 / 0.1;
    EXPECT_NEAR(q / (kF * kArea * gamma), 1.0, 0.002);
}

TEST(CvTheory, ChargingCurrentIsCdlTimesScanRateAndFlipsWithTheScan)
{
    CSimMechanism m = PreparedSetup("A + e = B", 0.5f, 0.5f, 0.3f);
    m.m_setup.afEoKb[1] = -0.5f; // no faradaic current in the window
    m.m_setup.fCapacitance = 20.0f;
    SimResult r = Simulate(m);
    ASSERT_GT(r.turn, 0);
    EXPECT_NEAR(r.i[r.turn / 2], 20e-6 * 0.1, 1e-9);
    EXPECT_NEAR(r.i[r.turn + 10], -20e-6 * 0.1, 1e-9);
}

TEST(CvTheory, LargeOverpotentialStepGivesTheCottrellCurrent)
{
    CCvSimulator sim(65536);
    CSimMechanism m = PreparedSetup("A + e = B", 0.5f, 0.5f, -0.5f);
    sim.TakeSetup(m.m_setup, 0);
    sim.m_fStep = 0.001f;
    sim.m_dTau = kR * kT / (kF * 0.1);
    sim.m_dStepRatio = kR * kT / (kF * 0.001);
    sim.DecodeReactions();
    sim.PrepareDiffusive();
    const double dt = sim.m_dTau / sim.m_dStepRatio;
    for (int k = 0; k < 1000; ++k) {
        const double i = sim.StepDiffusive(-0.8, k);
        const int steps = k + 1;
        if (steps == 200 || steps == 1000) {
            SCOPED_TRACE(steps);
            const double cottrell = kF * kArea * kConc * std::sqrt(kD / (M_PI * steps * dt));
            EXPECT_NEAR(i / cottrell, 1.0, 0.005);
        }
    }
}
