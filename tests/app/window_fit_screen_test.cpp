// Windows on a screen of 1280 x 800, as a person meets them on the X server's screen: the
// circuit editor's wider main window stays on the screen.
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using vnk::test::CvSettings;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::Settle;

// The screen the windows must fit.
const QSize kScreen(1280, 800);

bool Show(GuiSession& s)
{
    s.Frame().show();
    return QTest::qWaitForWindowExposed(&s.Frame());
}

} // namespace

TEST(WindowFitOnScreen, TheCircuitEditorKeepsTheMainWindowOnTheScreen)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    // As tall as a 1280 x 800 screen holds, and taller than its width allows at 8:5.
    QScreen* screen = QGuiApplication::primaryScreen();
    const int room = std::min(kScreen.width(), screen->availableGeometry().width());
    s.Frame().resize(1100, 900);
    ASSERT_TRUE(Show(s));
    Settle(200);
    vnk::test::ChooseImpedance(s, 0);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(400);
    ASSERT_TRUE(s.Doc().m_bCircuitMode);
    const QRect frame = s.Frame().frameGeometry();
    EXPECT_LE(frame.width(), std::max(room, screen->availableGeometry().width()));
    EXPECT_LE(s.Frame().width(), room) << "wider than the screen";
    // The 8:5 of the editor is kept.
    EXPECT_NEAR(double(s.Frame().width()) / s.Frame().height(), 1.6, 0.01);
}
