#include "sim/CircuitFit.h"

#include "sim/CircuitElements.h"
#include "sim/CircuitEstimate.h"
#include "sim/CircuitNetwork.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

namespace circuit {

namespace {

struct FreeParam {
    int node;
    int k;
    double lo, hi; // logarithms of the bounds
};

class Evaluator {
public:
    Evaluator(const FitProblem& p, const CircuitElementRecord* nodes) : m_p(p)
    {
        m_plan.Build(nodes, p.nNodes);
        std::copy(nodes, nodes + kMaxNodes, m_nodes);
        const size_t n = p.w.size();
        m_lnW.resize(n);
        m_invMag.resize(n);
        for (size_t i = 0; i < n; ++i) {
            m_lnW[i] = p.w[i] > 0 ? std::log(double(p.w[i])) : 0.0;
            const double re = p.zre[i], im = p.zim[i];
            const double mag = std::sqrt(re * re + im * im);
            m_invMag[i] = mag > 0 ? 1 / mag : 0.0;
        }
    }
    CircuitElementRecord* Nodes() { return m_nodes; }
    // Relative deviations, real and imaginary parts; false when one is not finite. With J,
    // also their derivatives by the logarithms of the free parameters fp (one column each);
    // *slopes is cleared when the network gives none (the caller then differences).
    bool Residuals(Eigen::VectorXd& r, const std::vector<FreeParam>* fp = nullptr,
                   Eigen::MatrixXd* J = nullptr, bool* slopes = nullptr)
    {
        using C = std::complex<double>;
        const int n = static_cast<int>(m_p.w.size());
        r.resize(2 * n);
        if (J) J->resize(2 * n, Eigen::Index(fp->size()));
        bool haveSlopes = J != nullptr;
        bool wantSlope[kMaxNodes] = {};
        if (J)
            for (const FreeParam& f : *fp) wantSlope[f.node] = true;
        C z[kMaxNodes], dz[kMaxNodes][3], slope[kMaxNodes];
        ElementTerms terms[kMaxNodes];
        for (int k = 3; k <= m_p.nNodes; ++k) terms[k] = PrepareElementTerms(m_nodes[k]);
        for (int i = 0; i < n; ++i) {
            const float w = m_p.w[size_t(i)];
            for (int k = 3; k <= m_p.nNodes; ++k) {
                if (!ElementImpedance(m_nodes[k], terms[k], w, m_p.sqrtW[size_t(i)],
                                      m_lnW[size_t(i)], z[k]))
                    z[k] = 0;
                if (wantSlope[k])
                    ElementImpedanceSlopes(m_nodes[k], w, m_p.sqrtW[size_t(i)], m_lnW[size_t(i)],
                                           z[k], dz[k]);
            }
            C t;
            if (haveSlopes && !m_plan.EvaluateWithSlopes(z, t, slope)) haveSlopes = false;
            if (!haveSlopes) t = m_plan.Evaluate(z);
            const double inv = m_invMag[size_t(i)];
            if (!(inv > 0)) return false;
            r(2 * i) = (t.real() - m_p.zre[size_t(i)]) * inv;
            r(2 * i + 1) = (t.imag() - m_p.zim[size_t(i)]) * inv;
            if (!haveSlopes) continue;
            for (size_t j = 0; j < fp->size(); ++j) {
                const FreeParam& f = (*fp)[j];
                const C d = slope[f.node] * dz[f.node][f.k] * inv;
                (*J)(2 * i, Eigen::Index(j)) = d.real();
                (*J)(2 * i + 1, Eigen::Index(j)) = d.imag();
            }
        }
        if (slopes) *slopes = haveSlopes && J->allFinite();
        return r.allFinite();
    }
    double Cost()
    {
        Eigen::VectorXd r;
        return Residuals(r) ? r.squaredNorm() : 1e30;
    }
    bool IsShorted(int node) const { return m_plan.IsShorted(node); }

private:
    const FitProblem& m_p;
    NetworkPlan m_plan;
    CircuitElementRecord m_nodes[kMaxNodes];
    std::vector<double> m_lnW, m_invMag;
};

void SetValues(CircuitElementRecord* nodes, const std::vector<FreeParam>& fp,
               const Eigen::VectorXd& u)
{
    for (size_t j = 0; j < fp.size(); ++j)
        nodes[fp[j].node].fParam[fp[j].k] = static_cast<float>(std::exp(u(Eigen::Index(j))));
}

Eigen::VectorXd ValuesOf(const CircuitElementRecord* nodes, const std::vector<FreeParam>& fp)
{
    Eigen::VectorXd u(fp.size());
    for (size_t j = 0; j < fp.size(); ++j) {
        const double v = nodes[fp[j].node].fParam[fp[j].k];
        const double lv = v > 0 && std::isfinite(v) ? std::log(v) : 0.5 * (fp[j].lo + fp[j].hi);
        u(Eigen::Index(j)) = std::clamp(lv, fp[j].lo, fp[j].hi);
    }
    return u;
}

// Residuals at u, and the Jacobian where the network gives its slopes (*slopes then true).
bool Evaluate(Evaluator& ev, const std::vector<FreeParam>& fp, const Eigen::VectorXd& u,
              Eigen::VectorXd& r, Eigen::MatrixXd& J, bool& slopes)
{
    SetValues(ev.Nodes(), fp, u);
    slopes = false;
    return ev.Residuals(r, &fp, &J, &slopes);
}

// The Jacobian at u by forward differences in the logarithms (r: the residuals at u).
void Difference(Evaluator& ev, const std::vector<FreeParam>& fp, const Eigen::VectorXd& u,
                const Eigen::VectorXd& r, Eigen::MatrixXd& J)
{
    CircuitElementRecord* nodes = ev.Nodes();
    Eigen::VectorXd rt;
    J.resize(r.size(), Eigen::Index(fp.size()));
    for (Eigen::Index j = 0; j < J.cols(); ++j) {
        Eigen::VectorXd v = u;
        const double h = 1e-6 * std::max(1.0, std::fabs(u(j)));
        v(j) += h;
        SetValues(nodes, fp, v);
        if (!ev.Residuals(rt)) rt = r;
        J.col(j) = (rt - r) / h;
    }
    SetValues(nodes, fp, u);
}

// Damped Gauss-Newton from u; returns the cost reached and leaves the best u. No step moves a
// value by more than longestStep (in its logarithm). *capped is set when it was still
// improving at its last allowed iteration. With holdAtBounds, values on a bound that the
// descent pushes outward are held there.
double Marquardt(Evaluator& ev, const std::vector<FreeParam>& fp, Eigen::VectorXd& u,
                 const std::atomic<bool>& stop, int& iterations, int maxIterations,
                 double longestStep, const std::function<void(double)>& progress,
                 bool* capped = nullptr, bool holdAtBounds = false)
{
    if (capped) *capped = false;
    const Eigen::Index m = static_cast<Eigen::Index>(fp.size());
    CircuitElementRecord* nodes = ev.Nodes();
    Eigen::VectorXd r, rt;
    Eigen::MatrixXd J, Jt;
    bool slopes = false;
    if (!Evaluate(ev, fp, u, r, J, slopes)) {
        SetValues(nodes, fp, u);
        return 1e30;
    }
    if (!slopes) Difference(ev, fp, u, r, J);
    double cost = r.squaredNorm();
    double lambda = 1e-3;
    int it = 0;
    for (; it < maxIterations && !stop; ++it) {
        ++iterations;
        Eigen::MatrixXd A = J.transpose() * J;
        Eigen::VectorXd g = J.transpose() * r;
        // A value on a bound that the descent would push further out stays there this
        // step and the others are solved for without it: the search slides along the bound
        // instead of creeping into it.
        for (Eigen::Index j = 0; j < m && holdAtBounds; ++j) {
            const FreeParam& f = fp[size_t(j)];
            if ((u(j) >= f.hi && g(j) < 0) || (u(j) <= f.lo && g(j) > 0)) {
                A.row(j).setZero();
                A.col(j).setZero();
                A(j, j) = 1;
                g(j) = 0;
            }
        }
        bool improved = false;
        for (int attempt = 0; attempt < 10 && !stop && lambda < 1e12; ++attempt) {
            Eigen::MatrixXd Ad = A;
            for (Eigen::Index j = 0; j < m; ++j) Ad(j, j) += lambda * std::max(A(j, j), 1e-12);
            Eigen::VectorXd step = Ad.ldlt().solve(-g);
            const double longest = step.cwiseAbs().maxCoeff();
            if (longest > longestStep) step *= longestStep / longest;
            Eigen::VectorXd v = u + step;
            for (Eigen::Index j = 0; j < m; ++j)
                v(j) = std::clamp(v(j), fp[size_t(j)].lo, fp[size_t(j)].hi);
            if (step.allFinite() && Evaluate(ev, fp, v, rt, Jt, slopes) &&
                rt.squaredNorm() < cost) {
                const double prevCost = cost;
                u = v;
                r.swap(rt);
                J.swap(Jt);
                if (!slopes) Difference(ev, fp, u, r, J);
                cost = r.squaredNorm();
                lambda = std::max(lambda / 5, 1e-12);
                improved = true;
                if (progress) progress(cost);
                if (prevCost - cost <= 1e-10 * prevCost || step.norm() < 1e-10) it = 1 << 20;
                break;
            }
            lambda *= 4;
        }
        if (!improved) break;
    }
    if (capped) *capped = it == maxIterations && !stop;
    SetValues(nodes, fp, u);
    return cost;
}

// The radical inverse of i in the base: the Halton points spread the starts evenly.
double Halton(int i, int base)
{
    double f = 1, r = 0;
    for (; i > 0; i /= base) {
        f /= base;
        r += f * (i % base);
    }
    return r;
}

// A range of likely values (logarithms) for a parameter, from the size of the measured
// impedances and the frequency span.
void LikelyRange(const FitProblem& p, const CircuitElementRecord& e, int k, double& lo, double& hi)
{
    double zmin = 1e300, zmax = 0, wmin = 1e300, wmax = 0;
    for (size_t i = 0; i < p.w.size(); ++i) {
        const double z = std::hypot(double(p.zre[i]), double(p.zim[i]));
        zmin = std::min(zmin, z), zmax = std::max(zmax, z);
        wmin = std::min(wmin, double(p.w[i])), wmax = std::max(wmax, double(p.w[i]));
    }
    zmin = std::max(zmin, 1e-9);
    wmin = std::max(wmin, 1e-9);
    double a = 0, b = 0;
    switch (e.nType) {
    case CET_RESISTOR: a = 0.05 * zmin, b = 2 * zmax; break;
    case CET_CAPACITOR: a = 1 / (wmax * zmax), b = 1 / (wmin * zmin); break;
    case CET_INDUCTOR: a = zmin / wmax, b = zmax / wmin; break;
    case CET_CPE:
        if (k == 1) a = 0.5, b = 0.99;
        else a = 1 / (wmax * zmax), b = 1 / (std::sqrt(wmin) * zmin);
        break;
    case CET_COLE_COLE:
    case CET_COLE_DAVIDSON:
        if (k == 0) a = 0.05 * zmin, b = 2 * zmax;
        else if (k == 1) a = 0.4, b = 0.99;
        else a = 1 / wmax, b = 1 / wmin;
        break;
    case CET_GERISCHER:
        if (k == 0) a = 1 / (std::sqrt(wmax) * zmax), b = 1 / (std::sqrt(wmin) * zmin);
        else a = wmin, b = wmax;
        break;
    case CET_OPEN_FLD:
    case CET_FLD:
        if (k == 0) a = 1 / (std::sqrt(wmax) * zmax), b = 1 / (std::sqrt(wmin) * zmin);
        else a = 1 / std::sqrt(wmax), b = 1 / std::sqrt(wmin);
        break;
    default: // Warburg
        a = 1 / (std::sqrt(wmax) * zmax), b = 1 / (std::sqrt(wmin) * zmin);
        break;
    }
    lo = std::log(std::max(a, 1e-300));
    hi = std::log(std::max(b, a * 1.0001));
}

} // namespace

double FitResidual(const FitProblem& p, const CircuitElementRecord* nodes)
{
    Evaluator ev(p, nodes);
    return ev.Cost();
}

FitOutcome RunFit(const FitProblem& p, const std::atomic<bool>& stop,
                  const std::function<void(double)>& progress)
{
    FitOutcome out;
    std::copy(p.nodes, p.nodes + kMaxNodes, out.nodes);
    CircuitElementRecord* nodes = out.nodes;
    Evaluator probe(p, nodes);
    // Elements with an open connector or a short across them keep their values.
    int32_t shorted[kMaxNodes] = {};
    for (int k = 3; k <= p.nNodes; ++k) {
        CircuitElementRecord& e = nodes[k];
        shorted[k] = probe.IsShorted(k) ? 1 : 0;
        if (e.nLeft < 1 || e.nRight < 1 || shorted[k]) {
            e.nFree = 0;
            for (int j = 0; j < kMaxParams; ++j) {
                e.bFixed[j] = 1;
                e.fMin[j] = e.fMax[j] = e.fParam[j];
            }
            continue;
        }
        SetDefaultBounds(e);
        for (int j = 0; j < e.nParams; ++j)
            if (e.bFixed[j])
                e.fParam[j] = e.fMin[j] = e.fMax[j] =
                    p.fitParams[k][j] != 0 ? p.fitParams[k][j] : e.fParam[j];
    }
    std::vector<FreeParam> fp;
    for (int k = 3; k <= p.nNodes; ++k)
        for (int j = 0; j < nodes[k].nParams && j < kMaxParams; ++j)
            if (!nodes[k].bFixed[j] && nodes[k].nFree > 0 && nodes[k].fMin[j] > 0)
                fp.push_back(
                    {k, j, std::log(double(nodes[k].fMin[j])), std::log(double(nodes[k].fMax[j]))});
    out.freeParams = static_cast<int>(fp.size());
    out.residual = FitResidual(p, nodes);
    // Nothing to search: no free parameter, or the present values already fit the data.
    const double converged = 1e-12 * double(p.w.size());
    if (fp.empty() || out.residual <= converged) return out;

    // Start 1: the present values. Start 2: the estimates from the spectrum.
    CircuitElementRecord start[kMaxNodes];
    std::copy(nodes, nodes + kMaxNodes, start);
    CircuitElementRecord estimated[kMaxNodes];
    std::copy(nodes, nodes + kMaxNodes, estimated);
    bool marks[kMaxNodes] = {};
    EstimateInput in{static_cast<int>(p.w.size()),
                     p.w.data(),
                     p.sqrtW.data(),
                     p.zre.data(),
                     p.zim.data(),
                     shorted};
    EstimateFromData(estimated, p.nNodes, in, marks);
    // The estimates give start values; the search keeps the type's own bounds.
    for (int k = 3; k <= p.nNodes; ++k)
        for (int j = 0; j < kMaxParams; ++j) {
            estimated[k].fMin[j] = nodes[k].fMin[j];
            estimated[k].fMax[j] = nodes[k].fMax[j];
        }

    // Starts: the estimates, the present values, then points spread over the likely ranges.
    const int kSpread = 24, kShort = 12, kKeep = 3, kPatience = 8;
    out.capped = false;
    std::vector<Eigen::VectorXd> starts;
    starts.push_back(ValuesOf(estimated, fp));
    starts.push_back(ValuesOf(start, fp));
    std::vector<std::pair<double, double>> range(fp.size());
    for (size_t j = 0; j < fp.size(); ++j)
        LikelyRange(p, nodes[fp[j].node], fp[j].k, range[j].first, range[j].second);
    static const int kPrimes[] = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29,
                                  31, 37, 41, 43, 47, 53, 59, 61, 67, 71};
    for (int i = 1; i <= kSpread; ++i) {
        Eigen::VectorXd u(fp.size());
        for (size_t j = 0; j < fp.size(); ++j) {
            const double t = Halton(i, kPrimes[j % 20]);
            u(Eigen::Index(j)) = std::clamp(range[j].first + t * (range[j].second - range[j].first),
                                            fp[j].lo, fp[j].hi);
        }
        starts.push_back(u);
    }
    // A start whose short search already brings the points within 2 % of the data on
    // average ends the spread: it is searched to the end and taken.
    const double accepted = 2 * double(p.w.size()) * 0.02 * 0.02;
    Evaluator ev(p, nodes);
    // Each start is searched twice: with the steps the linearised model asks for, and with
    // steps of at most a decade per value. A long step can land on a bound where an element
    // no longer shapes the spectrum (a resistor open, a capacitor shorted), a flat region
    // the search does not leave; short steps can miss a distant valley that a long one
    // reaches.
    struct Tried {
        double cost;
        Eigen::VectorXd u;
        double longestStep;
    };
    const double kSteps[] = {HUGE_VAL, std::log(10.0)};
    std::vector<Tried> tried;
    // Each start short searches; the spread ends once several starts in a row found
    // nothing better.
    double bestShort = 1e300;
    int sinceBetter = 0;
    bool done = false;
    for (const Eigen::VectorXd& from : starts) {
        if (stop || done) break;
        bool better = false;
        for (double longest : kSteps) {
            // The short steps need more of them to cover the same ground.
            const int steps = std::isinf(longest) ? kShort : 3 * kShort;
            Eigen::VectorXd u = from;
            const double c = Marquardt(ev, fp, u, stop, out.iterations, steps, longest, {});
            tried.push_back({c, u, longest});
            if (c < 0.99 * bestShort) {
                bestShort = c;
                better = true;
            }
            if (progress) progress(bestShort);
            if (c <= accepted) {
                done = true;
                break;
            }
        }
        sinceBetter = better ? 0 : sinceBetter + 1;
        if (sinceBetter >= kPatience) break;
    }
    // The best few are searched to the end; one that fell far behind the best is not.
    std::stable_sort(tried.begin(), tried.end(),
                     [](const Tried& a, const Tried& b) { return a.cost < b.cost; });
    double best = 1e30;
    Eigen::VectorXd bestU;
    for (size_t i = 0; i < tried.size() && i < size_t(kKeep) && !stop && best > converged; ++i) {
        if (i > 0 && (tried[0].cost <= accepted || tried[i].cost > 2 * best)) break;
        Eigen::VectorXd u = tried[i].u;
        bool capped = false;
        const double c = Marquardt(
            ev, fp, u, stop, out.iterations, kFinalSteps, tried[i].longestStep,
            [&](double cost) {
                if (progress) progress(std::min(cost, best));
            },
            &capped, true);
        if (c < best) {
            best = c;
            bestU = u;
            out.capped = capped;
        }
    }
    if (bestU.size() == 0 && !tried.empty()) {
        best = tried.front().cost;
        bestU = tried.front().u;
    }
    if (best < out.residual && bestU.size() > 0) {
        SetValues(nodes, fp, bestU);
        out.residual = best;
    }
    out.stopped = stop;
    return out;
}

namespace {
std::mutex g_holdLock;
std::condition_variable g_holdChanged;
int g_holds = 0; // the FitEndHold objects alive
} // namespace

FitEndHold::FitEndHold()
{
    std::lock_guard<std::mutex> lock(g_holdLock);
    ++g_holds;
}

FitEndHold::~FitEndHold()
{
    std::lock_guard<std::mutex> lock(g_holdLock);
    --g_holds;
    g_holdChanged.notify_all();
}

CircuitFitJob::CircuitFitJob(std::unique_ptr<FitProblem> problem)
    : m_problem(std::move(problem)), m_outcome(std::make_unique<FitOutcome>())
{
    m_thread = std::thread([this] {
        *m_outcome = RunFit(*m_problem, m_stop, [this](double c) { m_best = c; });
        m_best = m_outcome->residual;
        {
            std::unique_lock<std::mutex> lock(g_holdLock);
            g_holdChanged.wait(lock, [this] { return g_holds == 0 || m_stop; });
        }
        m_done = true;
    });
}

void CircuitFitJob::RequestStop()
{
    m_stop = true;
    std::lock_guard<std::mutex> lock(g_holdLock);
    g_holdChanged.notify_all();
}

CircuitFitJob::~CircuitFitJob() { Stop(); }

void CircuitFitJob::Stop()
{
    RequestStop();
    Wait();
}

void CircuitFitJob::Wait()
{
    if (m_thread.joinable()) m_thread.join();
}

} // namespace circuit
