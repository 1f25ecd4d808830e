// The technique checks of a run, before any run setting goes out: the potential window, the
// expected duration, fast sweeps on whole 10 mV, the converter step with the window limits,
// and the rotation limit of hydrodynamic modulation. A refusal is a run error number.
#include "run/CRunEngine.h"

#include "platform/IsOneOf.h"
#include "run/RunErrors.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

using vnk::IsOneOf;

// Sums and quotients of the duration in double precision; a quotient by zero with a non-zero
// numerator marks the parameters as unusable (a macro or a file can give a zero divisor).
struct Duration {
    bool zeroDivisor = false;
    // 0 / 0 gives 0 without a mark, so a part with nothing to sweep needs no rate. The mark stays
    // set and is read once at the end of ComputeRunTotal.
    double Over(double a, double b)
    {
        if (b != 0) return a / b;
        if (a != 0) zeroDivisor = true;
        return 0;
    }
};

// Both ends count: Sum(T, 0, 2) adds three values.
double Sum(const float* v, int from, int to)
{
    double s = 0;
    for (int i = from; i <= to; ++i) s += v[i];
    return s;
}

} // namespace

// Returns 0 or the first error met. The order matters: H, L and the scan direction are settled
// first because the duration reads them, and the 10 mV rounding comes before the window check so
// that the rounded values are the ones checked.
int CRunEngine::CheckRunParameters()
{
    if (const int err = CheckRunEnds()) return err;
    const int t = m_nTechnique;
    // References, so each correction below changes the member itself.
    float& I = m_fInitE;
    float& F = m_fFinalE;
    float& H = m_fHighE;
    float& L = m_fLowE;
    // The potential window.
    if (t == TECH_CV || t == TECH_CA) {
        // Once the vertices are in order, an initial potential at or beyond one of them sets the
        // first scan toward the other. Equal vertices are widened to reach it: with H = L = 0.5
        // and I = 0, L becomes 0 and the scan goes up.
        if (H < L) std::swap(H, L);
        if (I > H) m_fInitPN = 0;
        if (I < L) m_fInitPN = 1;
        if (I == L && I != H) m_fInitPN = 1;
        if (I == H && I != L) m_fInitPN = 0;
        if (H == L && I != H) {
            if (I > H) H = I;
            if (I < L) L = I;
        }
    } else if (!IsOneOf(t, {TECH_CP, TECH_CPCR, TECH_OCPT, TECH_ISTEP})) {
        // Here H and L follow from the two end potentials; equal ends count as downward.
        if (F > I) {
            H = F, L = I, m_fInitPN = 1;
        } else {
            H = I, L = F, m_fInitPN = 0;
        }
    }
    if (const int err = ComputeRunTotal()) return err;
    // Fast sweeps on whole 10 mV.
    if ((t == TECH_CV || t == TECH_LSV) && m_fScanRate > 5000) {
        for (float* x : {&I, &H, &L}) {
            // The nudge goes away from zero before the cut toward zero, so 0.29, held as a float
            // just below it, stays 0.29, while 0.456 becomes 0.45 and -0.456 becomes -0.45.
            const double q = *x >= 0 ? double(*x) / 0.01 + 0.0001 : double(*x) / 0.01 - 0.0001;
            *x = static_cast<float>(static_cast<long>(q) * 0.01);
        }
    }
    // Converter step and window checks.
    m_fEStep = 0.0001f;
    // Each check starts from the fine step, 3.2767 V to either side, since CheckPotentialWindow
    // only ever switches to the coarse one.
    m_fDacHalfRange = static_cast<float>(32767.0 * m_fEStep);
    if (const int err = CheckPotentialWindow()) return err;
    // Rotation and modulation together within the rotator's range.
    if (t == TECH_HMV) {
        // The square roots add: 3600 and 400 give (60 + 20)^2 = 6400 and pass, 6400 and 900 give
        // (80 + 30)^2 = 12100 and are refused.
        const double r = std::sqrt(double(m_fRdeRate)) + std::sqrt(double(m_fAmplitude));
        if (r * r > 10000) return RUNERR_ROTATION_RATE;
    }
    return 0;
}

// Stores the duration in m_fRunTotal only on success; techniques without a formula here keep the
// value it had. It also changes inputs: some pulse periods may grow, and the twelve-step table is
// completed.
int CRunEngine::ComputeRunTotal()
{
    const int t = m_nTechnique;
    const double I = m_fInitE, F = m_fFinalE, H = m_fHighE, L = m_fLowE, v = m_fScanRate,
                 n = m_fCycles;
    const float* T = m_fStepTime;
    const float* SS = m_fSweepStartE;
    const float* SE = m_fSweepEndE;
    const float* R = m_fSweepRate;
    const double span = std::fabs(F - I);
    Duration d;
    double total = m_fRunTotal;
    // clang-format off
    switch (t) {
    case 0: {
        // From 0 between +0.5 and -0.5 at 0.1 V/s with n = 3: 10 x 2 + 5 = 25 s.
        total = d.Over(H - L, v) * (n - 1) + (m_fInitPN == 0 ? d.Over(I - L, v) : d.Over(H - I, v));
        if (m_bFinalEEnabled) {
            const bool odd = static_cast<long>(n) % 2 == 1;
            // True when the last segment runs down toward the low vertex; the stretch it no longer
            // covers is taken off. With a final potential of 0 in the example above, starting
            // upward, H - F saves 5 s.
            const bool fromLow = odd ? m_fInitPN == 0 : m_fInitPN == 1;
            total -= fromLow ? d.Over(F - L, v) : d.Over(H - F, v);
        }
        break;
    }
    case 1: total = d.Over(span, v); break;
    case 3: total = d.Over(span, v) * n + m_fPreelecTime; break;
    case 2: total = d.Over(span, m_fIncrE) * m_fPulsePeriod * n; break;
    case 6: case 7: case 22: total = d.Over(span, m_fIncrE) * m_fPulsePeriod; break;
    case 9: case 10: {
        // The period must hold one cycle plus 0.1 s, so 10 Hz raises a shorter one to 0.2 s before
        // it enters the total.
        const double least = d.Over(1, m_fFrequency) + 0.1;
        if (m_fPulsePeriod < least) m_fPulsePeriod = static_cast<float>(least);
        total = d.Over(span, m_fIncrE) * m_fPulsePeriod;
        break;
    }
    case 4: case 5: total = double(m_fPulseWidth) * n; break;
    case 8: total = d.Over(d.Over(span, m_fIncrE), m_fFrequency); break;
    case 13: total = d.Over(d.Over(span, m_fIncrE), m_fFrequency) * n; break;
    case 11: case 12: case 17: case 26: case 37: case 40: case 42: total = m_fRunTime; break;
    case 14: case 16: total = 100; break;
    case 18: total = Sum(T, 0, 2) * n; break;
    case 19:
        // With an increment, the repeats come from the distance between the third step and the
        // final potential, not from n.
        total = m_fIncrE == 0 ? Sum(T, 0, 2) * n : Sum(T, 0, 2) * std::fabs(d.Over(double(m_fStepE[2]) - F, m_fIncrE));
        break;
    case 20: case 31: case 33: total = Sum(T, 0, 5) * n; break;
    case 21: total = d.Over(std::fabs(double(m_fCathodicCurrent) - m_fAnodicCurrent), v); break;
    case 27: {
        total = Sum(T, 0, 5);
        for (int i = 0; i < 6; ++i) total += d.Over(std::fabs(double(SE[i]) - SS[i]), R[i]);
        break;
    }
    case 29: case 32:
        // The sweep arrays serve as steps 7 to 12, potentials in SS and times in SE; they have to
        // be copied before the twelve times are summed.
        for (int i = 0; i < 6; ++i) m_fStepE[6 + i] = SS[i], m_fStepTime[6 + i] = SE[i];
        total = Sum(T, 0, 11) * n;
        break;
    case 39:
        if (R[0] > m_fMaxScanRate || R[1] > m_fMaxScanRate || T[0] < m_fMinPointTime || T[1] < m_fMinPointTime)
            return RUNERR_NO_TRANSFER_TIME;
        total = d.Over(std::fabs(double(SE[0]) - SS[0]), R[0]) * n +
                d.Over(std::fabs(double(SE[1]) - SS[1]), R[1]) * m_afImpBandCycles[6];
        break;
    case 23: case 34:
        // A huge grid would pass the minimum checks: refused before anything is sent (a zero
        // increment already is, with the runs that cannot end).
        if (std::fabs(m_fXDistance) / m_fIncrDist < 2) return RUNERR_X_POINTS;
        if (std::fabs(m_fYDistance) / m_fIncrDist < 2) return RUNERR_Y_POINTS;
        if (std::fabs(m_fXDistance) / m_fIncrDist + 0.001 > kMaxImageSide) return RUNERR_X_POINTS;
        if (std::fabs(m_fYDistance) / m_fIncrDist + 0.001 > kMaxImageSide) return RUNERR_Y_POINTS;
        break;
    default: break;
    }
    // clang-format on
    if (d.zeroDivisor) return RUNERR_ZERO_DIVISOR;
    m_fRunTotal = static_cast<float>(total);
    return 0;
}

// Returns 0 or an error number. Depending on the technique it also switches to the coarse step,
// sets H and L or loads potentials, so those values are final only after this call.
int CRunEngine::CheckPotentialWindow()
{
    const int t = m_nTechnique;
    float& I = m_fInitE;
    float& F = m_fFinalE;
    float& H = m_fHighE;
    float& L = m_fLowE;
    const double W = m_fWindowLimit;
    const double span = std::fabs(double(F) - I);
    // 0.2 mV steps reach 6.5534 V to either side.
    auto coarse = [this] {
        m_fEStep = 0.0002f;
        m_fDacHalfRange = static_cast<float>(32767.0 * m_fEStep);
    };
    // The span against the window: the coarse step beyond one window, refused beyond two.
    auto window = [&](double width, double limit, int error) {
        // With a limit of 3 V, a width of 5 V takes the coarse step and 7 V is refused.
        if (width > limit) coarse();
        return width > 2 * limit ? error : 0;
    };
    auto spread = [&](const float* e, int count, bool withInitFinal) {
        double hi = e[0], lo = e[0];
        for (int i = 1; i < count; ++i)
            hi = std::max(hi, double(e[i])), lo = std::min(lo, double(e[i]));
        if (withInitFinal)
            hi = std::max({hi, double(I), double(F)}), lo = std::min({lo, double(I), double(F)});
        // The extremes found become H and L, and the width is taken from the stored floats.
        H = static_cast<float>(hi), L = static_cast<float>(lo);
        return double(H) - L;
    };
    // clang-format off
    switch (t) {
    case 11: case 12: case 14: case 17: case 27: case 29: case 31: case 33: case 37: case 38: case 40:
        return 0;
    case 16:
        return std::fabs(double(m_fDepositionE) - F) < 0.01 ? RUNERR_DEPOSITION_FINAL_APART : 0;
    case 9: case 10: case 13: case 28: case 41:
        return span < 0.01 ? RUNERR_INIT_FINAL_APART : 0;
    case 0: case 35: case 4: {
        // The initial potential may lie outside the vertices, so it counts toward the width.
        const double hi = std::max(I, H), lo = std::min(I, L);
        if (t == TECH_CA ? std::fabs(double(H) - L) < 0.001 : std::fabs(double(H) - L) < 0.01)
            return t == TECH_CA ? RUNERR_HIGH_LOW_APART_0001 : RUNERR_HIGH_LOW_APART;
        return window(hi - lo, W, RUNERR_HIGH_LOW_RANGE);
    }
    case 2: {
        if (span < 0.01) return RUNERR_INIT_FINAL_APART;
        if (const int err = window(span, m_fScvWindowLimit, RUNERR_FINAL_INIT_RANGE2)) return err;
        // The margin means that a period of exactly 5 ms is refused too.
        return m_bI2On && m_fPulsePeriod < 0.005001 ? RUNERR_DUAL_STEP_PERIOD : 0;
    }
    case 6: case 7: {
        if (span < 0.01) return RUNERR_INIT_FINAL_APART;
        if (const int err = window(span, W, RUNERR_FINAL_INIT_RANGE)) return err;
        if (m_bI2On && m_fSampleWidth < 0.001001) return RUNERR_DUAL_SAMPLE_WIDTH;
        if (m_bI2On && double(m_fPulsePeriod) - m_fSampleWidth < 0.001001) return RUNERR_DUAL_PERIOD_MINUS_WIDTH;
        return 0;
    }
    case 8: {
        if (span < 0.01) return RUNERR_INIT_FINAL_APART;
        if (const int err = window(span, W, RUNERR_FINAL_INIT_RANGE)) return err;
        return m_bI2On && m_fFrequency > 60.001 ? RUNERR_DUAL_FREQUENCY : 0;
    }
    case 15: case 32:
        return std::fabs(double(H) - L) < 0.02 ? RUNERR_LIMITS_APART_002 : 0;
    case 21: {
        const double di = double(m_fCathodicCurrent) - m_fAnodicCurrent;
        // This limit and the 9.99 below sit just under 1 nA and 10 points, so rounding does not
        // refuse an exact value.
        if (std::fabs(di) < 9.999e-10) return RUNERR_CURRENTS_APART;
        if (!(m_fScanRate != 0 && m_fSampleInterval2 != 0)) return RUNERR_ZERO_DIVISOR;
        return std::fabs(di / m_fScanRate / m_fSampleInterval2) < 9.99 ? RUNERR_TOO_FEW_POINTS : 0;
    }
    case 26:
        return std::fabs(double(H) - L) < 0.001 ? RUNERR_LIMITS_APART_0001 : 0;
    case 18: case 19: {
        if (const int err = window(spread(m_fStepE, 3, true), W, RUNERR_ALL_POTENTIALS_RANGE)) return err;
        if (t == TECH_TPA && m_fIncrE != 0 && std::fabs(double(m_fStepE[2]) - F) < 0.01) return RUNERR_E3_FINAL_APART;
        return 0;
    }
    case 20:
        return window(spread(m_fStepE, 6, false), W, RUNERR_ALL_POTENTIALS_RANGE);
    case 39:
        if (std::fabs(double(m_fSweepEndE[0]) - m_fSweepStartE[0]) < 0.01) return RUNERR_INIT_FINAL_APART;
        return std::fabs(double(m_fSweepEndE[1]) - m_fSweepStartE[1]) < 0.01 ? RUNERR_INIT_FINAL_APART : 0;
    case 23: case 24: case 25: case 34: case 42:
        // Nothing is refused here; the probe and substrate potentials are only copied over.
        I = m_fProbeE;
        m_fStepE[1] = m_fSubstrateE;
        m_fSecondE = m_fSubstrateE;
        return 0;
    default: // 1, 3, 5, 22, 30, 36, 43
        if (span < 0.01) return RUNERR_INIT_FINAL_APART;
        return window(span, W, RUNERR_FINAL_INIT_RANGE);
    }
    // clang-format on
}
