#pragma once
// The number of parameter words each instrument command carries in the run engine's frame
// (the codes are named in the protocol header). The direct-command and auxiliary senders use
// the same frame with payloads of their own for a few codes (CommandWordCount's sender argument).
#include "link/InstrumentProtocol.h"

#include <cstdint>

// Who frames the command: the payload table differs between senders for some codes.
enum class CommandSender {
    Engine,
    Direct,
    Aux,
    CellPanel,       // the two-potential cell panel's own encoder
    CellPanelRanged, // the same with the sensitivity and range words
};

// Count word of a code in the given sender's payload table; -1 when the code has no entry
// there (it then goes out as the code word alone).
int CommandWordCount(uint16_t code, CommandSender sender = CommandSender::Engine);
