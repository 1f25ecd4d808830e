#pragma once
// The firmware side of the link, independent of the transport: the handshake state machine,
// the frame parser (which always honours the received count word), dispatch through the
// command registry, raw blocks after a command, and the stream that runs after a start
// command. Bytes come in through Feed; the output queue is drained by the runner's pacer.
#include "CommandRegistry.h"
#include "InstrumentState.h"
#include "InstrumentStream.h"
#include "Trace.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

class InstrumentSession {
public:
    using RawHandler = std::function<void(InstrumentSession&, const std::vector<uint8_t>&)>;

    InstrumentSession(InstrumentState& state, Trace& trace);
    ~InstrumentSession();

    void Feed(uint8_t byte, double nowMs);
    void Poll(double nowMs);

    // Output: plain bytes (streams, acks) and the reply of the current frame (garbled on request).
    void Send(uint8_t byte);
    void Send(const std::vector<uint8_t>& bytes);
    void SendWord(uint16_t word); // low byte first
    void SendU32(uint32_t value); // low byte first
    void Reply(const std::vector<uint8_t>& bytes);
    size_t PendingOutput() const { return m_stalled ? 0 : m_out.size(); }
    size_t TakeOutput(uint8_t* out, size_t max);
    // Bytes taken from the output that are not yet read by the host: still to be written,
    // or waiting on the line (the transport's count). 0 without a line to ask.
    void SetLineBacklog(std::function<size_t()> backlog) { m_lineBacklog = std::move(backlog); }
    size_t LineBacklog() const { return m_lineBacklog ? m_lineBacklog() : 0; }

    // After the current frame, read exactly n raw bytes and hand them to done. An optional
    // block may not come: a handshake's sync byte first, or silence for kOptionalRawMs,
    // leaves it out.
    void ExpectRaw(size_t n, RawHandler done, bool optional = false);
    // After the current frame, run this stream until it ends.
    void StartStream(std::unique_ptr<InstrumentStream> stream);
    bool StreamRunning() const { return m_stream != nullptr; }

    InstrumentState& State() { return m_state; }
    double NowMs() const { return m_now; }
    void Note(const std::string& text) { m_trace.Line(m_now, text); }
    // A stream that has fallen behind its clock (a loaded machine) makes what one slice of
    // real time allows in a poll and goes on at the next, so its readings reach the line as
    // they are made, not in one late burst, and the host's bytes are read meanwhile. The
    // streams' catch-up loops stop when SliceSpent(). 0 (the default): no slices.
    void SetStreamSliceMs(double ms) { m_sliceMs = ms; }
    bool SliceSpent() const;
    // Run-time switches: "mute", "unmute", "garble", "clean", "accessory N", "trigger",
    // "mux on|off", "ackany on|off", "electrodes open|connected", "stall", "resume" (a hung
    // instrument: nothing goes out, what comes in is lost, a running stream stands still and
    // goes on where it stood), "hold S" and "release": the running stream, or the next to
    // start, makes nothing past S s of its clock (in the instrument's time, --speed included,
    // less the time it stood paused or held itself)
    // until "release" or its end, and then goes on where it stood, as after a pause; the
    // host's bytes still reach it meanwhile. So a test holds a run at a point of its own
    // choosing while the program, however slow, reads up to it and acts. "ocp hold" and "ocp
    // release": a disconnected substrate's open-circuit relaxation stands still, and goes on
    // from where it stood (InstrumentState::RelaxClock). "lag MS": the host's
    // next bytes reach the instrument MS ms late, once (InstrumentState::lagMs). "late CODE
    // MS": the replies to command CODE go out MS ms after their frame (InstrumentState::
    // lateReplyMs).
    void Control(const std::string& line, double nowMs);

private:
    enum class Phase {
        Idle,
        WaitId,
        WaitCode,
        CodeHigh,
        CountLow,
        CountHigh,
        Words,
        RawIn,
        Stream
    };

    void OnIdleByte(uint8_t byte);
    void BeginHandshake();
    void Dispatch();
    // A CELL line when the frame just taken changed the cell switch or the potential the
    // setting words hold on the working electrode.
    void NoteCell();
    void FinishFrame();
    // `dropped`: bytes of its output that never went on the line (an abort's).
    void EndStream(const char* why, size_t dropped = 0);
    // The running stream's clock (s): the instrument clock since it began, less the time held.
    double StreamClock();
    void GoIdle() { m_phase = Phase::Idle; }
    void Expect(Phase phase, double limitMs);

    InstrumentState& m_state;
    Trace& m_trace;
    std::deque<uint8_t> m_out;
    std::mt19937 m_rng;
    double m_now = 0;
    Phase m_phase = Phase::Idle;
    double m_deadline = 0;           // the current phase's time limit (ms)
    std::vector<uint8_t> m_rx, m_tx; // bytes of the unit being traced
    CommandFrame m_frame;
    size_t m_wordBytes = 0;
    std::vector<uint8_t> m_raw;
    size_t m_rawWanted = 0;
    RawHandler m_rawDone;
    RawHandler m_pendingRawDone;
    size_t m_pendingRaw = 0;
    bool m_rawOptional = false, m_pendingRawOptional = false;
    std::unique_ptr<InstrumentStream> m_stream, m_pendingStream;
    double m_streamStart = 0;
    size_t m_streamBytes = 0; // bytes the running stream has sent
    double m_holdAtS = -1;    // "hold": the stream's clock stops here (-1: no hold)
    double m_streamHeldS = 0; // stream-clock time spent held, taken off its clock
    bool m_holdNoted = false;
    bool m_cellNoted = false; // a CELL line was written; the last one's switch and potential:
    bool m_notedOn = false;
    double m_notedE = 0;
    bool m_notedGalvanostat = false;
    double m_sliceMs = 0;
    std::function<size_t()> m_lineBacklog;
    std::chrono::steady_clock::time_point m_sliceEnd;
    bool m_stalled = false;
    double m_stallStart = 0;
    std::vector<uint8_t> m_lateReply; // a reply held back by "late", and when it goes out
    double m_lateReplyAtMs = -1;
    int m_stallOnCode = -1;    // "stall-on N": the command after which it hangs
    bool m_muteAtSync = false; // "mute-at-sync": mute from the next handshake's sync
    // A late tail ("tail ... MS"): the bytes and when they go out; until then the instrument
    // finishes its stream and reads nothing of its input, which waits here.
    std::vector<uint8_t> m_lateTail;
    double m_lateTailAtMs = -1;
    std::vector<uint8_t> m_heldInput;
};

// Protocol time limits on the instrument side (real milliseconds).
constexpr double kIdAfterSyncMs = 200;     // the ID byte after the echo
constexpr double kCommandAfterAckMs = 500; // silence after an acknowledge
constexpr double kCodeOnlyMs = 20;         // no count word this soon after the code: code only
constexpr double kFrameByteMs = 500;       // between bytes of a frame or raw block
constexpr double kOptionalRawMs = 50;      // the first byte of an optional raw block
