// The run engine's stage operations against vnk-instrument's positioners: the stage check
// of a healthy instrument, each injected fault with its box and flag, and the words of the
// calibrated, direct and stepper moves.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace vnk::test;

// The instrument's calibration: Lo 200000, Hi 1050000 over 85 um; its piezos rest mid-travel.
constexpr double kLo = 200000, kHi = 1050000;

// Runs a CRunEngine against an emulated instrument. A test calls Start itself, with its own
// arguments, then reads the outcome from the engine's fields, the recorded boxes and the
// instrument's trace.
struct EngineStages : vnk::test::InstrumentTest {
    void Start(std::vector<std::string> args = {})
    {
        args.insert(args.end(), {"--speed", "50"});
        StartInstrument(args);
        ResetRunGlobals();
        CloseComPort();
        g_nComPort = 3;
        vnk::test::UsePiezoStage(0, false);
        engine = std::make_unique<CRunEngine>();
        engine->m_nModel = vnk::protocol::kModelClosedLoopProbe;
        // The same 85 um as the calibration span, so one micrometre is (1050000 - 200000) / 85 =
        // 10000 counts in the checks below.
        for (float& r : engine->m_afPiezoRange) r = 85;
        engine->m_link.OpenPort();
        // Cleared last, so the boxes a test compares come from its own calls and not from the
        // set-up.
        boxes.Clear();
    }
    void TearDown() override
    {
        // The engine goes first, while the fixture that runs its instrument is still up.
        engine.reset();
        InstrumentTest::TearDown();
    }
    // Command 90 carries several operations told apart by its first word; this keeps the frames of
    // one. A frame without words makes at(0) throw.
    std::vector<std::vector<int>> Sub90(int sub)
    {
        std::vector<std::vector<int>> out;
        for (const TraceEntry& e : Frames(90))
            if (e.Words().at(0) == sub) out.push_back(e.Words());
        return out;
    }
    std::unique_ptr<CRunEngine> engine;
};

TEST_F(EngineStages, HealthyInstrumentPassesTheStageCheck)
{
    Start();
    engine->PrepareStages();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_EQ(engine->m_bLinkOk, 1);
    EXPECT_EQ(engine->m_bClosedLoopOk, 1);
    EXPECT_EQ(g_bStepperReset, 1);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(engine->m_abPiezoCal[axis], 1);
        EXPECT_FLOAT_EQ(engine->m_afPiezoCalLo[axis], float(kLo));
        EXPECT_NEAR(PiezoPosition(axis), 42.5, 1e-3);
    }
    // Scale factors: trunc(58982.4 / 850000 x 65536) = 4547, sent x 0.99.
    EXPECT_EQ(engine->m_anPiezoScale[0], 4547u);
    // 4547 x 0.99 = 4501.53, cut to 4501, the same for the three axes.
    EXPECT_EQ(Sub90(11), (std::vector<std::vector<int>>{{11, 3, 4501, 4501, 4501}}));
    EXPECT_EQ(Sub90(10).size(), 1u);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 134).size(), 3u);
}

TEST_F(EngineStages, EachStageFaultGivesItsBoxAndFlag)
{
    struct Case {
        const char* fault;
        std::string text;
    } cases[] = {
        {"empty-y", "No Y piezo calibration data is stored. \nPlease calibrate."},
        {"no-controller", RunErrorText(RUNERR_NO_CLOSED_LOOP)},
        {"piezo-stuck", RunErrorText(RUNERR_PIEZO_CONTROL)},
        {"no-motor", RunErrorText(RUNERR_MOTOR_CONTROLLER)},
        {"no-position", "No position data is available. Please reset the motor."},
        {"far",
         "Stepper motor needs reset.\nPlease use the SECM Probe command under the Control menu to reset the motors."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Start({"--stage-fault", c.fault});
        // Set after Start, which resets the run globals, so that the far case can show
        // PrepareStages clearing it.
        g_bStepperReset = 1;
        engine->PrepareStages();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        const std::string f = c.fault;
        if (f == "empty-y") {
            EXPECT_EQ(engine->m_abPiezoCal[1], 0);
        }
        if (f == "no-controller") {
            EXPECT_EQ(engine->m_bClosedLoopOk, 0);
        }
        if (f == "no-motor" || f == "no-position") {
            EXPECT_EQ(engine->m_bStepperOk, 0);
        }
        if (f == "far") {
            EXPECT_EQ(g_bStepperReset, 0);
        }
        // Nothing goes on to closed-loop control after a fault.
        EXPECT_TRUE(Sub90(10).empty());
        // Each case needs its own instrument, so the fixture is taken down by hand. The framework
        // calls TearDown again after the last case, so it must bear a second call.
        TearDown();
    }
}

TEST_F(EngineStages, PiezoMovesSendTheTargetOrTheDriveWord)
{
    Start();
    engine->PrepareStages();
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{});
    engine->MovePiezoX(10);
    const auto moves = Sub90(1);
    ASSERT_FALSE(moves.empty());
    // The move is relative: 42.5 + 10 = 52.5 um, or 200000 + 52.5 x 10000 = 725000 counts, sent
    // low word first as 4104 and 11.
    const uint32_t t = uint32_t(kLo + (kHi - kLo) / 85 * double(g_fPiezoX));
    EXPECT_EQ(moves.back(), (std::vector<int>{1, 3, int(t % 65536), int(t / 65536), 6 * 256 + 64}));
    engine->ReadPiezoPosition(0);
    EXPECT_NEAR(engine->m_afPiezoRead[0], 52.5, 1e-3);
    // Beyond the travel: run error 33, the position stays.
    engine->MovePiezoX(40);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_PIEZO_LIMIT)});
    EXPECT_NEAR(g_fPiezoX, 52.5, 1e-3);
    // The direct drive with the closed-loop setting off: 0.5 V at 0, 9.5 V at full travel.
    g_bPiezoStage = 0;
    // Moves add to the held position, so Y starts from 0 to make the two calls below aim at
    // exactly 0 and 85 um.
    g_fPiezoY = 0;
    engine->MovePiezoY(0);
    engine->MovePiezoY(85);
    const auto drive = Select(instrument->Trace(), "CMD", 64);
    ASSERT_EQ(drive.size(), 2u);
    // Both words fit volts x 65535 / 10 with the fraction cut: 3276.75 gives 3276 and 62258.25
    // gives 62258.
    EXPECT_EQ(drive[0].Words(), std::vector<int>{3276});
    EXPECT_EQ(drive[1].Words(), std::vector<int>{62258});
}

TEST_F(EngineStages, RampEndsWhereTheSensorSays)
{
    Start();
    engine->PrepareStages();
    engine->RampPiezo(2, 100, -20);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_NEAR(g_fPiezoZ, 22.5, 0.01);
    const auto ramps = Select(instrument->Trace(), "CMD", 78);
    ASSERT_EQ(ramps.size(), 1u);
    const auto w = ramps[0].Words();
    const uint32_t incr = uint32_t(w[3]) | (uint32_t(w[4]) << 16);
    // A downward ramp sends a negative 32-bit increment, so 2^32 minus it gives the size: 20 um
    // over 100 is 2000 counts, times 65536 for the 16 fraction bits, 131072000.
    EXPECT_EQ(0x100000000ull - incr, uint32_t(20.0 / 100 / 85 * (kHi - kLo) * 65536));
    EXPECT_EQ(w[6], 258);
}

TEST_F(EngineStages, StepperMoveReportsItsPositionAndStepsCarryTheirWords)
{
    Start();
    engine->m_bStepperPrepareOnly = 0;
    engine->m_fStepperSpeed = 100;
    engine->MoveStepperTo(3, 24990);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_NEAR(StepperPosition(3), 24990, 0.002);
    const auto moves = Select(instrument->Trace(), "CMD", 133);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].Words(), (std::vector<int>{3, 10000, 0, 34464, 1, 14}));
    // Below the resolution at 100 um/s (divider 4): nothing is sent.
    engine->MoveStepperZ(0.0039);
    // The trace still holds the move above, so a count of 1 means no second frame went out.
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 133).size(), 1u);
}

TEST(EngineStageWords, StepDividerByStepTime)
{
    CRunEngine e;
    struct Case {
        float t;
        // The divider is 2 to the power exp. The cases fit a limit of 0.004 x divider, itself
        // included: 0.008 stays at 2, 0.0081 needs 4, and 0.065 is past the 0.064 of 16 and needs
        // 32.
        int divider, exp;
    } cases[] = {{0.008f, 2, 1}, {0.0081f, 4, 2}, {0.032f, 8, 3}, {0.065f, 32, 5}};
    for (const Case& c : cases) {
        e.SelectStepDivider(c.t);
        EXPECT_EQ(e.m_nStepDivider, c.divider) << c.t;
        EXPECT_EQ(e.m_nStepDividerExp, c.exp) << c.t;
    }
}

} // namespace
