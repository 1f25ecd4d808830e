#pragma once
// The commands whose work is not built yet. The enabling layer greys them whatever the
// document's rules say, so no menu item or toolbar button is enabled without a handler that
// does its job. An entry leaves this list when its command is built and routed.
#include <vector>

namespace vnk {

// The command ids not built yet, in menu order.
const std::vector<unsigned>& NotYetBuiltCommands();
bool IsNotYetBuilt(unsigned nID);

} // namespace vnk
