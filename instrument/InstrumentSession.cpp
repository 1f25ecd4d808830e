/*
 * Runs the instrument's end of the serial protocol as a state machine that reads no clock for its
 * deadlines: the caller passes the time into Feed, Poll and Control. Feed takes host bytes through
 * sync, ID, code, count and data words to Dispatch, which looks up the command and runs its
 * handler. Poll covers what happens without input: expired waits, delayed output and the steps of
 * a running stream. A raw block or stream asked for by a handler is parked until FinishFrame
 * starts it. Replies pass through Send into a queue that TakeOutput drains at the caller's pace,
 * and Control switches faults on and off at run time.
 */
#include "InstrumentSession.h"
#include "ServiceStage.h"

#include "InstrumentMemory.h"
#include "InstrumentOptions.h"
#include "cells/CellResistor.h"

#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace vnk::protocol;

namespace {
constexpr size_t kTransmitFifoBytes = 16; // the serial port's transmit FIFO
} // namespace

// Seeding the generator from the state makes line damage repeatable: the same seed and the same
// traffic give the same noise.
InstrumentSession::InstrumentSession(InstrumentState& state, Trace& trace)
    : m_state(state), m_trace(trace), m_rng(state.garbleSeed)
{
}

InstrumentSession::~InstrumentSession() = default;

// The one gate for outgoing bytes. Muting therefore silences handshakes, replies, streams and
// delayed output alike, and muted bytes are lost, not kept for later. m_tx is just the copy for
// the trace, so its 4096-byte cap shortens what is logged but not what is sent.
void InstrumentSession::Send(uint8_t byte)
{
    if (m_state.muted) return;
    m_out.push_back(byte);
    if (m_stream) ++m_streamBytes;
    if (m_tx.size() < 4096) // a frame's reply, not a whole stream
        m_tx.push_back(byte);
}

void InstrumentSession::Send(const std::vector<uint8_t>& bytes)
{
    for (uint8_t b : bytes) Send(b);
}

// Low byte first: 0x1234 goes out as 0x34, 0x12.
void InstrumentSession::SendWord(uint16_t word)
{
    Send(uint8_t(word & 0xFF));
    Send(uint8_t(word >> 8));
}

void InstrumentSession::SendU32(uint32_t value)
{
    for (int i = 0; i < 4; ++i) Send(uint8_t(value >> (8 * i)));
}

// The delay is tested before the damage, so a late reply is never garbled. Several replies to one
// delayed frame are joined, and each one moves the due time on. Everything depends on
// m_frame.code, which must still be that of the command being answered.
void InstrumentSession::Reply(const std::vector<uint8_t>& bytes)
{
    if (m_state.lateReplyMs > 0 && m_frame.code == m_state.lateReplyCode) {
        m_lateReply.insert(m_lateReply.end(), bytes.begin(), bytes.end());
        m_lateReplyAtMs = m_now + m_state.lateReplyMs;
        return;
    }
    // A negative garbleCode damages the replies to every command; otherwise just the matching code
    // is hit and the rest pass unchanged.
    if (!m_state.garble || (m_state.garbleCode >= 0 && m_frame.code != m_state.garbleCode)) {
        Send(bytes);
        return;
    }
    // A damaged line: the reply is lost, turned to noise, or followed by noise.
    std::uniform_int_distribution<int> byteDist(0, 255);
    switch (m_rng() % 3) {
    case 0: break;
    case 1:
        for (size_t i = 0; i < bytes.size(); ++i) Send(uint8_t(byteDist(m_rng)));
        break;
    default:
        Send(bytes);
        for (unsigned i = 0, n = 1 + m_rng() % 4; i < n; ++i) Send(uint8_t(byteDist(m_rng)));
        break;
    }
}

// Moves the oldest bytes out first and may return fewer than max, or 0 when the queue is empty.
size_t InstrumentSession::TakeOutput(uint8_t* out, size_t max)
{
    size_t n = 0;
    while (n < max && !m_out.empty()) {
        out[n++] = m_out.front();
        m_out.pop_front();
    }
    return n;
}

// Records the request without changing phase, because the handler calling this is still inside its
// frame. FinishFrame arms it once the frame is traced. A size of 0 means no block, and a second
// call before then replaces the first.
void InstrumentSession::ExpectRaw(size_t n, RawHandler done, bool optional)
{
    m_pendingRaw = n;
    m_pendingRawDone = std::move(done);
    m_pendingRawOptional = optional;
}

// Parked like a raw block. If a handler asks for both, FinishFrame takes the raw block first and
// the stream starts after that block is complete.
void InstrumentSession::StartStream(std::unique_ptr<InstrumentStream> stream)
{
    m_pendingStream = std::move(stream);
    m_state.heldSinceStream = false;
}

// The limit counts from the time last passed in by the caller, in real milliseconds; the speed
// factor does not shorten it.
void InstrumentSession::Expect(Phase phase, double limitMs)
{
    m_phase = phase;
    m_deadline = m_now + limitMs;
}

void InstrumentSession::BeginHandshake()
{
    m_rx.assign(1, kSync);
    m_tx.clear();
    // The switch to mute happens here, at a sync byte, so an exchange already under way still gets
    // its answers.
    if (m_muteAtSync) m_state.muted = true, m_muteAtSync = false;
    if (m_state.muted) {
        Note("HANDSHAKE muted rx=" + Trace::Hex(m_rx));
        GoIdle();
        return;
    }
    // With dropSyncEvery at 3, the third, sixth and ninth syncs go unanswered. Syncs that arrive
    // while muted, or while the setting is 0, are not counted.
    if (m_state.dropSyncEvery > 0 && ++m_state.syncsSeen % m_state.dropSyncEvery == 0) {
        Note("HANDSHAKE dropped rx=" + Trace::Hex(m_rx));
        GoIdle();
        return;
    }
    Send(kSync);
    Expect(Phase::WaitId, kIdAfterSyncMs);
}

void InstrumentSession::OnIdleByte(uint8_t byte)
{
    if (byte == kSync) {
        BeginHandshake();
        return;
    }
    // Stray control bytes and unread tails of aborted exchanges are dropped.
    Note("BYTE rx=" + Trace::Hex({byte}));
}

void InstrumentSession::Feed(uint8_t byte, double nowMs)
{
    m_now = nowMs;
    // Simulated seconds: 500 ms at speed 10 give 5 s.
    m_state.clockS = nowMs / 1000.0 * m_state.speed;
    // Until the late abort tail has gone out, host bytes wait here unparsed. Otherwise a new sync
    // could be answered ahead of the tail; Poll feeds them back in order right after sending it.
    if (m_lateTailAtMs >= 0) {
        m_heldInput.push_back(byte);
        return;
    }
    // A stalled instrument loses what the host writes; unlike the bytes held above, these are not
    // replayed on resume.
    if (m_stalled) {
        Note("STALLED rx=" + Trace::Hex({byte}));
        return;
    }
    switch (m_phase) {
    case Phase::Idle: OnIdleByte(byte); break;
    case Phase::WaitId: {
        m_rx.push_back(byte);
        const bool own = byte == IdByteForModel(m_state.model) || (m_state.ackAnyId && byte != 0);
        if (own) {
            Send(kAck);
            Note("HANDSHAKE id=" + std::to_string(byte) + " ack rx=" + Trace::Hex(m_rx) +
                 " tx=" + Trace::Hex(m_tx));
            Expect(Phase::WaitCode, kCommandAfterAckMs);
        } else if (byte == kSync) {
            // The new sync belongs to the next handshake, so it is taken off before the unfinished
            // one is traced.
            m_rx.pop_back();
            Note("HANDSHAKE incomplete rx=" + Trace::Hex(m_rx) + " tx=" + Trace::Hex(m_tx));
            BeginHandshake();
        } else {
            // Not our ID: stay silent, so a host probing for its model sees no acknowledge.
            Note("HANDSHAKE id=" + std::to_string(byte) + " noack rx=" + Trace::Hex(m_rx) +
                 " tx=" + Trace::Hex(m_tx));
            GoIdle();
        }
        break;
    }
    case Phase::WaitCode:
        if (byte == kSync) {
            BeginHandshake(); // a bare handshake followed by a new one
            break;
        }
        m_rx.assign(1, byte);
        m_tx.clear();
        m_frame = CommandFrame{};
        m_frame.code = byte;
        Expect(Phase::CodeHigh, kFrameByteMs);
        break;
    case Phase::CodeHigh:
        m_rx.push_back(byte);
        m_frame.code = uint16_t(m_frame.code | (byte << 8));
        // A host that is slow between the code and its count must not have its frame cut in
        // two: only a code that may come alone is taken alone after the short pause.
        Expect(Phase::CountLow,
               CommandRegistry::Instance().NeedsCount(m_frame.code) ? kFrameByteMs : kCodeOnlyMs);
        break;
    case Phase::CountLow:
        // A sync in place of the count's low byte means that the code was a whole command, so it
        // runs before the new handshake is answered.
        if (byte == kSync) {
            Dispatch(); // the code came alone
            BeginHandshake();
            break;
        }
        m_rx.push_back(byte);
        m_frame.count = byte;
        Expect(Phase::CountHigh, kFrameByteMs);
        break;
    case Phase::CountHigh:
        m_rx.push_back(byte);
        m_frame.count |= byte << 8;
        m_wordBytes = 0;
        if (m_frame.count == 0) Dispatch();
        else Expect(Phase::Words, kFrameByteMs);
        break;
    case Phase::Words:
        m_rx.push_back(byte);
        // An even byte index opens a new word with its low half and an odd one fills the high
        // half: 0x34, 0x12 become 0x1234.
        if (m_wordBytes++ % 2 == 0) m_frame.words.push_back(byte);
        else m_frame.words.back() = uint16_t(m_frame.words.back() | (byte << 8));
        // The word list reaches its full size on the low byte of the last word, so the parity test
        // is needed to wait for the high byte. A count of 2 dispatches after the fourth byte, not
        // the third.
        if (m_frame.words.size() == size_t(m_frame.count) && m_wordBytes % 2 == 0) Dispatch();
        else Expect(Phase::Words, kFrameByteMs);
        break;
    case Phase::RawIn:
        if (m_rawOptional && m_raw.empty() && byte == kSync) {
            m_rawDone = nullptr; // the optional block did not come: a new handshake did
            BeginHandshake();
            break;
        }
        m_raw.push_back(byte);
        if (m_raw.size() < m_rawWanted) {
            Expect(Phase::RawIn, kFrameByteMs);
            break;
        }
        m_tx.clear();
        {
            // Handler and data are moved to locals and the phase is reset before the call, so the
            // handler can ask for another block or a stream. FinishFrame below then picks that up.
            RawHandler done = std::move(m_rawDone);
            std::vector<uint8_t> raw = std::move(m_raw);
            m_raw.clear();
            GoIdle();
            if (done) done(*this, raw);
            Note("RAW n=" + std::to_string(raw.size()) + " tx=" + Trace::Hex(m_tx));
        }
        FinishFrame();
        break;
    case Phase::Stream:
        Note(std::string("STREAM rx=") + Trace::Hex({byte}));
        if (!m_stream->OnHostByte(*this, byte)) {
            // A stream that outruns the line waits in the instrument's transmit buffer; an
            // abort empties it but for what the serial port's FIFO already holds.
            size_t dropped = 0;
            if (byte == kAbort && m_out.size() > kTransmitFifoBytes) {
                dropped = m_out.size() - kTransmitFifoBytes;
                m_out.resize(kTransmitFifoBytes);
            }
            // Queued after the trim, so the tail survives it and follows the 16 bytes at most that
            // remain. With a delay, Poll sends it instead. The tail is used up by one abort.
            if (byte == kAbort && !m_state.abortTail.empty()) {
                if (m_state.abortTailMs > 0) {
                    m_lateTail = m_state.abortTail;
                    m_lateTailAtMs = m_now + m_state.abortTailMs;
                } else {
                    Send(m_state.abortTail);
                }
                m_state.abortTail.clear();
            }
            EndStream("host", dropped);
        }
        break;
    }
}

// Runs the command held in m_frame. The order matters: the cell is first brought up to the present
// under the old settings, then the new words are stored and the handler runs. Storing the words
// first would apply the new potential to time that has already passed. An unknown code still
// counts as a frame and is traced, but gets no handler.
void InstrumentSession::Dispatch()
{
    m_tx.clear();
    const CommandRegistry::Entry* entry = CommandRegistry::Instance().Find(
        m_frame.code, m_frame.count, m_state.inchworm ? m_state.model : -1);
    GoIdle();
    m_state.frameOrder[m_frame.code] = ++m_state.frames; // which setting came last
    m_state.UpdateDeposit(m_now); // the deposit of the stripping run grows while the cell plates
    // The cell went on as the last frames left it, held or at open circuit.
    if (m_state.cell)
        m_state.cell->KeepUp(m_state.cellOn, AppliedPotential(m_state), m_state.clockS);
    if (entry) {
        m_state.lastWords[m_frame.code] = m_frame.words;
        entry->handler(*this, m_frame);
    }
    std::string name = entry ? entry->name : "unknown";
    for (char& c : name)
        if (c == ' ') c = '-';
    // Traced after the handler so that tx shows its reply. A reply held back as late is missing
    // here and gets its own LATE line.
    Note("CMD code=" + std::to_string(m_frame.code) + " count=" + std::to_string(m_frame.count) +
         " words=" + Trace::Decimal(m_frame.words) + " rx=" + Trace::Hex(m_rx) +
         " tx=" + Trace::Hex(m_tx) + " name=" + name);
    NoteCell();
    // The stall begins after the command has been carried out, so its reply is already queued. The
    // code is cleared so that the same command does not stall the instrument again after a resume.
    if (m_frame.code == m_stallOnCode) {
        m_stallOnCode = -1;
        m_stalled = true;
        m_stallStart = m_now;
        Note("STALL on code=" + std::to_string(m_frame.code));
    }
    FinishFrame();
}

// Writes a CELL line when the cell switch, the mode or the potential differs from the last one
// noted, and the first time in any case. Potentials less than 1e-7 apart count as equal.
// cellHeldSinceS moves along with these lines, so repeating the same setting does not restart the
// hold time.
void InstrumentSession::NoteCell()
{
    const bool on = m_state.cellOn;
    const double e = AppliedPotential(m_state);
    // In galvanostat mode the setting words control the current, not the potential.
    const bool galvanostat = m_state.Later(kCmdSensitivityWord, kCmdPotentiostatMode);
    if (m_cellNoted && on == m_notedOn && galvanostat == m_notedGalvanostat &&
        std::fabs(e - m_notedE) < 1e-7)
        return;
    m_cellNoted = true;
    m_notedOn = on;
    m_notedE = e;
    m_notedGalvanostat = galvanostat;
    m_state.cellHeldSinceS = m_state.clockS;
    char text[80];
    std::snprintf(text, sizeof text, "CELL on=%d e=%.6f%s", on ? 1 : 0, e,
                  galvanostat ? " galvanostat" : "");
    Note(text);
}

// Decides what follows a finished frame, raw block or stream: a parked raw block first, then a
// parked stream, else idle. The pending fields are emptied as they are taken, so each request is
// started once.
void InstrumentSession::FinishFrame()
{
    if (m_pendingRaw > 0) {
        m_rawWanted = m_pendingRaw;
        m_rawDone = std::move(m_pendingRawDone);
        m_rawOptional = m_pendingRawOptional;
        m_pendingRaw = 0;
        m_pendingRawOptional = false;
        m_raw.clear();
        Expect(Phase::RawIn, m_rawOptional ? kOptionalRawMs : kFrameByteMs);
        return;
    }
    if (m_pendingStream) {
        m_stream = std::move(m_pendingStream);
        m_streamStart = m_now;
        m_streamBytes = 0;
        m_streamHeldS = 0;
        m_phase = Phase::Stream;
        m_tx.clear();
        Note(std::string("STREAM start name=") + m_stream->Name());
        return;
    }
    // A handshake already waiting for its ID must not be reset here.
    if (m_phase != Phase::WaitId) GoIdle();
}

void InstrumentSession::EndStream(const char* why, size_t dropped)
{
    // Must come before the reset, since the name is read from the stream.
    Note(std::string("STREAM end name=") + m_stream->Name() + " by=" + why +
         " bytes=" + std::to_string(m_streamBytes) +
         (dropped ? " dropped=" + std::to_string(dropped) : std::string()));
    m_stream.reset();
    m_holdAtS = -1; // a hold is the one stream's
    GoIdle();
    FinishFrame(); // a stream may chain a raw block or another stream
}

// Gives the stream's own time in simulated seconds, with held time taken out. With a hold at 2 s
// and no standing time, a raw clock of 2.5 s adds 0.5 s to m_streamHeldS and returns 2. At 3 s the
// difference is 2.5 again, another 0.5 s is added and 2 is returned once more, so after a release
// the stream goes on from 2 without a jump.
double InstrumentSession::StreamClock()
{
    double clockS = (m_now - m_streamStart) / 1000.0 * m_state.speed - m_streamHeldS;
    // The hold is on the stream's own timeline: the time it stood paused comes on top.
    const double holdAt = m_holdAtS >= 0 && m_stream ? m_holdAtS + m_stream->StoodS(clockS) : -1;
    if (holdAt >= 0 && clockS > holdAt) {
        if (!m_holdNoted) { // once, for a test waiting for it
            m_holdNoted = true;
            Note("HOLD reached at=" + std::to_string(m_holdAtS) +
                 " bytes=" + std::to_string(m_streamBytes));
        }
        m_streamHeldS += clockS - holdAt;
        clockS = holdAt;
    }
    return clockS;
}

// Reads the steady clock because m_now stands still during a Poll, so a long step could not see
// its time run out by it. With no slice set, the answer is always false.
bool InstrumentSession::SliceSpent() const
{
    return m_sliceMs > 0 && std::chrono::steady_clock::now() >= m_sliceEnd;
}

void InstrumentSession::Poll(double nowMs)
{
    m_now = nowMs;
    if (m_sliceMs > 0)
        m_sliceEnd =
            std::chrono::steady_clock::now() + std::chrono::microseconds(int64_t(m_sliceMs * 1000));
    m_state.clockS = nowMs / 1000.0 * m_state.speed;
    // Stalled, the instrument neither steps a stream nor lets a wait expire; resume shifts both
    // clocks to match.
    if (m_stalled) return;
    if (m_lateTailAtMs >= 0 && m_now >= m_lateTailAtMs) {
        // Cleared before the held bytes are replayed, or Feed would put them straight back into
        // m_heldInput. The swap into a local keeps the loop valid if one of those bytes starts
        // another delay.
        m_lateTailAtMs = -1;
        Send(m_lateTail);
        Note("TAIL late tx=" + Trace::Hex(m_lateTail));
        m_lateTail.clear();
        // What the host wrote meanwhile is read now.
        std::vector<uint8_t> held;
        held.swap(m_heldInput);
        for (uint8_t b : held) Feed(b, m_now);
    }
    if (m_lateReplyAtMs >= 0 && m_now >= m_lateReplyAtMs) {
        m_lateReplyAtMs = -1;
        const std::vector<uint8_t> late = std::move(m_lateReply);
        m_lateReply.clear();
        // Uses Send and not Reply, which could delay the same bytes again. If the instrument was
        // muted meanwhile, they are dropped.
        Send(late);
        Note("LATE tx=" + Trace::Hex(late));
    }
    switch (m_phase) {
    case Phase::Idle: break;
    case Phase::Stream:
        if (!m_stream->Step(*this, StreamClock())) EndStream("self");
        break;
    case Phase::CountLow:
        if (m_now > m_deadline) Dispatch(); // no count word followed: the code came alone
        break;
    default:
        if (m_now > m_deadline) {
            if (m_phase == Phase::RawIn && m_rawOptional && m_raw.empty()) {
                m_rawDone = nullptr; // no optional block came
                GoIdle();
                break;
            }
            // The frame is given up without running its command; the bytes that did arrive go to
            // the trace.
            if (m_phase == Phase::Words || m_phase == Phase::CodeHigh ||
                m_phase == Phase::CountHigh || m_phase == Phase::RawIn)
                Note("TRUNCATED rx=" + Trace::Hex(m_phase == Phase::RawIn ? m_raw : m_rx));
            else if (m_phase == Phase::WaitId)
                Note("HANDSHAKE timeout rx=" + Trace::Hex(m_rx) + " tx=" + Trace::Hex(m_tx));
            m_raw.clear();
            GoIdle();
        }
        break;
    }
}

// Applies one switch line, a verb with an optional argument after the first space, and always
// traces it, marked unknown when it was not understood. Switches such as mux and ackany turn on
// for any argument but "off", including none.
void InstrumentSession::Control(const std::string& line, double nowMs)
{
    m_now = nowMs;
    const size_t space = line.find(' ');
    const std::string verb = line.substr(0, space);
    const std::string arg = space == std::string::npos ? "" : line.substr(space + 1);
    bool known = true;
    if (verb == "mute") {
        // Set before the stream ends, so nothing more can be queued behind the output just
        // cleared.
        m_state.muted = true;
        m_out.clear();
        if (m_stream) EndStream("mute");
        GoIdle();
    } else if (verb == "mute-at-sync") {
        m_muteAtSync = true; // between two exchanges: the next one is the first unanswered
    } else if (verb == "unmute") {
        m_state.muted = false;
    } else if (verb == "garble") {
        m_state.garble = true;
    } else if (verb == "clean") {
        m_state.garble = false;
    } else if (verb == "accessory") {
        m_state.accessoryCode = uint8_t(std::atoi(arg.c_str()));
    } else if (verb == "trigger") {
        m_state.triggerPending = true;
    } else if (verb == "mux") {
        m_state.multiplexer = arg != "off";
    } else if (verb == "stage") {
        // "stage NAME on|off": a positioner fault; an empty calibration block is erased from
        // (or restored to) the memory at once.
        const size_t sp = arg.find(' ');
        const bool on = sp == std::string::npos || arg.substr(sp + 1) != "off";
        known = m_state.stage.SetFault(arg.substr(0, sp), on);
        if (known) StorePiezoCalibration(m_state.stage, InstrumentMemory(m_state));
        else known = SetServiceStageFault(m_state, arg.substr(0, sp), on);
    } else if (verb == "stall") {
        // A second stall keeps the first start time, so resume shifts by the whole pause.
        if (!m_stalled) m_stallStart = nowMs;
        m_stalled = true;
    } else if (verb == "stall-on") {
        m_stallOnCode = std::atoi(arg.c_str()); // hung once it has taken that command, once
    } else if (verb == "resume") {
        // The stream's clock did not run meanwhile: it goes on from where it stood.
        if (m_stalled) {
            // Stalled at 1000 ms and resumed at 1500 ms, the stream start and the current deadline
            // both move 500 ms later.
            m_streamStart += nowMs - m_stallStart;
            m_deadline += nowMs - m_stallStart;
        }
        m_stalled = false;
    } else if (verb == "electrodes") {
        m_state.electrodesOpen = arg == "open"; // "electrodes open|connected"
    } else if (verb == "ackany") {
        m_state.ackAnyId = arg != "off";
    } else if (verb == "hold") {
        // Negative times become 0, because a negative m_holdAtS means no hold.
        m_holdAtS = std::max(0.0, std::atof(arg.c_str()));
        m_holdNoted = false;
    } else if (verb == "release") {
        m_holdAtS = -1;
    } else if (verb == "ocp") {
        // "ocp hold|release": the open-circuit relaxation stands still, or goes on.
        const double clock = nowMs / 1000.0 * m_state.speed;
        // Holding twice, or releasing when nothing is held, changes nothing but still counts as a
        // known command.
        if (arg == "hold" && m_state.relaxHoldFromS < 0) {
            m_state.relaxHoldFromS = clock;
        } else if (arg == "release" && m_state.relaxHoldFromS >= 0) {
            m_state.relaxHeldS += clock - m_state.relaxHoldFromS;
            m_state.relaxHoldFromS = -1;
        } else {
            known = arg == "hold" || arg == "release";
        }
    } else if (verb == "tail") {
        // "tail HEX,HEX,... [MS]"
        m_state.abortTail.clear();
        const size_t sp = arg.find(' ');
        m_state.abortTailMs = sp == std::string::npos ? 0 : std::atof(arg.substr(sp + 1).c_str());
        const std::string bytes = arg.substr(0, sp);
        // An empty list must be skipped: CommaParts would return one empty part, which strtoul
        // turns into a 0 byte. "tail" alone thus clears the tail, while "tail 3F,0A 250" sets two
        // bytes sent 250 ms after the abort.
        if (!bytes.empty())
            for (const std::string& hex : CommaParts(bytes))
                m_state.abortTail.push_back(uint8_t(std::strtoul(hex.c_str(), nullptr, 16)));
    } else if (verb == "lag") {
        // Taken up by the runner at the next host bytes it reads; it then sets the value back to
        // 0, so one command gives one lag.
        m_state.lagMs = std::atof(arg.c_str());
    } else if (verb == "late") {
        // "late CODE MS"
        const size_t sp = arg.find(' ');
        known = sp != std::string::npos;
        if (known) {
            m_state.lateReplyCode = std::atoi(arg.substr(0, sp).c_str());
            m_state.lateReplyMs = std::atof(arg.substr(sp + 1).c_str());
        }
    } else {
        known = false;
    }
    Note(std::string("CONTROL ") + (known ? "" : "unknown ") + line);
}
