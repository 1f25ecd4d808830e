#include "InstrumentRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {
int64_t SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
constexpr double kControlPollMs = 20;
// A stream's share of real time in one round: what it made goes out before it makes more.
constexpr double kStreamSliceMs = 5;
// A real port's input buffer on the host (the kernel's line buffer).
constexpr double kHostBufferBytes = 4096;
} // namespace

InstrumentRunner::InstrumentRunner(InstrumentSession& session, InstrumentTransport& transport)
    : m_session(session), m_transport(transport), m_startNs(SteadyNs())
{
    m_session.SetStreamSliceMs(kStreamSliceMs);
    m_session.SetLineBacklog([this] { return m_unwritten.size() + m_transport.HostUnread(); });
}

double InstrumentRunner::NowMs() const
{
    return m_clock ? m_clock() : double(SteadyNs() - m_startNs) / 1e6;
}

void InstrumentRunner::Post(const std::string& control) { m_posted = control == "mute" ? 1 : 2; }

void InstrumentRunner::PollControlFile()
{
    const int posted = m_posted.exchange(0);
    if (posted) m_session.Control(posted == 1 ? "mute" : "unmute", NowMs());
    if (m_controlPath.empty()) return;
    std::FILE* f = std::fopen(m_controlPath.c_str(), "r");
    if (!f) return;
    if (std::fseek(f, m_controlOffset, SEEK_SET) == 0) {
        char buf[512];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            m_controlOffset += long(n);
            m_controlPartial.append(buf, n);
        }
    }
    std::fclose(f);
    if (m_controlPartial.find('\n') != std::string::npos) ReadInput();
    size_t nl;
    while ((nl = m_controlPartial.find('\n')) != std::string::npos) {
        const std::string line = m_controlPartial.substr(0, nl);
        m_controlPartial.erase(0, nl + 1);
        if (!line.empty()) m_session.Control(line, NowMs());
    }
}

void InstrumentRunner::FollowHostBaud()
{
    const int host = m_transport.HostBaud();
    int& baud = m_session.State().baud;
    if (host <= 0 || baud <= 0 || host == baud) return;
    if (m_startBaud == 0) m_startBaud = baud;
    baud = host;
    m_pacing = false; // what is still due goes at the new rate from now
}

void InstrumentRunner::WriteDue()
{
    FlushUnwritten();
    if (m_session.PendingOutput() == 0) {
        m_pacing = false;
        return;
    }
    const double now = NowMs();
    const InstrumentState& st = m_session.State();
    const double bytesPerMs = st.baud / 10.0 / 1000.0 * st.speed;
    if (!m_pacing) {
        m_pacing = true;
        m_paceStart = now;
        m_paceSent = 0;
    }
    // One byte may go at once; the rest follow at the line's byte rate (baud 0: no pacing).
    const double due = bytesPerMs > 0 ? 1.0 + (now - m_paceStart) * bytesPerMs - m_paceSent : 1e9;
    size_t allowed = due >= 1.0 ? size_t(std::min(due, 1e9)) : 0;
    uint8_t buf[1024];
    while (allowed > 0 && m_session.PendingOutput() > 0) {
        const size_t n = m_session.TakeOutput(buf, std::min(allowed, sizeof buf));
        m_unwritten.insert(m_unwritten.end(), buf, buf + n);
        m_paceSent += double(n);
        allowed -= n;
    }
    FlushUnwritten();
}

void InstrumentRunner::FlushUnwritten()
{
    size_t written = 0;
    while (written < m_unwritten.size()) {
        const size_t w =
            m_transport.Write(m_unwritten.data() + written, m_unwritten.size() - written);
        if (w == 0) break;
        written += w;
    }
    m_unwritten.erase(m_unwritten.begin(), m_unwritten.begin() + long(written));
    if (m_unwritten.empty()) {
        m_refusedSinceMs = -1;
        return;
    }
    // What the host's side does not take yet waits, as in the kernel buffer of a real port:
    // a pseudo-terminal holds only some 16 KB, which a stream at --speed fills in moments. It
    // is lost, as in an overrun, only when the host has taken nothing for as long as a real
    // port's buffer would last at the line's own rate.
    const double now = NowMs();
    if (written > 0 || m_refusedSinceMs < 0) {
        m_refusedSinceMs = now;
        return;
    }
    // A host that set a faster line is given the time its buffer lasts at the rate the
    // instrument started at, the slower of the two: a busy machine that holds its reader back
    // a moment loses nothing.
    const int baud =
        m_startBaud > 0 ? std::min(m_startBaud, m_session.State().baud) : m_session.State().baud;
    const double overrunMs = baud > 0 ? kHostBufferBytes / (baud / 10.0) * 1000.0 : 1000.0;
    if (now - m_refusedSinceMs < overrunMs) return;
    m_session.Note("LINE overrun dropped=" + std::to_string(m_unwritten.size()));
    m_unwritten.clear();
    m_refusedSinceMs = -1;
}

void InstrumentRunner::Feed(const uint8_t* bytes, size_t n)
{
    const double now = NowMs();
    for (size_t i = 0; i < n; ++i) {
        m_session.Feed(bytes[i], now);
        WriteDue(); // answer each step of an exchange at once
    }
}

void InstrumentRunner::ReadInput()
{
    uint8_t buf[4096];
    size_t n;
    while ((n = m_transport.Read(buf, sizeof buf)) > 0) {
        FollowHostBaud();
        InstrumentState& st = m_session.State();
        if (st.lagMs > 0 && m_lagEndMs < 0) {
            m_lagEndMs = NowMs() + st.lagMs;
            st.lagMs = 0;
        }
        if (m_lagEndMs >= 0) m_lagged.insert(m_lagged.end(), buf, buf + n);
        else Feed(buf, n);
    }
    if (m_lagEndMs >= 0 && NowMs() >= m_lagEndMs) {
        m_lagEndMs = -1;
        const std::vector<uint8_t> late = std::move(m_lagged);
        m_lagged.clear();
        Feed(late.data(), late.size());
    }
}

void InstrumentRunner::RunOnce()
{
    const bool busy =
        m_session.PendingOutput() > 0 || !m_unwritten.empty() || m_session.StreamRunning();
    m_transport.WaitReadable(busy ? 1 : 5);
    ReadInput();
    if (m_lagEndMs >= 0) return; // the lagging instrument does nothing meanwhile
    m_session.Poll(NowMs());
    WriteDue();
    const double now = NowMs();
    if (now - m_lastControlPoll >= kControlPollMs) {
        m_lastControlPoll = now;
        PollControlFile();
    }
}

void InstrumentRunner::Run(const std::atomic<bool>& stop)
{
    while (!stop) RunOnce();
}
