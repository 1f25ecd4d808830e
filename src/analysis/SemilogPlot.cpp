/*
 * Builds the semilog plot of one wave from a recorded sweep and finds the point range of a
 * potential window. BuildSemilogPlot chooses the points to search by technique, copies them into a
 * scratch CDataProc, runs its peak search and transforms the points between the foot and top of
 * the first wave in the window. ZeroCurrentPotentialOf and PolarizationRange read the caller's
 * arrays directly and need no search.
 */
#include "analysis/SemilogPlot.h"

#include "analysis/FilePeakSearch.h"
#include "technique/TechniqueId.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>

bool BuildSemilogPlot(const SSemilogInput& in, float a, float b, SSemilogResult& out)
{
    out = SSemilogResult{};
    const float lo = std::min(a, b), hi = std::max(a, b);
    const int n = std::max(0, in.n);
    if (n < 2 || !in.x || !in.y) return false;
    int first = 0, last = n;
    float polarity = in.initPN;
    if (in.technique == TECH_CV || in.technique == TECH_SCV) {
        const SSegmentRange r = SweepSegmentRange(in.initE, in.highE, in.lowE, in.interval,
                                                  in.initPN, in.firstSegment, n);
        first = r.first, last = r.last, polarity = r.polarity;
    } else if (in.technique == TECH_SSF) {
        first = std::clamp(int(in.rangeFirst), 0, n);
        last = std::clamp(int(in.rangeLast), first, n);
    }
    // Stored before the search, so the caller can tell which points were covered even when no wave
    // is found.
    out.searchedFirst = first, out.searchedLast = last;
    // Only the wave search records a foot and a top to take the plot between; a peak found
    // with another shape gives no wave.
    if (in.peakShape != 2) return false;
    CDataProc dp(n);
    if (!dp.IsValid()) return false;
    dp.m_bCathodicPositive = in.cathodicPositive;
    dp.m_nTechnique = in.technique;
    dp.m_nPeakShape = in.peakShape;
    dp.m_nCurrentPeakPolarity = in.peakPolarity;
    dp.m_fSearchRange = in.searchRange;
    dp.m_fMaxHalfWidth = in.maxHalfWidth;
    dp.m_fMinHeight = in.threshold;
    dp.m_fScanPolarity = polarity;
    dp.m_fInterval = in.interval;
    dp.m_nPoints = n;
    // The points keep their original indices, so the foot and top found by the search index the
    // same arrays without an offset.
    std::copy(in.x + first, in.x + last, dp.m_pfX + first);
    std::copy(in.y + first, in.y + last, dp.m_pfY + first);
    if (last - first < 2 || dp.FindPeaks(first, last) != DP_OK) return false;
    int row = -1;
    for (int k = 0; k < dp.m_nPeaks && k < CDataProc::kMaxPeaks; ++k) {
        const float e = dp.m_afPeakTable[0][k], h = dp.m_afPeakTable[1][k];
        if (h == 0) continue;
        if (e >= lo && e <= hi) {
            row = k;
            break;
        }
        if (!out.foundOutside) out.foundOutside = true, out.outsidePotential = e;
    }
    if (row < 0) return false;
    // An earlier row may have set this before a later one fell inside the window.
    out.foundOutside = false;
    out.wavePotential = dp.m_afPeakTable[0][row];
    out.waveCurrent = dp.m_afPeakTable[1][row];
    const double id = out.waveCurrent;
    const int foot = std::clamp(dp.m_aiPeakStart[row], 0, n - 1);
    const int top = std::clamp(dp.m_aiPeakEnd[row], foot, n - 1);
    const double x0 = dp.m_pfX[foot], y0 = dp.m_pfY[foot];
    double s = double(dp.m_pfRe[foot]) / std::fabs(double(in.interval));
    // The slope was divided by the size of the potential step, so its sign follows the scan order;
    // on a falling sweep it is turned to match x.
    if (first + 1 < last && dp.m_pfX[first + 1] < dp.m_pfX[first]) s = -s;
    for (int i = foot; i <= top; ++i) {
        const double x = dp.m_pfX[i];
        if (x < lo || x > hi) continue;
        double c = dp.m_pfY[i] - y0 - (x - x0) * s;
        // Zero would divide below, as at the foot itself, where the baseline is subtracted
        // exactly. With id = 4e-6 and c = 1e-6 the ratio is 3 and the plotted value 0.477.
        if (c == 0) c = 1e-20;
        double r = (id - c) / c;
        if (!(r > 0)) r = 1e-20;
        out.logRatio.push_back(float(std::log10(r)));
        out.potential.push_back(float(x));
    }
    return true;
}

bool ZeroCurrentPotentialOf(const float* x, const float* y, int n, float& e)
{
    for (int i = 0; i + 1 < n; ++i) {
        // A current of exactly 0 counts as either sign, so touching zero is a crossing too.
        if ((y[i] >= 0 && y[i + 1] <= 0) || (y[i] <= 0 && y[i + 1] >= 0)) {
            e = std::fabs(y[i + 1]) < std::fabs(y[i]) ? x[i + 1] : x[i];
            return true;
        }
    }
    return false;
}

float RoundToMillivolt(float e) { return float(std::round(double(e) * 1000.0) / 1000.0); }

bool PolarizationRange(const float* x, int n, float e, float window, float highE, float lowE,
                       int& first, int& last)
{
    float hi = e + window / 2, lo = e - window / 2;
    if (hi < lo) std::swap(hi, lo);
    if (window == 0 || hi > highE || lo < lowE) return false;
    first = last = 0;
    if (n < 1) return true;
    // The direction is read from the second and third points; with fewer than three the data
    // counts as rising.
    const bool falling = n > 2 && x[1] > x[2];
    int i = 0;
    if (falling) {
        while (i < n && !(x[i] <= hi)) ++i;
        if (i == n) return true;
        first = i;
        while (i < n && !(x[i] <= lo)) ++i;
        // A point exactly on the far limit belongs to the window, otherwise the one before it is
        // last. For x = 0.3, 0.2, 0.1, 0.0 and limits 0.25 and 0.05 the range is 1 to 2.
        last = i < n ? (x[i] == lo ? i : i - 1) : n - 1;
    } else {
        while (i < n && !(x[i] >= lo)) ++i;
        if (i == n) return true;
        first = i;
        while (i < n && !(x[i] >= hi)) ++i;
        last = i < n ? (x[i] == hi ? i : i - 1) : n - 1;
    }
    // A single step across the whole window would put last before first; the range then holds one
    // point.
    last = std::max(last, first);
    return true;
}
