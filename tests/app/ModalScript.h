#pragma once
// Answers the modal dialogs a command opens, in order, from a script, so a test can drive the
// program's own menus without a person. A timer looks at the active modal window every few
// milliseconds; when it matches the next step, that step acts on it (types, clicks OK). A modal
// window that matches no step is recorded and rejected, so a test never hangs on a dialog.
//   ModalScript script;
//   script.Expect("chooser", TitleStartsWith("CV"), [](QWidget& w) { ... click OK ... });
//   router.Dispatch(ID_TECHNIQUE);
//   EXPECT_TRUE(script.Done()) << script.Report();
#include "support/DialogControl.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vnk::test {

class ModalScript {
public:
    using Match = std::function<bool(QWidget&)>;
    using Act = std::function<void(QWidget&)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void Expect(std::string name, Match match, Act act);
    // A dialog an outer script is answering: left alone while a command inside it pumps
    // messages before its own prompt comes up.
    void Ignore(QWidget* w) { m_ignored.push_back(w); }
    // Every step ran and no unexpected dialog came up. A dialog that a command leaves to a
    // later paint or a timer comes up after the command has returned: while steps are left,
    // this waits for them, pumping events, until they have run, a dialog came up unasked or
    // limitMs passed (Report names the steps it waited for in vain).
    bool Done(int limitMs = kWaitMs);
    static constexpr int kWaitMs = 30000;
    // What is left and what came up unasked, for a failure message.
    std::string Report() const;

    static Match TitleIs(const std::string& title);

private:
    void Poll();

    struct Step {
        std::string name;
        Match match;
        Act act;
    };
    std::deque<Step> m_steps;
    std::vector<std::string> m_unexpected;
    int m_waitedMs = 0; // how long Done waited for the steps still left
    QTimer m_timer;
    QPointer<QWidget> m_pLastActedOn;
    std::vector<QPointer<QWidget>> m_ignored;
};

} // namespace vnk::test
