// A long cyclic voltammogram streamed by vnk-instrument (its redox couple) over a
// pseudo-terminal into the real run code, with the live display drawing into a QImage:
//   paced:   real time at 115200 baud, 3 V/s with 1 mV points (3000 words/s, the fast
//            link's real-time limit), 10 segments of 1 V: 10000 points;
//   unpaced: the same sweep with the instrument's clock 200 times faster (600000 points/s
//            asked for; the pacing then allows 2.3 MB/s), so the program is the bottleneck.
// Reported per run: points/s taken in, points lost (expected minus stored; must be 0),
// CPU time of the program per point (the instrument runs in its own process).
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "platform/ui/QPainterSurface.h"
#include "run/AdcCalibration.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "run/RunControl.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

pid_t StartInstrument(const std::string& link, const std::string& speed)
{
    ::unlink(link.c_str());
    std::vector<std::string> args = {
        VNK_INSTRUMENT_PATH, "--link", link, "--redox", "--baud", "115200", "--speed", speed};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    struct stat st {};
    for (int i = 0; i < 500 && ::lstat(link.c_str(), &st) != 0; ++i) usleep(10000);
    return pid;
}

void StreamCv(benchmark::State& state, const char* speed)
{
    const std::string link = "/tmp/vnk_cv_bench_" + std::to_string(getpid());
    const pid_t instrument = StartInstrument(link, speed);
    if (instrument <= 0) {
        state.SkipWithError("vnk-instrument did not start");
        return;
    }
    setenv("VNK_COM3", link.c_str(), 1);
    g_nComPort = 3;
    g_bFastBaud = 1;
    g_bRetrieveEnabled = 0;
    for (int i = 0; i < 4; ++i) g_fAdcOffset[i] = 0, g_fAdcGain[i] = 1, g_afRangeCal[i] = 1;
    QImage image(1000, 750, QImage::Format_RGB32);
    image.fill(Qt::white);
    g_nPlotWidth = image.width();
    g_nPlotHeight = image.height();
    for (auto _ : state) {
        vnk::QPainterSurface surface(&image);
        CRunEngine e;
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = 0;
        e.m_fInitE = -0.3f, e.m_fHighE = 0.7f, e.m_fLowE = -0.3f;
        e.m_fScanRate = 3.0f;
        e.m_fSampleInterval2 = 0.001f;
        e.m_fSegments = e.m_fCycles = 10;
        e.m_fInitPN = 1;
        e.m_fSensitivity = 1e-4f;
        e.m_nSensIndex = 3;
        e.m_fQuietTime = 0;
        e.m_bCheckConnection = 0;
        e.m_link.OpenPort();
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = CpuSeconds();
        e.Run(&surface);
        const double acquisition =
            (vnk::GetTickCount() - e.m_dwStartTick) / 1000.0; // with the end of run
        const double cpu = CpuSeconds() - c0;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const int expected = 10000;
        state.counters["points"] = e.m_nPoints;
        state.counters["points_lost"] = expected - e.m_nPoints;
        state.counters["points_per_s"] = e.m_nPoints / wall; // the whole run, pre-run included
        state.counters["acq_points_per_s"] = acquisition > 0 ? e.m_nPoints / acquisition : 0;
        state.counters["cpu_us_per_point"] = e.m_nPoints ? cpu / e.m_nPoints * 1e6 : 0;
        state.counters["mode"] = e.m_wAcqMode;
        CloseComPort();
    }
    ::kill(instrument, SIGTERM);
    ::waitpid(instrument, nullptr, 0);
    ::unlink(link.c_str());
}

} // namespace

BENCHMARK_CAPTURE(StreamCv, paced_115200, "1")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(StreamCv, unpaced, "200")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
