#include "support/InstrumentProcess.h"

#include "link/HeldCell.h"
#include "support/CellCheck.h"
#include "support/RunRecords.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vnk::test {
namespace {
constexpr int kStartLimitMs = 30000;
constexpr int kInstrumentNiceStep = 5;
constexpr int kTestNiceStep = 5;
constexpr int kCellCheckSettleMs = 3000;

// The time of a check's first finding (" at <ms> ms").
double FirstFindingMs(const std::string& finding)
{
    const size_t at = finding.find(" at ");
    return at == std::string::npos ? 0 : std::strtod(finding.c_str() + at + 4, nullptr);
}

// The cell check's measure of the runs and the Control menu's cell commands: what their
// users entered (support/RunRecords.h), or what the program asked for where
// VNK_CELL_MEASURE is "asked".
bool OwnMeasure()
{
    const char* v = std::getenv("VNK_CELL_MEASURE");
    return !(v && std::string(v) == "asked");
}

// A test that talks to the instrument times a real conversation, as the program does with
// the machine to itself: the test program runs a step ahead of whatever else the machine
// runs (the threads it starts from now on, the port's reader among them, inherit it), and
// the instrument a step ahead of the test. Without the right to raise it, nothing changes.
void RaiseTestPriority()
{
    static const bool raised = [] {
        (void)::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) - kTestNiceStep);
        return true;
    }();
    (void)raised;
}
} // namespace

namespace {

// The tests' redox couple holds 1 mM of the reduced form (their currents are worked for it)
// unless a test names its own concentration; the instrument's own default is the README's
// 0.25 mM.
void PinTestCoupleConcentration(std::vector<std::string>& argv)
{
    static const char* const kCoupleOptions[] = {
        "--redox", "--e0",    "--n",      "--diff", "--area",          "--cdl",   "--ru",
        "--temp",  "--ratio", "--volume", "--k0",   "--mass-transfer", "--alpha", "--collection"};
    bool couple = false;
    for (const std::string& a : argv) {
        if (a == "--conc") return;
        for (const char* o : kCoupleOptions) couple = couple || a == o;
    }
    if (couple) argv.insert(argv.end(), {"--conc", "1e-6"});
}

} // namespace

InstrumentProcess::InstrumentProcess(std::vector<std::string> args, int comPort, bool isolate)
    : m_comPort(comPort)
{
    char pattern[] = "/tmp/vnk-instrument-XXXXXX";
    if (!::mkdtemp(pattern)) {
        m_error = "no temporary folder";
        return;
    }
    m_folder = pattern;
    m_linkPath = m_folder + "/com" + std::to_string(comPort);
    m_tracePath = m_folder + "/trace.txt";
    m_controlPath = m_folder + "/control.txt";
    if (std::FILE* f = std::fopen(m_controlPath.c_str(), "w")) std::fclose(f);

    m_argv = {VNK_INSTRUMENT_PATH, "--link",    m_linkPath,   "--trace",
              m_tracePath,         "--control", m_controlPath};
    m_argv.insert(m_argv.end(), args.begin(), args.end());
    PinTestCoupleConcentration(m_argv);
    if (!Launch()) return;
    if (isolate) IsolatePorts(comPort);
    SetEnv("VNK_COM" + std::to_string(comPort), m_linkPath);
}

bool InstrumentProcess::Launch()
{
    std::vector<std::string> argv = m_argv;

    RaiseTestPriority();
    WatchRuns();
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        m_error = "no pipe";
        return false;
    }
    const pid_t parent = ::getpid();
    m_pid = ::fork();
    if (m_pid == 0) {
        // The instrument dies with the test program, however that ends (a crash, a timeout's
        // kill): no destructor runs then, and an instrument left behind would hold the output
        // pipe of whatever started the test. The signal stays set across execv.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127); // the test program died before the call
        ::dup2(out[1], STDOUT_FILENO);
        // The instrument answers within its own deadlines whatever else the machine runs: it
        // runs a step ahead of the test program when the system lets it.
        (void)::setpriority(PRIO_PROCESS, 0, ::getpriority(PRIO_PROCESS, 0) - kInstrumentNiceStep);
        std::vector<char*> cargs;
        for (std::string& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (m_pid < 0) {
        ::close(out[0]);
        m_error = "fork failed";
        return false;
    }
    // The first line of its output is the device path.
    std::string line;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 50) > 0) {
            char buf[256];
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, size_t(n));
        }
    }
    ::close(out[0]);
    m_frameBase = HeldCellFrames();
    m_cellChecked = false;
    if (line.find('\n') == std::string::npos) {
        m_error = "vnk-instrument printed no device path";
        Stop();
        return false;
    }
    m_devicePath = line.substr(0, line.find('\n'));
    return true;
}

void InstrumentProcess::CheckCell()
{
    if (m_cellChecked || m_devicePath.empty()) return;
    m_cellChecked = true;
    const std::vector<TraceEntry> trace =
        Alive() ? SettledTrace(m_controlPath, m_tracePath, m_controls, kCellCheckSettleMs)
                : ReadTraceFile(m_tracePath);
    const uint64_t sent = HeldCellFrames() - m_frameBase;
    const std::vector<CellAsk> asks = CellAsksSince(m_frameBase);
    const bool own = OwnMeasure();
    const std::vector<RunRecord> runs = RunsSince(m_frameBase);
    const std::string beyond = own ? CellBeyondEntered(trace, asks, runs, m_frameBase, sent)
                                   : CellBeyondAsked(trace, asks, m_frameBase, sent);
    const std::string offCell = own ? ReadingsOffTheCell(trace, runs, m_frameBase, sent) : "";
    if (!beyond.empty())
        ADD_FAILURE() << "the connected cell carried a potential nobody "
                      << (own ? "entered" : "asked for") << ":" << beyond;
    if (!offCell.empty())
        ADD_FAILURE() << "a potential-controlled run read with the cell off:" << offCell;
    if (!beyond.empty() || !offCell.empty()) {
        PrintTraceTail();
        PrintTraceAround(FirstFindingMs(beyond.empty() ? offCell : beyond));
    }
}

bool InstrumentProcess::PowerCycle(const std::function<void()>& whileOff)
{
    CheckCell();
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    if (whileOff) whileOff();
    // The new instrument starts with no switches of its own: the old control lines go.
    if (std::FILE* f = std::fopen(m_controlPath.c_str(), "w")) std::fclose(f);
    m_controls = 0;
    m_devicePath.clear();
    return Launch();
}

InstrumentProcess::~InstrumentProcess()
{
    Stop();
    for (auto it = m_savedEnv.rbegin(); it != m_savedEnv.rend(); ++it) {
        if (it->second.first) ::setenv(it->first.c_str(), it->second.second.c_str(), 1);
        else ::unsetenv(it->first.c_str());
    }
    if (!m_folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }
}

void InstrumentProcess::SetEnv(const std::string& name, const std::string& value)
{
    const char* old = std::getenv(name.c_str());
    m_savedEnv.push_back({name, {old != nullptr, old ? old : ""}});
    ::setenv(name.c_str(), value.c_str(), 1);
}

void InstrumentProcess::IsolatePorts(int except)
{
    for (int n = 1; n <= 12; ++n)
        if (n != except)
            SetEnv("VNK_COM" + std::to_string(n), m_folder + "/absent-com" + std::to_string(n));
}

bool InstrumentProcess::Alive() const
{
    if (m_pid <= 0) return false;
    // An ended child that nobody has waited for still answers kill(pid, 0): its state says.
    std::FILE* f = std::fopen(("/proc/" + std::to_string(m_pid) + "/stat").c_str(), "r");
    if (!f) return false;
    char state = 0;
    const bool read = std::fscanf(f, "%*d (%*[^)]) %c", &state) == 1;
    std::fclose(f);
    return read && state != 'Z' && state != 'X';
}

std::vector<TraceEntry> InstrumentProcess::Trace() const
{
    if (!Alive()) return ReadTraceFile(m_tracePath);
    return SettledTrace(m_controlPath, m_tracePath, m_controls);
}

void InstrumentProcess::PrintTraceAround(double ms, size_t before, size_t after) const
{
    const auto t = ReadTraceFile(m_tracePath);
    size_t at = 0;
    while (at < t.size() && t[at].ms < ms) ++at;
    const size_t from = at > before ? at - before : 0;
    std::printf("the instrument's trace about %.1f ms:\n", ms);
    for (size_t i = from; i < t.size() && i < at + after; ++i)
        std::printf("%s\n", t[i].line.c_str());
}

void InstrumentProcess::PrintTraceTail(size_t lines) const
{
    const auto t = ReadTraceFile(m_tracePath);
    const size_t from = t.size() > lines ? t.size() - lines : 0;
    std::printf("last lines of the instrument's trace:\n");
    for (size_t i = from; i < t.size(); ++i) std::printf("%s\n", t[i].line.c_str());
}

bool InstrumentProcess::WaitFor(const std::function<bool(const TraceEntry&)>& pred, int ms) const
{
    return WaitForTrace(m_tracePath, pred, ms);
}

bool InstrumentProcess::Control(const std::string& line)
{
    return SendControl(m_controlPath, m_tracePath, line, m_controls);
}

void InstrumentProcess::Signal(int sig)
{
    if (m_pid > 0) ::kill(m_pid, sig);
}

bool InstrumentProcess::Running()
{
    if (m_pid <= 0) return false;
    int status = 0;
    if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        return false;
    }
    return true;
}

void InstrumentProcess::Stop()
{
    CheckCell();
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

} // namespace vnk::test
