#include "support/PromptRecorder.h"

namespace vnk::test {

PromptRecorder::PromptRecorder()
{
    m_oldResponder = Prompt::SetResponder([this](const PromptRequest& req) {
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

} // namespace vnk::test
