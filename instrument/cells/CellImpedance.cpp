#include "CellImpedance.h"
#include "PhysicalConstants.h"

#include "CellRedox.h"
#include "CellResistor.h"
#include "InstrumentState.h"

#include <algorithm>
#include <cmath>

namespace {

using phys::kPi;
constexpr double kOpenOhms = kOpenCellOhms;
using phys::kFaraday;

std::complex<double> Warburg(double sigma, double w)
{
    if (!(sigma > 0) || !(w > 0)) return 0.0;
    const double s = sigma / std::sqrt(w);
    return {s, -s};
}

// The couple held at eDc, its surface at the Nernst ratio of that potential: the faradaic
// branch is the charge-transfer resistance of the Butler-Volmer kinetics linearised there,
// RT / (n^2 F^2 A k0 c_R^alpha c_O^(1 - alpha)) with the surface concentrations, in series with
// the Warburg term of both forms' diffusion; parallel to it the double layer, and the
// uncompensated resistance in front.
std::complex<double> RedoxImpedance(const RedoxOptions& o, double f, double eDc)
{
    const double w = 2 * kPi * f;
    const double nf = phys::NFOverRT(o.n, o.tempC);
    const double theta = std::exp(std::clamp(nf * (eDc - o.e0), -200.0, 200.0));
    const double cR = o.conc / (1 + theta), cO = o.conc * theta / (1 + theta);
    const double rt = phys::RT(o.tempC);
    const double nnff = o.n * o.n * kFaraday * kFaraday;
    const double k = rt / (nnff * o.area * std::sqrt(2.0) * std::sqrt(o.diff));
    const double inv = (cO > 0 ? 1 / cO : 1e300) + (cR > 0 ? 1 / cR : 1e300);
    const double sigma = std::min(k * inv, 1e30);
    // The exchange rate k0 c_R^alpha c_O^(1 - alpha) (mol / cm2 s) at that surface.
    const double exchange = o.k0 * std::pow(cR, o.alpha) * std::pow(cO, 1 - o.alpha);
    const double rct = exchange > 0 ? std::min(rt / (nnff * o.area * exchange), 1e30) : 1e30;
    std::complex<double> y = std::complex<double>(0, w * o.cdl);
    const std::complex<double> zf = rct + Warburg(sigma, w);
    if (std::abs(zf) < 1e30) y += 1.0 / zf;
    const std::complex<double> zp = std::abs(y) > 0 ? 1.0 / y : std::complex<double>(kOpenOhms, 0);
    return o.ru + zp;
}

} // namespace

std::complex<double> CellCircuit::Impedance(double f) const
{
    const double w = 2 * kPi * f;
    const std::complex<double> zc = w > 0 && m_o.cdl > 0
                                        ? std::complex<double>(0, -1 / (w * m_o.cdl))
                                        : std::complex<double>(0, -kOpenOhms);
    if (m_o.kind == CircuitOptions::SeriesRC) return m_o.rs + zc;
    const std::complex<double> branch = m_o.rct + Warburg(m_o.sigma, w);
    return m_o.rs + 1.0 / (1.0 / zc + 1.0 / branch);
}

double CellCircuit::DcOhms() const
{
    if (m_o.kind == CircuitOptions::SeriesRC || m_o.sigma > 0) return 0;
    return m_o.rs + m_o.rct;
}

double CellCircuit::DcCurrent(double e) const
{
    const double r = DcOhms();
    return r > 0 ? e / r : 0.0;
}

double CellCircuit::ParallelOhms() const
{
    return m_o.kind == CircuitOptions::Randles && !(m_o.sigma > 0) ? m_o.rct : 0.0;
}

void CellCircuit::Reset(double e)
{
    const double rp = ParallelOhms();
    m_e = e;
    m_vc = rp > 0 ? e * rp / (m_o.rs + rp) : e; // charged to where e leaves it
    m_last = m_mean = DcCurrent(e);
}

// The capacitor's voltage v under e(t) = e0 + r t: C v' = (e - v) / Rs - v / Rp, so v tends
// to k e with k = Rp / (Rs + Rp) (1 without Rp) at the rate b = 1 / tau, tau = C Rs k: the
// particular solution A + B t, B = k r, A = k e0 - B tau, and (v0 - A) exp(-t / tau) beside.
double CellCircuit::Advance(double e, double dt)
{
    const double rp = ParallelOhms(), rs = m_o.rs, c = m_o.cdl;
    const double k = rp > 0 ? rp / (rs + rp) : 1.0;
    const double tau = c * rs * k;
    // A move faster than the potentiostat's rise is a step at its start.
    const bool jump = std::fabs(e - m_e) > 1e4 * std::max(dt, 0.0);
    const double e0 = jump ? e : m_e, rate = jump || !(dt > 0) ? 0.0 : (e - m_e) / dt;
    m_e = e;
    if (!(c > 0) || !(rs > 0) || !(tau > 0)) { // nothing to charge, or charged at once
        m_vc = k * e;
        m_last = m_mean = DcCurrent(e);
        Driven(std::max(dt, 0.0));
        return m_last;
    }
    if (!(dt > 0)) {
        m_last = m_mean = (e - m_vc) / rs;
        return m_last;
    }
    const double b = k * rate, a = k * e0 - b * tau;
    const double decay = std::exp(-dt / tau);
    const double meanDecay = tau / dt * -std::expm1(-dt / tau);
    const double v0 = m_vc;
    m_vc = a + b * dt + (v0 - a) * decay;
    const double meanV = a + b * dt / 2 + (v0 - a) * meanDecay;
    m_last = (e - m_vc) / rs;
    m_mean = (e0 + rate * dt / 2 - meanV) / rs;
    Driven(dt);
    return m_last;
}

void CellCircuit::Hold(double e, double dt)
{
    Advance(e, 0);
    Advance(e, dt);
}

double CellCircuit::ChannelVolts(const InstrumentState& s, int channel, double) const
{
    const double e = AppliedPotential(s);
    // clang-format off
    switch (channel) {
    case 0:
        if (s.Later(48, 47)) return Channel1Volts(s, -e);
        return CurrentOutputVolts(s, CellDcCurrent(s, e));
    case 3: case 9: return -e;
    default: return 0.0;
    }
    // clang-format on
}

std::complex<double> CellRedox::Impedance(const InstrumentState&, double f, double eDc) const
{
    return RedoxImpedance(m_o, f, eDc);
}

std::complex<double> CellImpedanceAt(const InstrumentState& s, double f, double eDc)
{
    if (!s.cellOn || !s.cell) return kOpenOhms;
    return s.cell->Impedance(s, f, eDc);
}

double CellDcCurrent(const InstrumentState& s, double eDc)
{
    if (!s.cellOn || !s.cell) return 0;
    // The couple carries what an i-t at eDc reads: its diffusion current since the cell took
    // that potential.
    if (CellRedox* couple = s.cell->Couple()) return couple->HeldCurrent(eDc, s.clockS);
    return s.cell->SteadyAmps(s, eDc);
}

double CellModel::SteadyAmps(const InstrumentState&, double e) const
{
    return DcCurrentOf(*this, e);
}
