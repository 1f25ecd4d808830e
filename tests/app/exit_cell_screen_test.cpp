// File > Exit with the cell kept on, on the X server's screen with the program's own box: the
// question comes while every window is still open, and Cancel, Escape and the box's close
// button keep the program open with the cell as it is.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "platform/Prompt.h"
#include "platform/ui/QtPlatform.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentTrace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::CellPoint;
using vnk::test::CellPoints;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

class ExitCellOnScreen : public vnk::test::ScreenTest {};

// The user's ways of not answering Yes or No: the Escape key, the window manager's close
// (Alt+F4, as openbox has it) and the box's Cancel button.
const struct {
    const char* name;
    std::function<void(QWidget&)> act;
} kWaysBack[] = {
    {"Escape", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    {"close button",
     [](QWidget& w) {
         ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
         ASSERT_EQ(QProcess::execute("xdotool", {"key", "--clearmodifiers", "alt+F4"}), 0);
         // The window manager's close request comes back through the X server.
         QTest::qWait(100);
     }},
    {"Cancel",
     [](QWidget& w) {
         auto& box = static_cast<QMessageBox&>(w);
         if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
             QTest::mouseClick(cancel, Qt::LeftButton);
             return;
         }
         ADD_FAILURE() << "the box has no Cancel";
         box.reject();
     }},
};

TEST_F(ExitCellOnScreen, CancelEscapeAndCloseKeepTheProgramAndTheCell)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--resistor", "10000", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();

    // Control > Cell..., "Cell On Between Runs" ticked, then a CV from 0.3 V that ends there.
    {
        ModalScript cellScript;
        cellScript.Expect("Cell Control", ModalScript::TitleIs("Cell Control"), [](QWidget& w) {
            vnk::test::SetCheck(w, 333, true);
            vnk::test::Click(w, 1);
        });
        QAction* cell = vnk::test::MenuAction(s.Frame(), "&Control", "&Cell...");
        ASSERT_TRUE(cell && cell->isEnabled());
        cell->trigger();
        ASSERT_TRUE(cellScript.Done()) << cellScript.Report();
    }
    vnk::test::CvSettings cv;
    cv.initE = cv.highE = cv.finalE = "0.3";
    cv.lowE = "-0.2";
    cv.scanRate = "1";
    cv.sampleInterval = "0.002";
    cv.polarity = 0;
    ASSERT_EQ(s.ChooseCv(cv), "");
    ASSERT_TRUE(s.RunExperiment([] {}, 60000));
    const std::vector<CellPoint> before = CellPoints(s.Instrument().Trace());
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(before.back().on) << "the run did not keep the cell on";

    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    s.Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.Frame()));
    const auto oldBoxes = vnk::Prompt::SetResponder(vnk::ShowQtBox);
    for (const auto& way : kWaysBack) {
        SCOPED_TRACE(way.name);
        size_t documentsWhenAsked = 0;
        ModalScript script;
        script.Expect("Cell On", ModalScript::TitleIs("Cell On"), [&](QWidget& w) {
            documentsWhenAsked = s.App().Documents().size();
            way.act(w);
        });
        ASSERT_TRUE(s.ChooseMenu("File", "Exit"));
        EXPECT_TRUE(script.Done()) << script.Report();
        vnk::test::Settle(300);
        EXPECT_EQ(documentsWhenAsked, 1u) << "the question came after the windows had closed";
        EXPECT_EQ(s.App().Documents().size(), 1u);
        EXPECT_TRUE(s.Frame().isVisible()) << "the program ended";
        const std::vector<CellPoint> after = CellPoints(s.Instrument().Trace());
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(after.size(), before.size()) << "a frame moved the cell";
        EXPECT_TRUE(after.back().on);
        EXPECT_NEAR(after.back().e, before.back().e, 1e-6);
        if (HasFatalFailure() || !s.Frame().isVisible()) break;
    }
    vnk::Prompt::SetResponder(oldBoxes);
    g_bCellOnBetweenRuns = 0;
}

} // namespace
