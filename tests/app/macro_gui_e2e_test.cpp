// Control > Macro Command... in the running program against vnk-instrument: the macro typed
// into the dialog passes Test, Run Macro runs its cyclic voltammograms through the document
// window's view and saves each one; a macro named on the command line runs the same way at
// start.
#include "GuiSession.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/MacroServices.h"
#include "document/TechniqueId.h"
#include "macro/ui/MacroDialogs.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "settings/SettingsGlobals.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

// The real Macro Command dialog and prompts for one test.
struct MacroWindows {
    MacroWindows() : old(CMacroServices::Install(nullptr)) { InstallMacroDialogs(); }
    ~MacroWindows() { CMacroServices::Install(old); }
    CMacroServices* old;
};

QAction* MenuItem(CMainFrame& frame, const QString& menu, const QString& item)
{
    for (QAction* top : frame.menuBar()->actions()) {
        if (top->text() != menu || !top->menu()) continue;
        for (QAction* a : top->menu()->actions())
            if (a->text() == item) return a;
    }
    return nullptr;
}

// A CV from Init E up to 0.5 V and back to 0.2 V at 0.5 V/s, 1 mV apart, two runs with Init E
// 0.05 V higher each time, saved under folder.
std::string CvMacro(const std::string& folder, int runs)
{
    return "tech: cv\r\nei: 0\r\neh: 0.5\r\nel: 0.2\r\nef: 0\r\nv: 0.5\r\nsi: 0.001\r\ncl: "
           "2\r\npn: p\r\n"
           "sens: 1e-5\r\nqt: 0\r\neiincr: 0.05\r\nfolder: " +
           folder + "\r\nfor: " + std::to_string(runs) +
           "\r\nrun\r\nsave: cv\r\ntsave: cv\r\nnext\r\n";
}

TEST(GuiMacroOnInstrument, MacroCommandFromTheControlMenuRunsTwoCvsAndSavesThem)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MacroWindows windows;
    vnk::test::TempFolder folder;
    const std::string text = CvMacro(folder.Path(), 2);

    ModalScript script;
    script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
        auto* editor = Control<QPlainTextEdit>(w, 308);
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
        Control<QPushButton>(w, 1450)->click(); // Test
        Control<QPushButton>(w, 312)->click();  // Run Macro
    });
    QAction* item = MenuItem(s.Frame(), "&Control", "&Macro Command...");
    ASSERT_NE(item, nullptr);
    s.Frame().Router().UpdateCommand(ID_MACRO);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(script.Done()) << script.Report();

    EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{"Macro test succeeded."}));
    EXPECT_EQ(g_strMacroText, text); // the dialog's text is kept, lines ending in CR LF
    for (const char* name : {"cv1.bin", "cv2.bin", "cv1.txt", "cv2.txt"})
        EXPECT_TRUE(vnk::FileExists(folder.File(name))) << name;
    EXPECT_FALSE(vnk::FileExists(folder.File("cv3.bin")));
    // The text listing of the second run names its file and holds its points.
    std::ifstream listing(folder.File("cv2.txt"));
    const std::string listed((std::istreambuf_iterator<char>(listing)),
                             std::istreambuf_iterator<char>());
    EXPECT_NE(listed.find("Init E (V) = 0.1"), std::string::npos) << listed.substr(0, 400);
    // The second run started 0.1 V up: 400 points up to 0.5 V, 300 back to 0.2 V.
    EXPECT_EQ(s.Doc().m_nDataPoints, 700);
    EXPECT_FLOAT_EQ(s.Doc().m_fDataInitE, 0.1f);
    EXPECT_EQ(s.Doc().m_strDataTitle, folder.File("cv2.bin"));
    EXPECT_EQ(s.Doc().m_bMacroActive, 0);
}

// The techniques Setup > Technique... offers are the ones a macro's "tech" line takes: FT A.C.
// voltammetry and surface patterned conditioning pass Test and become the document's technique.
TEST(GuiMacroOnInstrument, TechLineTakesTheTechniquesTheChooserOffers)
{
    GuiSession s({"--redox", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MacroWindows windows;
    const struct {
        const char* code;
        int technique;
    } cases[] = {{"ftacv", TECH_FTACV}, {"spc", TECH_SPC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(s.ChooseTechnique("CV - "));
        s.Boxes().Clear();
        ModalScript script;
        script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
            Control<QPlainTextEdit>(w, 308)->setPlainText(QString("tech: ") + c.code);
            Control<QPushButton>(w, 1450)->click();               // Test
            Control<QPushButton>(w, 312)->click();                // Run Macro
            if (w.isVisible()) static_cast<QDialog&>(w).reject(); // a refused macro stays
        });
        QAction* item = MenuItem(s.Frame(), "&Control", "&Macro Command...");
        ASSERT_NE(item, nullptr);
        s.Frame().Router().UpdateCommand(ID_MACRO);
        item->trigger();
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{"Macro test succeeded."}));
        EXPECT_EQ(s.Doc().m_nTechnique, c.technique);
    }
}

TEST(GuiMacroOnInstrument, CommandLineMacroRunsBeforeTheProgramTakesInput)
{
    vnk::test::TempFolder folder;
    const std::string file = folder.File("start.txt");
    std::ofstream(file, std::ios::binary) << CvMacro(folder.Path(), 3);
    GuiSession s({"--redox", "--cdl", "0", "--speed", "25"}, {"/runmacro:" + file});
    ASSERT_TRUE(s.Started()) << s.Error();
    for (const char* name : {"cv1.bin", "cv2.bin", "cv3.bin"})
        EXPECT_TRUE(vnk::FileExists(folder.File(name))) << name;
    EXPECT_EQ(s.Doc().m_nDataPoints, 650); // Init E 0.15 V: 350 up, 300 back
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// Cancel at the question before a macro's second run: the macro ends there with that one box,
// and its next line does not save the first run's data under the second run's name.
TEST(GuiMacroOnInstrument, CancelBeforeTheSecondRunEndsTheMacroAndSavesNothing)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MacroWindows windows;
    vnk::test::TempFolder folder;
    const std::string text = "tech: cv\r\nei: 0\r\neh: 0.5\r\nel: 0.2\r\nef: 0\r\nv: 0.5\r\n"
                             "si: 0.002\r\ncl: 2\r\npn: p\r\nsens: 1e-5\r\nqt: 0\r\nfolder: " +
                             folder.Path() +
                             "\r\nrun\r\neh: 0.3\r\nrun\r\nsave: b\r\ntsave: b\r\nmbox: after\r\n";
    ModalScript script;
    script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
        Control<QPlainTextEdit>(w, 308)->setPlainText(
            QString::fromStdString(text).replace("\r\n", "\n"));
        Control<QPushButton>(w, 312)->click(); // Run Macro
    });
    g_bWarnUnsavedData = 1; // as a new installation has it
    s.Boxes().Answer(vnk::IDCANCEL);
    ASSERT_TRUE(s.ChooseMenu("Control", "Macro Command..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    g_bWarnUnsavedData = 0;

    EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{"Present data will be overridden!"}));
    EXPECT_FALSE(vnk::FileExists(folder.File("b.bin")));
    EXPECT_FALSE(vnk::FileExists(folder.File("b.txt")));
    // The first run stays the present data: 250 points up to 0.5 V, 150 back to 0.2 V.
    EXPECT_EQ(s.Doc().m_nDataPoints, 400);
    EXPECT_EQ(s.Doc().m_strDataTitle, "Run Unsaved");
    EXPECT_EQ(s.Doc().m_bMacroActive, 0);
}

} // namespace
