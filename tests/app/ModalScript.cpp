/*
 * Runs scripted answers from a repeating timer, which also fires inside the nested event loop of a
 * modal dialog, while the command that opened it has not yet returned. Poll takes steps from the
 * front of m_steps and adds strays to m_unexpected; Done and Report read what is left in both.
 * Call Expect before the command, then Done, then Report, which quotes the wait that Done
 * measured.
 */
#include "ModalScript.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>

namespace vnk::test {

namespace {
constexpr int kPollMs = 10;
}

ModalScript::ModalScript()
{
    m_timer.setInterval(kPollMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
    m_timer.start();
}

ModalScript::~ModalScript() { m_timer.stop(); }

void ModalScript::Expect(std::string name, Match match, Act act)
{
    m_steps.push_back({std::move(name), std::move(match), std::move(act)});
}

ModalScript::Match ModalScript::TitleIs(const std::string& title)
{
    return [title](QWidget& w) { return w.windowTitle().toStdString() == title; };
}

bool ModalScript::Done(int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    // A stray dialog ends the wait at once, since the result can no longer be true.
    while (!m_steps.empty() && m_unexpected.empty() && clock.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    if (!m_steps.empty()) m_waitedMs = int(clock.elapsed());
    return m_steps.empty() && m_unexpected.empty();
}

std::string ModalScript::Report() const
{
    std::string text;
    const std::string waited =
        m_waitedMs > 0 ? " (waited " + std::to_string(m_waitedMs) + " ms for it)" : "";
    for (const Step& s : m_steps) text += "not shown: " + s.name + waited + "\n";
    for (const std::string& u : m_unexpected) text += "unexpected dialog: " + u + "\n";
    return text;
}

void ModalScript::Poll()
{
    QWidget* w = QApplication::activeModalWidget();
    if (!w || !w->isVisible()) return;
    // A step that did not close its dialog leaves it up: that is the step's business (a
    // range message keeps a dialog open); act on each dialog once.
    if (w == m_pLastActedOn) return;
    for (const QPointer<QWidget>& ignored : m_ignored)
        if (ignored == w) return;
    if (!m_steps.empty() && m_steps.front().match(*w)) {
        // The step leaves the queue and its dialog is marked before act runs, because act may open
        // another modal dialog whose event loop calls Poll again; that call has to see the
        // following step at the front.
        Step step = std::move(m_steps.front());
        m_steps.pop_front();
        m_pLastActedOn = w;
        step.act(*w);
        return;
    }
    m_unexpected.push_back(w->windowTitle().toStdString());
    if (auto* dialog = qobject_cast<QDialog*>(w)) dialog->reject();
    else w->close();
}

} // namespace vnk::test
