// Data-processing engine on the largest data length, 256K << 6 = 16,777,216 points:
// 7-point least-squares smoothing, 7-point first derivative, cumulative integral and the
// magnitude spectrum of the whole range (one 16M-point transform), four-fold interpolation
// of the first 4M points to 16M and a sixth-order polynomial baseline over all of them.
// Every iteration starts
// from the same signal (restored outside the timing); dataproc_reference.py times the same
// operations with numpy/scipy on the same signal.
#include "view/CDataProc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kPoints = 0x40000 << 6;
constexpr float kInterval = 0.001f;

// The signal both sides use: y = sin(0.001 k) + 0.1 sin(0.37 k), x = 0.001 k.
const std::vector<float>& Signal()
{
    static const std::vector<float> y = [] {
        std::vector<float> v(kPoints);
        for (int k = 0; k < kPoints; ++k)
            v[k] = static_cast<float>(std::sin(0.001 * k) + 0.1 * std::sin(0.37 * k));
        return v;
    }();
    return y;
}

// One engine for all runs, its arrays touched once so no run pays for first-use page faults.
CDataProc& Engine()
{
    static CDataProc dp(kPoints);
    static const bool ready = [] {
        for (float* a : {dp.m_pfX, dp.m_pfY, dp.m_pfRe, dp.m_pfIm, dp.m_pfBase})
            std::fill(a, a + kPoints, 0.0f);
        for (int k = 0; k < kPoints; ++k) dp.m_pfX[k] = static_cast<float>(0.001 * k);
        return true;
    }();
    (void)ready;
    dp.m_fInterval = kInterval;
    return dp;
}

template <typename Op> void Run(benchmark::State& state, Op op, bool fitArrays = false)
{
    CDataProc& dp = Engine();
    const std::vector<float>& y = Signal();
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(y.begin(), y.end(), dp.m_pfY);
        if (fitArrays) { // the fits take their points from the work arrays
            std::copy(dp.m_pfX, dp.m_pfX + kPoints, dp.m_pfRe);
            std::copy(y.begin(), y.end(), dp.m_pfIm);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(op(dp));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPoints));
}

void BM_Smooth(benchmark::State& state)
{
    Run(state, [](CDataProc& dp) {
        dp.m_nSmoothMode = 0;
        dp.m_nSmoothPoints = 7;
        return dp.Smooth(0, kPoints);
    });
}

void BM_Derivative(benchmark::State& state)
{
    Run(state, [](CDataProc& dp) {
        dp.m_nDerivOrder = 1;
        dp.m_nDerivPoints = 7;
        return dp.Derivative(0, kPoints);
    });
}

void BM_Integrate(benchmark::State& state)
{
    Run(state, [](CDataProc& dp) { return dp.Integrate(0, kPoints); });
}

void BM_FourierSpectrum(benchmark::State& state)
{
    Run(state, [](CDataProc& dp) {
        dp.m_nFtComponent = 0;
        dp.m_nFtXQuantity = 0;
        return dp.FourierSpectrum(0, kPoints);
    });
}

constexpr int kInterpolated = kPoints / 4;

void BM_Interpolate(benchmark::State& state)
{
    Run(state, [](CDataProc& dp) { return dp.Interpolate(0, kInterpolated, 4); });
}

void BM_PolyBaseline(benchmark::State& state)
{
    Run(
        state,
        [](CDataProc& dp) {
            dp.m_nPoints = kPoints;
            return dp.FitOrthogonalBaseline(kPoints, 6);
        },
        true);
}

BENCHMARK(BM_Smooth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Derivative)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Integrate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FourierSpectrum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Interpolate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PolyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
