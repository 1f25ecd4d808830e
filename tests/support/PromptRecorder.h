#pragma once
// Records every message box and answers it from a script (default: the box's default button).
//   PromptRecorder boxes;
//   boxes.Answer(IDNO);             // next box gets No
//   ... code under test ...
//   EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Link failed."}));
#include "platform/Prompt.h"

#include <deque>
#include <string>
#include <vector>

namespace vnk::test {

class PromptRecorder {
public:
    PromptRecorder();
    ~PromptRecorder();
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    void Answer(int id) { m_answers.push_back(id); }
    const std::vector<PromptRequest>& Requests() const { return m_requests; }
    std::vector<std::string> Texts() const;
    int Beeps() const { return m_beeps; }
    // Drops the boxes recorded so far whose text starts with `start`: those of another concern
    // than the test's.
    void Forget(const std::string& start);
    void Clear()
    {
        m_requests.clear();
        m_beeps = 0;
    }

private:
    std::vector<PromptRequest> m_requests;
    std::deque<int> m_answers;
    int m_beeps = 0;
    Prompt::Responder m_oldResponder;
    Prompt::BeepHandler m_oldBeep;
};

} // namespace vnk::test
