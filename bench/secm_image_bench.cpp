// SECM imaging at constant height: a 100 x 100 pixel image (0.5 um pixels, 2 ms each) of
// vnk-instrument's conducting disk in real time (--speed 1) at 115200 baud, the live image
// drawn into a QImage. Reported: pixels per second over the whole run, against the limit the
// line stream and the link allow (one pixel per max(conversion time, transfer time of its
// 4-byte sum)), and their ratio; what is left goes to the line ends (the stream's end, the
// 100 ms pause, the fast axis' return ramp and the slow axis' step).
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Ticks.h"
#include "platform/ui/QPainterSurface.h"
#include "run/AdcCalibration.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kPixels = 100;
constexpr float kIncrTime = 0.002f;
constexpr double kConversionS = 2e-6;
constexpr double kBitsPerByte = 10;

pid_t StartInstrument(const std::string& link)
{
    ::unlink(link.c_str());
    std::vector<std::string> args = {VNK_INSTRUMENT_PATH,
                                     "--link",
                                     link,
                                     "--probe",
                                     "disk",
                                     "--probe-gap",
                                     "5",
                                     "--baud",
                                     "115200",
                                     "--speed",
                                     "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    struct stat st {};
    for (int i = 0; i < 500 && ::lstat(link.c_str(), &st) != 0; ++i) usleep(10000);
    return pid;
}

void SecmImage(benchmark::State& state)
{
    const std::string link = "/tmp/vnk_secm_bench_" + std::to_string(getpid());
    const pid_t instrument = StartInstrument(link);
    if (instrument <= 0) {
        state.SkipWithError("vnk-instrument did not start");
        return;
    }
    setenv("VNK_COM3", link.c_str(), 1);
    g_nComPort = 3;
    g_bFastBaud = 1;
    g_bRetrieveEnabled = 0;
    g_bPiezoStage = 1;
    g_bStepperReset = 1;
    for (int i = 0; i < 4; ++i) g_fAdcOffset[i] = 0, g_fAdcGain[i] = 1, g_afRangeCal[i] = 1;
    QImage image(1000, 750, QImage::Format_RGB32);
    image.fill(Qt::white);
    g_nPlotWidth = image.width();
    g_nPlotHeight = image.height();
    for (auto _ : state) {
        g_fPiezoX = g_fPiezoY = g_fPiezoZ = 42.5f;
        vnk::QPainterSurface surface(&image);
        CRunEngine e;
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = 23;
        e.m_nScanMode = 0;
        e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
        e.m_nSensIndex = e.m_nSensIndex2 = 7;
        e.m_fProbeE = 0.5f;
        e.m_fQuietTime = 0.1f;
        e.m_fIncrTime = kIncrTime;
        e.m_fIncrDist = 0.5f;
        e.m_fXDistance = e.m_fYDistance = kPixels * 0.5f;
        e.m_bCheckConnection = 0;
        for (float& r : e.m_afPiezoRange) r = 85;
        e.m_link.OpenPort();
        const uint32_t start = vnk::GetTickCount();
        e.Run(&surface);
        const double wall = (vnk::GetTickCount() - start) / 1000.0;
        const double pixels = double(e.m_nRowsDone) * e.m_nPixelsX;
        // Per pixel: the conversions the instrument sums (at least its 1 ms floor), or the
        // 4 bytes of the sum on the link, whichever is longer.
        const double conversion = std::max(e.m_fCycles * kConversionS, 0.001);
        const double transfer = 4 * kBitsPerByte / 115200;
        const double limit = 1 / std::max(conversion, transfer);
        state.counters["pixels"] = pixels;
        state.counters["wall_s"] = wall;
        state.counters["pixels_per_s"] = wall > 0 ? pixels / wall : 0;
        state.counters["limit_pixels_per_s"] = limit;
        state.counters["ratio"] = wall > 0 ? pixels / wall / limit : 0;
        CloseComPort();
    }
    ::kill(instrument, SIGTERM);
    ::waitpid(instrument, nullptr, 0);
    ::unlink(link.c_str());
}

} // namespace

BENCHMARK(SecmImage)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
