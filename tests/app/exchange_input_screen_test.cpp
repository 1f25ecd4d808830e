// On the X server's screen: the user's clicks made while the program waits inside an exchange
// with the instrument (the Hardware Test panel's opening exchange, its handshakes going
// unanswered) reach no window inside that exchange, so no dialog can open in its middle.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "document/CommandIds.h"
#include "platform/Ticks.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using vnk::test::GuiSession;
using vnk::test::ModalScript;

// Counts the mouse presses the program's windows are given while code below pumps messages.
class InputInsideExchange : public QObject {
public:
    int presses = 0, pressesInside = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (watched->isWidgetType() &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
            ++presses;
            if (vnk::InsidePump()) ++pressesInside;
        }
        return false;
    }
};

class ExchangeInput : public vnk::test::ScreenTest {};

TEST_F(ExchangeInput, ClicksDuringAnExchangeReachNoWindowInsideIt)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs the X server's screen";
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    s.Frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.Frame()));
    // The instrument answers nothing: the panel's first handshake and its retries take
    // seconds, pumping messages between them.
    ASSERT_TRUE(s.Instrument().Control("mute"));
    const QPoint centre = s.Frame().mapToGlobal(s.Frame().rect().center());

    InputInsideExchange counter;
    qApp->installEventFilter(&counter);
    // Half a second into the exchange, a double-click on the main window by the X server.
    bool clicked = false;
    QTimer::singleShot(500, [&] {
        clicked = QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()),
                                                QString::number(centre.y()), "click", "--repeat",
                                                "2", "1"}) == 0;
    });
    ModalScript script;
    script.Expect(
        "the panel", [](QWidget& w) { return qobject_cast<QDialog*>(&w) != nullptr; },
        [](QWidget& w) { static_cast<QDialog&>(w).reject(); });
    s.Command(ID_HARDWARE_TEST_PANEL);
    script.Done(10000);
    vnk::test::Settle(300);
    qApp->removeEventFilter(&counter);
    ASSERT_TRUE(clicked) << "xdotool did not click";
    EXPECT_EQ(counter.pressesInside, 0)
        << counter.pressesInside << " of " << counter.presses << " presses inside the exchange";
}

} // namespace
