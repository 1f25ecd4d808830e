#include "CellRedox.h"

#include "CellResistor.h"
#include "InstrumentState.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kFaraday = 96485.332;
constexpr double kGas = 8.314462;
constexpr double kFirstCell = 2e-6; // cm: first grid spacing
constexpr double kExpansion = 1.06;
constexpr double kDepth = 1.0;      // cm: far beyond any diffusion layer of a run
constexpr double kSubstepS = 0.002; // longest time step of the solver
// With the cell off the electrode rests where the couple is almost wholly reduced.
constexpr double kRestBelowE0 = 0.15;
} // namespace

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
    m_c.assign(n, m_o.conc);
    m_a.resize(n);
    m_b.resize(n);
    m_cc.resize(n);
    m_d.resize(n);
}

void CellRedox::Reset(double e)
{
    std::fill(m_c.begin(), m_c.end(), m_o.conc);
    m_e = e;
    m_last = m_faradaic = 0;
}

void CellRedox::Step(double eTrue, double dt)
{
    const double f = m_o.n * kFaraday / (kGas * (m_o.tempC + 273.15));
    const double theta = std::exp(std::clamp(f * (eTrue - m_o.e0), -200.0, 200.0));
    const size_t n = m_x.size();
    // Surface: c_R = C / (1 + theta); far end: bulk. Interior: backward Euler on the
    // non-uniform grid.
    const double surface = m_o.conc / (1.0 + theta);
    m_a[0] = 0, m_b[0] = 1, m_cc[0] = 0, m_d[0] = surface;
    for (size_t i = 1; i + 1 < n; ++i) {
        const double hl = m_x[i] - m_x[i - 1], hr = m_x[i + 1] - m_x[i];
        const double k = 2 * m_o.diff * dt / (hl + hr);
        m_a[i] = -k / hl;
        m_cc[i] = -k / hr;
        m_b[i] = 1 - m_a[i] - m_cc[i];
        m_d[i] = m_c[i];
    }
    m_a[n - 1] = 0, m_b[n - 1] = 1, m_cc[n - 1] = 0, m_d[n - 1] = m_o.conc;
    for (size_t i = 1; i < n; ++i) { // Thomas algorithm
        const double w = m_a[i] / m_b[i - 1];
        m_b[i] -= w * m_cc[i - 1];
        m_d[i] -= w * m_d[i - 1];
    }
    m_c[n - 1] = m_d[n - 1] / m_b[n - 1];
    for (size_t i = n - 1; i-- > 0;) m_c[i] = (m_d[i] - m_cc[i] * m_c[i + 1]) / m_b[i];
    // Flux of R into the surface: second-order one-sided difference on the first two cells.
    const double h1 = m_x[1], h2 = m_x[2] - m_x[1];
    const double g = (-(2 * h1 + h2) / (h1 * (h1 + h2))) * m_c[0] + ((h1 + h2) / (h1 * h2)) * m_c[1] -
                     (h1 / (h2 * (h1 + h2))) * m_c[2];
    m_faradaic = m_o.n * kFaraday * m_o.area * m_o.diff * g;
}

double CellRedox::Advance(double e, double dt)
{
    if (!(dt > 0)) {
        m_e = e;
        return m_last;
    }
    const int steps = std::max(1, int(std::ceil(dt / kSubstepS)));
    const double h = dt / steps, de = (e - m_e) / steps;
    const double charging = m_o.cdl * (e - m_e) / dt;
    for (int k = 1; k <= steps; ++k) {
        const double applied = m_e + de * k;
        // iR drop from the last current (the step is short against the sweep).
        Step(applied - m_last * m_o.ru, h);
        m_last = m_faradaic + charging;
    }
    m_e = e;
    return m_last;
}

double CellRedox::ChannelVolts(const InstrumentState& s, int channel, double) const
{
    if (channel == 0) return s.cellOn ? CurrentOutputVolts(s, m_last) : 0.0;
    if (channel == 3 || channel == 9) return -(s.cellOn ? AppliedPotential(s) : m_o.e0 - kRestBelowE0);
    return 0.0;
}
