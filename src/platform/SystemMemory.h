#pragma once
// How much memory the system can still give this program: what it has free or can free
// (its page cache) and its free swap, as the system reports it.
#include <cstdint>

namespace vnk {

// The bytes the system can give; -1 when it does not say.
int64_t AvailableMemoryBytes();

// For tests: the figure AvailableMemoryBytes gives from now on; -1 asks the system again.
void SetAvailableMemoryForTest(int64_t bytes);

} // namespace vnk
