// Approach-curve theory of a disk tip: the insulator and conductor currents, the RG bands of
// the conductor coefficients, the simulated curves and the distance-shift fit.
#include "sim/ApproachTheory.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vnk::sim;

namespace {

// Cornut and Lefrou's approximations for a disk tip of ratio RG at distance L, as published
// (J. Electroanal. Chem. 2007), in double precision.
double PublishedInsulator(double L, double rg)
{
    const double a = 2.08 / std::pow(rg, 0.358);
    return (a * (L - 0.145 / rg) + 1.585) /
           (a * (L + 0.0023 * rg) + 1.57 + std::log(rg) / L +
            2.0 / (M_PI * rg) * std::log(1.0 + M_PI * rg / (2.0 * L)));
}

double PublishedConductor(double L, double rg)
{
    const double t = 2.0 / M_PI * std::acos(1.0 / rg);
    const double alpha = std::log(2.0) + std::log(2.0) * (1 - t) - std::log(2.0) * (1 - t * t);
    const double beta = 1 + 0.639 * (1 - t) - 0.186 * (1 - t * t);
    return alpha + M_PI / (4 * beta * std::atan(L)) +
           (1 - alpha - 1 / (2 * beta)) * 2 / M_PI * std::atan(L);
}

} // namespace

TEST(ApproachTheory, CurrentsFollowThePublishedApproximations)
{
    // The insulator formula is the published one; the conductor's coefficient table agrees
    // with the published conductor curve within 3 % from L 0.05 to 10.
    for (float rg : {1.5f, 2.0f, 5.0f, 10.0f})
        for (float L : {0.05f, 0.1f, 0.3f, 1.0f, 3.0f, 10.0f}) {
            SCOPED_TRACE(testing::Message() << "RG " << rg << " L " << L);
            EXPECT_NEAR(ApproachCurrent(kInsulator, L, rg) / PublishedInsulator(L, rg), 1.0, 1e-5);
            EXPECT_NEAR(ApproachCurrent(kConductor, L, rg) / PublishedConductor(L, rg), 1.0, 0.03);
        }
    EXPECT_EQ(ApproachCurrent(kInsulator, 0.0f, 10.0f), 0.0f);
    EXPECT_EQ(ApproachCurrent(2, 1.0f, 10.0f), 0.0f);
}

TEST(ApproachTheory, ConductorBandsMeetAtTheirEdges)
{
    const ConductorCoefficients first = ConductorCoefficientsFor(1.5f);
    const ConductorCoefficients second = ConductorCoefficientsFor(1.5001f);
    EXPECT_NEAR(first.k1, 0.5882629f + 0.048573077f, 1e-6); // the end of the first band
    EXPECT_NEAR(second.k1, 0.636836f, 1e-4);                // the start of the second
    EXPECT_NEAR(second.k4, -1.496865f, 1e-3);
}

TEST(ApproachTheory, ConductorPastTheTableFollowsThePublishedAnyRgForm)
{
    // RG 10 is the dialog's limit and the table's last band; a macro or a file may hold more.
    // Worked from the published conductor form in double precision.
    struct Case {
        float rg, L;
        double expected;
    };
    for (const Case c : {Case{20, 0.1f, 8.47335}, Case{20, 1, 1.57943}, Case{50, 0.02f, 39.82300},
                         Case{50, 2, 1.26261}, Case{50, 10, 1.04535}}) {
        SCOPED_TRACE(testing::Message() << "RG " << c.rg << " L " << c.L);
        EXPECT_NEAR(ApproachCurrent(kConductor, c.L, c.rg), c.expected, 2e-4 * c.expected);
    }
    for (float rg : {10.01f, 12.0f, 20.0f, 50.0f, 200.0f})
        for (float L : {0.01f, 0.05f, 0.2f, 0.5f, 1.0f, 2.0f, 5.0f, 10.0f}) {
            SCOPED_TRACE(testing::Message() << "RG " << rg << " L " << L);
            EXPECT_NEAR(ApproachCurrent(kConductor, L, rg) / PublishedConductor(L, rg), 1.0, 0.01);
        }
    // A curve of such a tip still fits.
    std::vector<float> L, reference, theory;
    for (int i = 0; i < 400; ++i) {
        L.push_back(0.01f * i);
        reference.push_back(float(3.0 * PublishedConductor(0.2 + 0.01 * i, 25.0)));
    }
    const ApproachFit fit = FitApproachCurve(kConductor, 25.0f, true, L, reference, theory);
    EXPECT_FALSE(fit.refused);
    EXPECT_TRUE(fit.found);
    EXPECT_NEAR(L[0], 0.2f, 0.002f);
}

TEST(ApproachTheory, FitFindsTheClosestDistanceOfPublishedCurves)
{
    // Approaches recorded from 10 tip radii down to their last point, at 40 times io, made
    // from the published forms; the fit must put the last point back where it was.
    struct Case {
        int substrate;
        double end, tolerance;
    };
    const Case cases[] = {{kInsulator, 0.02, 0.001}, {kInsulator, 0.1, 0.002},
                          {kInsulator, 1.0, 0.01},   {kConductor, 0.02, 0.001},
                          {kConductor, 0.1, 0.005},  {kConductor, 1.0, 0.05}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.substrate == kConductor ? "conductor" : "insulator")
                                        << " ending at L " << c.end);
        std::vector<float> L, reference, theory;
        const int n = 1000;
        for (int i = 0; i < n; ++i) {
            // Denser near the substrate, as the approach's steps shorten there.
            const double d = 10.0 * std::pow(double(i) / (n - 1), 2.0);
            L.push_back(float(d));
            const double trueL = c.end + d;
            reference.push_back(
                float(40.0 * (c.substrate == kConductor ? PublishedConductor(trueL, 10.0)
                                                        : PublishedInsulator(trueL, 10.0))));
        }
        const ApproachFit fit = FitApproachCurve(c.substrate, 10.0f, true, L, reference, theory);
        EXPECT_FALSE(fit.refused);
        EXPECT_TRUE(fit.found);
        EXPECT_NEAR(L[0], c.end, c.tolerance);
        EXPECT_NEAR(fit.yref / fit.iref, 40.0, 1.5);
    }
}

TEST(ApproachTheory, FitSaysWhenNoDistanceMakesTheTheoryFollow)
{
    // A current that does not change with the distance: the theory only comes nearer to it
    // the farther the substrate is put, so no distance inside the theory's range is a minimum.
    for (int substrate : {kInsulator, kConductor}) {
        SCOPED_TRACE(substrate);
        std::vector<float> L, reference(200, 2e-9f), theory;
        for (int i = 0; i < 200; ++i) L.push_back(0.05f * i);
        const ApproachFit fit = FitApproachCurve(substrate, 10.0f, true, L, reference, theory);
        EXPECT_FALSE(fit.refused);
        EXPECT_FALSE(fit.found);
    }
}

TEST(ApproachTheory, SimulatedCurvesSpanTheirDistances)
{
    std::vector<float> L, I;
    SimulateApproachCurve(kInsulator, 5.0f, L, I);
    ASSERT_EQ(L.size(), 1000u);
    EXPECT_EQ(L[0], 0.0f);
    EXPECT_EQ(I[0], 0.0f);
    EXPECT_FLOAT_EQ(L[999], 9.99f);
    SimulateApproachCurve(kConductor, 5.0f, L, I);
    EXPECT_FLOAT_EQ(L[0], 0.01f);
    EXPECT_FLOAT_EQ(L[999], 10.0f);
    EXPECT_GT(I[0], I[999]);
}

TEST(ApproachTheory, FitOfSimulatedInsulatorDataLeavesItsDistances)
{
    std::vector<float> L, I, theory;
    SimulateApproachCurve(kInsulator, 5.0f, L, I);
    const std::vector<float> before = L;
    const ApproachFit fit = FitApproachCurve(kInsulator, 5.0f, false, L, I, theory);
    EXPECT_FALSE(fit.refused);
    EXPECT_EQ(L, before);
    EXPECT_NEAR(fit.yref / fit.iref, 1.0f, 1e-6f);
    for (int i : {1, 100, 500, 999})
        EXPECT_NEAR(theory[i], PublishedInsulator(L[i], 5.0), 1e-5) << i;
}

TEST(ApproachTheory, MeasuredApproachShiftedBackToItsDistances)
{
    // A recording whose first point lay 0.3 tip radii from the substrate, at 40 times io.
    for (int substrate : {kInsulator, kConductor}) {
        SCOPED_TRACE(substrate);
        std::vector<float> L, reference, theory;
        for (int i = 0; i < 600; ++i) {
            const float trueL = 0.3f + 0.01f * i;
            L.push_back(trueL - 0.3f);
            reference.push_back(40.0f * ApproachCurrent(substrate, trueL, 8.0f));
        }
        const ApproachFit fit = FitApproachCurve(substrate, 8.0f, true, L, reference, theory);
        EXPECT_FALSE(fit.refused);
        EXPECT_NEAR(L[0], 0.3f, 0.01f);
        EXPECT_NEAR(fit.yref / fit.iref, 40.0f, 1.0f);
    }
}

TEST(ApproachTheory, ZeroReferenceCurrentIsRefused)
{
    std::vector<float> L(20), reference(20, 0.0f), theory;
    for (int i = 0; i < 20; ++i) L[i] = 0.5f * i;
    EXPECT_TRUE(FitApproachCurve(kInsulator, 5.0f, true, L, reference, theory).refused);
}
