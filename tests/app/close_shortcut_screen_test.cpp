// Ctrl+W, File > Close's key, closes the active document window on the X server's screen
// whichever window holds the keyboard focus: the main window or the document window's plot.
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using vnk::test::GuiSession;

class CloseShortcut : public vnk::test::ScreenTest {};

TEST_F(CloseShortcut, CtrlWClosesTheDocumentWindowWithItsPlotFocused)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    s.Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.Frame()));
    ASSERT_EQ(s.App().Documents().size(), 1u);
    QWidget* plot = s.DocumentWindow()->widget();
    ASSERT_NE(plot, nullptr);
    plot->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), plot);
    QTest::keyClick(plot, Qt::Key_W, Qt::ControlModifier);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000 && !s.App().Documents().empty()) QTest::qWait(20);
    EXPECT_TRUE(s.App().Documents().empty()) << "Ctrl+W left the document open";
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

} // namespace
