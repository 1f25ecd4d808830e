#pragma once
// The dialogs the series classes share with the live editor, shown on the variant frame from
// the live editor's own tables: the same controls, labels, ranges, lists and handlers, each
// control bound to the member the series classes exchange with it (the member copying the same
// field of the working record).
#include <vector>

namespace variants {

// Registers a variant for every dialog a series class opens that has none yet and that the
// live editor has a table for.
void RegisterLiveVariants();
// The dialogs shown from the live editor's tables.
std::vector<int> LiveVariantIds();

} // namespace variants
