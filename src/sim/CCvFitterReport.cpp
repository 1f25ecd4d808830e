// What the CV fit says of its result beyond the constants: whether the search ended on one of
// its limits rather than at its tolerance, and which free constants the data do not determine:
// moved a step either way, each changes the fitted curve by less than the data's noise or the
// fit's own error, whichever is larger (a change within the misfit can be traded against it).
#include "sim/CCvFitter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vnk::sim;

namespace {

// A difference smaller than this share of the peak current is none a measured curve shows.
constexpr double kLeastNoise = 1e-3;
constexpr double kPoorFit = 0.05;

std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

// A potential to a tenth of a millivolt near a few tenths of a volt.
std::string Potential(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

} // namespace

double CCvFitter::DataNoise() const
{
    // The second difference of three consecutive points holds the noise 6 times over in its
    // variance and hardly any of a smooth curve; its median is not swayed by the few points
    // at the switching potentials.
    const double scale = m_fCurrentScale > 0 ? double(m_fCurrentScale) : 1.0;
    std::vector<double> d;
    for (int p = 1; p + 1 < m_nPoints; ++p) {
        const double e = m_adPotential[size_t(p)];
        if (!(e > m_fFitLowE && e < m_fFitHighE)) continue;
        const double y0 = m_afCurrent[size_t(p - 1)], y1 = m_afCurrent[size_t(p)];
        const double y2 = m_afCurrent[size_t(p + 1)];
        d.push_back(std::fabs(y0 - 2 * y1 + y2) / scale);
    }
    if (d.empty()) return kLeastNoise;
    std::nth_element(d.begin(), d.begin() + long(d.size() / 2), d.end());
    const double sigma = 1.4826 * d[d.size() / 2] / std::sqrt(6.0);
    return std::max(sigma, kLeastNoise);
}

void CCvFitter::CheckDeterminacy()
{
    m_aLoose.clear();
    // A fit that misses the curve by more than 5 % of its peak has not found it: its constants
    // are not the question then.
    if (m_nFree < 1 || !(m_dError <= kPoorFit)) return;
    const double kept = m_dError;
    m_dNoise = DataNoise();
    m_dUnseen = std::max(m_dNoise, kept);
    double P[kVector];
    std::copy(m_adParams, m_adParams + kVector, P);
    Evaluate(P, true);
    const std::vector<float> fitted = m_afSimCurrent;
    const double scale = m_fCurrentScale > 0 ? double(m_fCurrentScale) : 1.0;
    // How far a moved vector's curve lies from the fitted one, rms over the window, in units
    // of the peak current (as the fit error is).
    const auto change = [&] {
        double sum = 0;
        int count = 0;
        for (int p = 0; p < m_nPoints; p += std::max(1, m_nSkip)) {
            const double e = m_adPotential[size_t(p)];
            if (!(e > m_fFitLowE && e < m_fFitHighE)) continue;
            const double d = (double(m_afSimCurrent[size_t(p)]) - fitted[size_t(p)]) / scale;
            sum += d * d;
            ++count;
        }
        return count ? std::sqrt(sum / count) : 0.0;
    };
    for (int k = 1; k <= m_nFree; ++k) {
        const int p = m_anFreeIndex[k];
        const double v = P[p];
        const int which = p == m_nParams ? 0 : p - 3 * ((p + 2) / 3 - 1);
        const bool eo = which == 2 && IsElectronLine((p + 2) / 3);
        double steps[2];
        if (eo) steps[0] = v - 0.010, steps[1] = v + 0.010;
        // An alpha beyond 0.26 .. 0.74 is folded back into the range by every evaluation
        // (0.78 becomes 0.618), which would be no move outward at all: the move stops at the
        // range's end.
        else if (which == 3) steps[0] = std::max(v - 0.1, 0.26), steps[1] = std::min(v + 0.1, 0.74);
        else if (which == 0) steps[0] = v / 2, steps[1] = v * 2;
        else steps[0] = v / 10, steps[1] = v * 10;
        SLooseConstant loose{p, v, {}};
        for (double to : steps) {
            // Stop Run or Esc ends the check too: what it found so far is not said, being
            // only part of it.
            if (m_bStopRequest) {
                m_aLoose.clear();
                break;
            }
            double Q[kVector];
            std::copy(P, P + kVector, Q);
            Q[p] = to;
            const double e = Evaluate(Q, true); // clamps Q[p] into its range
            if (Q[p] == v) continue;            // no room to move that way
            // A curve that cannot be computed is no curve that fits.
            if (e < 1e29 && change() < m_dUnseen) loose.moved.push_back(Q[p]);
        }
        if (m_bStopRequest) break;
        if (!loose.moved.empty()) m_aLoose.push_back(loose);
    }
    // The fitted vector's curve and constants again, and its error as the search left it.
    Evaluate(m_adParams, true);
    m_dError = kept;
}

std::string CCvFitter::ConstantName(int param) const
{
    if (param == m_nParams) return "Cdl";
    const int L = (param + 2) / 3, which = param - 3 * (L - 1);
    const bool electron = IsElectronLine(L);
    const char* names[] = {"", electron ? "ko" : "kf", electron ? "Eo" : "kb", "alpha"};
    return std::string(names[which]) + " of line " + std::to_string(L);
}

std::string CCvFitter::FitReport() const
{
    std::string text;
    if (m_eEnd == EFitEnd::RestartLimit || m_eEnd == EFitEnd::IterationLimit) {
        text =
            std::string("The fit ended on its limit of ") +
            (m_eEnd == EFitEnd::RestartLimit ? "35 restarts"
                                             : std::to_string(m_nMaxIterations) + " iterations") +
            " before its error reached the tolerance (error " + Number(m_dError) + ", tolerance " +
            Number(m_dTolerance) + "). The constants are the best it found, not a converged fit.";
    }
    if (!m_aLoose.empty()) {
        if (!text.empty()) text += "\n\n";
        text += "The data do not determine these constants: moved as shown, each changes the "
                "fitted curve by less than the data's noise or the fit error (" +
                Number(m_dUnseen) + " of the peak current).";
        for (const SLooseConstant& c : m_aLoose) {
            text += "\n" + ConstantName(c.param) + " = " + Number(c.value) + ": ";
            for (size_t i = 0; i < c.moved.size(); ++i)
                text += (i ? " and " : "") + Number(c.moved[i]);
            text += c.moved.size() > 1 ? " fit as well" : " fits as well";
        }
    }
    const std::string height = HeightReport();
    if (!height.empty()) text += (text.empty() ? "" : "\n\n") + height;
    return text;
}

std::string CCvFitter::HeightReport() const
{
    const SimSetup& s = m_mech.m_setup;
    auto name = [&s](int i) {
        return std::string(1, s.szSpecies[i] ? s.szSpecies[i] : char('@' + i));
    };
    if (m_nSystem != 0) {
        if (!m_bAmplitudeFitted) return "";
        std::string lines;
        for (int i = 1; i <= m_nSpecies && i < kSpeciesCells; ++i) {
            if (Number(m_adFitConc[i]) == Number(m_adSetupConc[i])) continue;
            lines += "\nsurface concentration of " + name(i) + " = " + Number(m_adFitConc[i]) +
                     " (" + Number(m_adSetupConc[i]) + " in the set-up)";
        }
        if (lines.empty()) return "";
        return "The curve's height, with the set-up's Electrode Area of " + Number(s.fArea) +
               " cm2, gives these values in place of the set-up's:" + lines;
    }
    const int X = m_nHeightSpecies;
    if (X < 1 || X >= kSpeciesCells) return "";
    const std::string wave = name(X), setD = Number(s.afDiffusion[X]);
    const std::string read = "The curve's height, with the set-up's Electrode Area of " +
                             Number(s.fArea) + " cm2 and concentrations, ";
    // The same height from the set-up's D and another area: the one number the height gives.
    const std::string area = "The same height comes from the set-up's D of " + wave +
                             " with an Electrode Area of " + Number(m_dHeightArea) + " cm2.";
    if (!m_bAmplitudeFitted) {
        if (!(m_dHeightD > 0)) return "";
        return read + "would need D of " + wave + " = " + Number(m_dHeightD) +
               " cm2/s, outside the 1e-20 to 0.001 cm2/s the set-up can hold: the D's stay as "
               "in the set-up.\n" +
               area;
    }
    // Eo and ko of line 1 with the couple's other D the same as the reactant's.
    const int Y = m_nAlikeSpecies;
    const std::string alike = Y >= 1 && Y < kSpeciesCells
                                  ? "D of " + name(Y) + " the same as D of " + wave + " (" +
                                        Number(m_adFitDiffusion[X]) +
                                        " cm2/s), Eo of line 1 = " + Potential(m_dEoAlikeD) +
                                        " V and ko of line 1 = " + Number(m_dKoAlikeD) + " cm/s."
                                  : "";
    if (m_adFitDiffusion[X] == double(s.afDiffusion[X])) {
        // The height is the set-up's: only a D of the couple's other species unlike it moves
        // what the fit found.
        if (alike.empty()) return "";
        return "The set-up gives D of " + name(Y) + " = " + Number(s.afDiffusion[Y]) +
               " cm2/s, not the " + Number(m_adFitDiffusion[X]) + " cm2/s of " + wave +
               ", and the curve does not tell that apart from Eo and ko: with it, Eo of line 1 = " +
               Potential(m_adEoKb[1]) + " V and ko of line 1 = " + Number(m_adKoKf[1]) +
               " cm/s; with " + alike;
    }
    std::string text = read + "gives D of " + wave + " = " + Number(m_adFitDiffusion[X]) +
                       " cm2/s (" + setD + " in the set-up), and ko follows it. " + area;
    for (int i = 1; i <= m_nSpecies && i < kSpeciesCells; ++i) {
        if (i == X) continue;
        const std::string was = Number(s.afDiffusion[i]), now = Number(m_adFitDiffusion[i]);
        const std::string D = "\nD of " + name(i);
        if (m_anDiffusionRule[i] == 0) {
            text += D + " = " + now + " cm2/s (" + was +
                    " in the set-up): the set-up gives it the same as D of " + wave + ".";
        } else if (m_anDiffusionRule[i] == 1) {
            char moved[32];
            std::snprintf(moved, sizeof moved, "%+.1f", 1000.0 * (m_adEoKb[1] - m_dEoBeforeHeight));
            text += D + " stays " + was +
                    " cm2/s as in the set-up: the curve does not tell it apart from Eo. With it, "
                    "Eo of line 1 = " +
                    Number(m_adEoKb[1]) + " V (" + Number(m_dEoBeforeHeight) +
                    " V with the set-up's D of " + wave + ", " + moved +
                    " mV) and ko of line 1 = " + Number(m_adKoKf[1]) + " cm/s (" +
                    Number(m_dKoBeforeHeight) + ")." + (i == Y ? " With " + alike : "");
        } else {
            text += D + " = " + now + " cm2/s (" + was +
                    " in the set-up): the curve does not give it; it keeps its ratio to D of " +
                    wave + " in the set-up.";
        }
    }
    return text;
}
