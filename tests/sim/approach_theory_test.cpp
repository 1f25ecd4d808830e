// Approach-curve theory of a disk tip: the insulator and conductor currents, the RG bands of
// the conductor coefficients, the simulated curves and the distance-shift fit.
#include "sim/ApproachTheory.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vnk::sim;

TEST(ApproachTheory, CurrentsAtRg10FollowTheFormulas)
{
    // Values of the two formulas at RG 10, worked in double precision.
    struct Case {
        float L;
        double insulator, conductor;
    };
    for (const Case& c : {Case{0.1f, 0.0664388, 8.3279359}, Case{1.0f, 0.4982811, 1.5470069},
                          Case{10.0f, 0.9718640, 1.0196765}}) {
        SCOPED_TRACE(c.L);
        EXPECT_NEAR(ApproachCurrent(kInsulator, c.L, 10.0f), c.insulator, 2e-6);
        EXPECT_NEAR(ApproachCurrent(kConductor, c.L, 10.0f), c.conductor, 2e-5);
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
    EXPECT_EQ(ConductorCoefficientsFor(10.5f).k1, 0.0f); // no band above 10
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
    EXPECT_EQ(L, before);
    EXPECT_EQ(fit.passes, 15);
    EXPECT_NEAR(theory[500], I[500], 1e-6);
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
