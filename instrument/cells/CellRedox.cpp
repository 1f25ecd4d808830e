#include "CellRedox.h"
#include "PhysicalConstants.h"

#include "CellResistor.h"
#include "InstrumentState.h"
#include "probe/CmdSisecmLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
using phys::kFaraday;
constexpr double kFirstCell = 2e-6; // cm: first grid spacing
constexpr double kExpansion = 1.1;
constexpr double kDepth = 1.0;      // cm: far beyond any diffusion layer of a run
constexpr double kSubstepS = 0.002; // longest time step of the solver while a stream reads
// Between streams (a hold, open circuit) nothing is read: the substeps grow with the time
// since the last jump up to this.
constexpr double kHoldSubstepS = 0.5;
// Natural convection in an unstirred cell at open circuit: the layer a run left fades as
// exp(-(t / kConvectionS)^2) of the time t off, smoothly: 0.25 % of it gone after 30 s, 63 %
// after 10 minutes, all but 2 % after 20.
constexpr double kConvectionS = 600;
constexpr double kSubstepV = 5e-5;  // widest potential step of the solver under a sweep
constexpr double kShortestS = 1e-7; // ... unless that makes the substeps shorter than this
// After a jump of the potential (or of the current under current control) the substeps
// start at kFirstS and grow by kGrowth a substep towards kGrowth of the time since the jump,
// none more than kRatioLimit times the one before (the two-step formula stays stable).
constexpr double kFirstS = 2e-6;
constexpr double kGrowth = 0.05;
constexpr double kRatioLimit = 2.0;
constexpr double kChargedRCs = 30; // the double layer charges through Ru in this many RC
// A potential move faster than this (V/s) is a step of the potentiostat, not a ramp.
constexpr double kJumpRate = 1e4;
constexpr size_t kKeptEliminations = 256;
// A share of the bulk concentration below which a departure from it is none: where a step's
// response to the surface ends, and where the layer's front lies.
constexpr double kNegligible = 1e-16;
constexpr size_t kDepthMargin = 2; // nodes solved beyond the reach
constexpr double kExpLimit = 200;  // exponents clipped so no rate overflows
// The solution holds the reduced form with a trace of the oxidised one, c_O / c_R =
// exp(-0.15 F / RT) or 0.29 % at 25 C: the electrode rests 0.15 V below E0.
constexpr double kRestBelowE0 = 0.15;
// Under current control the potential cannot leave this (V): the galvanostat's compliance.
constexpr double kComplianceV = 12.0;
} // namespace

double CoupleRestPotential(const RedoxOptions& o)
{
    if (!(o.restRatio > 0)) return o.e0 - kRestBelowE0;
    return o.e0 + phys::RT(o.tempC) / (o.n * phys::kFaraday) * std::log(o.restRatio);
}

double CellRedox::RestPotential() const { return CoupleRestPotential(m_o); }

double CellRedox::OpenCircuitPotential() const
{
    const double reduced = std::clamp(m_c[0], kNegligible * m_o.conc, m_o.conc);
    const double oxidised = std::max(m_o.conc - reduced, kNegligible * m_o.conc);
    return m_o.e0 + phys::RT(m_o.tempC) / (m_o.n * kFaraday) * std::log(oxidised / reduced);
}

// The bulk concentration of R, its share c_R / (c_O + c_R) = 1 / (1 + ratio) of the couple,
// the oxidised form the rest: the rest ratio given, or without one the trace of O that
// rests the electrode 0.15 V below E0 (so a cell at its rest potential passes no current).
double CellRedox::BulkReduced() const { return m_bulk; }

static double BulkReducedOf(const RedoxOptions& o)
{
    const double trace = std::exp(-kRestBelowE0 * phys::NFOverRT(o.n, o.tempC));
    return o.conc / (1 + (o.restRatio > 0 ? o.restRatio : trace));
}

CellRedox::CellRedox(RedoxOptions o) : m_o(o), m_bulk(BulkReducedOf(o)), m_longest(kSubstepS)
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
    m_wl.assign(n, 0.0);
    m_wr.assign(n, 0.0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const double hl = m_x[i] - m_x[i - 1], hr = m_x[i + 1] - m_x[i];
        m_wl[i] = 2 / ((hl + hr) * hl);
        m_wr[i] = 2 / ((hl + hr) * hr);
    }
    m_d.resize(n);
    m_cPrev = m_c;
}

void CellRedox::Reset(double e)
{
    std::fill(m_c.begin(), m_c.end(), BulkReduced());
    m_cPrev = m_c;
    m_depth = 0;
    m_e = m_eTrue = m_eTruePrev = e;
    m_last = m_faradaic = m_mean = m_layerAmps = 0;
    m_amps = 0;
    m_jumpCharge = 0;
    m_control = Control::Potential;
    // The electrode meets the solution at e: the surface leaves the bulk as at a jump.
    Restart();
}

void CellRedox::Restart()
{
    m_hPrev = 0;
    m_since = 0;
}

void CellRedox::Take(Control c)
{
    if (c == m_control) return;
    m_control = c;
    Restart();
}

void CellRedox::Renew()
{
    Reset(RestPotential());
    m_openFor = 0;
}

void CellRedox::Hold(double e, double dt)
{
    m_longest = kHoldSubstepS;
    Advance(e, 0);
    Advance(e, dt);
    m_longest = kSubstepS;
}

void CellRedox::Rest(double dt)
{
    if (!(dt > 0)) return;
    const double openFor = m_openFor + dt;
    m_longest = kHoldSubstepS;
    RunCurrent(0, dt);
    m_longest = kSubstepS;
    // Natural convection takes the layer's departure from the bulk away as a smooth function
    // of the time off, exp(-(t / kConvectionS)^2): nothing in the first seconds, most of it
    // over minutes.
    const double kept =
        std::exp(-(openFor * openFor - m_openFor * m_openFor) / (kConvectionS * kConvectionS));
    for (size_t i = 0; i < m_c.size(); ++i) {
        m_c[i] = m_bulk + (m_c[i] - m_bulk) * kept;
        m_cPrev[i] = m_bulk + (m_cPrev[i] - m_bulk) * kept;
    }
    m_openFor = openFor;
}

double CellRedox::HeldCurrent(double e, double now)
{
    KeepUp(true, e, now);
    return m_last;
}

// The next substep of what is left of a move: from kFirstS after the last jump growing by
// kGrowth a substep, or to kGrowth of the time since the jump where that is longer (either
// way h / t tends to kGrowth), and for 30 RC after it a twentieth of Ru Cdl, m_longest or
// twice the last substep, and `widest` (the sweep's rule), the rest split evenly so no
// sliver is left at the end.
double CellRedox::NextSubstep(double left, double widest) const
{
    const double grown = m_hPrev > 0 ? m_hPrev * (1 + kGrowth) : 0.0;
    double h = std::clamp(std::max(kGrowth * m_since, grown), kFirstS, m_longest);
    // The double layer charging through Ru after a jump: exp(-t / RC) resolved as well.
    const double rc = m_o.ru * m_o.cdl;
    if (m_since < kChargedRCs * rc) h = std::min(h, std::max(kGrowth * rc, kShortestS));
    if (m_hPrev > 0) h = std::min(h, kRatioLimit * m_hPrev);
    h = std::min(h, widest);
    return left / std::ceil(left / h * (1 - 1e-12));
}

// The right-hand side of the implicit step of h: backward Euler from the present level
// after a jump (no history behind it), else the two-step backward differentiation formula
// with its variable-step weights. Both take the form of a backward-Euler step of the
// returned length from the level x_bar = m_k1 x + m_k2 x_prev: set here into m_d for the
// grid, taken by Step and StepCurrent for the double layer's potential.
double CellRedox::BeginStep(double h)
{
    double a0 = 1;
    m_k1 = 1, m_k2 = 0;
    if (m_hPrev > 0) {
        const double w = h / m_hPrev;
        a0 = (1 + 2 * w) / (1 + w);
        m_k1 = (1 + w) / a0;
        m_k2 = -w * w / (1 + w) / a0;
    }
    for (size_t i = 0; i < m_c.size(); ++i) m_d[i] = m_k1 * m_c[i] + m_k2 * m_cPrev[i];
    return h / a0;
}

void CellRedox::EndStep(double h, double s)
{
    m_cPrev.swap(m_c);
    const std::vector<double>& u = *m_u;
    for (size_t i = 0; i < m_solved; ++i) m_c[i] = m_d[i] + s * u[i];
    // Beyond m_solved both levels held the bulk already; the layer's front is the deepest
    // node of the new level that left it.
    const double tiny = kNegligible * m_o.conc;
    size_t front = m_solved;
    while (front > m_depth && std::fabs(m_c[front - 1] - m_bulk) <= tiny) --front;
    m_depth = std::max(m_depth, front);
    m_hPrev = h;
    m_since += h;
}

// The elimination of the grid's rows for a step of dt, which depends on dt alone: row i,
// -kl c_(i-1) + (1 + kl + kr) c_i - kr c_(i+1), kl and kr D dt times the grid's weights, by
// the Thomas algorithm (multipliers and inverse pivots), with the response u to a unit
// surface solved on the way. Kept for the step lengths met again (every jump starts the same
// run of substeps).
const CellRedox::Elimination& CellRedox::EliminationFor(double dt)
{
    uint64_t key = 0;
    std::memcpy(&key, &dt, sizeof key);
    auto it = m_eliminations.find(key);
    if (it != m_eliminations.end()) return it->second;
    if (m_eliminations.size() >= kKeptEliminations) m_eliminations.clear();
    const size_t n = m_x.size();
    const double ddt = m_o.diff * dt;
    Elimination el;
    el.w.assign(n, 0.0);
    el.p.assign(n, 1.0);
    el.cc.assign(n, 0.0);
    el.u.assign(n, 0.0);
    el.u[0] = 1;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double kl = ddt * m_wl[i];
        el.w[i] = -kl * el.p[i - 1];
        el.cc[i] = -ddt * m_wr[i];
        el.p[i] = 1 / (1 + kl - el.cc[i] - el.w[i] * el.cc[i - 1]);
        el.u[i] = -el.w[i] * el.u[i - 1];
    }
    for (size_t i = n - 1; i-- > 0;) el.u[i] = (el.u[i] - el.cc[i] * el.u[i + 1]) * el.p[i];
    size_t reach = 1;
    while (reach + 1 < n && std::fabs(el.u[reach]) > kNegligible) ++reach;
    el.reach = m_x[reach];
    return m_eliminations.emplace(key, std::move(el)).first->second;
}

// The grid's response is linear in the surface concentration s of R: c = c0 + s u, with c0
// solved for a surface at 0 from the level in m_d and u for a unit surface with no bulk and
// no history; so is the flux, g = g0 + gu s.
void CellRedox::Solve(double dt, double& g0, double& gu)
{
    const Elimination& el = EliminationFor(dt);
    const size_t n = m_x.size();
    // As deep as the step reaches below the layer's front: the node there holds the bulk.
    // (The forward sweep of a row needs only the rows above it, so the full grid's
    // elimination serves the shorter one.)
    const double deepest = m_x[m_depth] + el.reach;
    size_t last = m_depth + 1;
    while (last + 1 < n && m_x[last] < deepest) ++last;
    last = std::min(n - 1, last + kDepthMargin);
    m_d[0] = 0, m_d[last] = m_bulk;
    for (size_t i = 1; i < last; ++i) m_d[i] -= el.w[i] * m_d[i - 1];
    for (size_t i = last; i-- > 0;) m_d[i] = (m_d[i] - el.cc[i] * m_d[i + 1]) * el.p[i];
    m_solved = last + 1;
    m_u = &el.u; // the eliminations kept are not moved by those added
    // Flux of R into the surface: second-order one-sided difference on the first two cells.
    const double h1 = m_x[1], h2 = m_x[2] - m_x[1];
    const double k0 = -(2 * h1 + h2) / (h1 * (h1 + h2)), k1 = (h1 + h2) / (h1 * h2),
                 k2 = -h1 / (h2 * (h1 + h2));
    g0 = k1 * m_d[1] + k2 * m_d[2];
    gu = k0 + k1 * el.u[1] + k2 * el.u[2];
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

// The potential (without the iR drop) that makes f(e) = amps, f increasing, by bisection.
template <class F> static double Balance(const F& f, double amps, double lo, double hi)
{
    if (f(hi) <= amps) return hi;
    if (f(lo) >= amps) return lo;
    for (int k = 0; k < 100 && hi - lo > 1e-10; ++k) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) < amps ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// One substep of h under potential control with `applied` at its end. The double layer
// charges through Ru: the current is the one at which the faradaic and charging currents at
// the potential behind Ru add up to what Ru passes; with no Ru that potential is the applied
// one.
void CellRedox::Step(double applied, double h)
{
    const double hEff = BeginStep(h);
    double g0 = 0, gu = 0;
    Solve(hEff, g0, gu);
    const double scale = m_o.n * kFaraday * m_o.area * m_o.diff;
    const double eBar = m_k1 * m_eTrue + m_k2 * m_eTruePrev;
    auto cell = [&](double e) {
        return scale * (g0 + gu * Surface(e, g0, gu)) + m_o.cdl * (e - eBar) / hEff;
    };
    double e = applied;
    if (m_o.ru > 0) {
        // cell(e) = (applied - e) / Ru, i.e. cell(e) + e / Ru = applied / Ru.
        auto driven = [&](double x) { return cell(x) + x / m_o.ru; };
        e = Balance(driven, applied / m_o.ru, applied - kComplianceV, applied + kComplianceV);
    }
    const double s = Surface(e, g0, gu);
    EndStep(h, s);
    m_faradaic = scale * (g0 + gu * s);
    m_last = m_faradaic + m_o.cdl * (e - eBar) / hEff;
    m_eTruePrev = m_eTrue;
    m_eTrue = e;
}

double CellRedox::Deficit() const
{
    const size_t n = std::min(m_c.size() - 1, std::max(m_depth, m_solved) + 1);
    double d = 0.5 * m_x[1] * (m_bulk - m_c[0]);
    for (size_t i = 1; i < n; ++i) d += 0.5 * (m_x[i + 1] - m_x[i - 1]) * (m_bulk - m_c[i]);
    return d;
}

double CellRedox::Advance(double e, double dt) { return Move(e, dt, false); }
double CellRedox::SweepTo(double e, double dt) { return Move(e, dt, true); }

double CellRedox::Jump(double e)
{
    if (e == m_e) return 0.0;
    const double charge = m_o.ru > 0 ? 0.0 : m_o.cdl * (e - m_e);
    if (!(m_o.ru > 0)) m_eTrue = m_eTruePrev = e; // the double layer follows at once
    m_e = e;
    Restart();
    return charge;
}

double CellRedox::Move(double e, double dt, bool sweep)
{
    m_openFor = 0;
    Take(Control::Potential);
    // A move faster than the potentiostat's rise is a jump at its start, the hold after it
    // solved from the jump on; a sweep and a slower move go linearly.
    if (!sweep && std::fabs(e - m_e) > kJumpRate * std::max(dt, 0.0)) m_jumpCharge += Jump(e);
    if (!(dt > 0)) {
        m_e = e;
        m_mean = m_last;
        return m_last;
    }
    const double rate = (e - m_e) / dt;
    const double widest =
        sweep && rate != 0 ? std::max(kSubstepV / std::fabs(rate), kShortestS) : m_longest;
    const double from = m_e;
    // The charge the move passes: what the couple took from the layer (its amount of R, so
    // the charge of the first substeps after a jump is the layer's, not a guess at the
    // current there), what the double layer took behind Ru, and the adsorbed layer's by the
    // trapezoid rule.
    const double deficit = Deficit(), eTrue = m_eTrue;
    double charge = m_jumpCharge, t = 0;
    m_jumpCharge = 0;
    while (dt - t > 1e-15 * dt) {
        const double h = NextSubstep(dt - t, widest);
        t += h;
        const double applied = t >= dt ? e : from + rate * t;
        Step(applied, h);
        if (m_surface) {
            const double before = m_layerAmps;
            m_layerAmps = m_surface->Advance(applied, h, m_faradaic);
            m_last += m_layerAmps;
            charge += 0.5 * (before + m_layerAmps) * h;
        }
    }
    charge += m_o.n * kFaraday * m_o.area * (Deficit() - deficit) + m_o.cdl * (m_eTrue - eTrue);
    m_mean = charge / dt;
    m_e = e;
    Driven(dt);
    return m_last;
}

// One substep of h under current control: with the fluxes of Solve, the surface of the
// kinetics and the double layer give one equation in E, monotonic, which bisection solves.
void CellRedox::StepCurrent(double amps, double h)
{
    const double hEff = BeginStep(h);
    double g0 = 0, gu = 0;
    Solve(hEff, g0, gu);
    const double scale = m_o.n * kFaraday * m_o.area * m_o.diff;
    const double eBar = m_k1 * m_eTrue + m_k2 * m_eTruePrev;
    auto total = [&](double e) {
        return scale * (g0 + gu * Surface(e, g0, gu)) + m_o.cdl * (e - eBar) / hEff;
    };
    const double e = Balance(total, amps, -kComplianceV, kComplianceV);
    const double s = Surface(e, g0, gu);
    EndStep(h, s);
    m_faradaic = scale * (g0 + gu * s);
    m_last = m_faradaic + m_o.cdl * (e - eBar) / hEff;
    m_eTruePrev = m_eTrue;
    m_eTrue = e;
}

double CellRedox::AdvanceCurrent(double anodicAmps, double dt)
{
    m_openFor = 0;
    RunCurrent(anodicAmps, dt);
    return m_e;
}

void CellRedox::RunCurrent(double anodicAmps, double dt)
{
    Take(Control::Current);
    if (anodicAmps != m_amps) { // a current step: the solver starts again from short steps
        m_amps = anodicAmps;
        Restart();
    }
    for (double t = 0; dt - t > 1e-15 * dt;) {
        const double h = NextSubstep(dt - t, m_longest);
        StepCurrent(anodicAmps, h);
        t += h;
    }
    m_e = m_eTrue + m_last * m_o.ru;
    if (dt > 0) Driven(dt);
}

double CellRedox::ChannelVolts(const InstrumentState& s, int channel, double) const
{
    if (channel == 0)
        return CurrentOutputVolts(s, s.cellOn ? m_last : AppliedPotential(s) / kDummyCellOhms);
    if (s.cellOn) return channel == 3 || channel == 9 ? -AppliedPotential(s) : 0.0;
    // With the cell off only relay 92 puts the potential input on the cell, at open circuit;
    // otherwise the inputs read the instrument's own circuit, as with no cell on the leads.
    if ((channel == 3 || channel == 9) && LastWord(s, kCmdSwitch92, 0) == 1)
        return -(m_surface ? m_surface->OpenCircuit(s.RelaxClock()) : OpenCircuitPotential());
    return TestCircuitVolts(s, channel);
}
