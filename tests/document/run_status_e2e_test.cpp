// Control > Run Status... against vnk-instrument, with the dialog played by the test: the iR
// test of another current range is discarded before the dialog shows, OK applies purge and
// stir at once, "Run" stores the options and starts a run without sending them.
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/RunStatusValues.h"
#include "document/ShellGlobals.h"
#include "link/InstrumentCommand.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using vnk::test::Select;

struct FakeShell : CFrameServices {
    FakeShell() : old(CFrameServices::Install(this)) {}
    ~FakeShell() override { CFrameServices::Install(old); }
    int RunRunStatusDialog(SRunStatusValues& v) override
    {
        shown = v;
        edit(v);
        return answer;
    }
    std::function<void(SRunStatusValues&)> edit = [](SRunStatusValues&) {};
    int answer = 1; // IDOK
    SRunStatusValues shown;
    CFrameServices* old;
};

struct RunStatus : vnk::test::DocumentOnInstrument {
    void SetUp() override { StartFound({"--speed", "10", "--ack-any"}); }
    void TearDown() override
    {
        DocumentOnInstrument::TearDown();
        vnk::test::FreshSettings();
    }
    std::vector<int> CellCommands() const
    {
        std::vector<int> codes;
        for (const auto& e : Select(instrument->Trace(), "CMD")) {
            const int code = std::stoi(e.Field("code"));
            if (code >= kCmdPurgeOn && code <= kCmdStirOff) codes.push_back(code);
        }
        return codes;
    }
    FakeShell shell;
};

TEST_F(RunStatus, IrTestOfAnotherCurrentRangeIsDiscardedBeforeTheDialog)
{
    ASSERT_TRUE(instrument->Started()) << instrument->Error();
    struct Case {
        int automatic, rangeOffset;
        bool kept;
    };
    const Case cases[] = {{1, 0, true}, {1, 1, false}, {0, 1, true}};
    shell.answer = 2; // Cancel: only what happens before the dialog counts
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.automatic << " " << c.rangeOffset);
        doc->m_bIrCompAuto = c.automatic;
        doc->m_nIrCompRange = doc->RunCurrentRange() + c.rangeOffset;
        doc->m_bIrTestDone = doc->m_bIrCompNextRun = doc->m_nIrSetting2 = 1;
        doc->m_fRunValue = 12.5f;
        doc->OnRunStatus();
        EXPECT_EQ(shell.shown.bIrTestDone, c.kept ? 1 : 0);
        EXPECT_EQ(shell.shown.bIrCompNextRun, c.kept ? 1 : 0);
        EXPECT_EQ(doc->m_nIrSetting2, c.kept ? 1 : 0);
        EXPECT_EQ(doc->m_fRunValue, c.kept ? 12.5f : 0.0f);
    }
}

TEST_F(RunStatus, OkAppliesPurgeAndStirAtOnceAndRunSendsNothing)
{
    ASSERT_TRUE(instrument->Started()) << instrument->Error();
    ASSERT_EQ(g_bLinkOk, 1);
    struct Case {
        int purge, stir, model, run;
        std::vector<int> sent;
    };
    const Case cases[] = {
        {0, 1, MODEL_SECM_CLOSED_LOOP, 0, {kCmdPurgeOff, kCmdStirOn}},
        {1, 1, MODEL_IMPEDANCE_FIXED, 0, {kCmdPurgeOn, kCmdStirOff}},
        {1, 0, MODEL_SECM_CLOSED_LOOP, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.purge << c.stir << " " << c.model << " " << c.run);
        const size_t before = CellCommands().size();
        doc->m_nModel = c.model;
        doc->m_nTechnique = 0; // a technique that runs (the default of this model is a probe one)
        shell.edit = [&c](SRunStatusValues& v) {
            v.bPurgeBetweenRuns = c.purge;
            v.bStirBetweenRuns = c.stir;
            v.bSmoothAfterRun = 1;
            v.bRunRequest = c.run;
        };
        doc->OnRunStatus();
        EXPECT_EQ(g_bPurgeBetweenRuns, c.purge);
        EXPECT_EQ(g_bSmoothAfterRun, 1);
        // The instrument writes its trace as it goes: wait for what should be there (30 s).
        std::vector<int> all = CellCommands();
        for (int i = 0; i < 1500 && all.size() < before + c.sent.size(); ++i) {
            vnk::Sleep(20);
            all = CellCommands();
        }
        EXPECT_EQ(std::vector<int>(all.begin() + before, all.end()), c.sent);
        // "Run": the run is pending for the next paint.
        EXPECT_EQ(doc->m_bRunning, c.run);
        doc->m_bRunning = g_bRunning = 0;
    }
}

TEST_F(RunStatus, EveryOptionComesBackInTheNextDialog)
{
    ASSERT_TRUE(instrument->Started()) << instrument->Error();
    SRunStatusValues set;
    int32_t* ints = reinterpret_cast<int32_t*>(&set);
    // Distinct values in every field (floats and ints alike as bit patterns of small
    // numbers are fine: only equality counts).
    for (size_t k = 0; k < sizeof set / sizeof(int32_t); ++k) ints[k] = int32_t(k + 2);
    set.fManualBiasCurrent = 0.5f;
    set.fE2Control = -0.25f;
    set.fAbortCurrentAbove = 0.125f;
    set.fAbortCurrentBelow = 0.0625f;
    set.fAbortChargeAbove = 7;
    set.fAbortChangeBelow = 0.75f;
    set.fQuietAbortCurrent = 0.2f;
    set.bRunRequest = 0;
    shell.edit = [&set](SRunStatusValues& v) {
        const SRunStatusValues shown = v;
        v = set;
        // What the dialog only reads stays as the command gave it.
        v.nTechnique = shown.nTechnique;
        v.bIrCompAuto = shown.bIrCompAuto;
        v.bIrTestDone = shown.bIrTestDone;
    };
    doc->m_bIrCompAuto = 0; // the iR request is not reset between the two dialogs
    doc->OnRunStatus();
    shell.answer = 2;
    doc->OnRunStatus();
    SRunStatusValues want = set;
    want.nTechnique = shell.shown.nTechnique;
    want.bIrCompAuto = shell.shown.bIrCompAuto;
    want.bIrTestDone = shell.shown.bIrTestDone;
    EXPECT_EQ(std::memcmp(&shell.shown, &want, sizeof want), 0);
}

} // namespace
