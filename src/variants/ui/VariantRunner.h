#pragma once
// The series classes' dialog runner over the variant dialogs: the call's members are handed to
// the dialog of its id (the other members at their defaults), the dialog runs modally, and after
// OK the members go back into the call.
#include "series/SeriesDialog.h"

#include <string>
#include <vector>

namespace variants {

class VariantRunner : public SeriesDialogRunner {
public:
    int DoModal(SeriesDialogCall& call) override;
};

// The dialog's members for a call: the defaults, then the call's values by name.
// Names the dialog has no member for are listed in unresolved (when given).
SeriesDialogCall MembersFor(const SeriesDialogCall& call,
                            std::vector<std::string>* unresolved = nullptr);
// The members back into the call after OK.
void CopyBack(const SeriesDialogCall& members, SeriesDialogCall& call);

// Installs the runner for the series classes (once, at start).
void InstallVariantRunner();

} // namespace variants
