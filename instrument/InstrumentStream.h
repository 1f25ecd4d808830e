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
    // The time the stream has stood still by clockS (paused by the host, or holding itself):
    // a test's hold counts the stream's clock without it, so it stops the stream where its
    // own timeline reaches the hold, however long a pause lasted.
    virtual double StoodS(double clockS) const { return 0; }
};

// A stream that waits for the host's bytes gives up after a silence that a real instrument
// would outwait too. The silence is measured in real time: --speed runs the instrument's clock
// faster, not the host.
class HostSilence {
public:
    void Heard() { m_sinceMs = -1; }
    // False once the host has been silent for limitMs since the last byte heard.
    bool Within(const InstrumentSession& session, double limitMs);

private:
    double m_sinceMs = -1;
};
