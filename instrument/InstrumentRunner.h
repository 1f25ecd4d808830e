#pragma once
// The instrument's loop over a byte transport: feeds host bytes to the session, lets the
// running stream step, paces the output to the line's baud rate (scaled with the clock by
// --speed), and applies run-time switches from a control file. The line runs at the rate the
// host set on its port, as the instrument follows the program's speed setting; --baud is the
// rate until the host has set one.
#include "InstrumentSession.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class InstrumentTransport {
public:
    virtual ~InstrumentTransport() = default;
    // Non-blocking: bytes read (0 when none).
    virtual size_t Read(uint8_t* out, size_t max) = 0;
    // Bytes accepted (may be fewer than offered).
    virtual size_t Write(const uint8_t* data, size_t n) = 0;
    // Waits at most ms for input.
    virtual void WaitReadable(int ms) = 0;
    // The rate the host set on its end of the line, in baud (0 when it set none this
    // instrument speaks).
    virtual int HostBaud() const { return 0; }
    // Bytes written that the host has not read yet (0 when the transport cannot tell).
    virtual size_t HostUnread() const { return 0; }
};

class InstrumentRunner {
public:
    InstrumentRunner(InstrumentSession& session, InstrumentTransport& transport);
    // Appended lines of this file are run as session controls ("mute", "unmute", ...), each
    // after the host's bytes that were on the line when it was read: a line appended after the
    // host wrote follows that host's frames in the trace.
    void SetControlFile(const std::string& path) { m_controlPath = path; }
    // One pass: wait briefly for input, feed it, step, write what the pacing allows.
    void RunOnce();
    void Run(const std::atomic<bool>& stop);
    // Real milliseconds since the runner started (the trace's clock).
    double NowMs() const;
    // Replaces the clock (tests step it by hand).
    void SetClock(std::function<double()> clock) { m_clock = std::move(clock); }
    // Extra switches (signals) are applied through this on the next pass.
    void Post(const std::string& control);

private:
    void ReadInput();
    void Feed(const uint8_t* bytes, size_t n);
    void PollControlFile();
    void FollowHostBaud();
    void WriteDue();
    void FlushUnwritten();

    InstrumentSession& m_session;
    InstrumentTransport& m_transport;
    std::string m_controlPath;
    long m_controlOffset = 0;
    std::string m_controlPartial;
    double m_lastControlPoll = -1e9;
    double m_paceStart = 0;
    double m_paceSent = 0;
    bool m_pacing = false;
    int m_startBaud = 0;              // the rate before the host set its own (0: not changed)
    std::vector<uint8_t> m_unwritten; // sent, not yet taken by the transport
    double m_refusedSinceMs = -1;     // since when the transport has taken none of them
    std::atomic<int> m_posted{0};     // 1 mute, 2 unmute
    std::vector<uint8_t> m_lagged;    // host bytes held back by a lag
    double m_lagEndMs = -1;           // when they reach the session (-1: no lag)
    int64_t m_startNs = 0;
    std::function<double()> m_clock;
};
