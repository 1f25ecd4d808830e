// The simulator against published analytic results of cyclic voltammetry at 25 C, and against
// the converged voltammograms of an independent integral-equation solution.
#include "CvTheoryReference.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vnk::test;

namespace {

constexpr double kArea = 1.0, kConc = 1e-6, kD = 1e-5; // cm2, mol/cm3, cm2/s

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

// Peak separation of a simulated sweep in millivolts (extrema of the current).
double SimulatedSeparation(float initE, float lowE, float ko)
{
    CSimMechanism m = PreparedSetup("A + e = B", initE, initE, lowE);
    m.m_setup.afKoKf[1] = ko;
    SimResult r = Simulate(m);
    EXPECT_GT(r.turn, 0);
    if (r.turn <= 0) return 0;
    const Peak red = FindPeak(r.e, r.i, 0, r.turn - 1, +1);
    const Peak ox = FindPeak(r.e, r.i, r.turn, r.points - 1, -1);
    return (ox.e - red.e) * 1000;
}

double TheorySeparation(double initE, double lowE, double lambda)
{
    const TheoryPeaks p = PeaksOf(SolveTheoryCv(initE, lowE, lambda, 0.5, 0.0002));
    return (p.reverse - p.forward) * 1000;
}

} // namespace

TEST(CvTheory, TheReferenceReproducesThePublishedValues)
{
    // Nicholson and Shain: peak function 0.4463 at Eo' - 1.109 RT/F, half-peak width 2.20
    // RT/F, a separation of 57.8 mV when the scan turns 271.5 mV past Eo'. Nicholson's
    // working curve (alpha 0.5, turning 112.5 mV past Eo'), in whole millivolts.
    const TheoryCv rev = SolveTheoryCv(0.4, -0.2715, 1e9, 0.5, 0.0002);
    const TheoryPeaks p = PeaksOf(rev);
    EXPECT_NEAR(p.forwardChi, 0.4463, 0.0001);
    EXPECT_NEAR(p.forward * 1000, -1.109 / kFRT * 1000, 0.05);
    EXPECT_NEAR((p.reverse - p.forward) * 1000, 57.8, 0.1);
    const struct {
        double psi, separation;
    } rows[] = {{20, 61}, {7, 63}, {3, 68}, {1, 84}, {0.5, 105}};
    for (const auto& row : rows)
        EXPECT_NEAR(TheorySeparation(0.4, -0.1125, row.psi * std::sqrt(M_PI)), row.separation, 0.75)
            << row.psi;
}

TEST(CvTheory, ReversiblePeakSeparationIsTheConvergedOneAtEverySwitchingPotential)
{
    // Turning 70 to 270 mV past the cathodic peak (28.5 mV below Eo').
    for (double past : {70.0, 120.0, 170.0, 270.0}) {
        SCOPED_TRACE(past);
        const double lowE = -0.0285 - past / 1000;
        EXPECT_NEAR(SimulatedSeparation(0.4f, float(lowE), 1000.0f),
                    TheorySeparation(0.4, double(float(lowE)), 1e9), 0.1);
    }
}

TEST(CvTheory, QuasiReversibleSeparationIsTheConvergedOneOnNicholsonsWorkingCurve)
{
    // psi = ko / sqrt(pi D f v) with alpha 0.5 and equal D, turning 112.5 mV past Eo'.
    for (double psi : {7.0, 3.0, 1.0, 0.5, 0.25}) {
        SCOPED_TRACE(psi);
        const double ko = psi * std::sqrt(M_PI * kD * kFRT * 0.1);
        EXPECT_NEAR(
            SimulatedSeparation(0.4f, -0.1125f, float(ko)),
            TheorySeparation(0.4, double(-0.1125f), double(float(ko)) / std::sqrt(kD * kFRT * 0.1)),
            0.15);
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
    EXPECT_NEAR(p.e * 1000, 0.0, 0.1); // a reversible surface wave peaks at Eo' itself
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
