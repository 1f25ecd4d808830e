#pragma once
// The exact reversible couple (support/EmulatedCouple.h) under any history of held potentials
// and open circuit, where the Cottrell sum of Superposition no longer serves: at open circuit
// the surface does not follow a potential, it keeps the flux at zero. With equal diffusion
// coefficients c_O + c_R is the bulk concentration everywhere, and semi-infinite diffusion
// ties the surface concentration s of R to the flux f of R into the electrode (the anodic
// current over n F A) by the Volterra integral equation
//   s(t) = c_bulk - 1 / sqrt(pi D) integral_0^t f(u) / sqrt(t - u) du,
// solved here by product integration: f linear between nodes, the kernel integrated exactly,
// the nodes graded from each change of what holds the surface (h = 2 % of the time since it,
// from 1 ns), the flux singular as 1 / sqrt(t) after a step carried by the first interval's
// left value 3 times its right one (the exact charge of a 1 / sqrt(t) interval). Held at e the
// surface is Nernst's, s = C / (1 + exp(F (e - E0) / RT)), and the equation gives f; at open
// circuit f = 0 and it gives s, and the potential is the Nernst potential of s. Checked in
// its tests against Cottrell to 0.002 % from 0.1 ms to 1 s.
#include "support/EmulatedCouple.h"

#include <cmath>
#include <vector>

namespace couple {

class DiffusionHistory {
public:
    explicit DiffusionHistory(double conc = kConc)
        : m_conc(conc), m_bulk(conc / (1 + std::exp(-kFaraday / (kGas * kT) * (kE0 - kRest)))),
          m_s(m_bulk)
    {
    }
    // The electrode held at e for dt seconds (a new e steps the surface there).
    void Hold(double e, double dt)
    {
        const double s = m_conc / (1 + std::exp(kFaraday / (kGas * kT) * (e - kE0)));
        if (!m_held || s != m_target) Begin(true, s);
        Run(dt);
    }
    // The electrode at open circuit for dt seconds.
    void Open(double dt)
    {
        if (m_held || m_t.size() == 1) Begin(false, m_s);
        Run(dt);
    }
    // The solution renewed (stirred): the bulk everywhere again.
    void Renew() { *this = DiffusionHistory(m_conc); }
    double Time() const { return m_t.back(); }
    // The anodic current (A) now.
    double Current() const { return m_right.empty() ? 0.0 : kScale * m_right.back(); }
    // The mean anodic current (A) over the last `window` seconds.
    double Mean(double window) const
    {
        return (ChargeAt(Time()) - ChargeAt(Time() - window)) / window;
    }
    // The charge (C) passed since the start up to t.
    double ChargeAt(double t) const
    {
        double q = 0;
        for (size_t k = 0; k < m_left.size() && m_t[k] < t; ++k) {
            const double b = std::min(t, m_t[k + 1]), h = m_t[k + 1] - m_t[k];
            const double rb = m_left[k] + (m_right[k] - m_left[k]) * (b - m_t[k]) / h;
            q += 0.5 * (m_left[k] + rb) * (b - m_t[k]);
        }
        return kScale * q;
    }
    // The surface concentration of R now, and the Nernst potential of the surface.
    double SurfaceReduced() const { return m_s; }
    double Potential() const { return kE0 + kGas * kT / kFaraday * std::log((m_conc - m_s) / m_s); }

private:
    static constexpr double kScale = kFaraday * kArea; // A per mol/(cm2 s)
    static constexpr double kGrowth = 0.02, kFirstS = 1e-9;

    void Begin(bool held, double target)
    {
        m_held = held;
        m_target = target;
        m_from = m_t.back();
        m_first = true;
    }
    // The integral of f / sqrt(T - u) over every interval so far.
    double Memory(double T) const
    {
        double q = 0;
        for (size_t k = 0; k < m_left.size(); ++k) {
            double l = 0, r = 0;
            Weights(T - m_t[k], T - m_t[k + 1], l, r);
            q += l * m_left[k] + r * m_right[k];
        }
        return q;
    }
    // The kernel's weights of a linear f's left and right values over an interval whose ends
    // lie a and b before T (a > b >= 0), in forms that keep a short interval long after exact.
    static void Weights(double a, double b, double& l, double& r)
    {
        const double sa = std::sqrt(a), sb = std::sqrt(b), h = a - b, d = (sa + sb) * (sa + sb);
        l = 2.0 / 3 * h * (sa + 2 * sb) / d;
        r = 2.0 / 3 * h * (2 * sa + sb) / d;
    }
    void Node(double T)
    {
        double l = 0, r = 0;
        Weights(T - m_t.back(), 0, l, r);
        const double memory = Memory(T), root = std::sqrt(M_PI * kDiff);
        if (m_held) {
            const double want = (m_bulk - m_target) * root - memory;
            double right = 0, left = 0;
            if (m_first) {
                right = want / (3 * l + r);
                left = 3 * right;
            } else {
                left = m_right.back();
                right = (want - l * left) / r;
            }
            m_left.push_back(left);
            m_right.push_back(right);
            m_s = m_target;
        } else {
            m_left.push_back(0);
            m_right.push_back(0);
            m_s = m_bulk - memory / root;
        }
        m_t.push_back(T);
        m_first = false;
    }
    void Run(double dt)
    {
        const double end = m_t.back() + dt;
        while (end - m_t.back() > 1e-13 * end) {
            const double h = std::max(kFirstS, kGrowth * (m_t.back() - m_from));
            const double left = end - m_t.back();
            Node(m_t.back() + left / std::ceil(left / h * (1 - 1e-12)));
        }
    }

    double m_conc, m_bulk, m_s; // the bulk's R with its trace of O
    double m_target = 0, m_from = 0;
    bool m_held = false, m_first = true;
    std::vector<double> m_t{0.0}, m_left, m_right; // nodes; f's ends on each interval
};

} // namespace couple
