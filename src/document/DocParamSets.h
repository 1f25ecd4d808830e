#pragma once
// The document's two parameter sets: the setup fields (for the next run) and their data
// twins (belonging to the displayed data).
struct CDocParamSets {
};
