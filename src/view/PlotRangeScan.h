#pragma once
// The plot range scan: the axis ranges that fit the points about to be drawn, kept where the
// user froze an axis, widened where the points span (almost) nothing, with equal axes for
// impedance planes and the origin rules of the derived plots.

// The four ranges of one parameter set and its two freezes.
struct PlotRanges {
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool xFreeze = false, yFreeze = false;
};

// What decides the rules beyond the points.
struct PlotRangeRules {
    int rootTechnique = 0; // technique of the reciprocal-root / Anson rule (CA, CC)
    int dataTechnique = 0; // technique of the data set (impedance, probe curves)
    int plotMode = 0;
    bool equalAxesAllowed = true; // off while a peak-parameter plot is shown
    // Present data only (the rules after the widening; they hold for frozen ranges too).
    bool presentData = false;
    bool simulatedOrFit = false;
    bool peakParamPlot = false;
    int peakParamKind = 0;
    bool calibrationPlot = false;
    bool stdAdditionPlot = false;
    float stdAdditionIntercept = 0;
};

// Scans points first .. end-1 of x and y into r (arrays must hold them; end <= first scans
// no point and leaves unfrozen ends as they are before the widening).
void ScanPlotRangesOf(const float* x, const float* y, int first, int end, PlotRanges& r,
                      const PlotRangeRules& rules);

// Widens an axis whose span is below 1e-8 of its mean magnitude by that amount, then an empty
// one by 1 % of its value, or by zeroWidth at 0 (0.01 for X, 1e-8 for Y).
void WidenAxis(float& lo, float& hi, double zeroWidth);
