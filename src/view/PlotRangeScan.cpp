/*
 * Finds axis limits by taking the extremes of the points from first up to but not including end,
 * widening axes that are too narrow, then applying rules for the technique and kind of plot.
 * PlotRanges is both input and output: a frozen axis skips the scan and an empty span changes
 * nothing, so its limits must be set beforehand.
 */
#include "view/PlotRangeScan.h"
#include "technique/TechniqueId.h"

#include <cmath>

namespace {

void Extremes(const float* v, int first, int end, float& lo, float& hi)
{
    if (end <= first) return;
    lo = hi = v[first];
    for (int i = first + 1; i < end; ++i) {
        if (v[i] < lo) lo = v[i];
        if (v[i] > hi) hi = v[i];
    }
}
} // namespace

void WidenAxis(float& lo, float& hi, double zeroWidth)
{
    const double m = (std::fabs(double(lo)) + std::fabs(double(hi))) / 2;
    if (m > 0 && (double(hi) - double(lo)) / m < 1e-8) {
        lo = float(double(lo) - m * 1e-8);
        hi = float(double(hi) + m * 1e-8);
    }
    // At lo = hi = 5 the step above, 5e-8, is lost in float rounding; this one gives 4.95 to 5.05.
    if (lo == hi) {
        const double d = lo == 0 ? zeroWidth : std::fabs(0.01 * double(lo));
        lo = float(double(lo) - d);
        hi = float(double(hi) + d);
    }
}

void ScanPlotRangesOf(const float* x, const float* y, int first, int end, PlotRanges& r,
                      const PlotRangeRules& rules)
{
    if (!r.xFreeze) {
        Extremes(x, first, end, r.xmin, r.xmax);
        if ((rules.rootTechnique == TECH_CA || rules.rootTechnique == TECH_CC) &&
            rules.plotMode == 1)
            r.xmin = 0;
    }
    WidenAxis(r.xmin, r.xmax, 0.01);
    if (!r.yFreeze) Extremes(y, first, end, r.ymin, r.ymax);
    WidenAxis(r.ymin, r.ymax, 1e-8);

    if (rules.dataTechnique == TECH_IMP && !r.xFreeze && !r.yFreeze && rules.equalAxesAllowed &&
        (rules.plotMode == 0 || rules.plotMode == 6)) {
        // Both axes take the joint limits: x 1 to 9 with y 0 to 4 gives 0 to 9.
        const float hi = r.xmax > r.ymax ? r.xmax : r.ymax;
        const float lo = r.xmin < r.ymin ? r.xmin : r.ymin;
        r.xmax = r.ymax = hi;
        r.xmin = r.ymin = lo;
    }
    if (!rules.presentData) return;

    if ((rules.dataTechnique == TECH_PAC || rules.dataTechnique == TECH_PSC) &&
        rules.simulatedOrFit) {
        r.xmin = 0;
        r.ymin = 0;
    }
    const int k = rules.peakParamKind;
    if ((rules.peakParamPlot && (k == 0 || k == 1 || k == 3 || k == 4)) || rules.calibrationPlot) {
        if (r.xmin > 0) r.xmin = 0;
        if (r.ymin > 0) r.ymin = 0;
    }
    if (rules.stdAdditionPlot) {
        r.xmin = -rules.stdAdditionIntercept;
        if (r.ymin > 0) r.ymin = 0;
    }
}
