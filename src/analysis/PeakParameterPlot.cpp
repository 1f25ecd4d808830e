/*
 * Turns one data file into one point of a plot against scan rate or rotation rate.
 * ReadPeakParameters fills a result from the file, either as the current difference between two
 * potentials or through the file peak search. PeakParamPoint then maps that result to x and y for
 * the chosen plot type. Both keep the convention that a current of 0 means there is nothing to
 * plot.
 */
#include "analysis/PeakParameterPlot.h"

#include "analysis/FilePeakSearch.h"
#include "datafile/CDataFile.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265;

// The first point from the second up to the last but one nearer to e than both its
// neighbours; the first point when there is none.
int NearestPoint(const float* x, int n, float e)
{
    for (int i = 1; i + 1 < n; ++i) {
        const double d = std::fabs(double(x[i]) - e);
        if (d < std::fabs(double(x[i - 1]) - e) && d < std::fabs(double(x[i + 1]) - e)) return i;
    }
    return 0;
}

} // namespace

bool ReadPeakParameters(const CDataFile& f, const SPeakParamSettings& s, int32_t cathodicPositive,
                        SPeakFileResult& r)
{
    // Cleared before any return, so a result reused from another file cannot keep its old current
    // when this file is rejected or has no peak.
    r.current = 0;
    const int32_t t = f.m_nTechnique;
    if (t != TECH_CV && t != TECH_LSV && t != TECH_SCV) return false;
    r.scanRate = f.m_fScanRate;
    r.rdeRate = f.m_fRdeRate;
    r.technique = t;
    const int n = std::clamp(int(f.m_nPoints), 0, int(f.m_nDataLength));
    if (s.bTwoEs && (s.type == 3 || s.type == 4)) {
        // NearestPoint answers 0 even for an empty array, so an empty file has to leave before the
        // indexing below.
        if (n < 1) return true;
        const int a = NearestPoint(f.m_pfX, n, s.eFrom), b = NearestPoint(f.m_pfX, n, s.eTo);
        r.current = float(std::fabs(double(f.m_pfY[a]) - f.m_pfY[b]));
        return true;
    }
    SFileSearch search;
    search.peakShape = std::clamp(int(f.m_nPlotMode), 0, 2);
    search.cathodicPositive = cathodicPositive;
    // Sweeps search their last segment.
    search.segment = t == TECH_LSV ? 0 : std::max(1, int(f.m_fSegments));
    r.segment = search.segment;
    SFoundPeak p;
    if (FirstPeakInWindow(SearchFilePeaks(f, search), s.eFrom, s.eTo, p)) {
        r.potential = p.position;
        r.current = p.height;
    }
    return true;
}

std::string PeakParamSegmentText(int32_t segment)
{
    if (segment == 0) return "";
    if (segment < 0) return "Peaks: last segments";
    return "Peaks: segment " + std::to_string(segment);
}

bool PeakParamPoint(const SPeakFileResult& r, int32_t type, float& x, float& y)
{
    if (r.current == 0) return false;
    const bool sweep = r.technique == TECH_CV || r.technique == TECH_LSV;
    const double i = std::fabs(double(r.current));
    // Revolutions per minute to radians per second: 1600 gives about 167.6, so type 3 plots x =
    // 12.94 and type 4 x = 0.0773.
    const double w = r.rdeRate / 60.0 * kPi * 2;
    switch (type) {
    case 0:
    case 1:
        if (!sweep || !(r.scanRate > 0)) return false;
        x = float(type == 0 ? r.scanRate : std::sqrt(double(r.scanRate)));
        y = float(i);
        return true;
    case 2:
        if (!(r.scanRate > 0)) return false;
        x = float(std::log10(double(r.scanRate)));
        y = r.potential;
        return true;
    case 3:
    case 4:
        if (!(w > 0)) return false;
        x = float(type == 3 ? std::sqrt(w) : 1 / std::sqrt(w));
        // The reciprocal cannot divide by zero, because a current of 0 has already returned.
        y = float(type == 3 ? i : 1 / i);
        return true;
    default: return false;
    }
}

void PeakParamTitles(int32_t type, std::string t[4])
{
    static const char* const k[5][4] = {
        {"Scan Rate", "(V/s)", "Peak Current", "A"},
        {"Sqrt (Scan Rate)", "", "Peak Current", "A"},
        {"Log (Scan Rate)", "", "Peak Potential", "V"},
        {"Sqrt (Angular Freq)", "", "Current", "A"},
        {"1 / sqrt(Angular Freq)", "", "1 / Current (A)", ""},
    };
    // A type outside 0 to 4 takes the nearest row of titles, whereas PeakParamPoint gives no point
    // for it.
    const int row = std::clamp(int(type), 0, 4);
    for (int i = 0; i < 4; ++i) t[i] = k[row][i];
}
