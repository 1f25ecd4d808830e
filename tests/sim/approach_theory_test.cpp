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

TEST(ApproachTheory, RgAboveTheTableTakesItsLastEdgeAndStillFits)
{
    // RG 10 is the dialog's limit; a macro or a file may hold more.
    EXPECT_EQ(ApproachCurrent(kConductor, 1.0f, 25.0f), ApproachCurrent(kConductor, 1.0f, 10.0f));
    EXPECT_GT(ApproachCurrent(kConductor, 1.0f, 25.0f), 1.0f);
    std::vector<float> L, reference, theory;
    for (int i = 0; i < 400; ++i) {
        L.push_back(0.01f * i);
        reference.push_back(3.0f * ApproachCurrent(kConductor, 0.2f + 0.01f * i, 25.0f));
    }
    const ApproachFit fit = FitApproachCurve(kConductor, 25.0f, true, L, reference, theory);
    EXPECT_FALSE(fit.refused);
    EXPECT_NEAR(L[0], 0.2f, 0.01f);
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
