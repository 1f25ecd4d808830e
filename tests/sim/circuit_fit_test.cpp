// Fitting recovers the parameters of synthetic spectra, from the inserted values and the
// estimates the spectrum gives, on the worker thread; a stop request ends it early.
#include "CircuitSpectra.h"
#include "sim/CircuitEstimate.h"
#include "sim/CircuitFit.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace circuit;
using vnk::test::CircuitBuilder;
using vnk::test::FitCase;

TEST(CircuitFit, RecoversParametersOfSyntheticSpectra)
{
    vnk::test::PromptRecorder boxes;
    const struct {
        const char* name;
        FitCase c;
        double noise, tolerance;
    } cases[] = {
        {"R0-(R1||C1)", FitCase::RC3, 0, 0.005},
        {"R0-(R1||C1), 1% noise", FitCase::RC3, 0.01, 0.05},
        {"Randles with CPE and Warburg", FitCase::Randles5, 0, 0.005},
        {"Randles with CPE and Warburg, 1% noise", FitCase::Randles5, 0.01, 0.05},
        {"two arcs with CPEs", FitCase::TwoArc7, 0, 0.005},
        {"two arcs with CPEs, 1% noise", FitCase::TwoArc7, 0.01, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CircuitBuilder b;
        const auto free = vnk::test::BuildFitCase(b, c.c);
        CImpSim& s = b.Sim();
        std::vector<float> truth;
        for (auto [node, k] : free) truth.push_back(s.m_elements[node].fParam[k]);
        vnk::test::FillSpectrum(s, c.noise);
        vnk::test::ResetToInsertedValues(s);
        ASSERT_TRUE(s.StartFit());
        EXPECT_TRUE(s.IsFitRunning());
        s.WaitForFit();
        EXPECT_EQ(s.m_nResultReady, 2);
        EXPECT_FALSE(s.IsFitRunning());
        std::vector<float> got;
        for (auto [node, k] : free) got.push_back(s.m_elements[node].fParam[k]);
        // Two arcs in series fit equally well either way round: compare the smaller first.
        if (c.c == FitCase::TwoArc7 && got[1] > got[4])
            std::swap_ranges(got.begin() + 1, got.begin() + 4, got.begin() + 4);
        for (size_t i = 0; i < free.size(); ++i) {
            EXPECT_NEAR(got[i] / truth[i], 1.0, c.tolerance)
                << "parameter " << i << " = " << got[i];
        }
        // The fitted curve lies beside the measured points.
        EXPECT_NEAR(s.m_fZre[CImpSim::kGrid + 10] / s.m_fZre[10], 1.0, c.noise * 10 + 1e-3);
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(CircuitFit, StopEndsTheWorkerAndKeepsFiniteValues)
{
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::TwoArc7);
    CImpSim& s = b.Sim();
    vnk::test::FillSpectrum(s, 0.01);
    vnk::test::ResetToInsertedValues(s);
    ASSERT_TRUE(s.StartFit());
    s.RequestFitStop();
    s.WaitForFit();
    for (int k = 3; k <= s.m_nNodes; ++k) EXPECT_TRUE(std::isfinite(s.m_elements[k].fParam[0]));
    EXPECT_EQ(s.m_nResultReady, 2);
}

TEST(CircuitFit, TooFewOrTooManyPointsAreRefused)
{
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::RC3);
    CImpSim& s = b.Sim();
    s.m_nDataPoints = 1;
    EXPECT_FALSE(s.StartFit());
    s.m_nDataPoints = 2600;
    EXPECT_FALSE(s.StartFit());
    EXPECT_FALSE(s.IsFitRunning());
}

TEST(CircuitEstimate, SeriesResistanceAndSemicircle)
{
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::RC3);
    CImpSim& s = b.Sim();
    vnk::test::FillSpectrum(s, 0);
    ASSERT_EQ(s.PrepareFitData(), 1);
    CImpSim::Element nodes[kMaxNodes];
    std::copy(std::begin(s.m_elements), std::end(s.m_elements), nodes);
    bool marks[kMaxNodes] = {};
    const int32_t shorted[kMaxNodes] = {};
    EstimateInput in{s.m_nFreqCount, s.m_fOmega, s.m_fSqrtOmega, s.m_fZreExp, s.m_fZimExp, shorted};
    EstimateFromData(nodes, s.m_nNodes, in, marks);
    EXPECT_TRUE(marks[3]);
    EXPECT_NEAR(nodes[3].fParam[0], 20, 1.0);
    EXPECT_NEAR(nodes[3].fMax[0] / nodes[3].fParam[0], 1.005, 1e-6);
    EXPECT_TRUE(marks[4] && marks[5]);
    EXPECT_NEAR(nodes[4].fParam[0] / 500, 1.0, 0.2);
    EXPECT_GT(nodes[5].fParam[0], 0);
    EXPECT_NEAR(nodes[5].fMax[0] / nodes[5].fParam[0], 1.2, 1e-6);
    // Collinear points never count as a circle.
    EXPECT_EQ(Circumradius(0, 0, 1, 1, 2, 2), 1e20);
    EXPECT_NEAR(Circumradius(1, 0, 0, 1, -1, 0), 1.0, 1e-12);
}

} // namespace
