#pragma once
// Answers the data-file dialogs from a script: each dialog takes the next list of paths (OK;
// an empty list is OK without a file) or, when none is left, is cancelled; the requests and
// their titles are recorded. A ".txt" answer comes back with the text filter chosen, and an
// "Override" box keeps its state.
#include "datafile/DataFileDialogs.h"

#include <string>
#include <vector>

namespace vnk::test {

class ScriptedFileDialogs {
public:
    ScriptedFileDialogs()
    {
        m_old = DataFileDialogs::SetResponder([this](const SFileDialogRequest& r) {
            titles.push_back(r.title);
            requests.push_back(r);
            SFileDialogResult res;
            if (answers.empty()) return res;
            res.bOk = true;
            res.paths = answers.front();
            res.nOverride = r.nOverride < 0 ? 0 : r.nOverride;
            answers.erase(answers.begin());
            const std::string p = res.paths.empty() ? std::string() : res.paths.front();
            res.nFilterIndex = p.size() > 4 && p.substr(p.size() - 4) == ".txt" ? 2 : 1;
            return res;
        });
    }
    ~ScriptedFileDialogs() { DataFileDialogs::SetResponder(m_old); }
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;

    std::vector<std::vector<std::string>> answers;
    std::vector<std::string> titles;
    std::vector<SFileDialogRequest> requests;

private:
    DataFileDialogs::Responder m_old;
};

} // namespace vnk::test
