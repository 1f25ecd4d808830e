// Circuit fits of synthetic spectra (71 frequencies, 1 MHz down to 0.01 Hz, 1 % noise), from
// the inserted element values: R0-(R1||C1) with 3 free parameters, a Randles circuit with a
// constant phase element and a Warburg (5), and two arcs with constant phase elements (7).
// Reported: the wall time of one whole fit (all starts and searches) on the calling thread.
#include "CircuitSpectra.h"
#include "sim/CircuitFit.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>

namespace {

using vnk::test::FitCase;

void Fit(benchmark::State& state, FitCase c)
{
    vnk::test::CircuitBuilder b;
    vnk::test::BuildFitCase(b, c);
    CImpSim& s = b.Sim();
    vnk::test::FillSpectrum(s, 0.01);
    vnk::test::ResetToInsertedValues(s);
    s.PrepareFitData();
    circuit::FitProblem p;
    p.nNodes = s.m_nNodes;
    std::copy(std::begin(s.m_elements), std::end(s.m_elements), p.nodes);
    const int n = s.m_nFreqCount;
    p.w.assign(s.m_fOmega, s.m_fOmega + n);
    p.sqrtW.assign(s.m_fSqrtOmega, s.m_fSqrtOmega + n);
    p.zre.assign(s.m_fZreExp, s.m_fZreExp + n);
    p.zim.assign(s.m_fZimExp, s.m_fZimExp + n);
    std::atomic<bool> stop{false};
    double residual = 0;
    for (auto _ : state) {
        const circuit::FitOutcome out = circuit::RunFit(p, stop);
        residual = out.residual;
        benchmark::DoNotOptimize(residual);
    }
}

void BM_Fit3(benchmark::State& s) { Fit(s, FitCase::RC3); }
void BM_Fit5(benchmark::State& s) { Fit(s, FitCase::Randles5); }
void BM_Fit7(benchmark::State& s) { Fit(s, FitCase::TwoArc7); }
BENCHMARK(BM_Fit3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fit5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fit7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
