#pragma once
// The document's auxiliary commands (multiplexer wiring and channel, digital output lines):
// one handshake, the frame, and the instrument's reply byte where the command has one.
#include <cstdint>

class CSerialLink;

struct AuxCommandWords {
    int32_t muxIndividual = 0;  // command 108
    int32_t muxChannelWord = 0; // command 109
    int32_t outputAction = 0;   // command 114, first word
    int32_t outputPulse = 0;    // command 114, second word
};

struct AuxCommandResult {
    int32_t linked = 0; // 0: not sent, or the reply did not come (a failed command)
    int32_t reply = -1; // the reply byte (-1 when the command has none or it did not come)
};

// The reply is awaited at most kReplyLimitMs (pumping, Stop honoured); a missing reply
// counts as a failed link.
AuxCommandResult SendAuxFrame(CSerialLink& link, int32_t model, unsigned code,
                              const AuxCommandWords& words);
