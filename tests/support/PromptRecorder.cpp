/*
 * Takes over the process's message box and beep hooks for the recorder's lifetime, logging each
 * request and answering from a queue. The previous hooks are kept and put back at the end, so
 * nested recorders must end in reverse order of creation.
 */
#include "support/PromptRecorder.h"

#include <algorithm>

namespace vnk::test {

PromptRecorder::PromptRecorder()
{
    m_oldResponder = Prompt::SetResponder([this](const PromptRequest& req) {
        // Recorded before answering, so boxes that get the default answer are listed too.
        m_requests.push_back(req);
        if (m_answers.empty()) return Prompt::DefaultAnswer(req.type);
        const int id = m_answers.front();
        m_answers.pop_front();
        return id;
    });
    m_oldBeep = Prompt::SetBeepHandler([this] { ++m_beeps; });
}

PromptRecorder::~PromptRecorder()
{
    Prompt::SetResponder(std::move(m_oldResponder));
    Prompt::SetBeepHandler(std::move(m_oldBeep));
}

std::vector<std::string> PromptRecorder::Texts() const
{
    std::vector<std::string> out;
    for (const auto& r : m_requests) out.push_back(r.text);
    return out;
}

void PromptRecorder::Forget(const std::string& start)
{
    // rfind with position 0 can match only at the start, so text further inside a message does not
    // count.
    m_requests.erase(
        std::remove_if(m_requests.begin(), m_requests.end(),
                       [&](const PromptRequest& r) { return r.text.rfind(start, 0) == 0; }),
        m_requests.end());
}

} // namespace vnk::test
