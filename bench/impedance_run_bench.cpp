// An A.C. impedance run frequency by frequency, 100 kHz down to 0.1 Hz at 10 points a
// decade, against vnk-instrument's Randles cell in real time (--speed 1) at 115200 baud,
// with the live display drawing into a QImage. Reported: the wall time of the frequency loop
// over its physical floor, the sum of the acquisition times the measurement needs at each
// frequency (the record of N samples in the bands above 100 Hz, the averaged periods below).
#include "InstrumentBench.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "platform/ui/QPainterSurface.h"
#include "run/CRunEngine.h"
#include "run/ImpedanceBands.h"

#include <QImage>

#include <cmath>
#include <string>

namespace {

// The acquisition time the band's method needs at frequency f (s).
double FloorSeconds(int band, double f, const float* cycles)
{
    if (band <= 2) return 2048 * 254 / 5e7; // at most one record at the slowest divider
    if (band == 3) return 1024 * 0.0002;
    const double a = cycles[band];
    const double periods =
        band <= 5 ? std::max(1.0, std::trunc(f * a)) : std::max(1.0, std::trunc(a + 0.1));
    return periods / f;
}

void ImpedanceRun(benchmark::State& state)
{
    const bench::Instrument instrument("imp", {"--randles", "100,1000,1e-6", "--speed", "1"});
    if (!instrument.Ready(state)) return;
    QImage image = bench::LiveImage();
    static const float kCycles[11] = {1, 1, 1, 1, 1, 10, 5, 2, 1, 1, 1};
    for (auto _ : state) {
        vnk::QPainterSurface surface(&image);
        CRunEngine e;
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = 14;
        e.m_nImpMode = 1;
        e.m_fHighFreq = 100000, e.m_fLowFreq = 0.1f;
        e.m_fAmplitude = 0.005f;
        e.m_fQuietTime = 0;
        e.m_bCheckConnection = 0;
        for (int b = 0; b < 11; ++b)
            e.m_anImpBandPoints[b] = 10, e.m_afImpBandCycles[b] = kCycles[b];
        e.m_link.OpenPort();
        e.Run(&surface);
        const double wall = (vnk::GetTickCount() - e.m_dwStartTick) / 1000.0;
        double floor = 0;
        for (int k = 0; k < e.m_nPoints; ++k)
            floor += FloorSeconds(CRunEngine::BandOfFrequency(e.m_pfX[k]), e.m_pfX[k], kCycles);
        state.counters["points"] = e.m_nPoints;
        state.counters["wall_s"] = wall;
        state.counters["floor_s"] = floor;
        state.counters["wall_over_floor"] = floor > 0 ? wall / floor : 0;
        CloseComPort();
    }
}

} // namespace

BENCHMARK(ImpedanceRun)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
