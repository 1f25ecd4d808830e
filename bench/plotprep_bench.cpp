// Plot-array preparation of large present data: what one call costs per technique form, on
// data lengths from 256K points to the largest (16M points).
#include "view/PlotDataState.h"
#include "view/PlotModeTechniques.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

struct BenchDoc {
    std::vector<float> x, y, y2, dx, dy;
    PlotDataState s;
    BenchDoc(int technique, int points, long long length)
        : x(size_t(length)), y(size_t(length)), y2(size_t(length)), dx(size_t(length)),
          dy(size_t(length))
    {
        for (long long i = 0; i < length; ++i) {
            x[size_t(i)] = float(1.0 + i % 1000);
            y[size_t(i)] = float(std::sin(0.001 * i));
        }
        s.m_pfX = x.data();
        s.m_pfY = y.data();
        s.m_pfY2 = y2.data();
        s.m_pfDataX = dx.data();
        s.m_pfDataY = dy.data();
        s.dataLength = length;
        s.m_nTechnique = technique;
        s.m_nPoints = s.m_nDataPoints = points;
    }
};

// Cyclic voltammetry on a time axis: the copy, the time axis and the segment range.
void BM_CvTimeAxis(benchmark::State& state)
{
    const long long length = state.range(0);
    BenchDoc d(plottech::CV, int(length), length);
    d.s.g_bCvTimeDisplay = true;
    d.s.m_fScanRate = 0.1f;
    d.s.m_fSampleInterval = 0.001f;
    d.s.m_bNoSegments = true;
    for (auto _ : state) PreparePlotArrays(d.s);
    state.SetItemsProcessed(state.iterations() * length);
}
BENCHMARK(BM_CvTimeAxis)->Arg(1 << 18)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

// Impedance Bode form over two blocks (a table row with two curves).
void BM_ImpedanceBode(benchmark::State& state)
{
    const long long length = state.range(0);
    BenchDoc d(plottech::IMP, int(length / 4), length);
    d.s.m_nDataPlotMode = 1;
    for (auto _ : state) PreparePlotArrays(d.s);
    state.SetItemsProcessed(state.iterations() * length / 4);
}
BENCHMARK(BM_ImpedanceBode)->Arg(1 << 18)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

// Chronopotentiometry dE/dt through the data-processing engine.
void BM_PotentialDerivative(benchmark::State& state)
{
    const long long length = state.range(0);
    BenchDoc d(plottech::CP, int(length / 2), length);
    d.s.m_nDataPlotMode = 1;
    d.s.m_fSampleInterval = 0.01f;
    for (auto _ : state) PreparePlotArrays(d.s);
    state.SetItemsProcessed(state.iterations() * length / 2);
}
BENCHMARK(BM_PotentialDerivative)->Arg(1 << 18)->Arg(1 << 22)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
