// The constants the fit error cannot see: both curves are compared at a peak height of 1, so
// the height itself is left. A diffusive current scales with the square root of the diffusion
// coefficients at a fixed shape when every ko scales with it too; a surface current scales
// with the surface concentration. The measured height against the simulated dimensionless
// one gives them.
//
// The height is one number: it gives the D of the species the wave draws on (the one present
// at the start), not the others'. A species whose D the set-up gives the same as that one's
// stays the same; one the set-up gives its own D keeps it. For a lone couple (one electron
// line, two species) the D of the product is seen by the curve only together with Eo and ko:
// with D_R / D_O changed at a fixed D of the reactant the same curve comes from
// Eo + (RT/2F) ln(D_R / D_O) and ko (D_O / D_R)^(alpha/2) (reduced reactant: ko (D_R /
// D_O)^((1-alpha)/2)) kept, which moves Eo and ko along. Anywhere else the set-up's ratios of
// D are kept, the one change that leaves every curve's shape as it is.
#include "sim/CCvFitter.h"

#include "sim/CCvSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace vnk::sim;

namespace {

constexpr double kLeastD = 1e-20, kMostD = 0.001; // what the set-up can hold, cm2/s
// A difference smaller than this share of the peak current is none a measured curve shows.
constexpr double kLeastShare = 1e-3;

bool SameToThreeDigits(double a, double b)
{
    char ta[32], tb[32];
    std::snprintf(ta, sizeof ta, "%.3g", a);
    std::snprintf(tb, sizeof tb, "%.3g", b);
    return std::strcmp(ta, tb) == 0;
}

} // namespace

int CCvFitter::WaveSpecies() const
{
    // The species with the larger start share; the first line's reactant on a tie.
    int best = m_nReactions >= 1 ? m_mech.m_aRows[1].c[1] : 1;
    if (best < 1 || best > m_nSpecies) best = 1;
    for (int i = 1; i <= m_nSpecies; ++i)
        if (m_adStartConc[i] > m_adStartConc[best]) best = i;
    return best;
}

void CCvFitter::DeriveAmplitudeConstants()
{
    m_bAmplitudeFitted = 0;
    m_dHeightD = 0;
    m_nHeightSpecies = 0;
    m_dHeightArea = 0;
    m_dEoBeforeHeight = 0;
    m_dKoBeforeHeight = 0;
    m_nAlikeSpecies = 0;
    m_dEoAlikeD = m_dKoAlikeD = 0;
    std::fill(std::begin(m_anDiffusionRule), std::end(m_anDiffusionRule), 0);
    const SimSetup& s = m_mech.m_setup;
    if (m_bDimensionless || !(m_dSetupConc > 0) || !(s.fArea > 0) || m_nPoints < 1) return;
    // Only a fit that converged has the shape the height is read at: one that ended on a limit
    // or was stopped may be far from it (a 4 % misfit read as a new D).
    if (m_eEnd != EFitEnd::Converged) return;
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
    if (m_nSystem != 0) {
        // i = F A Gamma / tau x (dimensionless current), Gamma the total in mol/cm2.
        const double scale = ratio * tau / (kFaraday * s.fArea) / m_dSetupConc;
        for (int i = 1; i <= m_nSpecies; ++i) {
            const double c = m_adSetupConc[i] * scale;
            if (!(c >= 0 && c <= 1)) return;
            m_adFitConc[i] = c;
        }
        m_bAmplitudeFitted = 1;
        return;
    }
    // i = F A C sqrt(D / tau) x (dimensionless current), C in mol/cm3: every D scaled by
    // `scale` gives the measured height at the fitted shape.
    const double dref = m_sim ? m_sim->ReferenceDiffusion() : double(s.afDiffusion[1]);
    const double per = ratio / (kFaraday * s.fArea * m_dSetupConc / 1000.0);
    double scale = tau * per * per / dref;
    // A height the set-up's D's give to within what the fit tells apart (its tolerance or its
    // error, and no less than a thousandth of the peak) gives no new D.
    const double seen = std::max({kLeastShare, m_dTolerance, m_dError});
    if (std::fabs(std::sqrt(scale) - 1) <= seen) scale = 1;
    const int X = WaveSpecies();
    // Nor does one the report's three digits do not show ("1e-05 ... (1e-05 in the set-up)").
    if (SameToThreeDigits(s.afDiffusion[X] * scale, s.afDiffusion[X])) scale = 1;
    m_nHeightSpecies = X;
    m_dHeightD = s.afDiffusion[X] * scale;
    // The same height from the set-up's D with another area: the current goes with A sqrt(D).
    m_dHeightArea = s.fArea * std::sqrt(scale);
    if (!(m_dHeightD >= kLeastD && m_dHeightD <= kMostD)) return;
    // A lone couple whose product has a D of its own and whose Eo the fit moved.
    const bool couple = m_nReactions == 1 && IsElectronLine(1) && m_nSpecies == 2 &&
                        !m_abHeldEoKb[1] && m_mech.m_aRows[1].c[1] >= 1 &&
                        m_mech.m_aRows[1].c[3] >= 1;
    for (int i = 1; i <= m_nSpecies; ++i) {
        const bool same = s.afDiffusion[i] == s.afDiffusion[X];
        m_anDiffusionRule[i] = same ? 0 : couple ? 1 : 2;
        m_adFitDiffusion[i] =
            m_anDiffusionRule[i] == 1 ? double(s.afDiffusion[i]) : s.afDiffusion[i] * scale;
        if (!(m_adFitDiffusion[i] >= kLeastD && m_adFitDiffusion[i] <= kMostD)) return;
    }
    m_dEoBeforeHeight = m_adEoKb[1];
    m_dKoBeforeHeight = m_adKoKf[1];
    // Every D times `scale`: each ko times its root keeps the shape. A ko the user held stays
    // as given (the shape of a reversible wave does not see it).
    const double root = std::sqrt(scale);
    auto moveKo = [&](int L, double factor) {
        if (m_abHeldKoKf[L]) return;
        m_adKoKf[L] *= factor;
        m_adParams[3 * L - 2] *= factor;
        for (SLooseConstant& c : m_aLoose) {
            if (c.param != 3 * L - 2) continue;
            c.value *= factor;
            for (double& v : c.moved) v *= factor;
        }
    };
    for (int L = 1; L <= m_nReactions; ++L)
        if (IsElectronLine(L)) moveKo(L, root);
    const int Y = X == m_mech.m_aRows[1].c[1] ? m_mech.m_aRows[1].c[3] : m_mech.m_aRows[1].c[1];
    const bool reduction = (m_anKind[1] == 1) == (X == m_mech.m_aRows[1].c[1]);
    const double rtf = kGasConstant * (double(s.fTemperature) + kKelvinOffset) / kFaraday;
    const bool own = couple && Y >= 1 && Y <= m_nSpecies && m_anDiffusionRule[Y] == 1;
    if (own) {
        // Then the product's D back to the set-up's at the reactant's D found.
        const double r = m_adFitDiffusion[Y] / (s.afDiffusion[Y] * scale);
        const double half = 0.5 * rtf * std::log(r);
        const double dE = reduction ? -half : half;
        const double alpha = m_adAlpha[1];
        moveKo(1, std::pow(r, (reduction ? alpha : 1.0 - alpha) / 2.0));
        m_adEoKb[1] += dE;
        m_adParams[2] += dE;
        for (SLooseConstant& c : m_aLoose) {
            if (c.param != 2) continue;
            c.value += dE;
            for (double& v : c.moved) v += dE;
        }
    }
    // The product's D, unlike the reactant's, moves Eo and ko along as above: what they are
    // with the two alike, for the report (a set-up's D of the species not in solution is
    // easily wrong, and the curve cannot tell).
    if (own) {
        const double r = m_adFitDiffusion[X] / m_adFitDiffusion[Y];
        if (std::fabs(std::sqrt(r) - 1) > seen &&
            !SameToThreeDigits(m_adFitDiffusion[X], m_adFitDiffusion[Y])) {
            m_nAlikeSpecies = Y;
            const double half = 0.5 * rtf * std::log(r);
            m_dEoAlikeD = m_adEoKb[1] + (reduction ? -half : half);
            const double alpha = m_adAlpha[1];
            m_dKoAlikeD = m_abHeldKoKf[1]
                              ? m_adKoKf[1]
                              : m_adKoKf[1] * std::pow(r, (reduction ? alpha : 1.0 - alpha) / 2.0);
        }
    }
    m_bAmplitudeFitted = 1;
}
