// The constant-current probe runs against vnk-instrument's probe above an insulating plane
// with a terrace 2 um high 20 um along X, or above a conductor: the scan curve follows the
// terrace with the Z piezo, Z-probe control holds the current for its run time, and a set
// current on the wrong side of the substrate or a Z piezo at its end ends the run once.
#include "ProbeInstrumentFixture.h"
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRegulator.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

using vnk::test::Select;

namespace {

class ConstantCurrentOnInstrument : public ProbeInstrumentFixture {
protected:
    void Common(CRunEngine& e, int technique)
    {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = technique;
        e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
        e.m_nSensIndex = e.m_nSensIndex2 = 7;
        e.m_fProbeE = 0.5f;
        e.m_fMaxZIncr = 0.5f;
        for (float& r : e.m_afPiezoRange) r = 85;
        e.m_link.OpenPort();
    }
    RunResult ScanCurve(float setCurrent, int direction = 0, float zTravel = 85,
                        bool stepperModel = false)
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            Common(e, 25);
            if (stepperModel) e.m_nModel = vnk::protocol::kModelStepperProbe;
            e.m_afPiezoRange[2] = zTravel;
            e.m_nScanMode = 2;
            e.m_nScanDirection = direction;
            e.m_fCathodicCurrent = setCurrent;
            e.m_fTolerance = 2;
            e.m_fIncrTime = 0.01f;
            e.m_fIncrDist = 1;
            e.m_fXDistance = 40;
            e.m_nPositioner = stepperModel ? 1 : 0;
        });
    }
    RunResult Zccc(float setCurrent, int substrate, float runTime, float* timeAxis = nullptr)
    {
        RunHost host;
        if (timeAxis)
            host.onFinished = [timeAxis](const CRunEngine& e) { *timeAxis = e.m_fPlot1XMax; };
        return host.Run([&](CRunEngine& e) {
            Common(e, 42);
            e.m_nScanDirection = substrate;
            e.m_fCathodicCurrent = setCurrent;
            e.m_fSampleInterval = 0.1f;
            e.m_fRunTime = runTime;
            e.m_fQuietTime = 0.2f;
        });
    }
    static double Mean(const std::vector<float>& v, int from, int to)
    {
        return std::accumulate(v.begin() + from, v.begin() + to, 0.0) / (to - from);
    }
};

TEST(CurrentRegulator, CorrectionAndLimits)
{
    probe::Regulator r;
    r.Reset(1);
    EXPECT_EQ(probe::CurrentCorrection(r, 0.5, 1, false, 0.5), 0.0);
    r.Push(1.2); // r0 1.2, r1 1, r2 1: 0.2 x 1 + 0.2 x 0.5 + 0.2 x 0.01 = 0.302
    EXPECT_NEAR(r.Correction(0.5, 1), 0.302, 1e-12);
    EXPECT_NEAR(probe::CurrentCorrection(r, 0.5, 1, false, 0.5), -0.302,
                1e-12); // away from a conductor
    EXPECT_NEAR(probe::CurrentCorrection(r, 0.5, 1, true, 0.5), 0.302,
                1e-12); // towards an insulator
    EXPECT_NEAR(probe::CurrentCorrection(r, 0.5, 0.5, true, 0.5), 0.151, 1e-12);
    r.Push(2.2);
    EXPECT_EQ(probe::CurrentCorrection(r, 0.5, 1, true, 0.5), 0.5);
    EXPECT_EQ(probe::CurrentCorrection(r, 0.5, 1, false, 0.1), -0.1);
    EXPECT_EQ(probe::ContradictedSubstrate(false, 0.7, 1), 46);
    EXPECT_EQ(probe::ContradictedSubstrate(true, 1.3, 1), 45);
    EXPECT_EQ(probe::ContradictedSubstrate(true, 1.3, 1, 1.0), 45);
    EXPECT_EQ(probe::ContradictedSubstrate(true, 1.3, 1, 1.2),
              0); // not above 125 % of the set current
    EXPECT_EQ(probe::ContradictedSubstrate(false, 0.8, 1), 0);
}

TEST_F(ConstantCurrentOnInstrument, ScanCurveFollowsTheTerraceWithinATenthOfItsHeight)
{
    Start("insulator", "2");
    const RunResult r = ScanCurve(0.5e-9f);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    EXPECT_FLOAT_EQ(r.x[0], 1);
    EXPECT_FLOAT_EQ(r.x[39], 40);
    EXPECT_EQ(r.y[0], 0);
    // The terrace stands nearer the tip: the piezo withdraws by its height.
    const double before = Mean(r.y, 0, 12), after = Mean(r.y, 28, 40);
    EXPECT_NEAR(before, 0, 0.2);
    EXPECT_NEAR(after - before, -2.0, 0.2);
    // Every regulation stream carries the conversions of Incr Time, each closed by 27.
    const auto streams = Select(instrument->Trace(), "CMD", 89);
    ASSERT_GE(streams.size(), 41u);
    EXPECT_EQ(streams[0].Words()[0], 8333); // the approach's mains period at 60 Hz
    EXPECT_EQ(streams[1].Words()[0], 4999); // 0.01 s of 2 us conversions in single precision
    EXPECT_EQ(streams[1].Words()[1], 3);
}

TEST_F(ConstantCurrentOnInstrument, StepperModelRegulatesWithTheZStepperOverTheTerrace)
{
    // No retreat on this model: the set current lies below the current at the start.
    Start("insulator", "2", {"--model", "4"});
    const RunResult r = ScanCurve(0.35e-9f, 0, 85, true);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    EXPECT_NEAR(Mean(r.y, 28, 40) - Mean(r.y, 0, 12), -2.0, 0.2);
    // The regulation steps go as stepper steps inside the stream: no Z piezo moves.
    const auto streams = Select(instrument->Trace(), "CMD", 89);
    ASSERT_GE(streams.size(), 41u);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 78).empty());
}

TEST_F(ConstantCurrentOnInstrument, ZPiezoAtTheEndOfItsTravelEndsTheScanOnce)
{
    // A pit 4 um deep: the piezo, held at 40 um of a 41 um travel, runs out of room in it.
    Start("insulator", "-4");
    const RunResult r = ScanCurve(0.5e-9f, 0, 41);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_PIEZO_HIT_LIMIT)});
    EXPECT_GT(r.points, 10);
    EXPECT_LT(r.points, 30);
}

TEST_F(ConstantCurrentOnInstrument, SetCurrentOnTheWrongSideEndsTheRunOnceWithItsError)
{
    Start("conductor");
    // Above the conductor the current rises as the probe nears it; a set current below the
    // far current takes the sample as an insulator, which the rising current contradicts.
    const RunResult r = ScanCurve(0.9e-9f);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_INSULATOR_EXPECTED)});
    EXPECT_EQ(r.points, 0);
}

TEST_F(ConstantCurrentOnInstrument, ZScanIsRefusedBeforeAnythingIsSent)
{
    Start("insulator");
    const RunResult r = ScanCurve(0.5e-9f, 2);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_NO_CC_Z_SCAN)});
    EXPECT_EQ(r.points, 0);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 134).empty());
}

TEST_F(ConstantCurrentOnInstrument, ZProbeControlHoldsTheCurrentForTheRunTime)
{
    Start("conductor");
    float timeAxis = 0;
    const RunResult r = Zccc(2e-9f, 1, 30, &timeAxis);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    const int n = r.points;
    ASSERT_GT(n, 300);
    // Times run on by the sample interval across the approach and the regulation.
    EXPECT_FLOAT_EQ(r.x[0], 0);
    EXPECT_NEAR(r.x[n - 1], (n - 1) * 0.1, 1e-3);
    EXPECT_GT(r.x[n - 1], 30);
    EXPECT_EQ(timeAxis, 40); // 10 -> 20 -> 40 s
    for (int k = n - 200; k < n; ++k) EXPECT_NEAR(r.y[k], 2e-9, 0.1e-9) << k;
    // The distances stand behind the currents, on the same times; the probe went nearer the
    // conductor.
    ASSERT_EQ(r.y2.size(), size_t(n));
    EXPECT_EQ(r.x2, r.x);
    EXPECT_GT(r.y2[n - 1], 0.5);
}

TEST_F(ConstantCurrentOnInstrument, ZProbeControlContradictedByTheSubstrateEndsWithItsError)
{
    Start("conductor");
    // Taken as an insulator, the probe moves nearer to lower the current and it rises.
    const RunResult r = Zccc(1.0e-9f, 0, 5);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_INSULATOR_EXPECTED)});
    EXPECT_GT(r.points, 0);
}

} // namespace
