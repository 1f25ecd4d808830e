#pragma once
// Where a dialog's sensitivity list is not the scale its opener reads the index on, the index is
// carried by value: the class index goes to the dialog entry of the same (or the nearest) value,
// and the entry the user picks comes back as the class index of its value.
#include "series/SensitivityLists.h"
#include "series/SensitivityScales.h"
#include "series/SeriesDialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace listxlat {

// The list a dialog shows in the combo of `member` when its selector is `selector`; nullptr when
// the dialog is not tabled, the member has no sensitivity list, or the list is the scale entry
// by entry (nothing to translate).
const std::vector<SensitivityEntry>* Mismatch(int32_t dialog, const std::string& member,
                                              int32_t selector, const SensScale& scale);
// Dialogs the member tables do not hold: the list their window shows in the combo of an
// opener's member for a call (nullptr: none), as the window layer knows it.
using ShownList = std::function<const std::vector<SensitivityEntry>*(
    const SeriesDialogCall& call, const std::string& openerMember)>;
void SetShownLists(ShownList lists);
// The shown list of such a dialog when it is not the scale entry by entry.
const std::vector<SensitivityEntry>* ShownMismatch(const SeriesDialogCall& call,
                                                   const std::string& openerMember,
                                                   const SensScale& scale);
// The selector a dialog starts with when its opener hands none.
int32_t DefaultSelector(int32_t dialog);
// -1 for an index off the scale (the dialog then shows no selection).
int32_t ToDialog(int32_t classIndex, const SensScale& scale,
                 const std::vector<SensitivityEntry>& list);
// -1 for no selection or an entry without a value ("Automatic").
int32_t FromDialog(int32_t dialogIndex, const SensScale& scale,
                   const std::vector<SensitivityEntry>& list);

} // namespace listxlat
