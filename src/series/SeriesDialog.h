#pragma once
// How a series parameter class reaches its dialogs: it hands a runner the dialog id and the
// dialog's members, filled from the record; the runner shows the dialog and returns IDOK,
// IDCANCEL, or kDialogFailed when it could not show it. The members after IDOK are copied back.
// The GUI installs a runner over the dialog variants; tests install a scripted one.
#include <cstdint>
#include <string>
#include <vector>

struct DialogMember {
    std::string name;
    double value = 0; // an int member holds an integer; a combo with no selection holds -1
};

struct SeriesDialogCall {
    int32_t dialogId = 0;
    std::vector<DialogMember> members;

    bool Has(const std::string& name) const;
    // The member's value; 0 when there is none.
    double Get(const std::string& name) const;
    // False when the dialog has no such member.
    bool Set(const std::string& name, double value);
};

class SeriesDialogRunner {
public:
    virtual ~SeriesDialogRunner() = default;
    virtual int DoModal(SeriesDialogCall& call) = 0;
};

namespace seriesdlg {

constexpr int kDialogFailed = -1;

// Installs the runner (nullptr: none); returns the previous one. Without a runner every
// dialog fails to show.
SeriesDialogRunner* SetRunner(SeriesDialogRunner* runner);
SeriesDialogRunner* Runner();

} // namespace seriesdlg
