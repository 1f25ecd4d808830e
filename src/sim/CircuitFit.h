#pragma once
// Fitting a circuit's free parameters to a measured impedance spectrum. The residual is the
// sum over the points of |Zsim - Zexp|^2 / |Zexp|^2. Starting from the values the measured
// spectrum suggests (CircuitEstimate.h) and from the present values, a damped Gauss-Newton
// (Levenberg-Marquardt) search runs over the logarithms of the free parameters, inside
// each parameter's bounds; each start is searched with the steps the model asks for and with
// steps of at most a decade, and a value the descent presses against a bound slides along
// it. Its Jacobian comes from the network's own solution (the square
// of each element's current, times the element's slopes), so one solution per frequency
// gives both. CircuitFitJob runs it on a worker thread over a copy.
#include "sim/CircuitRecords.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace circuit {

struct FitProblem {
    int32_t nNodes = 2;
    CircuitElementRecord nodes[kMaxNodes];
    float fitParams[kMaxNodes][kMaxParams] = {}; // values fixed parameters are restored to
    std::vector<float> w, sqrtW, zre, zim;       // the measured points
};

struct FitOutcome {
    CircuitElementRecord nodes[kMaxNodes];
    double residual = 1e30; // sum of relative squared deviations
    int iterations = 0;
    bool stopped = false;
    int freeParams = 0;
    // The search that gave the result was still improving at its last allowed step.
    bool capped = false;
};

// The steps the final searches may take.
constexpr int kFinalSteps = 300;

// The residual of the circuit's present values against the data (1e30 when a weight is 0
// or a value is not finite).
double FitResidual(const FitProblem& p, const CircuitElementRecord* nodes);

// The whole fit on the calling thread; stop is polled between iterations, progress (if
// given) receives the best residual so far.
FitOutcome RunFit(const FitProblem& p, const std::atomic<bool>& stop,
                  const std::function<void(double)>& progress = {});

// While one of these lives, a fit's worker that has finished its search holds on before it
// reports done, until the hold ends or the fit is stopped: a test that must look at a running
// fit keeps it running for as long as it looks, whatever the machine's speed.
class FitEndHold {
public:
    FitEndHold();
    ~FitEndHold();
    FitEndHold(const FitEndHold&) = delete;
    FitEndHold& operator=(const FitEndHold&) = delete;
};

class CircuitFitJob {
public:
    explicit CircuitFitJob(std::unique_ptr<FitProblem> problem);
    ~CircuitFitJob();
    void RequestStop();
    bool Done() const { return m_done; }
    // Waits for the worker; after it, Outcome() holds the result.
    void Stop();
    void Wait();
    const FitOutcome& Outcome() const { return *m_outcome; }
    const FitProblem& Problem() const { return *m_problem; }
    double BestResidual() const { return m_best; }

private:
    std::unique_ptr<FitProblem> m_problem;
    std::unique_ptr<FitOutcome> m_outcome;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    std::atomic<double> m_best{1e30};
    std::thread m_thread;
};

} // namespace circuit
