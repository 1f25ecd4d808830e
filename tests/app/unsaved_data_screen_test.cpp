// Nothing of a run is lost without asking, on the X server's screen and through the menus: a
// run the parameter checks refuse leaves the present run as it was (plot, title, Save As);
// Cancel in the parameter dialog of another technique changes nothing; with the unsaved-data
// warning ticked in System Setup, Setup > Technique asks before the chooser comes and Cancel
// keeps the run; File > Exit asks about an unsaved run as closing its window does, and No keeps
// both; Ctrl+W closes the document window while the main window has the focus.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "settings/SettingsGlobals.h"
#include "support/CvFiles.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;
using vnk::test::OnScreen;

const char* const kCloseQuestion = "Present data has not been saved! Close without saving?!";
const char* const kTechniqueQuestion =
    "Present data will be lost if a different technique is selected!";

// The main window shown, raised and holding the keyboard focus itself.
bool ShowAndFocus(CMainFrame& frame)
{
    frame.show();
    frame.raise();
    frame.activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && !(frame.isActiveWindow() && frame.isVisible()))
        QTest::qWait(20);
    frame.setFocus();
    QApplication::processEvents();
    return frame.isActiveWindow();
}

// A short CV on the couple, run through the menus: its points become the unsaved present data.
void RunShortCv(GuiSession& s)
{
    ASSERT_EQ(s.RunShortCv(), "");
    ASSERT_GT(s.Doc().m_nPoints, 100);
    ASSERT_EQ(s.Doc().m_strDataTitle, "Run Unsaved");
    ASSERT_EQ(s.Doc().m_bDataSaved, 0);
}

TEST(UnsavedDataOnScreen, ARefusedRunLeavesThePresentRunAsItWas)
{
    if (!OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowAndFocus(s.Frame()));
    RunShortCv(s);
    CRoDoc& doc = s.Doc();
    const int points = doc.m_nPoints, shownPoints = doc.m_nDataPoints;
    const float firstCurrent = doc.m_pfDataY[points / 2];
    QApplication::processEvents();
    const int inkBefore = InkedPixels(s.ViewImage());

    // Setup > Parameters...: High E and Low E made equal, which the run checks refuse.
    ModalScript script;
    script.Expect("cyclic voltammetry parameters",
                  ModalScript::TitleIs("Cyclic Voltammetry Parameters"), [](QWidget& w) {
                      Control<QLineEdit>(w, 149)->setText("0");
                      Control<QLineEdit>(w, 150)->setText("0");
                      Control<QPushButton>(w, 1)->click();
                  });
    ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    s.Boxes().Clear();
    s.RunExperiment(nullptr, 20000);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{"High E and Low E should be at least 0.010V apart."});
    for (int i = 0; i < 10; ++i) QTest::qWait(20);

    EXPECT_EQ(doc.m_nPoints, points);
    EXPECT_EQ(doc.m_nDataPoints, shownPoints);
    EXPECT_EQ(doc.m_pfDataY[points / 2], firstCurrent);
    EXPECT_EQ(doc.m_strDataTitle, "Run Unsaved");
    EXPECT_EQ(doc.m_bDataSaved, 0);
    EXPECT_TRUE(s.Enabled(ID_FILE_SAVE_AS));
    // The curve is still drawn: about as much ink as before the refusal.
    const int inkAfter = InkedPixels(s.ViewImage());
    EXPECT_GT(inkAfter, inkBefore * 9 / 10) << inkBefore;
}

// Setup > System...: "Present Data Override Warning" ticked (or cleared) and OK.
void SetWarning(GuiSession& s, bool on)
{
    ModalScript script;
    script.Expect("system setup", ModalScript::TitleIs("System Setup"), [on](QWidget& w) {
        Control<QCheckBox>(w, 450)->setChecked(on);
        Control<QPushButton>(w, 1)->click();
    });
    ASSERT_TRUE(s.ChooseMenu("Setup", "System..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(g_bWarnUnsavedData, on ? 1 : 0);
}

// The present run as the test left it: points, title, technique and Save As.
struct SPresentRun {
    int points = 0;
    float middleCurrent = 0;
    std::string title;
    int technique = 0;
};
SPresentRun PresentRun(CRoDoc& doc)
{
    return {doc.m_nPoints, doc.m_pfDataY[doc.m_nPoints / 2], doc.m_strDataTitle, doc.m_nTechnique};
}
void ExpectKept(GuiSession& s, const SPresentRun& was, int inkBefore)
{
    const SPresentRun now = PresentRun(s.Doc());
    EXPECT_EQ(now.points, was.points);
    EXPECT_EQ(now.middleCurrent, was.middleCurrent);
    EXPECT_EQ(now.title, was.title);
    EXPECT_EQ(now.technique, was.technique);
    EXPECT_EQ(s.Doc().m_bDataSaved, 0);
    EXPECT_TRUE(s.Enabled(ID_FILE_SAVE_AS));
    for (int i = 0; i < 10; ++i) QTest::qWait(20);
    EXPECT_GT(InkedPixels(s.ViewImage()), inkBefore * 9 / 10) << inkBefore;
}

// The chooser's "LSV - " entry picked, then the button `button` (1 OK, 2 Cancel) of the linear
// sweep dialog that follows; atChooser runs when the chooser is up.
void ExpectLsvChosen(ModalScript& script, int button, const std::function<void()>& atChooser)
{
    script.Expect(
        "chooser", [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
        [atChooser](QWidget& w) {
            atChooser();
            QListWidget* list = Control<QListWidget>(w, 1120);
            list->setCurrentItem(list->findItems("LSV - ", Qt::MatchStartsWith).front());
            Control<QPushButton>(w, 1)->click();
        });
    script.Expect("linear sweep parameters",
                  ModalScript::TitleIs("Linear Sweep Voltammetry Parameters"),
                  [button](QWidget& w) { Control<QPushButton>(w, button)->click(); });
}

TEST(UnsavedDataOnScreen, ATechniqueChangeAsksFirstAndItsCancelKeepsTheRun)
{
    if (!OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowAndFocus(s.Frame()));
    RunShortCv(s);
    const SPresentRun run = PresentRun(s.Doc());
    QApplication::processEvents();
    const int ink = InkedPixels(s.ViewImage());

    // Warning off: LSV chosen, then Cancel in its parameter dialog. Nothing changes.
    {
        s.Boxes().Clear();
        ModalScript script;
        ExpectLsvChosen(script, 2, [] {});
        ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
        ASSERT_TRUE(script.Done()) << script.Report();
        EXPECT_TRUE(s.Boxes().Texts().empty());
        SCOPED_TRACE("Cancel in the LSV dialog");
        ExpectKept(s, run, ink);
    }

    // Warning ticked: the question comes before the chooser; Cancel ends the command.
    SetWarning(s, true);
    {
        s.Boxes().Clear();
        s.Boxes().Answer(vnk::IDCANCEL);
        ModalScript script; // no step: a chooser coming up is a failure
        ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kTechniqueQuestion});
        SCOPED_TRACE("Cancel to the question");
        ExpectKept(s, run, ink);
    }
    // OK: the chooser follows the question, and the new technique's OK drops the run.
    {
        s.Boxes().Clear();
        s.Boxes().Answer(vnk::IDOK);
        size_t boxesAtChooser = 99;
        ModalScript script;
        ExpectLsvChosen(script, 1, [&] { boxesAtChooser = s.Boxes().Texts().size(); });
        ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
        ASSERT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(boxesAtChooser, 1u);
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kTechniqueQuestion});
        EXPECT_EQ(s.Doc().m_nPoints, 0);
        EXPECT_EQ(s.Doc().m_strDataTitle, "Empty");
    }
}

TEST(UnsavedDataOnScreen, ExitAsksAboutAnUnsavedRunAndNoKeepsTheProgram)
{
    if (!OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowAndFocus(s.Frame()));
    RunShortCv(s);
    g_bWarnUnsavedData = 1; // System Setup "Present Data Override Warning"
    // The question names the window it is about.
    const std::string question = std::string("Run Unsaved\n\n") + kCloseQuestion;

    for (const char* way : {"File > Exit", "closing the document window"}) {
        SCOPED_TRACE(way);
        s.Boxes().Clear();
        s.Boxes().Answer(vnk::IDNO);
        if (std::string(way) == "File > Exit") ASSERT_TRUE(s.ChooseMenu("File", "Exit"));
        else s.DocumentWindow()->close();
        QApplication::processEvents();
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{question});
        EXPECT_TRUE(s.Frame().isVisible());
        ASSERT_EQ(s.App().Documents().size(), 1u);
        EXPECT_NE(s.DocumentWindow(), nullptr);
    }
    // Yes lets the program end.
    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDYES);
    ASSERT_TRUE(s.ChooseMenu("File", "Exit"));
    QApplication::processEvents();
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{question});
    EXPECT_TRUE(s.App().Documents().empty());
    g_bWarnUnsavedData = 0;
}

TEST(UnsavedDataOnScreen, CtrlWClosesTheDocumentWindowWithTheMainWindowFocused)
{
    if (!OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowAndFocus(s.Frame()));
    ASSERT_EQ(s.App().Documents().size(), 1u);
    QTest::keyClick(&s.Frame(), Qt::Key_W, Qt::ControlModifier);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30000 && !s.App().Documents().empty()) QTest::qWait(20);
    EXPECT_TRUE(s.App().Documents().empty()) << "Ctrl+W left the document open for 30 s";
}

// File > Exit over several windows with unsaved data asks once for each, and each question
// names the window it is about; No keeps every one of them.
TEST(UnsavedDataOnScreen, ExitNamesTheWindowInEachQuestion)
{
    if (!OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowAndFocus(s.Frame()));
    vnk::test::TempFolder files;
    std::vector<CRoDoc*> docs;
    for (const char* name : {"first.bin", "second.bin", "third.bin"}) {
        const std::string path = files.File(name);
        ASSERT_TRUE(vnk::test::WriteDataFile(path, vnk::test::CoupleCv(0.1)));
        CRoDoc* doc = s.App().OpenDocumentFile(path);
        ASSERT_NE(doc, nullptr);
        doc->m_bDataSaved = 0; // processed since it was read
        docs.push_back(doc);
    }
    QApplication::processEvents();
    std::vector<std::string> expected;
    for (const char* name : {"first.bin", "second.bin", "third.bin"})
        expected.push_back(name + std::string("\n\n") + kCloseQuestion);
    // Each question is answered No; the window in front while it is asked is noted.
    std::vector<std::string> asked;
    std::vector<CRoDoc*> inFront;
    auto* area = s.Frame().findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    const vnk::Prompt::Responder old =
        vnk::Prompt::SetResponder([&](const vnk::PromptRequest& request) {
            asked.push_back(request.text);
            auto* active = dynamic_cast<CChildFrame*>(area->activeSubWindow());
            inFront.push_back(active ? active->Document() : nullptr);
            return vnk::IDNO;
        });
    g_bWarnUnsavedData = 1;
    const bool chosen = s.ChooseMenu("File", "Exit");
    QApplication::processEvents();
    g_bWarnUnsavedData = 0;
    vnk::Prompt::SetResponder(old);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(inFront, docs);
    EXPECT_TRUE(s.Frame().isVisible());
    for (CRoDoc* doc : docs) EXPECT_NE(s.Frame().FindChildFrame(doc), nullptr);
    for (CRoDoc* doc : docs) doc->m_bDataSaved = 1;
}

} // namespace
