// The constants the fit error cannot see: both curves are compared at a peak height of 1, so
// the height itself is left. A diffusive current scales with the square root of the diffusion
// coefficients at a fixed shape when every ko scales with it too; a surface current scales
// with the surface concentration. The measured height against the simulated dimensionless
// one gives them.
#include "sim/CCvFitter.h"

#include "sim/CCvSimulator.h"

#include <algorithm>
#include <cmath>

using namespace vnk::sim;

void CCvFitter::DeriveAmplitudeConstants()
{
    m_bAmplitudeFitted = 0;
    const SimSetup& s = m_mech.m_setup;
    if (m_bDimensionless || !(m_dSetupConc > 0) || !(s.fArea > 0) || m_nPoints < 1) return;
    // The dimensionless curve of the constants last evaluated (the fitted ones).
    const std::vector<float> shown = m_afSimCurrent;
    const int skip = m_nSkip;
    m_nSkip = 1;
    Simulate();
    m_nSkip = skip;
    double peak = 0;
    for (int p = 0; p < m_nPoints; ++p) peak = std::max(peak, std::fabs(double(m_afSimCurrent[p])));
    m_afSimCurrent = shown;
    const double measured = m_fCurrentScale;
    if (!(peak > 1e-20) || !(measured > 0)) return;
    const double tau =
        kGasConstant * (double(s.fTemperature) + kKelvinOffset) / (kFaraday * m_fScanRate);
    const double ratio = measured / peak;
    if (m_nSystem == 0) {
        // i = F A C sqrt(D / tau) x (dimensionless current), C in mol/cm3.
        const double dref = m_sim ? m_sim->ReferenceDiffusion() : double(s.afDiffusion[1]);
        const double per = ratio / (kFaraday * s.fArea * m_dSetupConc / 1000.0);
        const double scale = tau * per * per / dref;
        for (int i = 1; i <= m_nSpecies; ++i) {
            const double D = s.afDiffusion[i] * scale;
            if (!(D >= 1e-20 && D <= 0.001)) return; // outside what the set-up can hold
            m_adFitDiffusion[i] = D;
        }
        // A ko the user held stays as given (the shape of a reversible wave does not see it).
        const double root = std::sqrt(scale);
        for (int L = 1; L <= m_nReactions; ++L) {
            if (!IsElectronLine(L) || m_abHeldKoKf[L]) continue;
            m_adKoKf[L] *= root;
            m_adParams[3 * L - 2] *= root;
            for (SLooseConstant& c : m_aLoose) {
                if (c.param != 3 * L - 2) continue;
                c.value *= root;
                for (double& v : c.moved) v *= root;
            }
        }
    } else {
        // i = F A Gamma / tau x (dimensionless current), Gamma the total in mol/cm2.
        const double scale = ratio * tau / (kFaraday * s.fArea) / m_dSetupConc;
        for (int i = 1; i <= m_nSpecies; ++i) {
            const double c = m_adSetupConc[i] * scale;
            if (!(c >= 0 && c <= 1)) return;
            m_adFitConc[i] = c;
        }
    }
    m_bAmplitudeFitted = 1;
}
