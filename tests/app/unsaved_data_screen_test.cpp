// Nothing of a run is lost without asking, on the X server's screen and through the menus: a
// run the parameter checks refuse leaves the present run as it was (plot, title, Save As);
// with the unsaved-data warning on, File > Exit asks about an unsaved run as closing its window
// does, and No keeps both; Ctrl+W closes the document window while the main window has the
// focus.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;
using vnk::test::OnScreen;

const char* const kCloseQuestion = "Present data has not been saved! Close without saving?!";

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
    CvSettings cv;
    cv.scanRate = "1";
    cv.sampleInterval = "0.002";
    ASSERT_EQ(s.ChooseCv(cv), "");
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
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

TEST(UnsavedDataOnScreen, ExitAsksAboutAnUnsavedRunAndNoKeepsTheProgram)
{
    if (!OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowAndFocus(s.Frame()));
    RunShortCv(s);
    g_bWarnUnsavedData = 1; // System Setup "Present Data Override Warning"

    for (const char* way : {"File > Exit", "closing the document window"}) {
        SCOPED_TRACE(way);
        s.Boxes().Clear();
        s.Boxes().Answer(vnk::IDNO);
        if (std::string(way) == "File > Exit") ASSERT_TRUE(s.ChooseMenu("File", "Exit"));
        else s.DocumentWindow()->close();
        QApplication::processEvents();
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kCloseQuestion});
        EXPECT_TRUE(s.Frame().isVisible());
        ASSERT_EQ(s.App().Documents().size(), 1u);
        EXPECT_NE(s.DocumentWindow(), nullptr);
    }
    // Yes lets the program end.
    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDYES);
    ASSERT_TRUE(s.ChooseMenu("File", "Exit"));
    QApplication::processEvents();
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kCloseQuestion});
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

} // namespace
