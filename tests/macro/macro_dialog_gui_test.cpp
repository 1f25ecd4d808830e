// Dialog 164 "Macro Command" driven through its controls: Test, Run Macro, OK with and
// without Run on OK, Read and Save through the file chooser.
#include "document/MacroServices.h"
#include "macro/ui/CMacroDlg.h"
#include "platform/LittleEndian.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace vnk::test;

// Gives each test a dialog already filled from a one-line macro and reached by control names of
// the form "ctl_" plus the id. The members are destroyed in reverse order, so the dialog goes
// before the recorder and the folder.
struct MacroDialog : ::testing::Test {
    void SetUp() override
    {
        FreshSettings();
        InstallMacroTechniqueRule();
        // This flag is static and outlives a dialog; the OK test leaves it at 1, so it is put back
        // before each dialog is made.
        CMacro::s_bRunOnOK = 0;
        dlg = std::make_unique<CMacroDlg>();
        // The text has to be set before InitDialog, which fills the editor from it.
        dlg->m_macro.m_strMacro = "beep\r\n";
        dlg->InitDialog();
        boxes.Clear();
    }
    // The chooser is static too, and the one set below refers to a test's local variables, so it
    // must not stay for the next test.
    void TearDown() override { CMacroDlg::SetFileChooser(nullptr); }
    QPlainTextEdit* Editor() { return dlg->findChild<QPlainTextEdit*>("ctl_308"); }
    void Type(const QString& text) { Editor()->setPlainText(text); }
    // The id must belong to a push button of the dialog, as a failed lookup gives null.
    void Click(int id) { dlg->findChild<QPushButton*>(QStringLiteral("ctl_%1").arg(id))->click(); }

    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CMacroDlg> dlg;
};

TEST_F(MacroDialog, TestAndRunMacroCheckTheEditorsText)
{
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->toPlainText(), "beep\n");
    Type("tech: cv\nei: 12\n");
    // 1450 is Test and 312 Run Macro. The editor's line breaks become "\r\n" before the check,
    // hence the "\r" in the expected message.
    Click(1450);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Error in line 2: ei: 12\r\nParameter range between "
                                        "-10.000000 and 10.000000."}));
    Click(312); // a failing text keeps the dialog open and the run off
    EXPECT_EQ(dlg->result(), 0);
    EXPECT_EQ(dlg->m_macro.m_bRun, 0);
    boxes.Clear();
    Type("tech: cv\nei: 0.2\n");
    Click(1450);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Macro test succeeded."}));
    Click(312);
    EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
    EXPECT_EQ(dlg->m_macro.m_bRun, 1);
    EXPECT_EQ(dlg->m_macro.m_strMacro, "tech: cv\r\nei: 0.2\r\n");
}

TEST_F(MacroDialog, OkChecksOnlyWithRunOnOkAndClosesEitherWay)
{
    // The flag is 0 from SetUp, so OK accepts even an unknown command without a box.
    Type("foo\n");
    EXPECT_TRUE(dlg->OnOK());
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(dlg->m_macro.m_bRun, 0);
    EXPECT_EQ(dlg->m_macro.m_strMacro, "foo\r\n");

    CMacroDlg second;
    second.InitDialog();
    second.findChild<QPlainTextEdit*>("ctl_308")->setPlainText("foo");
    second.findChild<QCheckBox*>("ctl_1713")->setChecked(true);
    // The failed check does not stop OK from closing; it only keeps m_bRun at 0.
    EXPECT_TRUE(second.OnOK());
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Error in line 1: foo\nInvalid command."}));
    EXPECT_EQ(second.m_macro.m_bRun, 0);
    EXPECT_EQ(CMacro::s_bRunOnOK, 1); // the box's state is kept by OK
}

TEST_F(MacroDialog, ReadAndSaveGoThroughTheChosenFile)
{
    std::string chosen;
    int chosenFilter = 0;
    CMacroDlg::SetFileChooser([&](QWidget*, bool, const std::string&, int& filter) {
        filter = chosenFilter;
        return chosen;
    });
    Type("tech: cv\nrun");
    chosen = folder.File("m");
    chosenFilter = 1; // "Text Files"
    Click(310);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(folder.File("m.txt"), bytes));
    // The name had no extension, so the chosen filter supplied ".txt". No line break is added
    // after the last line.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "tech: cv\r\nrun");

    // Emptying the editor first proves that the text seen next came from the file.
    Type("");
    chosen = folder.File("m.txt");
    Click(309);
    EXPECT_EQ(Editor()->toPlainText(), "tech: cv\nrun");
    // Read takes what the command line's runmacro: runs: a counted .mcr, and any other file
    // as text, whatever its extension.
    ASSERT_TRUE(vnk::WriteFileBytes(folder.File("m.mac"), {'e', 'i', ':', ' ', '0', '\r', '\n'}));
    chosen = folder.File("m.mac");
    Click(309);
    EXPECT_EQ(Editor()->toPlainText(), "ei: 0\n");
    chosen = folder.File("m.log");
    Click(309);
    chosen = "";
    Click(310); // Cancel in the file dialog
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Can not read " + folder.File("m.log") +
                                                       ".\nThe file does not exist."}));
    // Neither the failed read nor the cancelled save touched the editor, and the single box above
    // shows that Cancel is silent.
    EXPECT_EQ(Editor()->toPlainText(), "ei: 0\n");
}

} // namespace
