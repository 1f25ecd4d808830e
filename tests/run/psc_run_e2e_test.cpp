// The probe scan curve at constant height against vnk-instrument's probe 5 um above an
// insulating plane with a conducting disk: a piezo scan across the disk in one and two
// channels, the same by the stepper, and a stepper scan too fast for the link at 19200 baud.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/RunErrors.h"
#include "settings/SettingsGlobals.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

class ScanCurveOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override
    {
        StartInstrument({"--probe", "disk", "--probe-gap", "5", "--speed", "25"});
        vnk::test::PointRunAt(false);
        vnk::test::UsePiezoStage(0, false);
    }
    // The disk's centre lies 30 um along X and 20 um along Y from the probe's start: the
    // stepper brings the probe level with it first.
    void MoveInLineWithTheDisk()
    {
        CStageDriverDlg703 driver;
        driver.m_link.OpenPort();
        driver.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        driver.m_bMaxSpeed = 0;
        driver.MoveStepper(2, 20);
        ASSERT_TRUE(boxes.Texts().empty());
        // The stepper positions are known (as after a reset in the probe panels): a scan
        // that leaves the stepper out does not check them itself.
        g_bStepperReset = 1;
    }
    RunResult Run(int motor, float incrTime, bool two, std::vector<float>* second = nullptr)
    {
        RunHost host;
        if (second)
            host.onFinished = [second](const CRunEngine& e) {
                second->assign(e.m_pfY + e.m_nPoints, e.m_pfY + 2 * e.m_nPoints);
            };
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 25;
            e.m_nScanMode = 0;
            e.m_nScanDirection = 0;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
            e.m_nSensIndex = e.m_nSensIndex2 = 7;
            e.m_fProbeE = 0.5f;
            e.m_fQuietTime = 0.1f;
            e.m_fIncrTime = incrTime;
            e.m_fIncrDist = 1;
            e.m_fXDistance = 40;
            e.m_nPositioner = motor;
            e.m_bI2On = two ? 1 : 0;
            for (float& r : e.m_afPiezoRange) r = 85;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(ScanCurveOnInstrument, PiezoScanAcrossTheDiskShowsPositiveFeedbackOverIt)
{
    MoveInLineWithTheDisk();
    const RunResult r = Run(0, 0.01f, false);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    EXPECT_FLOAT_EQ(r.x[0], 1);
    EXPECT_FLOAT_EQ(r.x[39], 40);
    // L = 1: about 0.5 of the bulk current over the insulator, 1.56 over the disk.
    EXPECT_NEAR(std::fabs(r.y[4]), 0.50e-9, 0.03e-9);
    EXPECT_NEAR(std::fabs(r.y[29]), 1.56e-9, 0.05e-9);
    // The piezo ends where the scan ended.
    EXPECT_NEAR(g_fPiezoX, 42.5 + 40, 0.01);
    const auto lines = Select(instrument->Trace(), "CMD", 76);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Words()[16], 40); // points
    EXPECT_EQ(lines[0].Words()[21], 1);  // by the piezo
}

// The stepper carries the probe across the disk in one continuous move, prepared with the
// line and run by the instrument at Incr. Dist / Incr. Time.
TEST_F(ScanCurveOnInstrument, StepperScanAcrossTheDiskMovesOnceAtThePointRate)
{
    MoveInLineWithTheDisk();
    CStageDriverDlg703 motor;
    motor.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    motor.ReadStepperPosition(1);
    const double startX = motor.m_dPosition;
    const float piezoX = g_fPiezoX;
    const size_t movesBefore = Select(instrument->Trace(), "CMD", 133).size();
    const RunResult r = Run(1, 0.01f, false);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    EXPECT_NEAR(std::fabs(r.y[4]), 0.50e-9, 0.03e-9);
    EXPECT_NEAR(std::fabs(r.y[29]), 1.56e-9, 0.05e-9);
    const auto lines = Select(instrument->Trace(), "CMD", 76);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<int> w = lines[0].Words();
    EXPECT_EQ(w[21], 0); // by the stepper
    EXPECT_EQ(w[31], 1); // along X
    // 40 um at 1 um / 0.01 s = 100 um/s, in nm and nm/s (one count short, as the motor's
    // counts truncate).
    EXPECT_NEAR(w[32] + 65536.0 * w[33], 40000, 1);
    EXPECT_NEAR(w[34] + 65536.0 * w[35], 100000, 1);
    // Nothing moved on its own: the line's move is the only one, and the motor stands at
    // the end of the scan.
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 133).size(), movesBefore);
    motor.ReadStepperPosition(1);
    EXPECT_NEAR(motor.m_dPosition - startX, 40, 0.01);
    EXPECT_EQ(g_fPiezoX, piezoX) << "the piezo took no part";
}

TEST_F(ScanCurveOnInstrument, SecondChannelCarriesTheSubstrateCurveBehindTheProbes)
{
    MoveInLineWithTheDisk();
    std::vector<float> substrate;
    const RunResult r = Run(0, 0.01f, true, &substrate);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
    ASSERT_EQ(r.points, 40);
    ASSERT_EQ(substrate.size(), 40u);
    // The substrate takes part only over the disk.
    EXPECT_LT(std::fabs(substrate[4]), 0.02e-9);
    EXPECT_GT(std::fabs(substrate[29]), 0.9e-9);
}

TEST_F(ScanCurveOnInstrument, PiezoScanWithUnknownStepperPositionsAsksForTheReset)
{
    g_bStepperReset = 0;
    const RunResult r = Run(0, 0.01f, false);
    // The steppers take no part, yet the run stops for them: it says so.
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Stepper motor needs reset.\nPlease use the SECM Probe "
                                       "command under the Control menu to reset the motors."});
    EXPECT_EQ(r.points, 0);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 76).empty());
}

TEST_F(ScanCurveOnInstrument, StepperScanTooFastForTheLinkIsRefusedBeforeAnythingMoves)
{
    const RunResult r = Run(1, 0.002f, false);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_NO_TRANSFER_TIME)});
    EXPECT_EQ(r.points, 0);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 133).empty());
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 76).empty());
}

} // namespace
