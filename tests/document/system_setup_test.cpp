// Setup > System...: the settings go into the dialog and come back on OK; what follows a
// change (restart note, port reopened, views redrawn) and what is written.
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/SystemSetupValues.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using vnk::test::FileBytes;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// The shell's side: the dialog is played by a function that edits the values.
struct FakeShell : CFrameServices {
    FakeShell() : old(CFrameServices::Install(this)) {}
    ~FakeShell() override { CFrameServices::Install(old); }
    int RunSystemSetupDialog(SSystemSetupValues& v) override
    {
        shown = v;
        edit(v);
        return answer;
    }
    void UpdateAllViews(CRoDoc&) override { ++repaints; }
    std::function<void(SSystemSetupValues&)> edit = [](SSystemSetupValues&) {};
    int answer = 1; // IDOK
    SSystemSetupValues shown;
    int repaints = 0;
    CFrameServices* old;
};

struct SystemSetup : ::testing::Test {
    SystemSetup()
    {
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        boxes.Clear();
        cfg = folder.File("vnk.cfg");
        written = FileBytes(cfg);
    }
    ~SystemSetup() override
    {
        doc.reset();
        vnk::test::FreshSettings(); // the next test starts from the defaults again
    }
    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
    FakeShell shell;
    std::string cfg;
    std::vector<uint8_t> written;
};

TEST_F(SystemSetup, OptionAloneIsStoredAndWrittenWithoutMoreAdo)
{
    g_nComPort = 4;
    g_bFastBaud = 1;
    g_nLineFrequency = 50;
    g_bPotentialPositiveLeft = 0;
    shell.edit = [](SSystemSetupValues& v) { v.bSaveTextToo = 1; };
    doc->OnSystem();
    // The dialog saw the settings, the port as its index.
    EXPECT_EQ(shell.shown.nComPortIndex, 3);
    EXPECT_EQ(shell.shown.bFastBaud, 1);
    EXPECT_EQ(shell.shown.nLineFrequency, 50);
    EXPECT_EQ(shell.shown.bPotentialPositiveLeft, 0);
    EXPECT_EQ(g_bSaveTextToo, 1);
    EXPECT_EQ(g_nComPort, 4);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(shell.repaints, 0);
    EXPECT_NE(FileBytes(cfg), written) << "the settings file holds the new option";
}

TEST_F(SystemSetup, CancelWritesNothing)
{
    shell.edit = [](SSystemSetupValues& v) {
        v.bSaveTextToo = 1;
        v.nDataLengthIndex = 3;
    };
    shell.answer = 2;
    doc->OnSystem();
    EXPECT_EQ(g_bSaveTextToo, 0);
    EXPECT_EQ(g_nDataLengthSetting, 0);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(FileBytes(cfg), written);
}

TEST_F(SystemSetup, ChangesThatNeedMoreTellOrRedraw)
{
    shell.edit = [](SSystemSetupValues& v) {
        v.nDataLengthIndex = 2;
        v.bCathodicPositive = 0;
        v.nComPortIndex = 6; // COM7: nothing there in a test
    };
    doc->m_abMouseMode[1] = 1;
    doc->m_bPlotEnabled = 0;
    doc->OnSystem();
    EXPECT_EQ(g_nDataLengthSetting, 2);
    EXPECT_EQ(g_bCathodicPositive, 0);
    EXPECT_EQ(g_nComPort, 7);
    // The restart note, then the port's own error: no success box, the link stays down.
    ASSERT_GE(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0],
              "System data length has been changed, Please quit and restart the program.");
    EXPECT_EQ(boxes.Requests()[0].caption, "Inform");
    for (const std::string& t : boxes.Texts()) EXPECT_NE(t, "Serial port change successful.");
    EXPECT_EQ(g_bLinkOk, 0);
    EXPECT_EQ(doc->m_abMouseMode[1], 0);
    EXPECT_EQ(doc->m_bPlotEnabled, 1);
    EXPECT_EQ(shell.repaints, 1);
}

} // namespace
