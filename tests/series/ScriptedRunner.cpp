/*
 * Replays queued turns, oldest first, as the installed dialog runner, putting the previous runner
 * back on destruction.
 */
#include "ScriptedRunner.h"

namespace vnk::test {

ScriptedRunner::ScriptedRunner() : m_previous(seriesdlg::SetRunner(this)) {}

ScriptedRunner::~ScriptedRunner() { seriesdlg::SetRunner(m_previous); }

ScriptedRunner::Turn& ScriptedRunner::Next()
{
    // A deque keeps this reference valid while later turns are queued, until DoModal pops it.
    m_turns.emplace_back();
    return m_turns.back();
}

int ScriptedRunner::DoModal(SeriesDialogCall& call)
{
    m_calls.push_back(call);
    if (m_turns.empty()) return 1;
    // Copied because pop_front destroys the queued turn.
    const Turn turn = m_turns.front();
    m_turns.pop_front();
    for (const auto& [member, value] : turn.edits)
        if (!call.Set(member, value)) m_unknown.push_back(member);
    return turn.answer;
}

} // namespace vnk::test
