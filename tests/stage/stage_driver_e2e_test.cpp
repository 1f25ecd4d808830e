// The stage driver and the macro stage keywords against vnk-instrument's stepper motors:
// the words of a move, an absolute move up, a reset at its prompt, the controller's fault
// answers and the guarded memory write.
#include "document/CRoDoc.h"
#include "link/LinkState.h"
#include "run/RunControl.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vnk::test;

struct NoScanHost : CRoDocHost {
    bool IsAutoscanEnabled() const override { return false; }
};

struct StageOnInstrument : ::testing::Test {
    void Start(std::vector<std::string> args = {})
    {
        args.insert(args.end(), {"--speed", "50"});
        instrument.reset();
        instrument = std::make_unique<InstrumentProcess>(std::move(args));
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
        CloseComPort();
        ResetProcessGlobals();
        ResetLinkState();
        g_bStopRequest = 0;
        oldHost = CRoDocHost::Install(&noScan);
        doc = std::make_unique<CRoDoc>();
        g_nComPort = 3;
        CloseComPort();
        g_bLinkOk = 0;
        ASSERT_EQ(doc->OpenInstrumentPort(), 1);
        boxes.Clear();
    }
    void TearDown() override
    {
        doc.reset();
        CloseComPort();
        g_bLinkOk = 0;
        if (oldHost) CRoDocHost::Install(oldHost);
    }
    void Run(const std::string& text)
    {
        g_strMacroText = text;
        doc->RunMacro();
    }
    std::vector<std::vector<int>> Words(int code)
    {
        std::vector<std::vector<int>> out;
        for (const TraceEntry& e : Select(instrument->Trace(), "CMD", code)) out.push_back(e.Words());
        return out;
    }

    TempFolder folder;
    PromptRecorder boxes;
    NoScanHost noScan;
    CRoDocHost* oldHost = nullptr;
    std::unique_ptr<InstrumentProcess> instrument;
    std::unique_ptr<CRoDoc> doc;
};

TEST_F(StageOnInstrument, MacroMovesReadFirstAndSendTheDriversWords)
{
    Start();
    // The instrument's motors start 25 mm in.
    Run("x: 100\nspeed: 400\nzgoto: 20000");
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(Words(134), (std::vector<std::vector<int>>{{1}, {3}}));
    const auto moves = Words(133);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0], (std::vector<int>{1, 34463, 1, 3391, 3, 15}));
    // Up by 5 mm at the macro's speed (no 0.9 factor without Max Speed), direction bit clear.
    EXPECT_EQ(moves[1], (std::vector<int>{3, 19263, 76, 6783, 6, 14}));
    EXPECT_NEAR(StepperPosition(1), 25099.999, 1e-6);
    EXPECT_NEAR(StepperPosition(3), 20000.001, 1e-6);
}

TEST_F(StageOnInstrument, TinyMoveSendsOnlyThePositionRequest)
{
    Start();
    Run("x: 0\ny: 0.0005");
    EXPECT_EQ(Words(134).size(), 2u);
    EXPECT_TRUE(Words(133).empty());
}

TEST_F(StageOnInstrument, ResetAsksFirstAndSetsTheZeroAfterTheBackOut)
{
    Start();
    boxes.Answer(vnk::IDCANCEL);
    Run("yreset");
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
    EXPECT_TRUE(Words(131).empty());
    EXPECT_TRUE(Words(133).empty());

    boxes.Clear();
    Run("yreset");
    EXPECT_EQ(Words(131), (std::vector<std::vector<int>>{{2, 15292, 839, 58207, 22, 14}}));
    ASSERT_EQ(Words(133).size(), 1u);
    EXPECT_NEAR(StepperPosition(2), 24999.998, 0.0011);
    EXPECT_EQ(StepperZero(2), StepperPosition(2));
    EXPECT_EQ(g_bStepperReset, 0); // a quiet reset leaves the flag
}

TEST_F(StageOnInstrument, ControllerFaultsShowTheirBoxes)
{
    struct Case {
        const char* fault;
        const char* text;
        size_t positionRequests;
    } cases[] = {
        {"no-position", "No position data is available. Please reset the motor.", 1},
        {"no-motor", "Improper communication with the motor controller, please check if the motor controller is on.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Start({"--stage-fault", c.fault});
        CStageDriverDlg703 driver;
        driver.m_nModel = doc->m_nModel;
        driver.ReadStepperPosition(1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        EXPECT_EQ(driver.m_bMotorOk, 0);
        EXPECT_EQ(Words(134).size(), c.positionRequests);
        TearDown();
    }
    Start({"--stage-fault", "status33"});
    Run("x: 10");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
        "Improper communication with the motor controller, please check if the motor controller is on."});
}

TEST_F(StageOnInstrument, LinkThatDoesNotAnswerIsReportedOnceAndTheMacroGoesOn)
{
    Start();
    ASSERT_TRUE(instrument->Control("mute"));
    Run("x: 10\nmbox: next");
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
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
