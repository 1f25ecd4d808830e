/*
 * Holds the list of unbuilt command ids and answers by linear search whether an id is in it,
 * without changing the list.
 */
#include "document/NotYetBuilt.h"

#include "document/CommandIds.h"

#include <algorithm>

namespace vnk {

namespace {

const std::vector<unsigned> kNotYetBuilt = {
    // Window
    ID_WINDOW_NEW,
};

} // namespace

const std::vector<unsigned>& NotYetBuiltCommands() { return kNotYetBuilt; }

bool IsNotYetBuilt(unsigned nID)
{
    return std::find(kNotYetBuilt.begin(), kNotYetBuilt.end(), nID) != kNotYetBuilt.end();
}

} // namespace vnk
