// Runs their procedures refuse before the first value, against vnk-instrument's redox couple,
// after a 30-point i-t that was not saved: multi-current steps and multi-potential steps with
// no step to run, and an SECM image while the stepper positions are not known. Each is refused
// without the cell switched on, and the i-t's retrieve file and start stay whole throughout, so
// a crash at any moment, the refusal's box included, retrieves the i-t. A run carried out
// takes the file even when it stops before its first value.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "run/RetrieveFile.h"
#include "run/RunErrors.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const char kStepsEmpty[] = "All steps are empty (contain no sampling points). Please reduce the "
                           "sampling interval or number of cycles.";
const char kStepperReset[] = "Stepper motor needs reset.\nPlease use the SECM Probe command under "
                             "the Control menu to reset the motors.";

class RefusedInsideTheProcedure : public vnk::test::InstrumentTest {
protected:
    RunResult Run(const std::function<void(CRunEngine&)>& set,
                  const std::function<void(const CRunEngine&)>& onPump = {})
    {
        RunHost host;
        host.onPump = onPump;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_bCheckConnection = 0;
            set(e);
            e.m_link.OpenPort();
        });
    }
};

// i-t at 0.5 V, 30 readings 10 ms apart.
void ThirtyPointIt(CRunEngine& e)
{
    e.m_nTechnique = 11;
    e.m_fInitE = 0.5f;
    e.m_fSampleInterval = 0.01f;
    e.m_fRunTime = 0.3f;
    e.m_fSensitivity = 1e-4f;
    e.m_nSensIndex = 3;
}

// An SECM image of 10 x 4 um at 1 um, 4 ms a point, the piezo mid-travel and the steppers known.
void SmallSecmImage(CRunEngine& e)
{
    vnk::test::UsePiezoStage(42.5f, true);
    e.m_nTechnique = 23;
    e.m_nScanMode = 0;
    e.m_nPositioner = 0;
    e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
    e.m_nSensIndex = e.m_nSensIndex2 = 7;
    e.m_fProbeE = 0.5f;
    e.m_fIncrTime = 0.004f;
    e.m_fIncrDist = 1;
    e.m_fXDistance = 10, e.m_fYDistance = 4;
    for (float& r : e.m_afPiezoRange) r = 85;
}

// Surface interrogation: both phases sweep 0 -> 0.5 V at 0.05 V/s after a delay of 0 s.
void SmallSisecm(CRunEngine& e)
{
    e.m_nTechnique = 39;
    e.m_fSweepStartE[0] = 0, e.m_fSweepEndE[0] = 0.5f, e.m_fSweepRate[0] = 0.05f;
    e.m_fSweepStartE[1] = 0, e.m_fSweepEndE[1] = 0.5f, e.m_fSweepRate[1] = 0.05f;
    e.m_fCycles = 2;
    e.m_afImpBandCycles[6] = 1;
    e.m_fSampleInterval = e.m_fSampleWidth = 0.001f;
    e.m_fSensitivity = e.m_fSensitivity2 = 1e-4f;
    e.m_nSensIndex = e.m_nSensIndex2 = 3;
    e.m_fQuietTime = 0, e.m_fRunTime = 0;
    e.m_nScanDirection = 0, e.m_nSiMode = 0;
    e.m_nPositioner = 0;
    e.m_fDelayTime = 0;
    e.m_fStepTime[0] = e.m_fStepTime[1] = 0.01f;
}

TEST_F(RefusedInsideTheProcedure, LeavesTheLastRunsRetrieveFileAndStartWhole)
{
    // The stage has neither its closed-loop controller nor its motor controller.
    StartCell({"--stage-fault", "no-controller", "--stage-fault", "no-motor"});
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    const std::string path = vnk::SettingsFile(".tmp");
    const RunResult it = Run(ThirtyPointIt);
    ASSERT_EQ(it.returned, 1);
    ASSERT_EQ(it.points, 30);
    std::vector<uint8_t> last;
    ASSERT_TRUE(vnk::ReadFileBytes(path, last));
    ASSERT_EQ(last.size(), kRetrieveHeaderBytes + 30 * 8u);
    const std::string lastStart = LastRetrieveRunStart();

    struct Case {
        const char* what;
        std::function<void(CRunEngine&)> set;
        const char* text;
    };
    const Case cases[] = {
        {"multi-current steps, every step time 0",
         [](CRunEngine& e) {
             e.m_nTechnique = 32;
             e.m_fStepE[0] = -1e-5f;
             for (float& t : e.m_fStepTime) t = 0;
             for (float& t : e.m_fSweepEndE) t = 0; // steps 7 to 12
             e.m_fCycles = 1;
             e.m_fSampleInterval = 0.01f;
             e.m_fHighE = 1, e.m_fLowE = -0.5f;
         },
         kStepsEmpty},
        {"multi-potential steps, every step time 0",
         [](CRunEngine& e) {
             e.m_nTechnique = 29;
             e.m_fStepE[0] = 0.5f;
             for (float& t : e.m_fStepTime) t = 0;
             for (float& t : e.m_fSweepEndE) t = 0;
             e.m_fCycles = 1;
             e.m_fSampleInterval2 = 0.001f;
         },
         kStepsEmpty},
        {"SECM image, stepper positions not known",
         [](CRunEngine& e) {
             vnk::test::UsePiezoStage(42.5f, false);
             g_bStepperReset = 0;
             e.m_nTechnique = 23;
             e.m_nScanMode = 0;
             e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
             e.m_nSensIndex = e.m_nSensIndex2 = 7;
             e.m_fProbeE = 0.5f;
             e.m_fIncrTime = 0.004f;
             e.m_fIncrDist = 1;
             e.m_fXDistance = 20, e.m_fYDistance = 20;
             for (float& r : e.m_afPiezoRange) r = 85;
         },
         kStepperReset},
        {"SECM image, steppers known, no closed-loop controller",
         [](CRunEngine& e) {
             SmallSecmImage(e);
             e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
         },
         RunErrorText(RUNERR_NO_CLOSED_LOOP)},
        {"SECM image on the steppers, no motor controller",
         [](CRunEngine& e) {
             SmallSecmImage(e);
             e.m_nPositioner = 1;
         },
         RunErrorText(RUNERR_MOTOR_CONTROLLER)},
        {"SECM image, no time for the transfer at the slow port speed",
         [](CRunEngine& e) {
             SmallSecmImage(e);
             g_bFastBaud = 0;
             e.m_fIncrTime = 0.002f;
         },
         RunErrorText(RUNERR_NO_TRANSFER_TIME)},
        {"surface interrogation, the substrate's window beyond 13.1 V",
         [](CRunEngine& e) {
             SmallSisecm(e);
             e.m_fSweepStartE[0] = -6.6f, e.m_fSweepEndE[0] = 6.6f;
         },
         RunErrorText(RUNERR_HIGH_LOW_RANGE)},
        {"surface interrogation, a probe sweep at 0.50005 V/s at the slow port speed",
         [](CRunEngine& e) {
             SmallSisecm(e);
             g_bFastBaud = 0;
             e.m_fSweepRate[1] = 0.50005f; // within the link's 0.5001 V/s, over the 0.5 V/s
         },
         "Fast Com Port Speed is required for scan rate > 0.5V/s."},
        {"integrated pulsed amperometry, levels 13.2 V apart",
         [](CRunEngine& e) {
             e.m_nTechnique = 33;
             const float level[6] = {0, 7.0f, -6.2f, 0, 0.8f, -0.2f};
             const float time[6] = {0.3f, 0.2f, 0.2f, 0.3f, 0.1f, 0.1f};
             for (int k = 0; k < 6; ++k) e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
             e.m_fCycles = 5;
         },
         RunErrorText(RUNERR_STEP_POTENTIALS_RANGE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        const size_t commandsBefore = Frames().size();
        // What a crash while the refusal's box is up would leave on disk.
        std::vector<uint8_t> atBox;
        vnk::Prompt::Responder recorder;
        recorder = vnk::Prompt::SetResponder([&](const vnk::PromptRequest& r) {
            vnk::ReadFileBytes(path, atBox);
            return recorder(r);
        });
        const RunResult r = Run(c.set);
        vnk::Prompt::SetResponder(recorder);
        EXPECT_EQ(r.returned, 0);
        EXPECT_EQ(r.points, 0);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        EXPECT_TRUE(atBox == last) << atBox.size() << " bytes while the box showed";
        std::vector<uint8_t> now;
        ASSERT_TRUE(vnk::ReadFileBytes(path, now));
        EXPECT_TRUE(now == last) << now.size() << " bytes after the run";
        EXPECT_EQ(LastRetrieveRunStart(), lastStart);
        // The cell was never switched on for it.
        const auto frames = Frames();
        for (size_t k = commandsBefore; k < frames.size(); ++k)
            EXPECT_NE(frames[k].Int("code"), int(kCmdCellOn)) << frames[k].ms;
    }
    // Retrieve after a crash now gives back the i-t whole.
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(path, file));
    EXPECT_EQ(file.header.Technique(), 11);
    ASSERT_EQ(file.records.size(), 30u);
    for (size_t k = 0; k < 30; ++k) {
        EXPECT_EQ(file.records[k][0], it.x[k]) << k;
        EXPECT_EQ(file.records[k][1], it.y[k]) << k;
    }

    // A run carried out is this run's file even without a value: stopped in its quiet time, it
    // leaves its header alone, as the window shows it without points.
    const RunResult quiet = Run(
        [](CRunEngine& e) {
            ThirtyPointIt(e);
            e.m_fQuietTime = 5;
        },
        [](const CRunEngine&) { g_bStopRequest = 1; });
    EXPECT_EQ(quiet.returned, 1);
    EXPECT_EQ(quiet.points, 0);
    std::vector<uint8_t> now;
    ASSERT_TRUE(vnk::ReadFileBytes(path, now));
    EXPECT_EQ(now.size(), kRetrieveHeaderBytes);
}

} // namespace
