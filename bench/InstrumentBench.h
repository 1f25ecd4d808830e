#pragma once
// What the benches that run a procedure against vnk-instrument share: the instrument started
// on a pseudo-terminal link and stopped again, the program pointed at it at 115200 baud with
// nominal calibrations, the image the live display draws into, and a main with an offscreen
// application. The including program defines VNK_INSTRUMENT_PATH.
#include "link/LinkState.h"
#include "run/AdcCalibration.h"
#include "run/LiveDisplay.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace bench {

// vnk-instrument on its own link (named after the bench and this process) with the cell
// arguments given, at 115200 baud, stopped and its link removed when this goes.
class Instrument {
public:
    Instrument(const std::string& name, std::vector<std::string> cell)
        : m_link("/tmp/vnk_" + name + "_bench_" + std::to_string(getpid()))
    {
        ::unlink(m_link.c_str());
        std::vector<std::string> args = {VNK_INSTRUMENT_PATH, "--link", m_link};
        args.insert(args.end(), cell.begin(), cell.end());
        args.insert(args.end(), {"--baud", "115200"});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) m_pid = -1;
        struct stat st {};
        for (int i = 0; m_pid > 0 && i < 500 && ::lstat(m_link.c_str(), &st) != 0; ++i)
            usleep(10000);
    }
    ~Instrument()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::unlink(m_link.c_str());
    }
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // False (the bench told) when the instrument did not start; the program is pointed at it
    // otherwise.
    bool Ready(benchmark::State& state) const
    {
        if (m_pid <= 0) {
            state.SkipWithError("vnk-instrument did not start");
            return false;
        }
        setenv("VNK_COM3", m_link.c_str(), 1);
        g_nComPort = 3;
        g_bFastBaud = 1;
        g_bRetrieveEnabled = 0;
        for (int i = 0; i < 4; ++i) g_fAdcOffset[i] = 0, g_fAdcGain[i] = 1, g_afRangeCal[i] = 1;
        return true;
    }

    // The CPU time (s) the instrument's process has taken so far, user and system.
    double CpuSeconds() const
    {
        FILE* f = std::fopen(("/proc/" + std::to_string(m_pid) + "/stat").c_str(), "r");
        if (!f) return 0;
        char text[1024] = {};
        const size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        text[n] = 0;
        // Fields 14 and 15 (utime, stime, in clock ticks) follow the ")" that ends field 2.
        const char* p = std::strrchr(text, ')');
        unsigned long user = 0, system = 0;
        if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user,
                              &system) != 2)
            return 0;
        return double(user + system) / double(sysconf(_SC_CLK_TCK));
    }

private:
    std::string m_link;
    pid_t m_pid = -1;
};

// A white 1000 x 750 image as the live display's drawing area.
inline QImage LiveImage()
{
    QImage image(1000, 750, QImage::Format_RGB32);
    image.fill(Qt::white);
    g_nPlotWidth = image.width();
    g_nPlotHeight = image.height();
    return image;
}

// The registered benchmarks run under an offscreen application.
inline int RunBenchmarks(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
