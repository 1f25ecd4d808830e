// A long cyclic voltammogram streamed by vnk-instrument (its redox couple) over a
// pseudo-terminal into the real run code, with the live display drawing into a QImage:
//   paced:   real time at 115200 baud, 3 V/s with 1 mV points (3000 words/s, the fast
//            link's real-time limit), 10 segments of 1 V: 10000 points;
//   unpaced: the same sweep with the instrument's clock 200 times faster (600000 points/s
//            asked for; the pacing then allows 2.3 MB/s), so the program is the bottleneck:
//            the emulated line drops what the port's buffer cannot take, as a real line
//            overruns, so points are lost and the run ends with "Link failed."; the figure
//            is the program's intake rate.
// Reported per run: points/s taken in, points lost (expected minus stored; 0 when paced),
// CPU time of the program per point (the instrument runs in its own process).
#include "InstrumentBench.h"
#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "platform/ui/QPainterSurface.h"
#include "run/CRunEngine.h"

#include <QImage>

#include <chrono>
#include <string>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void StreamCv(benchmark::State& state, const char* speed)
{
    const bench::Instrument instrument("cv", {"--redox", "--speed", speed});
    if (!instrument.Ready(state)) return;
    QImage image = bench::LiveImage();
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

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
