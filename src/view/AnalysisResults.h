#pragma once
// The numbers of the analysis results beside the plot: noise statistics, the zero-current
// potential of a sweep, the solar-cell figures of a linear sweep, the flat-band potential of
// a Mott-Schottky line, the corrosion lines of a Tafel plot. Plain arrays in, values out; the
// view writes the lines.
#include <string>
#include <vector>

// The X of the first neighbour pair whose Y values meet or cross zero, taken from the point
// nearer to zero (the first on a tie); false when Y keeps one sign over [first, last).
bool ZeroCrossingX(const float* x, const float* y, int first, int last, float& at);

// Mean and sample deviation of y over [first, last) (deviation 0 below two points).
struct MeanDeviation {
    double mean = 0, deviation = 0;
};
MeanDeviation MeanAndDeviation(const float* y, int first, int last);

// The noise statistics range: the frozen X range in sample intervals, the whole data when it
// holds fewer than 3 points; always inside [0, points).
void NoiseRange(bool frozen, float xMin, float xMax, float sampleInterval, int points, int& first,
                int& last);

// Short-circuit current, open-circuit voltage and maximum power point of a solar-cell sweep
// over [first, last). e is the potential, y what is plotted (the current, or the power when
// power is set) and current the current at the same index.
struct SolarFigures {
    bool hasIsc = false, hasVoc = false;
    double isc = 0, voc = 0, pmax = 0, imp = 0, emp = 0;
};
SolarFigures SolarCellFigures(const float* e, const float* y, const float* current, int first,
                              int last, bool power);

// Where the line y = slope x + intercept fitted between x1 and x2 crosses zero; false when the
// fitted values at both ends are equal (a flat line).
bool FlatBandPotential(double slope, double intercept, double x1, double x2, double& ufb);

// The corrosion values a Tafel plot lists, as the corrosion-rate analysis stored them.
struct CorrosionValues {
    float cathodicSlope = 0, anodicSlope = 0;         // 1/V
    float cathodicIntercept = 0, anodicIntercept = 0; // log i
    float polarizationR = 0, corrosionCurrent = 0;    // ohm, A
    float rateMilYear = 0, rateAngsMin = 0, rateGramHour = 0;
};
// Their lines in the text column's order; a value of exactly 0 has no line.
std::vector<std::string> CorrosionResultLines(const CorrosionValues& v);
