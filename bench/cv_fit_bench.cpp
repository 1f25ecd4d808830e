// CV fit: seven free parameters (two electron-transfer lines, A + e = B and B + e = C, each
// with ko, Eo and alpha, and the double-layer capacitance) fitted to a 1000-point CV made by
// the fitter's own computation from known constants, from the start values the curve
// suggests, until the error falls below 0.01.
#include "sim/CCvFitter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

namespace {

std::unique_ptr<CCvFitter> Fitter(const std::vector<float>& current,
                                  const char* mechanism = "A + e = B\r\nB + e = C")
{
    auto f = std::make_unique<CCvFitter>();
    CSimMechanism& m = f->m_mech;
    m.m_bQuiet = true;
    auto& s = m.m_setup;
    s.fInitE = 0.25f;
    s.fHighE = 0.25f;
    s.fLowE = -0.25f;
    s.fScanRate = 0.1f;
    s.fSegments = 2;
    s.afConc[1] = 1e-3f;
    m.m_strWork = mechanism;
    m.ParseMechanism();
    f->m_afCurrent = current;
    f->m_nPoints = static_cast<int>(current.size());
    f->m_fInitE = 0.25f;
    f->m_fHighE = 0.25f;
    f->m_fLowE = -0.25f;
    f->m_fScanRate = 0.1f;
    f->m_fSegments = 2;
    f->m_fSampleInterval = 0.001f;
    f->m_bDimensionless = 0;
    f->m_bStopRequest = 0;
    return f;
}

// The curve of the known constants: everything held, nothing iterates.
std::vector<float> KnownCurve()
{
    std::vector<float> shape(1000);
    for (int i = 0; i < 1000; ++i) shape[i] = std::sin(0.0063f * i) * 1e-5f; // any curve with peaks
    auto f = Fitter(shape);
    f->BeginFit();
    f->OfferFitParameters();
    const float ko[] = {0, 0.01f, 0.005f}, eo[] = {0, 0.05f, -0.08f}, al[] = {0, 0.45f, 0.55f};
    for (int L = 1; L <= 2; ++L) {
        f->m_afUserKoKf[L] = ko[L];
        f->m_afUserEoKb[L] = eo[L];
        f->m_afUserAlpha[L] = al[L];
        f->m_abHeldKoKf[L] = f->m_abHeldEoKb[L] = f->m_abHeldAlpha[L] = 1;
    }
    f->m_fUserCapacitance = 2.0f;
    f->m_bHeldCapacitance = 1;
    f->AcceptFitParameters();
    return f->m_afSimCurrent;
}

void BM_CvFitSevenParameters1000(benchmark::State& state)
{
    const std::vector<float> curve = KnownCurve();
    for (auto _ : state) {
        auto f = Fitter(curve);
        f->m_dTolerance = 0.01;
        f->BeginFit();
        f->OfferFitParameters();
        f->AcceptFitParameters();
        f->RunSearch();
        state.counters["free"] = f->m_nFree;
        state.counters["evaluations"] = f->m_nEvaluations;
        state.counters["simulations"] = f->m_nSimulations;
        state.counters["error"] = f->m_dError;
        state.counters["Eo1"] = f->m_adEoKb[1];
        state.counters["Eo2"] = f->m_adEoKb[2];
    }
}

// A reversible couple (ko 1 cm/s, Eo 0.05 V, alpha 0.5, 2 uF) fitted from starts 20 to 50 %
// off, with the fit's default tolerance: the search runs until it reaches the tolerance or
// until its restarts pass their limit.
std::vector<float> ReversibleCurve()
{
    std::vector<float> shape(1000);
    for (int i = 0; i < 1000; ++i) shape[i] = std::sin(0.0063f * i) * 1e-5f;
    auto f = Fitter(shape, "A + e = B");
    f->BeginFit();
    f->OfferFitParameters();
    f->m_afUserKoKf[1] = 1.0f;
    f->m_afUserEoKb[1] = 0.05f;
    f->m_afUserAlpha[1] = 0.5f;
    f->m_abHeldKoKf[1] = f->m_abHeldEoKb[1] = f->m_abHeldAlpha[1] = 1;
    f->m_fUserCapacitance = 2.0f;
    f->m_bHeldCapacitance = 1;
    f->AcceptFitParameters();
    return f->m_afSimCurrent;
}

void BM_CvFitReversible1000(benchmark::State& state)
{
    const std::vector<float> curve = ReversibleCurve();
    const double off = state.range(0) / 100.0;
    for (auto _ : state) {
        auto f = Fitter(curve, "A + e = B");
        f->BeginFit();
        f->OfferFitParameters();
        f->m_afUserKoKf[1] = float(1.0 * (1 + off));
        f->m_afUserEoKb[1] = float(0.05 * (1 - off));
        f->m_afUserAlpha[1] = float(0.5 * (1 + off / 2));
        f->m_fUserCapacitance = float(2.0 * (1 + off));
        f->AcceptFitParameters();
        f->RunSearch();
        state.counters["simulations"] = f->m_nSimulations;
        state.counters["restarts"] = f->m_nRestarts;
        state.counters["error"] = f->m_dError;
        state.counters["ko"] = f->m_adKoKf[1];
        state.counters["Eo"] = f->m_adEoKb[1];
        state.counters["alpha"] = f->m_adAlpha[1];
        state.counters["Cdl"] = f->m_dCapacitance;
    }
}

// How soon a search on its worker thread ends once Stop is requested from another thread:
// the time from the request to the worker's end, on the seven-parameter fit above with no
// tolerance to reach, stopped after its first improvement.
void BM_CvFitStopOnRequest(benchmark::State& state)
{
    const std::vector<float> curve = KnownCurve();
    for (auto _ : state) {
        state.PauseTiming();
        auto f = Fitter(curve);
        f->m_dTolerance = 1e-12;
        f->BeginFit();
        f->OfferFitParameters();
        f->AcceptFitParameters();
        std::atomic<bool> improved{false};
        f->m_onProgress = [&improved](int, double) { improved = true; };
        f->StartSearch();
        while (!improved) std::this_thread::yield();
        state.ResumeTiming();
        f->m_bStopRequest = 1;
        f->JoinSearch();
        state.counters["iterations"] = f->m_nIterations;
    }
}

} // namespace

BENCHMARK(BM_CvFitStopOnRequest)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CvFitReversible1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(20)
    ->Arg(35)
    ->Arg(40)
    ->Arg(45)
    ->Arg(50);
BENCHMARK(BM_CvFitSevenParameters1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
