/*
 * Wires an emulated instrument to the program's own serial code inside one process. The
 * constructor makes a connected pair of ports, hands one end to g_hComPort and runs the emulator's
 * session on the other in a thread. Tests reach it through the link code, while Trace, Control and
 * WaitFor go through two files in a temporary folder. Those two files are the trace the session
 * writes and the control file the runner reads.
 */
#include "support/LoopbackInstrument.h"

#include "InstrumentRunner.h"
#include "InstrumentSession.h"
#include "Trace.h"
#include "link/LinkState.h"
#include "platform/SerialPort.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace vnk::test {
namespace {

class PortTransport : public InstrumentTransport {
public:
    explicit PortTransport(vnk::SerialPort& port) : m_port(port) {}
    size_t Read(uint8_t* out, size_t max) override { return m_port.Read(out, max); }
    size_t Write(const uint8_t* data, size_t n) override { return m_port.Write(data, n, 0); }
    void WaitReadable(int ms) override { m_port.WaitForData(uint32_t(ms)); }

private:
    vnk::SerialPort& m_port;
};

} // namespace

struct LoopbackInstrument::Impl {
    std::string folder, tracePath, controlPath;
    InstrumentState state;
    ::Trace trace;
    // Each of these is built on earlier members, so the reverse order of destruction drops the
    // transport before the port it holds by reference.
    std::unique_ptr<vnk::SerialPort> end;
    std::unique_ptr<PortTransport> transport;
    std::unique_ptr<InstrumentSession> session;
    std::unique_ptr<InstrumentRunner> runner;
    std::atomic<bool> stop{false};
    std::thread thread;
    // Switches sent so far, which SendControl and SettledTrace use to find their own CONTROL line.
    // It must live as long as the trace file, and being behind the pointer it can advance even in
    // the const Trace().
    int controls = 0;
};

LoopbackInstrument::LoopbackInstrument(InstrumentState state) : m(std::make_unique<Impl>())
{
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/vnk-loopback-XXXXXX";
    m->folder = ::mkdtemp(pattern) ? pattern : "/tmp";
    m->tracePath = m->folder + "/trace.txt";
    m->controlPath = m->folder + "/control.txt";
    if (std::FILE* f = std::fopen(m->controlPath.c_str(), "w")) std::fclose(f);
    m->state = std::move(state);
    m->state.baud = 0; // no pacing in memory
    m->trace.Open(m->tracePath);
    vnk::LoopbackPair pair = vnk::MakeLoopbackPair();
    g_hComPort = std::move(pair.a);
    m->end = std::move(pair.b);
    m->transport = std::make_unique<PortTransport>(*m->end);
    m->session = std::make_unique<InstrumentSession>(m->state, m->trace);
    m->runner = std::make_unique<InstrumentRunner>(*m->session, *m->transport);
    m->runner->SetControlFile(m->controlPath);
    m->thread = std::thread([this] { m->runner->Run(m->stop); });
}

LoopbackInstrument::~LoopbackInstrument()
{
    // The flag must be set before the join, or the join would wait for a runner never told to end.
    // The files go only after the thread that uses them has finished.
    m->stop = true;
    m->thread.join();
    g_hComPort.reset();
    std::error_code ec;
    std::filesystem::remove_all(m->folder, ec);
}

InstrumentState& LoopbackInstrument::State() { return m->state; }

std::vector<TraceEntry> LoopbackInstrument::Trace() const
{
    return SettledTrace(m->controlPath, m->tracePath, m->controls);
}

bool LoopbackInstrument::Control(const std::string& line)
{
    return SendControl(m->controlPath, m->tracePath, line, m->controls);
}

bool LoopbackInstrument::WaitFor(const std::function<bool(const TraceEntry&)>& pred, int ms) const
{
    return WaitForTrace(m->tracePath, pred, ms);
}

} // namespace vnk::test
