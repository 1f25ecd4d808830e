/*
 * Computes the figures listed beside a plot from plain arrays, holding no state between calls.
 * Sample ranges are half-open, so last is one past the final sample. The crossing searches return
 * a measured sample and do not interpolate, whereas the flat-band potential comes from a fitted
 * line. Missing results show up as a false return, a cleared flag or an omitted line, so callers
 * must test for them before using a value.
 */
#include "view/AnalysisResults.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

bool ZeroCrossingX(const float* x, const float* y, int first, int last, float& at)
{
    for (int i = first; i + 1 < last; ++i) {
        if ((y[i] >= 0 && y[i + 1] <= 0) || (y[i] <= 0 && y[i + 1] >= 0)) {
            // With y = 2, -1 at x = 0.1, 0.2 the second point is nearer to zero and at becomes
            // 0.2. When no pair crosses, at keeps the caller's value.
            at = std::fabs(y[i + 1]) < std::fabs(y[i]) ? x[i + 1] : x[i];
            return true;
        }
    }
    return false;
}

MeanDeviation MeanAndDeviation(const float* y, int first, int last)
{
    MeanDeviation r;
    const int n = last - first;
    if (n < 1) return r;
    double sum = 0;
    for (int i = first; i < last; ++i) sum += y[i];
    r.mean = sum / n;
    if (n < 2) return r;
    double sq = 0;
    for (int i = first; i < last; ++i) sq += (y[i] - r.mean) * (y[i] - r.mean);
    // Dividing by n - 1 gives the sample deviation: 1, 2, 3, 4 has mean 2.5, squares summing to 5,
    // and deviation sqrt(5 / 3), about 1.29.
    r.deviation = std::sqrt(sq / (n - 1));
    return r;
}

void NoiseRange(bool frozen, float xMin, float xMax, float sampleInterval, int points, int& first,
                int& last)
{
    first = 0;
    last = points;
    if (frozen && sampleInterval > 0) {
        const auto index = [&](float x) {
            const double v = std::trunc(double(x) / sampleInterval);
            // Clamping while still in double keeps a far-off X from overflowing the conversion to
            // int. With an interval of 0.5, X from 1.2 to 4.0 gives first = 2 and last = 8, so
            // samples 2 to 7 are used.
            return int(std::clamp(v, 0.0, double(std::max(points, 0))));
        };
        // A frozen range reaching past the recorded data is clipped to it.
        first = index(xMin);
        last = index(xMax);
    }
    // This also catches reversed limits, where last - first is negative.
    if (last - first < 3) {
        first = 0;
        last = points;
    }
}

SolarFigures SolarCellFigures(const float* e, const float* y, const float* current, int first,
                              int last, bool power)
{
    SolarFigures f;
    if (last - first < 2) return f;
    for (int i = first; i + 1 < last; ++i)
        if ((e[i] >= 0 && e[i + 1] <= 0) || (e[i] <= 0 && e[i + 1] >= 0)) {
            f.hasIsc = true;
            f.isc = std::fabs(current[i]);
            break;
        }
    // Without a crossing, an end point close enough to E = 0 stands in. For a rising sweep
    // starting at 0.01 with a step of 0.02, twice the step exceeds 0.01, so the first current is
    // taken. The step comes from the first pair and serves both ends.
    if (!f.hasIsc) {
        const double d = double(e[first + 1]) - e[first];
        if (e[first] == 0 || (d > 0 && e[first] > 0 && 2 * d > e[first])) {
            f.hasIsc = true;
            f.isc = std::fabs(current[first]);
        }
        const int l = last - 1;
        if (e[l] == 0 || (d < 0 && e[l - 1] > 0 && -2 * d > e[l - 1])) {
            f.hasIsc = true;
            f.isc = std::fabs(current[l]);
        }
    }
    for (int i = first; i + 1 < last; ++i)
        if (((current[i] >= 0 && current[i + 1] <= 0) ||
             (current[i] <= 0 && current[i + 1] >= 0)) &&
            e[i] > 0) {
            f.hasVoc = true;
            f.voc = e[i];
            break;
        }
    if (!f.hasIsc || !f.hasVoc) return f;
    // The largest power with 0 <= E <= Voc (the solar form leaves the last point out).
    const int end = power ? last : last - 1;
    // The strict comparison keeps the first of equal maxima. E = 0.5 with a plotted current of
    // 0.02 gives pmax = 0.01; in power form y is already 0.01 and imp is recovered as 0.01 / 0.5 =
    // 0.02.
    for (int i = first; i < end; ++i) {
        if (e[i] < 0 || e[i] > f.voc) continue;
        const double p = power ? std::fabs(double(y[i])) : std::fabs(double(e[i]) * y[i]);
        if (p > f.pmax) {
            f.pmax = p;
            f.emp = e[i];
            f.imp = power ? (e[i] != 0 ? std::fabs(p / e[i]) : 0.0) : std::fabs(double(y[i]));
        }
    }
    return f;
}

bool FlatBandPotential(double slope, double intercept, double x1, double x2, double& ufb)
{
    const double y1 = slope * x1 + intercept, y2 = slope * x2 + intercept;
    if (y2 == y1) return false;
    // Slope 2 and intercept -1 between 0 and 2 give y1 = -1, y2 = 3 and ufb = 0 + 1 * 2 / 4 = 0.5.
    ufb = x1 - y1 * (x2 - x1) / (y2 - y1);
    return true;
}

std::vector<std::string> CorrosionResultLines(const CorrosionValues& v)
{
    const struct {
        float value;
        const char* format;
    } rows[] = {
        {v.cathodicSlope, "Cat Slp (1/V)=%.3f"},       {v.anodicSlope, "Ano Slp (1/V)=%.3f"},
        {v.cathodicIntercept, "Cat Int (log i)=%.3f"}, {v.anodicIntercept, "Ano Int (log i)=%.3f"},
        {v.polarizationR, "Lin Pol R (ohm)=%.0f"},     {v.corrosionCurrent, "Corr i (A)=%.3e"},
        {v.rateMilYear, "Rate (mil/year)=%.3e"},       {v.rateAngsMin, "Rate (Angs/min)=%.3e"},
        {v.rateGramHour, "Rate (gram/hr)=%.3e"},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) {
        if (r.value == 0) continue;
        // The longest case, a 16-character label with a sign, 39 digits and three decimals, needs
        // 61 bytes with its terminator. Longer labels or formats need a larger buffer.
        char buf[64];
        std::snprintf(buf, sizeof buf, r.format, double(r.value));
        lines.emplace_back(buf);
    }
    return lines;
}
