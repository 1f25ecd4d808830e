// Fit start values from the measured curve: the potential axis and sweep signs, the
// capacitance estimate from the switching jumps, the current peaks and, from them, a peak
// separation and an Eo start per mechanism line.
#include "sim/CCvFitter.h"

#include <algorithm>
#include <cmath>

using namespace vnk::sim;

void CCvFitter::BuildPotentialAxis()
{
    const int n = m_nPoints;
    m_adPotential.assign(n, 0.0);
    m_afSweepSign.assign(n, 1.0f);
    bool up = static_cast<int>(m_fInitPolarity) != 0;
    float sign = up ? -1.0f : 1.0f;
    double E = m_fInitE, sum = 0;
    int jumps = 0;
    const double hi = m_fHighE, lo = m_fLowE, dE = m_fSampleInterval;
    for (int i = 0; i < n; ++i) {
        bool turned = false;
        if (up) {
            E += dE;
            if (E > hi + 1e-6) {
                E = hi - (E - hi);
                up = false;
                sign = -sign;
                turned = true;
            }
        } else {
            E -= dE;
            if (E < lo - 1e-6) {
                E = lo + (lo - E);
                up = true;
                sign = -sign;
                turned = true;
            }
        }
        if (turned && i > 3 && i < n - 3) {
            ++jumps;
            sum += std::max(std::fabs(m_afCurrent[i] - m_afCurrent[i - 1]),
                            std::fabs(m_afCurrent[i] - m_afCurrent[i + 1]));
        }
        m_adPotential[i] = E;
        m_afSweepSign[i] = sign;
    }
    if (m_bDimensionless) {
        m_fEstCapacitance = 0.0f;
        return;
    }
    double est = 1.0;
    if (jumps > 0) est = std::clamp(std::fabs(sum) / jumps / m_fScanRate / 2.0 * 1e6, 1e-6, 1e6);
    double d = 1e-6;
    for (int k = 0; k < 13 && d < est; ++k) d *= 10.0;
    est = std::floor(est / (0.01 * d)) * 0.01 * d;
    m_fEstCapacitance = float(est);
}

void CCvFitter::FindPeaks()
{
    m_nMinPeaks = m_nMaxPeaks = 0;
    std::fill(std::begin(m_anMinPeak), std::end(m_anMinPeak), 0);
    std::fill(std::begin(m_anMaxPeak), std::end(m_anMaxPeak), 0);
    for (int L = 1; L < kLineCells; ++L) {
        m_afPeakSeparation[L] = -0.5f;
        m_afKoStart[L] = m_afEoStart[L] = 0.0f;
    }
    if (m_nPoints < 1) return;
    // Switching points, each list after a nominal entry 0 at point 10.
    int low[14] = {10}, high[14] = {10}, nLow = 0, nHigh = 0;
    for (int i = 11; i < m_nPoints; ++i) {
        if (std::fabs(m_adPotential[i] - m_fLowE) < 1e-5 && nLow < 13) low[++nLow] = i;
        if (std::fabs(m_adPotential[i] - m_fHighE) < 1e-5 && nHigh < 13) high[++nHigh] = i;
    }
    if (m_nReactions != 1) return; // longer mechanisms start from the rules without estimates
    const int last = m_nPoints - 1;
    const int pairs = static_cast<int>(m_fSegments / 2);
    auto onSwitch = [&](int p) {
        for (int s = 1; s <= pairs; ++s)
            if ((s <= nLow && p == low[s]) || (s <= nHigh && p == high[s])) return true;
        return false;
    };
    int mx = m_nMaxIndex, mn = m_nMinIndex;
    if (mx < 1) mx = 40;
    mx = std::min(mx, last);
    if (onSwitch(mx)) mx = std::max(0, mx - 20);
    if (mn < 1) mn = 0;
    mn = std::min(mn, last);
    if (onSwitch(mn)) mn = std::max(0, mn - 2);
    m_anMaxPeak[1] = mx;
    m_anMinPeak[1] = mn;
    m_nMaxPeaks = m_nMinPeaks = 1;
}

void CCvFitter::EstimateStartValues()
{
    if (m_nMinPeaks < 1 || m_nMaxPeaks < 1) return;
    const int n = std::min<int>(m_nReactions, m_nMinPeaks);
    for (int j = 1; j <= n && j <= m_nMaxPeaks; ++j) {
        const double emin = m_adPotential[m_anMinPeak[j]], emax = m_adPotential[m_anMaxPeak[j]];
        m_afPeakSeparation[j] = float(emin - emax);
        double e = 0.5 * (emin + emax);
        if (std::fabs(e) < 9e-5) {
            e = 0;
        } else if (e > 0) {
            if (e > 10) e = 6.18;
            e = std::trunc((e + 0.0005) * 1000.0) / 1000.0;
        } else {
            if (!IsElectronLine(j)) e = -e;
            e = e > 0 ? std::trunc((e + 0.0005) * 1000.0) / 1000.0
                      : std::trunc((e - 0.0005) * 1000.0) / 1000.0;
            if (e < -10) e = -6.18;
        }
        m_afEoStart[j] = float(e);
    }
}
