#pragma once
// A stream the instrument runs after a command: a technique's data, a trigger wait, the
// Step Functions output. While a stream runs, host bytes go to it instead of the handshake
// parser; it ends by returning false, and the instrument goes back to idle.
#include <cstdint>

class InstrumentSession;

class InstrumentStream {
public:
    virtual ~InstrumentStream() = default;
    // Called on every pass of the loop with the instrument clock (s since the stream began,
    // scaled by --speed). Emits bytes through the session. False when finished.
    virtual bool Step(InstrumentSession& session, double clockS) = 0;
    // A byte from the host while the stream runs; false ends the stream. By default the
    // abort byte 27 ends it and every other byte is ignored.
    virtual bool OnHostByte(InstrumentSession& session, uint8_t byte);
    virtual const char* Name() const = 0;
};
