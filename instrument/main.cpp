// vnk-instrument: the emulated instrument on a pseudo-terminal. Prints the device path as
// its first line of output; SIGUSR1 mutes it, SIGUSR2 unmutes it, SIGTERM/SIGINT end it.
#include "InstrumentOptions.h"
#include "InstrumentRunner.h"
#include "InstrumentSession.h"
#include "Pty.h"
#include "Trace.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::atomic<bool> g_stop{false};
std::atomic<int> g_signalMute{0};

void OnSignal(int sig)
{
    if (sig == SIGUSR1) g_signalMute = 1;
    else if (sig == SIGUSR2) g_signalMute = 2;
    else g_stop = true;
}

// Replaces PATH by a symlink to the device; an existing regular file is never removed.
bool MakeLink(const std::string& path, const std::string& target)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            std::fprintf(stderr, "vnk-instrument: %s exists and is not a symlink\n", path.c_str());
            return false;
        }
        ::unlink(path.c_str());
    }
    if (::symlink(target.c_str(), path.c_str()) != 0) {
        std::perror("vnk-instrument: symlink");
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    InstrumentOptions options = ParseInstrumentOptions(argc, argv);
    if (options.help) {
        std::fputs(InstrumentUsage().c_str(), stdout);
        return 0;
    }
    if (!options.error.empty()) {
        std::fprintf(stderr, "vnk-instrument: %s\n%s", options.error.c_str(),
                     InstrumentUsage().c_str());
        return 2;
    }
    Pty pty;
    if (!pty.Open()) {
        std::perror("vnk-instrument: pseudo-terminal");
        return 1;
    }
    Trace trace;
    if (!options.tracePath.empty() && !trace.Open(options.tracePath)) {
        std::perror("vnk-instrument: trace file");
        return 1;
    }
    if (!options.linkPath.empty() && !MakeLink(options.linkPath, pty.SlavePath())) return 1;

    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2}) ::sigaction(sig, &sa, nullptr);

    InstrumentSession session(options.state, trace);
    InstrumentRunner runner(session, pty);
    runner.SetControlFile(options.controlPath);
    std::printf("%s\n", pty.SlavePath().c_str());
    std::fflush(stdout);

    while (!g_stop) {
        if (const int m = g_signalMute.exchange(0)) runner.Post(m == 1 ? "mute" : "unmute");
        runner.RunOnce();
    }
    if (!options.linkPath.empty()) ::unlink(options.linkPath.c_str());
    return 0;
}
