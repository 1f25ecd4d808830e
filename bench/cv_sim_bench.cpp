// CV simulation: one 1000-point reversible CV (A + e = B) and one 1000-point EC CV
// (A + e = B, B = C), diffusive system, 1 mV steps, from 0.25 V to -0.25 V and back; and the
// preparation (parse, constants, cycles, equilibrium) of a twelve-line mechanism of ten
// electron transfers between A and B and two lines out to D, whose cycle search from D meets
// some ten million walks that never close.
#include "sim/CCvSimulator.h"
#include "sim/CSimMechanism.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CSimMechanism Setup(const char* text)
{
    CSimMechanism m;
    m.m_bQuiet = true;
    auto& s = m.m_setup;
    s.fInitE = 0.25f;
    s.fHighE = 0.25f;
    s.fLowE = -0.25f;
    s.fScanRate = 0.1f;
    s.fSegments = 2;
    s.afConc[1] = 1e-3f;
    s.afKoKf[1] = 1.0f;
    s.afKoKf[2] = 5.0f;
    s.afEoKb[2] = 0.5f;
    m.Prepare(text);
    return m;
}

void Simulate(benchmark::State& state, const char* text)
{
    const CSimMechanism m = Setup(text);
    for (auto _ : state) {
        CCvSimulator sim(65536);
        sim.TakeSetup(m.m_setup, 0);
        sim.Run();
        benchmark::DoNotOptimize(sim.m_pfI.data());
        state.counters["points"] = sim.m_nPoints;
    }
}

void BM_CvSimReversible1000(benchmark::State& state) { Simulate(state, "A + e = B"); }
void BM_CvSimEC1000(benchmark::State& state) { Simulate(state, "A + e = B\r\nB = C"); }

void BM_PrepareTenLinesBetweenTwoSpecies(benchmark::State& state)
{
    std::string text = "A + e = B\r\nB + e = A\r\n";
    for (int k = 3; k <= 10; ++k) text += "A + e = B\r\n";
    text += "C + e = D\r\nB + e = D";
    for (auto _ : state) {
        CSimMechanism m;
        m.m_bQuiet = true;
        m.m_setup.afConc[1] = 1e-3f;
        benchmark::DoNotOptimize(m.Prepare(text));
        state.counters["walk steps"] = m.m_nCycleWalkSteps;
    }
}

} // namespace

BENCHMARK(BM_PrepareTenLinesBetweenTwoSpecies)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CvSimReversible1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CvSimEC1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
