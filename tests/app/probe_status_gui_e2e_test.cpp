// View > SECM Probe Status: the one status panel of the process, its read-outs refreshed by
// its 200 ms timer, its Zero buttons, and its window: closing it ends the panel and unchecks
// the menu item.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CommandIds.h"
#include "settings/SecmGlobals.h"
#include "stage/InchwormMotion.h"
#include "stage/StageGlobals.h"
#include "stage/ui/CProbeStatusDlg297.h"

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
using vnk::test::Pump;
using vnk::test::ShownTopLevel;
using vnk::test::Text;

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
    QWidget* panel = ShownTopLevel("ProbeStatusPanel");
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
    Pump(300);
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
    QPointer<QWidget> panel = ShownTopLevel("ProbeStatusPanel");
    ASSERT_TRUE(panel);
    panel->close();
    Pump(50);
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(Checked(s));
    // The next command opens a new panel, the one after it ends that one.
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    panel = ShownTopLevel("ProbeStatusPanel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(Checked(s));
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    Pump(50);
    EXPECT_TRUE(panel.isNull());
    EXPECT_FALSE(Checked(s));
}

TEST(ProbeStatusByMenu, InchwormStatusFormComputesItsPositionsFromTheCounters)
{
    // 10 um over 10000 clicks: 0.001 um per click; Y has 400 clicks at the start of a sweep.
    const float range = g_afPiezoRange[1], clicks = g_afInchwormClicks[1];
    g_afPiezoRange[1] = 10;
    g_afInchwormClicks[1] = 10000;
    g_anInchwormClickCount[1] = 400;
    g_anInchwormCount[1] = g_nInchwormCountMin;
    g_abInchwormRising[1] = 1;
    StepperZero(2) = 0;
    QPointer<CProbeStatusDlg297> panel = ShowInchwormStatusPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle().toStdString(), "Probe Status");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(Text(*panel, 351), "0.4000");
    EXPECT_EQ(Text(*panel, 450), "      ");
    Control<QPushButton>(*panel, 1002)->click();
    EXPECT_EQ(Text(*panel, 352), "0.0000");
    EXPECT_NEAR(StepperZero(2), 0.4, 1e-6);
    g_anInchwormClickCount[1] = 500; // 0.1 um further: shown at the next tick
    Pump(300);
    EXPECT_EQ(Text(*panel, 351), "0.5000");
    EXPECT_EQ(Text(*panel, 352), "0.1000");
    panel->OnCancel();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    g_afPiezoRange[1] = range;
    g_afInchwormClicks[1] = clicks;
    g_anInchwormClickCount[1] = 0;
    g_anInchwormCount[1] = g_nInchwormCountMin;
    StepperZero(2) = 0;
}

} // namespace
