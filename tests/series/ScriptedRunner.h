#pragma once
// Stands in for the series dialogs: records each dialog as it was handed in, applies the
// scripted edits of its turn and answers (OK unless scripted otherwise).
//   ScriptedRunner dialogs;
//   dialogs.Next().Edit("m_fScanRate", 40).Answer(IDOK);
//   ... p.EditParameters() ...
//   EXPECT_EQ(dialogs.Calls().at(0).dialogId, 685);
#include "series/SeriesDialog.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace vnk::test {

class ScriptedRunner : public SeriesDialogRunner {
public:
    struct Turn {
        std::vector<std::pair<std::string, double>> edits;
        int answer = 1; // IDOK
        Turn& Edit(const std::string& member, double value)
        {
            edits.emplace_back(member, value);
            return *this;
        }
        Turn& Answer(int id)
        {
            answer = id;
            return *this;
        }
    };

    ScriptedRunner();
    ~ScriptedRunner() override;
    ScriptedRunner(const ScriptedRunner&) = delete;
    ScriptedRunner& operator=(const ScriptedRunner&) = delete;

    // The script of the next dialog not yet scripted.
    Turn& Next();
    int DoModal(SeriesDialogCall& call) override;

    // Every dialog shown, with its members as they were handed in.
    const std::vector<SeriesDialogCall>& Calls() const { return m_calls; }
    // A member a dialog missed an edit for (the script named a member it does not have).
    const std::vector<std::string>& Unknown() const { return m_unknown; }

private:
    std::deque<Turn> m_turns;
    std::vector<SeriesDialogCall> m_calls;
    std::vector<std::string> m_unknown;
    SeriesDialogRunner* m_previous;
};

} // namespace vnk::test
