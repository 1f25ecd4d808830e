// Fit start values from the measured curve: the potential axis and sweep signs, the
// capacitance estimate from the switching jumps, the current peaks and, from them, a peak
// separation and an Eo start per mechanism line.
#include "sim/CCvFitter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
    if (m_nReactions != 1) {
        SearchSweeps(low, nLow, high);
        return;
    }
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

// The peaks of longer mechanisms: on each sweep, seven points in a row rising then falling
// (a maximum) or falling then rising (a minimum) mark a peak at their middle point.
void CCvFitter::SearchSweeps(const int* low, int nLow, const int* high)
{
    // The peak search compares the measured curve at a peak height of 1, with cathodic
    // currents positive: a curve recorded the other way round (its largest current at the
    // higher potential, as the error computation also finds) is searched turned over, and
    // its lists are exchanged afterwards so they hold its own maxima and minima.
    NormaliseCurve(false);
    constexpr double eps = 1e-8;
    std::vector<float> turned;
    if (m_bPeakAtHigherE) {
        turned.resize(m_nPoints);
        for (int p = 0; p < m_nPoints; ++p) turned[p] = -m_afNormCurrent[p];
    }
    const float* y = m_bPeakAtHigherE ? turned.data() : m_afNormCurrent.data();
    const bool down = static_cast<int>(m_fInitPolarity) == 0;
    const double near = 2.0 * double(m_fSampleInterval) * (1.0 + 1e-6);
    bool full = false;
    // One sweep: i runs from `from` by `dir` while `more(i)`; the window is p_k = i + wdir k.
    auto sweep = [&](bool maxima, int from, int dir, auto more, int wdir, int lastOffset) {
        int* list = maxima ? m_anMaxPeak : m_anMinPeak;
        int& count = maxima ? m_nMaxPeaks : m_nMinPeaks;
        for (int i = from; more(i) && !full; i += dir) {
            const int first = std::min(i, i + 6 * wdir), lastPoint = std::max(i, i + 6 * wdir);
            if (first < 0 || lastPoint >= m_nPoints) continue; // the window leaves the curve
            double p[7];
            for (int k = 0; k < 7; ++k) p[k] = y[i + wdir * k];
            const double m = maxima ? 1.0 : -1.0;
            const bool found = m * (p[1] - p[0]) >= eps && m * (p[2] - p[1]) >= eps &&
                               m * (p[4] - p[5]) >= eps && m * (p[5] - p[6]) >= eps;
            if (!found) continue;
            const int at = i + 3 * wdir;
            bool record = !(count > 0 && list[count] == i + lastOffset);
            for (int k = 1; k <= count && record; ++k)
                record = std::fabs(m_adPotential[list[k]] - m_adPotential[at]) > near;
            if (record) {
                if (count >= 12) {
                    full = true;
                    break;
                }
                list[++count] = at;
            }
            if (m * (p[3] - p[4]) >= eps) i += dir;
        }
    };
    const int n = nLow;
    if (down) {
        for (int s = 1; s <= n && !full; ++s)
            sweep(
                true, high[s - 1], 1, [&, s](int i) { return i <= low[s]; }, 1, 2);
        for (int s = n; s >= 1 && !full; --s)
            sweep(
                false, high[s], -1, [&, s](int i) { return i > low[s]; }, -1, -2);
    } else {
        for (int s = n; s >= 1 && !full; --s)
            sweep(
                true, low[s], -1, [&, s](int i) { return i > high[s]; }, 1, 5);
        for (int s = 1; s <= n && !full; ++s)
            sweep(
                false, low[s - 1], 1, [&, s](int i) { return i < high[s]; }, -1, -5);
    }
    if (full) {
        m_nMaxPeaks = m_nMinPeaks = 0;
        return;
    }
    auto byPotential = [this](int a, int b) { return m_adPotential[a] > m_adPotential[b]; };
    if (m_bPeakAtHigherE) {
        std::swap(m_nMaxPeaks, m_nMinPeaks);
        std::swap(m_anMaxPeak, m_anMinPeak);
    }
    std::sort(m_anMaxPeak + 1, m_anMaxPeak + 1 + m_nMaxPeaks, byPotential);
    std::sort(m_anMinPeak + 1, m_anMinPeak + 1 + m_nMinPeaks, byPotential);
}

// A list of c peaks is spread over n lines: its upper half keeps the first lines, its lower
// half moves to the last ones, and the lines between repeat their neighbours.
void CCvFitter::StretchPeakList(int* list, int c, int n)
{
    if (c < 1 || c >= n) return;
    const int up = (c + 1) / 2;
    for (int v = 0; v < up; ++v) list[n - v] = list[c - v];
    for (int k = up + 1; k <= n / 2; ++k) list[k] = list[k - 1];
    for (int k = n - (c - 1) / 2 - 1; k >= n / 2 + 1; --k) list[k] = list[k + 1];
}

void CCvFitter::EstimateStartValues()
{
    if (m_nMinPeaks < 1 || m_nMaxPeaks < 1) return;
    const int n = std::min<int>(m_nReactions, kMaxLines);
    const int minCount = m_nMinPeaks, maxCount = m_nMaxPeaks;
    StretchPeakList(m_anMinPeak, minCount, n);
    StretchPeakList(m_anMaxPeak, maxCount, n);
    for (int j = 1; j <= n; ++j) {
        const double emin = m_adPotential[m_anMinPeak[j]], emax = m_adPotential[m_anMaxPeak[j]];
        double g = emin - emax;
        if (n < 5) {
            if (j == 1 && n > 2 && minCount <= n && maxCount < n) g -= 0.1;
        } else if (minCount < 2 && maxCount < 2) {
            g -= 0.2 * j;
        }
        m_afPeakSeparation[j] = float(g);
        m_afEoStart[j] = float(FormEoStart(0.5 * (emin + emax), IsElectronLine(j)));
    }
}

double CCvFitter::FormEoStart(double e, bool electron)
{
    if (std::fabs(e) < 9e-5) return 0.0;
    if (e > 0) {
        if (e > 10) e = 6.18;
        return std::trunc((e + 0.0005) * 1000.0) / 1000.0;
    }
    // A negative mean is rounded away from zero as it stands, and a chemical line's second
    // constant (a rate, never negative) takes its magnitude first: the same offset then
    // rounds it down.
    if (!electron) e = -e;
    e = std::trunc((e - 0.0005) * 1000.0) / 1000.0;
    return e < -10 ? -6.18 : e;
}
