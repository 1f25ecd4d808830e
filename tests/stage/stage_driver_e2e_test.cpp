// The stage driver and the macro stage keywords against vnk-instrument's stepper motors:
// the words of a move, an absolute move up, a reset at its prompt, the controller's fault
// answers and the guarded memory write.
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "platform/WaitCursor.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"
#include "support/DocumentFixture.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace vnk::test;

struct StageOnInstrument : MacroOnInstrument {
    void Start(std::vector<std::string> args = {})
    {
        if (std::find(args.begin(), args.end(), "--speed") == args.end())
            args.insert(args.end(), {"--speed", "50"});
        StartOnPort(std::move(args));
    }
};

TEST_F(StageOnInstrument, MacroMovesReadFirstAndSendTheDriversWords)
{
    Start();
    // The instrument's motors start 25 mm in.
    RunMacro("x: 100\nspeed: 400\nzgoto: 20000");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_EQ(EveryFrame(134), (std::vector<std::vector<int>>{{1}, {3}}));
    const auto moves = EveryFrame(133);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], (std::vector<int>{1, 34463, 1, 3391, 3, 15}));
    // Up by 5 mm at the macro's speed (no 0.9 factor without Max Speed), direction bit clear.
    EXPECT_EQ(moves[1], (std::vector<int>{3, 19263, 76, 6783, 6, 14}));
    EXPECT_NEAR(StepperPosition(1), 25099.999, 1e-6);
    EXPECT_NEAR(StepperPosition(3), 20000.001, 1e-6);
}

// A macro's speed takes any value, the motor does not: a move at a speed above the motor
// type's top speed (3200 um/s for a type the driver does not know) runs at the top speed.
// Worked in single precision: 3000 / 0.001 + 0.001 is 2999999.75, 650 / 0.001 rounds to
// 650000 and type 2 doubles it.
TEST_F(StageOnInstrument, MacroSpeedAboveTheMotorTypesTopSpeedMovesAtTheTopSpeed)
{
    struct Case {
        int type;
        int64_t word;
    };
    const Case cases[] = {{0, 2999999}, {1, 1499999}, {2, 1300000}, {3, 3199999}};
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        g_nStepperType = c.type;
        const size_t before = EveryFrame(133).size();
        RunMacro("speed: 5000\nx: 2000\nx: -2000");
        const auto moves = EveryFrame(133);
        ASSERT_EQ(moves.size(), before + 2);
        for (size_t m = before; m < moves.size(); ++m)
            EXPECT_EQ(moves[m][3] + 65536LL * moves[m][4], c.word) << m;
    }
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    g_nStepperType = 1;
    g_dStepperScale = 10000;
}

TEST_F(StageOnInstrument, TinyMoveSendsOnlyThePositionRequest)
{
    Start();
    RunMacro("x: 0\ny: 0.0005");
    EXPECT_EQ(EveryFrame(134).size(), 2u);
    EXPECT_TRUE(EveryFrame(133).empty());
}

TEST_F(StageOnInstrument, ResetAsksFirstAndSetsTheZeroAfterTheBackOut)
{
    Start();
    boxes.Answer(vnk::IDCANCEL);
    RunMacro("yreset");
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
    EXPECT_TRUE(EveryFrame(131).empty());
    EXPECT_TRUE(EveryFrame(133).empty());

    boxes.Clear();
    g_bStepperReset = 0; // whatever the tests before left
    RunMacro("yreset");
    EXPECT_EQ(EveryFrame(131), (std::vector<std::vector<int>>{{2, 15292, 839, 58207, 22, 14}}));
    ASSERT_EQ(EveryFrame(133).size(), 1u);
    EXPECT_NEAR(StepperPosition(2), 24999.998, 0.0011);
    EXPECT_EQ(StepperZero(2), StepperPosition(2));
    EXPECT_EQ(g_bStepperReset, 0); // a quiet reset leaves the flag
}

// The wait cursor from the answered question to the end of the reset, however it ends;
// none when the question is cancelled.
TEST_F(StageOnInstrument, ResetShowsTheWaitCursorOnlyWhileItTalksToTheMotor)
{
    struct Case {
        const char* name;
        int answer;
        bool stop; // Stop while homing
        bool waits;
    } cases[] = {
        {"whole reset", vnk::IDOK, false, true},
        {"stopped while homing", vnk::IDOK, true, true},
        {"cancelled", vnk::IDCANCEL, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        CStageDriverDlg703 driver;
        driver.m_nModel = doc->m_nModel;
        driver.m_nResetAxis = 1;
        driver.m_bQuiet = 1;
        int depth = 0;
        size_t questionsBeforeWait = 99;
        bool waitedWhileHoming = false, pumpedWithoutWait = false;
        auto previousCursor = vnk::SetWaitCursorHandler([&](bool wait) {
            if (wait && depth == 0) questionsBeforeWait = boxes.Requests().size();
            depth += wait ? 1 : -1;
        });
        auto previousPump = vnk::SetMessagePump([&] {
            (depth > 0 ? waitedWhileHoming : pumpedWithoutWait) = true;
            if (c.stop && driver.m_nControlWord == 14) driver.m_bStopRequest = 1;
        });
        boxes.Answer(c.answer);
        driver.ResetAxis();
        vnk::SetMessagePump(previousPump);
        vnk::SetWaitCursorHandler(previousCursor);
        EXPECT_EQ(depth, 0) << "the wait cursor stays";
        EXPECT_EQ(waitedWhileHoming, c.waits);
        EXPECT_FALSE(pumpedWithoutWait);
        if (c.waits) {
            EXPECT_EQ(questionsBeforeWait, 1u) << "the question comes first";
        }
        EXPECT_EQ(EveryFrame(131).size(), c.waits ? 1u : 0u);
        TearDown();
        boxes.Clear();
    }
}

TEST_F(StageOnInstrument, ResetWhoseBackOutDoesNotRunKeepsThePositionsAsTheyWere)
{
    const char* kFault =
        "Improper communication with the motor controller, please check if the motor controller is on.";
    enum class Upset { StopWhileHoming, Fault, SilentBackOut };
    struct Case {
        const char* name;
        std::vector<std::string> args;
        Upset upset;
        bool quiet; // as the macro's xreset runs it
        std::vector<std::string> texts;
    } cases[] = {
        {"stop while homing", {}, Upset::StopWhileHoming, false, {}},
        {"stop while homing, quiet", {}, Upset::StopWhileHoming, true, {}},
        // Status 33 to the home (reported, the reset goes on) and to the back-out.
        {"status 33", {"--stage-fault", "status33"}, Upset::Fault, false, {kFault, kFault}},
        {"no position after the back-out",
         {"--stage-fault", "no-position"},
         Upset::Fault,
         false,
         {"No position data is available. Please reset the motor."}},
        // The controller falls silent once the back-out is sent; slower, so the mute comes
        // well before the move would end.
        {"silent controller", {"--speed", "5"}, Upset::SilentBackOut, false, {"Link failed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.args);
        StepperPosition(1) = 1234.5;
        StepperZero(1) = 111;
        g_bStepperReset = 0;
        CStageDriverDlg703 driver;
        driver.m_nModel = doc->m_nModel;
        driver.m_nResetAxis = 0;
        driver.m_bQuiet = c.quiet;
        driver.m_afBackOut[0] = 1000;
        bool muted = false;
        auto previous = vnk::SetMessagePump([&] {
            if (c.upset == Upset::StopWhileHoming && driver.m_nControlWord == 14)
                driver.m_bStopRequest = 1;
            if (c.upset == Upset::SilentBackOut && driver.m_nControlWord == 15 && !muted)
                muted = instrument->Control("mute");
        });
        driver.ResetAxis();
        vnk::SetMessagePump(previous);
        EXPECT_EQ(boxes.Texts().size(), c.texts.size() + 1); // the reset's own question first
        if (boxes.Texts().size() == c.texts.size() + 1) {
            const auto texts = boxes.Texts();
            EXPECT_EQ(std::vector<std::string>(texts.begin() + 1, texts.end()), c.texts);
        }
        EXPECT_EQ(EveryFrame(131).size(), 1u);
        EXPECT_EQ(StepperPosition(1), 1234.5);
        EXPECT_EQ(StepperZero(1), 111);
        EXPECT_EQ(g_bStepperReset, 0);
        TearDown();
        boxes.Clear();
    }
}

TEST_F(StageOnInstrument, ControllerFaultsShowTheirBoxes)
{
    struct Case {
        const char* fault;
        const char* text;
        size_t positionRequests;
    } cases[] = {
        {"no-position", "No position data is available. Please reset the motor.", 1},
        {"no-motor",
         "Improper communication with the motor controller, please check if the motor controller is on.",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Start({"--stage-fault", c.fault});
        CStageDriverDlg703 driver;
        driver.m_nModel = doc->m_nModel;
        driver.ReadStepperPosition(1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(driver.m_bMotorOk, 0);
        EXPECT_EQ(EveryFrame(134).size(), c.positionRequests);
        TearDown();
    }
    Start({"--stage-fault", "status33"});
    RunMacro("x: 10");
    EXPECT_EQ(
        boxes.Texts(),
        std::vector<std::string>{
            "Improper communication with the motor controller, please check if the motor controller is on."});
}

TEST_F(StageOnInstrument, LinkThatDoesNotAnswerIsReportedOnceAndTheMacroGoesOn)
{
    Start();
    ASSERT_TRUE(instrument->Control("mute"));
    RunMacro("x: 10\nmbox: next");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Link failed.", "Link failed.", "next"}));
}

TEST_F(StageOnInstrument, GuardedWriteStoresTheBlockOnlyAfterTheCompletionByte)
{
    Start();
    CSerialLink link;
    CStageSender sender(link);
    const std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(sender.WriteMemory(doc->m_nModel, 88, block), 0);
    ASSERT_TRUE(sender.Send(doc->m_nModel, 112, {88, 8}));
    double ignored = 0;
    ASSERT_TRUE(sender.ReadReply(8, 2000, ignored));
    EXPECT_EQ(std::vector<uint8_t>(sender.m_anReply, sender.m_anReply + 8), block);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
}

} // namespace
