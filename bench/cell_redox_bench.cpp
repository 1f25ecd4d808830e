// The emulated instrument's redox couple driven as a sweep drives it: one 1 mV sweep unit
// per iteration (a reading of the per-millivolt modes), through the wave and back, at scan
// rates from 0.01 to 10 V/s and at 20 and 500 V/s in 0.1 mV units (the stored fast sweep). The
// faster the scan, the more solver steps a unit takes (none wider than 0.05 mV), so 10 V/s
// is the smallest step a real-time sweep asks for.
// Reported: units_per_s, the readings the couple yields per second of CPU, and link_words_per_s,
// the most 16-bit readings the fast link (115200 baud, 10 bits a byte) carries per second;
// the emulator keeps up while the first is the larger.
#include "cells/CellRedox.h"

#include <benchmark/benchmark.h>

namespace {

void SweepUnits(benchmark::State& state)
{
    const double v = double(state.range(0)) / 100; // V/s
    const double unit = state.range(1) ? 0.0001 : 0.001;
    RedoxOptions o;
    CellRedox cell(o);
    cell.Reset(o.e0 - 0.3);
    double e = o.e0 - 0.3;
    int dir = 1;
    for (auto _ : state) {
        e += dir * unit;
        if (e > o.e0 + 0.3) dir = -1;
        if (e < o.e0 - 0.3) dir = 1;
        benchmark::DoNotOptimize(cell.SweepTo(e, unit / v));
    }
    state.counters["units_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["link_words_per_s"] = 115200.0 / 10 / 2;
}

BENCHMARK(SweepUnits)
    ->ArgNames({"v_cV_s", "tenth_mV"})
    ->Args({1, 0})
    ->Args({10, 0})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({2000, 1})
    ->Args({50000, 1});

// A square wave about E0 (+-25 mV) at f Hz, each half period held as the pulse streams hold
// it: a jump, then the hold. halves_per_s against needed_per_s, the halves of a second of the
// wave: the emulator keeps up while the first is the larger.
void SquareWaveHalves(benchmark::State& state)
{
    const double f = double(state.range(0)), half = 0.5 / f;
    RedoxOptions o;
    CellRedox cell(o);
    cell.Reset(o.e0 - 0.3);
    int k = 0;
    for (auto _ : state) {
        const double e = o.e0 + (++k % 2 ? 0.025 : -0.025);
        cell.Advance(e, 0);
        benchmark::DoNotOptimize(cell.Advance(e, half));
    }
    state.counters["halves_per_s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["needed_per_s"] = 2 * f;
}

BENCHMARK(SquareWaveHalves)->ArgNames({"Hz"})->Arg(10)->Arg(100)->Arg(1000)->Arg(2500)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
