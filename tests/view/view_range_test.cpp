// The plot range scan: extremes, the widening of empty and near-empty axes, freezes, equal
// impedance axes and the origin rules of the derived plots.
#include "view/PlotRangeScan.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Each row holds sample arrays, starting ranges, scan rules and the four limits expected
// afterwards. One loop passes a copy of the starting ranges to ScanPlotRangesOf, which updates it
// in place, and compares the result. The last test checks the index bounds separately.
struct Case {
    const char* name;
    std::vector<float> x, y;
    PlotRanges in;
    PlotRangeRules rules;
    float xmin, xmax, ymin, ymax;
};

// Sets the root and the data technique alike; the rules not named here keep their defaults.
PlotRangeRules Tech(int tech, int mode = 0)
{
    PlotRangeRules r;
    r.rootTechnique = r.dataTechnique = tech;
    r.plotMode = mode;
    return r;
}
// Works on a copy, so rules can be built in one expression from Tech.
PlotRangeRules Present(PlotRangeRules r)
{
    r.presentData = true;
    return r;
}
} // namespace

TEST(ViewRange, ScanCases)
{
    PlotRangeRules stdAdd = Present(Tech(0));
    stdAdd.stdAdditionPlot = true;
    // An intercept of 3 lies at X = -3, so data from 1 to 4 must give an axis from -3 to 4.
    stdAdd.stdAdditionIntercept = 3.0f;
    PlotRangeRules calib = Present(Tech(0));
    calib.calibrationPlot = true;
    PlotRangeRules peak = Present(Tech(14));
    peak.peakParamPlot = true;
    // Technique 14 in mode 0 otherwise gets equal axes, as the Nyquist case shows; here 10 to 100
    // and 20 to 40 must stay apart.
    peak.equalAxesAllowed = false;
    peak.peakParamKind = 2;
    PlotRangeRules probe = Present(Tech(24));
    probe.simulatedOrFit = true;
    // Equal ends have no width to draw on, so even a frozen 5 is spread by 1 %, to 4.95 and 5.05.
    PlotRanges frozenX{5, 5, 0, 0, true, false};
    PlotRanges frozenBoth{-1, 1, -2, 2, true, true};

    // clang-format off
    const Case cases[] = {
        {"single point at the origin", {0}, {0}, {}, Tech(0), -0.01f, 0.01f, -1e-8f, 1e-8f},
        {"constant Y of 2", {0, 1, 2}, {2, 2, 2}, {}, Tech(0), 0, 2, 1.98f, 2.02f},
        {"negative constant X widens by 1 % of its size", {-4, -4}, {0, 1}, {}, Tech(0), -4.04f,
         -3.96f, 0, 1},
        {"X frozen with equal ends still widens", {0, 1}, {0, 1}, frozenX, Tech(0), 4.95f, 5.05f, 0,
         1},
        {"Nyquist gets equal axes", {0, 100}, {0, 40}, {}, Tech(14), 0, 100, 0, 100},
        {"admittance plane keeps its own axes", {0, 100}, {0, 40}, {}, Tech(14, 7), 0, 100, 0, 40},
        {"peak-parameter plot of impedance keeps its axes", {10, 100}, {20, 40}, {}, peak, 10,
         100, 20, 40},
        {"chronoamperometry root form starts at 0", {2, 3}, {1, 2}, {}, Tech(4, 1), 0, 3, 1, 2},
        {"standard addition reaches the intercept", {1, 4}, {2, 5}, {}, stdAdd, -3, 4, 0, 5},
        {"calibration includes the origin", {1, 4}, {2, 5}, {}, calib, 0, 4, 0, 5},
        {"fitted probe curve from 0", {1, 4}, {2, 5}, {}, probe, 0, 4, 0, 5},
        {"frozen ranges kept", {10, 20}, {10, 20}, frozenBoth, Tech(0), -1, 1, -2, 2},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotRanges r = c.in;
        // A constant value v is widened by 1 % of its size, so 2 gives 1.98 to 2.02. Zero has no
        // size to take a share of and gets fixed margins, 0.01 in X and 1e-8 in Y.
        ScanPlotRangesOf(c.x.data(), c.y.data(), 0, int(c.x.size()), r, c.rules);
        EXPECT_FLOAT_EQ(r.xmin, c.xmin);
        EXPECT_FLOAT_EQ(r.xmax, c.xmax);
        EXPECT_NEAR(r.ymin, c.ymin, 1e-6 * std::max(1.0f, std::fabs(c.ymin)) + 1e-12);
        EXPECT_NEAR(r.ymax, c.ymax, 1e-6 * std::max(1.0f, std::fabs(c.ymax)) + 1e-12);
    }
}

TEST(ViewRange, ScansOnlyTheGivenRange)
{
    const float x[] = {100, 1, 2, 3, -100};
    const float y[] = {100, 5, 6, 7, -100};
    PlotRanges r;
    // The end index is exclusive: 1 to 4 reads indexes 1, 2 and 3. The values of 100 and -100 just
    // outside would show up as an extreme if either bound slipped by one.
    ScanPlotRangesOf(x, y, 1, 4, r, Tech(0));
    EXPECT_EQ(r.xmin, 1);
    EXPECT_EQ(r.xmax, 3);
    EXPECT_EQ(r.ymin, 5);
    EXPECT_EQ(r.ymax, 7);
}
