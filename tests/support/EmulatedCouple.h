#pragma once
// The emulated redox couple the tests start (the model's parameters, 1 mM: the tests'
// instrument is started with it unless a test names its concentration) and cell, as the tests
// compute their expected currents from them.
#include <cmath>
#include <complex>
#include <vector>

namespace couple {

constexpr double kE0 = 0.2;            // formal potential (V)
constexpr double kConc = 1e-6;         // bulk concentration (mol/cm3: 1 mM)
constexpr double kDiff = 1e-5;         // diffusion coefficient (cm2/s)
constexpr double kArea = 0.0707;       // electrode area (cm2)
constexpr double kFaraday = 96485.332; // C/mol
constexpr double kGas = 8.314462;      // J/(mol K)
constexpr double kT = 298.15;          // K
// With no bulk ratio given the solution holds R and a trace of O, c_O / c_R = 0.29 %: the
// cell rests (cell off, open circuit) 0.15 V below E0.
constexpr double kRest = kE0 - 0.15;

// The Cottrell current (A) of the couple at its defaults t seconds into a step to the
// diffusion limit: n F A C sqrt(D / (pi t)).
inline double Cottrell(double t)
{
    return kFaraday * kArea * kConc * std::sqrt(kDiff / (M_PI * t));
}

// Randles-Sevcik peak current (A) of the one-electron couple at a bulk concentration
// (mol/cm3) and scan rate (V/s): 2.69e5 n^1.5 A C sqrt(D v).
inline double RandlesSevcikPeak(double conc, double rate)
{
    return 2.69e5 * kArea * conc * std::sqrt(kDiff * rate);
}

// The small-signal impedance (ohm, capacitive negative) at f Hz of the one-electron couple
// held at E0, where both forms stand at half the bulk concentration c (mol/cm3) at the
// surface: the Randles circuit of its solution resistance ru, its double layer cdl (F) and
// its faradaic branch, the charge-transfer resistance RT / (F^2 A k0 c / 2) (k0 in cm/s) in
// series with the Warburg term sigma (1 - j) / sqrt(w), sigma = RT / (F^2 A sqrt(2 D)) x
// (2 / (c / 2)) for the two forms diffusing alike.
inline std::complex<double> ImpedanceAtE0(double f, double c, double ru, double k0, double cdl)
{
    const double rt = kGas * kT, ff = kFaraday * kFaraday, w = 2 * M_PI * f;
    const double rct = rt / (ff * kArea * k0 * c / 2);
    const double sigma = rt / (ff * kArea * std::sqrt(2 * kDiff)) * (2 / (c / 2));
    const std::complex<double> faradaic = rct + std::complex<double>(sigma, -sigma) / std::sqrt(w);
    return ru + 1.0 / (std::complex<double>(0, w * cdl) + 1.0 / faradaic);
}

// The exact current of the reversible couple under any potential waveform held in steps,
// at a planar electrode with equal diffusion coefficients: c_O + c_R stays the bulk
// concentration everywhere, so the surface concentration of R follows the potential alone
// (Nernst, c_R(0) = C / (1 + exp(F (E - E0) / RT))) and the current is the sum of the Cottrell
// currents of the surface's steps (superposition):
//   i(t) = F A sqrt(D / pi) sum_j (s_(j-1) - s_j) / sqrt(t - t_j),
// anodic positive, s_(-1) = C / (1 + 0.29 %) (R with the trace of O it rests with), the charge
//   Q(t) = F A sqrt(D / pi) sum_j (s_(j-1) - s_j) 2 sqrt(t - t_j),
// and the mean over a window the charge's difference over its width.
class Superposition {
public:
    explicit Superposition(double conc = kConc)
        : m_conc(conc), m_s(conc / (1 + std::exp(-kFaraday / (kGas * kT) * (kE0 - kRest))))
    {
    }
    // The potential steps to e at time t (s, later than every step before).
    void StepTo(double t, double e)
    {
        const double s = m_conc / (1 + std::exp(kFaraday / (kGas * kT) * (e - kE0)));
        m_steps.push_back({t, m_s - s});
        m_s = s;
    }
    double Charge(double t) const
    {
        double q = 0;
        for (const Step& st : m_steps)
            if (t > st.t) q += st.drop * 2 * std::sqrt(t - st.t);
        return kFaraday * kArea * std::sqrt(kDiff / M_PI) * q;
    }
    double Current(double t) const
    {
        double i = 0;
        for (const Step& st : m_steps)
            if (t > st.t) i += st.drop / std::sqrt(t - st.t);
        return kFaraday * kArea * std::sqrt(kDiff / M_PI) * i;
    }
    // The mean current over [t - window, t].
    double Mean(double t, double window) const { return (Charge(t) - Charge(t - window)) / window; }

private:
    struct Step {
        double t, drop;
    };
    double m_conc, m_s;
    std::vector<Step> m_steps;
};

} // namespace couple
