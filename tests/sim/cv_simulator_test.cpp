// The simulator's waveform, its expanding grid and the limits that keep it inside its arrays.
#include "SimTestSupport.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vnk::test;

TEST(CvSimulator, GridGrowsWithTheDiffusionLayerAndStepsFollowTheInterval)
{
    // One electron transfer, equal D, rate constants within 10, 1 mV, 1500 steps in all.
    CSimMechanism m = PreparedSetup("A + e = B", 0.5f, 0.5f, -0.5f);
    m.m_setup.afKoKf[1] = 1.0f;
    m.m_setup.fInitE = 0.0f; // 500 steps down, then 1000 up
    CCvSimulator sim(65536);
    sim.TakeSetup(m.m_setup, 0);
    sim.m_fStep = 0.001f;
    sim.m_dTau = kR * kT / (kF * 0.1);
    sim.m_dStepRatio = kR * kT / (kF * 0.001);
    sim.DecodeReactions();
    sim.PrepareDiffusive();
    EXPECT_NEAR(sim.m_adLambda[1], 10.0, 1e-5);
    EXPECT_EQ(sim.m_nGridMax, 26);
    const struct {
        int k, grid;
    } cases[] = {{0, 1}, {1, 9}, {1000, 25}};
    for (const auto& c : cases) {
        sim.StepDiffusive(0.0, c.k);
        EXPECT_EQ(sim.m_nGrid, c.grid) << c.k;
    }

    m.m_setup.fSampleInterval = 0.005f;
    SimResult r = Simulate(m);
    EXPECT_NEAR(r.e[0], -0.005, 1e-7); // one step away from Init E
    EXPECT_EQ(r.points, 300);
}

TEST(CvSimulator, ExtremeSetUpsStayInsideTheArrays)
{
    PromptRecorder boxes;
    // Segments that do not fit even at the largest step (20 mV): the points stop at the
    // data length, the scan runs on.
    CSimMechanism m = PreparedSetup("A + e = B", 0.5f, 0.5f, -0.5f);
    m.m_setup.fSegments = 30;
    CCvSimulator small(1000);
    small.TakeSetup(m.m_setup, 0);
    ASSERT_EQ(small.Run(), 1);
    EXPECT_LE(small.m_nPoints, 1000);
    EXPECT_FLOAT_EQ(small.m_fStep, 0.02f);
    EXPECT_GE(small.m_fSegmentsDone, 19.0f); // (1000 - 50) / 50 + 1 in float steps
    EXPECT_LE(small.m_fSegmentsDone, 20.0f);

    // A huge rate constant and a spread of D that would ask for a grid past its arrays,
    // and a species 1 without diffusion.
    CSimMechanism x = PreparedSetup("A + e = B\r\nB = C", 0.5f, 0.5f, -0.5f);
    x.m_setup.afKoKf[1] = 1e15f;
    x.m_setup.afKoKf[2] = 1e12f;
    x.m_setup.afDiffusion[1] = 0.0f;
    x.m_setup.afDiffusion[3] = 1e-3f;
    x.m_setup.fSegments = 20;
    CCvSimulator sim(65536);
    sim.TakeSetup(x.m_setup, 0);
    ASSERT_EQ(sim.Run(), 1);
    EXPECT_LE(sim.m_nGridMax, CCvSimulator::kGridLimit);
    EXPECT_LE(sim.m_nPoints, 65536);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(CvSimulator, PotentialLimitsCloserThanTenMillivoltsAreRefused)
{
    PromptRecorder boxes;
    CSimMechanism m = PreparedSetup("A + e = B", 0.1f, 0.1f, 0.095f);
    CCvSimulator cv(65536);
    cv.TakeSetup(m.m_setup, 0);
    EXPECT_EQ(cv.Run(), 0);
    EXPECT_EQ(cv.m_nPoints, 0);
    m.m_setup.fFinalE = 0.105f;
    CCvSimulator lsv(65536);
    lsv.TakeSetup(m.m_setup, 1);
    EXPECT_EQ(lsv.Run(), 0);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"High E and Low E should be at least 0.010V apart.",
                                        "Init E and Final E should be at least 0.010V apart."}));
}
