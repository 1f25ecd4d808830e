// View > SECM Probe Status: the one status panel of the process, its read-outs refreshed by
// its 200 ms timer, its Zero buttons, and its window: closing it ends the panel and unchecks
// the menu item.
#include "GuiSession.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CommandIds.h"
#include "stage/StageGlobals.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;

QWidget* StatusPanel()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "ProbeStatusPanel" && w->isVisible()) return w;
    return nullptr;
}

void Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

std::string Text(QWidget& w, int id) { return Control<QLineEdit>(w, id)->text().toStdString(); }

bool Checked(GuiSession& s)
{
    s.Frame().Router().UpdateCommand(ID_PROBE_STATUS);
    return s.Frame().Router().Action(ID_PROBE_STATUS)->isChecked();
}

TEST(ProbeStatusByMenu, ReadOutsFollowTheStageAtTheNextTickAndZeroButtonsTakeThePosition)
{
    GuiSession s({"--probe", "insulator"});
    ASSERT_TRUE(s.Started()) << s.Error();
    StepperPosition(1) = 12.34;
    StepperPosition(3) = 5000;
    PiezoPosition(0) = 12.34f;
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    QWidget* panel = StatusPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle().toStdString(), "Probe Status");
    EXPECT_TRUE(Checked(s));
    EXPECT_EQ(Text(*panel, 1004), "12.3");
    EXPECT_EQ(Text(*panel, 1009), "12.340");
    EXPECT_EQ(Text(*panel, 449), "      "); // no probe run yet
    EXPECT_EQ(Text(*panel, 450), "      ");

    Control<QPushButton>(*panel, 1346)->click(); // stepper X zero
    EXPECT_EQ(Text(*panel, 1005), "0.0");
    Control<QPushButton>(*panel, 1008)->click(); // stepper Z zero
    StepperPosition(1) += 10;
    StepperPosition(3) += 10; // down: the relative Z counts upward
    g_fProbeCurrent = 1.5e-9f;
    g_bShowProbeCurrent = 1;
    Wait(300);
    EXPECT_EQ(Text(*panel, 1005), "10.0");
    EXPECT_EQ(Text(*panel, 354), "-10.0");
    EXPECT_EQ(Text(*panel, 449), "1.500e-09");
    g_bShowProbeCurrent = 0;
    PiezoZero(0) = 0;
}

TEST(ProbeStatusByMenu, ClosingTheWindowEndsThePanelAndUnchecksTheMenu)
{
    GuiSession s({"--probe", "insulator"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    QPointer<QWidget> panel = StatusPanel();
    ASSERT_TRUE(panel);
    panel->close();
    Wait(50);
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(Checked(s));
    // The next command opens a new panel, the one after it ends that one.
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    panel = StatusPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Checked(s));
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    Wait(50);
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(Checked(s));
}

} // namespace
