// The probe scan curves with the impedance measured, against vnk-instrument's probe whose
// tip-reference impedance is the solution resistance (rising near an insulator, falling near
// a conductor) in series with the tip's capacitance: the AC impedance scan across the
// conducting disk, Stop during it, and the constant-impedance scan over a terrace.
#include "ProbeInstrumentFixture.h"
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/RunErrors.h"
#include "settings/SettingsGlobals.h"
#include "stage/CStageDriverDlg703.h"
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

class ProbeImpedanceOnInstrument : public ProbeInstrumentFixture {
protected:
    RunResult Scan(int mode, std::function<void(const CRunEngine&)> pump = {}, float tolerance = 3,
                   float frequency = 10000)
    {
        RunHost host;
        host.onPump = pump;
        host.onFinished = [this](const CRunEngine& e) {
            x.assign(e.m_pfX, e.m_pfX + 2 * e.m_nPoints);
            y.assign(e.m_pfY, e.m_pfY + 2 * e.m_nPoints);
        };
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 25;
            e.m_nScanMode = mode;
            e.m_nScanDirection = 0;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-9f;
            e.m_nSensIndex = 8;
            e.m_bAutoSens = 1;
            e.m_fProbeE = 0.2f;
            e.m_fQuietTime = 0;
            e.m_fFrequency = frequency;
            e.m_fAmplitude = 0.01f;
            e.m_fImpedanceSetpoint = 120000;
            e.m_fTolerance = tolerance;
            e.m_fMaxZIncr = maxZIncr;
            e.m_fIncrDist = 1;
            e.m_fXDistance = 40;
            e.m_nPositioner = 0;
            for (float& r : e.m_afPiezoRange) r = 85;
            e.m_link.OpenPort();
        });
    }
    double Magnitude(const RunResult& r, int k) const { return std::hypot(y[k], y[r.points + k]); }
    std::vector<float> x, y; // both quantities, the second behind the first
    float maxZIncr = 0.5f;
};

TEST_F(ProbeImpedanceOnInstrument, ImpedanceScanReadsHigherOverTheInsulatorThanOverTheDisk)
{
    Start("disk");
    {
        CStageDriverDlg703 driver;
        driver.m_link.OpenPort();
        driver.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        driver.m_bMaxSpeed = 0;
        driver.MoveStepper(2, 20); // level with the disk's centre
    }
    const RunResult r = Scan(3);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    EXPECT_FLOAT_EQ(r.x[0], 1);
    EXPECT_FLOAT_EQ(x[40], 1); // the distances again behind the points
    // L = 1: 50 kohm / 0.50 over the insulator, / 1.56 over the disk, each with the tip's
    // 15.9 kohm in series at 10 kHz (9999 Hz).
    EXPECT_NEAR(Magnitude(r, 4), 101.5e3, 3e3);
    EXPECT_NEAR(Magnitude(r, 29), 35.8e3, 2e3);
    EXPECT_LT(y[r.points + 4], 0); // capacitive
    // No current-level stop in this mode; the generator is at rest at the end.
    const auto generator = Select(instrument->Trace(), "CMD", 98);
    ASSERT_FALSE(generator.empty());
    EXPECT_EQ(generator.back().Words(), (std::vector<int>{0, 0, 1, 5368, 0, 0, 0}));
}

TEST_F(ProbeImpedanceOnInstrument, LowFrequencyScanShowsTheDiskInTheRealPart)
{
    Start("disk");
    {
        CStageDriverDlg703 driver;
        driver.m_link.OpenPort();
        driver.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        driver.m_bMaxSpeed = 0;
        driver.MoveStepper(2, 20); // level with the disk's centre
    }
    const RunResult r = Scan(3, {}, 3, 50);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    // At 50 Hz the tip's 1 nF stands for 3.18 Mohm; Z' is the solution resistance alone.
    EXPECT_NEAR(y[4], 100.3e3, 4e3);
    EXPECT_NEAR(y[29], 32.0e3, 2e3);
    EXPECT_NEAR(y[r.points + 4], -3.183e6, 0.03e6);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 23).size(), 1u); // the sine table
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 99).empty());
}

TEST_F(ProbeImpedanceOnInstrument, StopDuringTheImpedanceScanRestsTheGeneratorAndKeepsThePosition)
{
    Start("insulator");
    const RunResult r = Scan(3, [](const CRunEngine& e) {
        if (e.m_nPoints >= 5) g_bStopRequest = 1;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_GE(r.points, 5);
    EXPECT_LT(r.points, 40);
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 98).empty());
    // The piezo stays where the last step left it.
    EXPECT_NEAR(g_fPiezoX, 42.5 + r.x[r.points - 1], 0.01);
}

TEST_F(ProbeImpedanceOnInstrument, ConstantImpedanceFollowsTheTerrace)
{
    Start("insulator", "2");
    // Each of the forty points regulates with impedance records of 12 KB, some 175 in all: at
    // the fast rate each crosses the line in a sixth of the time, and a Max Z Incr of 1 um
    // takes the terrace's edge in larger steps.
    g_bFastBaud = 1;
    maxZIncr = 1;
    const RunResult r = Scan(4, {}, 1);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    auto mean = [&](int from, int to) {
        return std::accumulate(r.y.begin() + from, r.y.begin() + to, 0.0) / (to - from);
    };
    // The terrace stands nearer the tip: the piezo withdraws by its height.
    EXPECT_NEAR(mean(28, 40) - mean(0, 12), -2.0, 0.3);
    // The DC current at every height stands behind the heights: held at L of about 0.7.
    EXPECT_NEAR(std::fabs(y[r.points + 35]), 0.42e-9, 0.03e-9);
    // The excitation is switched off and on around each current reading.
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 83).size(), 80u);
}

TEST_F(ProbeImpedanceOnInstrument, ConstantImpedanceRefusesAZScan)
{
    Start("insulator");
    RunHost host;
    const RunResult r = host.Run([](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = 25;
        e.m_nScanMode = 4;
        e.m_nScanDirection = 2;
        e.m_link.OpenPort();
    });
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_NO_CI_Z_SCAN)});
    EXPECT_EQ(r.points, 0);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 134).empty());
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 99).empty());
}

} // namespace
