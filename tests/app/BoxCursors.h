#pragma once
// The cursor each message box came up under, recorded over the responder installed before
// (a session's recorder still records and answers every box):
//   BoxCursors cursors;
//   ... boxes ...
//   EXPECT_EQ(cursors.Waits(), (std::vector<bool>{true, false}));
#include "platform/Prompt.h"

#include <QCursor>
#include <QGuiApplication>

#include <vector>

namespace vnk::test {

class BoxCursors {
public:
    BoxCursors()
    {
        m_old = vnk::Prompt::SetResponder([this](const vnk::PromptRequest& r) {
            m_waits.push_back(Waiting());
            return m_old ? m_old(r) : int(vnk::IDOK);
        });
    }
    ~BoxCursors() { vnk::Prompt::SetResponder(m_old); }
    BoxCursors(const BoxCursors&) = delete;
    BoxCursors& operator=(const BoxCursors&) = delete;

    // Whether the wait cursor showed at each box, in order.
    const std::vector<bool>& Waits() const { return m_waits; }
    // Whether the application shows the wait cursor now.
    static bool Waiting()
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c && c->shape() == Qt::WaitCursor;
    }

private:
    vnk::Prompt::Responder m_old;
    std::vector<bool> m_waits;
};

} // namespace vnk::test
