// SECM imaging at constant height: a 100 x 100 pixel image (0.5 um pixels, 2 ms each) of
// vnk-instrument's conducting disk in real time (--speed 1) at 115200 baud, the live image
// drawn into a QImage. Reported: pixels per second over the whole run, against the limit the
// line stream and the link allow (one pixel per max(conversion time, transfer time of its
// 4-byte sum)), and their ratio; what is left goes to the line ends (the stream's end, the
// 100 ms pause, the fast axis' return ramp and the slow axis' step).
#include "InstrumentBench.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "platform/ui/QPainterSurface.h"
#include "run/CRunEngine.h"
#include "stage/StageGlobals.h"

#include <QImage>

#include <algorithm>
#include <string>

namespace {

constexpr int kPixels = 100;
constexpr float kIncrTime = 0.002f;
constexpr double kConversionS = 2e-6;
constexpr double kBitsPerByte = 10;

void SecmImage(benchmark::State& state)
{
    const bench::Instrument instrument("secm",
                                       {"--probe", "disk", "--probe-gap", "5", "--speed", "1"});
    if (!instrument.Ready(state)) return;
    g_bPiezoStage = 1;
    g_bStepperReset = 1;
    QImage image = bench::LiveImage();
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
}

} // namespace

BENCHMARK(SecmImage)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
