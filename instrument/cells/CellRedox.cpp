#include "CellRedox.h"
#include "PhysicalConstants.h"

#include "CellResistor.h"
#include "InstrumentState.h"
#include "probe/CmdSisecmLayer.h"

#include <algorithm>
#include <cmath>

namespace {
using phys::kFaraday;
constexpr double kFirstCell = 2e-6; // cm: first grid spacing
constexpr double kExpansion = 1.06;
constexpr double kDepth = 1.0;      // cm: far beyond any diffusion layer of a run
constexpr double kSubstepS = 0.002; // longest time step of the solver
constexpr double kSubstepV = 5e-5;  // widest potential step of the solver under a sweep
constexpr double kShortestS = 1e-7; // no substep shorter (a potential step is one jump)
constexpr double kExpLimit = 200;   // exponents clipped so no rate overflows
// The solution holds the reduced form with a trace of the oxidised one, c_O / c_R =
// exp(-0.15 F / RT) or 0.29 % at 25 C: the electrode rests 0.15 V below E0.
constexpr double kRestBelowE0 = 0.15;
// Under current control the potential cannot leave this (V): the galvanostat's compliance.
constexpr double kComplianceV = 12.0;
} // namespace

int SolverSteps(double de, double dt)
{
    const double bySweep =
        std::min(std::ceil(std::fabs(de) / kSubstepV), std::floor(dt / kShortestS));
    return std::max(1, int(std::min(std::max(std::ceil(dt / kSubstepS), bySweep), 1e9)));
}

double CoupleRestPotential(const RedoxOptions& o)
{
    if (!(o.restRatio > 0)) return o.e0 - kRestBelowE0;
    return o.e0 + phys::RT(o.tempC) / (o.n * phys::kFaraday) * std::log(o.restRatio);
}

double CellRedox::RestPotential() const { return CoupleRestPotential(m_o); }

// The bulk concentration of R: all of the couple, or with a rest ratio its share c_R / (c_O +
// c_R) = 1 / (1 + ratio), the oxidised form the rest.
double CellRedox::BulkReduced() const
{
    return m_o.restRatio > 0 ? m_o.conc / (1 + m_o.restRatio) : m_o.conc;
}

CellRedox::CellRedox(RedoxOptions o) : m_o(o)
{
    double h = kFirstCell, x = 0;
    while (x < kDepth) {
        m_x.push_back(x);
        x += h;
        h *= kExpansion;
    }
    m_x.push_back(x);
    const size_t n = m_x.size();
    m_c.assign(n, BulkReduced());
    m_a.resize(n);
    m_b.resize(n);
    m_cc.resize(n);
    m_d.resize(n);
    m_u.resize(n);
}

void CellRedox::Reset(double e)
{
    std::fill(m_c.begin(), m_c.end(), BulkReduced());
    m_e = m_eTrue = e;
    m_last = m_faradaic = m_mean = 0;
    m_holding = false;
}

double CellRedox::HeldCurrent(double e, double since, double now)
{
    if (!m_holding || m_holdE != e || m_holdSince != since || now < m_holdAt) {
        Reset(e);
        m_holdAt = since;
    }
    if (now > m_holdAt) Advance(e, now - m_holdAt);
    m_holding = true;
    m_holdE = e;
    m_holdSince = since;
    m_holdAt = std::max(now, m_holdAt);
    return m_last;
}

// The grid's response is linear in the surface concentration s of R: c = c0 + s u, with c0
// solved for a surface at 0 and u for a unit surface with no bulk and no history; so is the
// flux, g = g0 + gu s.
void CellRedox::Solve(double dt, double& g0, double& gu)
{
    const size_t n = m_x.size();
    m_a[0] = 0, m_b[0] = 1, m_cc[0] = 0, m_d[0] = 0, m_u[0] = 1;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double hl = m_x[i] - m_x[i - 1], hr = m_x[i + 1] - m_x[i];
        const double k = 2 * m_o.diff * dt / (hl + hr);
        m_a[i] = -k / hl;
        m_cc[i] = -k / hr;
        m_b[i] = 1 - m_a[i] - m_cc[i];
        m_d[i] = m_c[i];
        m_u[i] = 0;
    }
    m_a[n - 1] = 0, m_b[n - 1] = 1, m_cc[n - 1] = 0, m_d[n - 1] = BulkReduced(), m_u[n - 1] = 0;
    for (size_t i = 1; i < n; ++i) { // Thomas algorithm, both right-hand sides at once
        const double w = m_a[i] / m_b[i - 1];
        m_b[i] -= w * m_cc[i - 1];
        m_d[i] -= w * m_d[i - 1];
        m_u[i] -= w * m_u[i - 1];
    }
    m_d[n - 1] /= m_b[n - 1];
    m_u[n - 1] /= m_b[n - 1];
    for (size_t i = n - 1; i-- > 0;) {
        m_d[i] = (m_d[i] - m_cc[i] * m_d[i + 1]) / m_b[i];
        m_u[i] = (m_u[i] - m_cc[i] * m_u[i + 1]) / m_b[i];
    }
    // Flux of R into the surface: second-order one-sided difference on the first two cells.
    const double h1 = m_x[1], h2 = m_x[2] - m_x[1];
    const double k0 = -(2 * h1 + h2) / (h1 * (h1 + h2)), k1 = (h1 + h2) / (h1 * h2),
                 k2 = -h1 / (h2 * (h1 + h2));
    g0 = k1 * m_d[1] + k2 * m_d[2];
    gu = k0 + k1 * m_u[1] + k2 * m_u[2];
}

// Butler-Volmer at the surface: D (g0 + gu s) = kf s - kb (C - s), kf = k0 e^((1-a) f eta),
// kb = k0 e^(-a f eta); divided through by kb so that a large k0 tends to the Nernstian
// s = C / (1 + e^(f eta)) without overflow.
double CellRedox::Surface(double eTrue, double g0, double gu) const
{
    const double f = phys::NFOverRT(m_o.n, m_o.tempC);
    const double eta = f * (eTrue - m_o.e0);
    const double ratio = std::exp(std::clamp(eta, -kExpLimit, kExpLimit)); // kf / kb
    const double perKb =
        std::exp(std::clamp(m_o.alpha * eta, -kExpLimit, kExpLimit)) / m_o.k0; // 1 / kb
    const double s = (m_o.diff * g0 * perKb + m_o.conc) / (ratio + 1 - m_o.diff * gu * perKb);
    return std::clamp(s, 0.0, m_o.conc);
}

void CellRedox::Step(double eTrue, double dt)
{
    double g0 = 0, gu = 0;
    Solve(dt, g0, gu);
    const double s = Surface(eTrue, g0, gu);
    for (size_t i = 0; i < m_c.size(); ++i) m_c[i] = m_d[i] + s * m_u[i];
    m_faradaic = m_o.n * kFaraday * m_o.area * m_o.diff * (g0 + gu * s);
}

double CellRedox::Advance(double e, double dt) { return Move(e, dt, SolverSteps(0, dt)); }
double CellRedox::SweepTo(double e, double dt) { return Move(e, dt, SolverSteps(e - m_e, dt)); }

double CellRedox::Move(double e, double dt, int steps)
{
    m_holding = false;
    if (!(dt > 0)) {
        m_e = e;
        m_mean = m_last;
        return m_last;
    }
    const double h = dt / steps, de = (e - m_e) / steps;
    const double charging = m_o.cdl * (e - m_e) / dt;
    double sum = 0;
    for (int k = 1; k <= steps; ++k) {
        const double applied = m_e + de * k;
        // iR drop from the last current (the step is short against the sweep).
        Step(applied - m_last * m_o.ru, h);
        m_last =
            m_faradaic + charging + (m_surface ? m_surface->Advance(applied, h, m_faradaic) : 0.0);
        sum += m_last;
    }
    m_mean = sum / steps;
    m_e = e;
    m_eTrue = e - m_last * m_o.ru;
    return m_last;
}

// Current control: with the fluxes of Solve, the surface of the kinetics and the double
// layer give one equation in E, monotonic, which bisection solves.
void CellRedox::StepCurrent(double amps, double dt)
{
    double g0 = 0, gu = 0;
    Solve(dt, g0, gu);
    const double scale = m_o.n * kFaraday * m_o.area * m_o.diff;
    auto total = [&](double e) {
        return scale * (g0 + gu * Surface(e, g0, gu)) + m_o.cdl * (e - m_eTrue) / dt;
    };
    double lo = -kComplianceV, hi = kComplianceV;
    double e;
    if (total(hi) <= amps) e = hi;
    else if (total(lo) >= amps) e = lo;
    else {
        for (int k = 0; k < 100 && hi - lo > 1e-9; ++k) {
            const double mid = 0.5 * (lo + hi);
            (total(mid) < amps ? lo : hi) = mid;
        }
        e = 0.5 * (lo + hi);
    }
    const double s = Surface(e, g0, gu);
    for (size_t i = 0; i < m_c.size(); ++i) m_c[i] = m_d[i] + s * m_u[i];
    m_faradaic = scale * (g0 + gu * s);
    m_last = m_faradaic + m_o.cdl * (e - m_eTrue) / dt;
    m_eTrue = e;
}

double CellRedox::AdvanceCurrent(double anodicAmps, double dt)
{
    m_holding = false;
    if (dt > 0) {
        const int steps = SolverSteps(0, dt);
        for (int k = 0; k < steps; ++k) StepCurrent(anodicAmps, dt / steps);
    }
    m_e = m_eTrue + m_last * m_o.ru;
    return m_e;
}

double CellRedox::ChannelVolts(const InstrumentState& s, int channel, double) const
{
    if (channel == 0)
        return CurrentOutputVolts(s, s.cellOn ? m_last : AppliedPotential(s) / kDummyCellOhms);
    if (channel == 3 || channel == 9) {
        if (s.cellOn) return -AppliedPotential(s);
        return -CellOffPotential(s, m_surface ? m_surface->OpenCircuit(s.RelaxClock())
                                              : RestPotential());
    }
    return 0.0;
}
