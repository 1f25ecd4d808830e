// The numbers behind the analysis results: the solar-cell figures and their edge rules, the
// noise range, the zero crossing and the flat-band potential.
#include "view/AnalysisResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A sweep from e0 upwards in 10 mV steps through a cell with Voc 0.5 V and Isc 1 mA.
struct Cell {
    std::vector<float> e, i;
    Cell(double e0, int n)
    {
        for (int k = 0; k < n; ++k) {
            const double v = e0 + 0.01 * k;
            e.push_back(float(v));
            i.push_back(float(1e-3 * (v / 0.5 - 1))); // linear: Pmax at Voc / 2
        }
    }
};

} // namespace

TEST(AnalysisResults, SolarFiguresAndTheirStartRules)
{
    const struct {
        double e0;
        bool hasIsc;
        double isc;
    } cases[] = {
        {-0.1, true, 1.02e-3}, // crosses 0 V: the first point of the pair (-10 mV)
        {0.0, true, 1e-3},     // starts at 0 V
        {0.004, true, 1e-3 * (1 - 0.004 / 0.5)}, // starts less than two steps above 0 V
        {0.03, false, 0},                        // starts further up: no Isc
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.e0);
        Cell cell(c.e0, 80);
        const SolarFigures f =
            SolarCellFigures(cell.e.data(), cell.i.data(), cell.i.data(), 0, 80, false);
        EXPECT_EQ(f.hasIsc, c.hasIsc);
        if (c.hasIsc) {
            EXPECT_NEAR(f.isc, std::fabs(c.isc), 2e-5);
        }
        EXPECT_TRUE(f.hasVoc);
        EXPECT_NEAR(f.voc, 0.5, 0.011);
        if (!c.hasIsc) {
            EXPECT_EQ(f.pmax, 0); // the power figures need both
            continue;
        }
        EXPECT_NEAR(f.emp, 0.25, 0.011);
        EXPECT_NEAR(f.pmax, 0.25 * 0.5e-3, 1e-6);
    }
}

TEST(AnalysisResults, NoiseRangeAndFlatLines)
{
    int a = 0, b = 0;
    NoiseRange(true, 1.25f, 2.5f, 0.125f, 100, a, b);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 20);
    NoiseRange(true, 1.25f, 1.5f, 0.125f, 100, a, b); // 2 points: the whole data
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 100);
    NoiseRange(true, 6.25f, 50.0f, 0.125f, 100, a, b); // past the data: clipped to it
    EXPECT_EQ(a, 50);
    EXPECT_EQ(b, 100);
    const MeanDeviation m = MeanAndDeviation(std::vector<float>{1, 3, 1, 3}.data(), 0, 4);
    EXPECT_DOUBLE_EQ(m.mean, 2);
    EXPECT_NEAR(m.deviation, std::sqrt(4.0 / 3), 1e-12);

    double ufb = 0;
    EXPECT_TRUE(FlatBandPotential(2, -1, 0, 1, ufb));
    EXPECT_DOUBLE_EQ(ufb, 0.5);
    EXPECT_FALSE(FlatBandPotential(0, 3, 0, 1, ufb));

    const std::vector<float> x{0, 1, 2, 3}, y{-2, -1, 0.5f, 2};
    float at = 0;
    EXPECT_TRUE(ZeroCrossingX(x.data(), y.data(), 0, 4, at));
    EXPECT_EQ(at, 2);
    EXPECT_FALSE(ZeroCrossingX(x.data(), y.data(), 2, 4, at));
}

TEST(AnalysisResults, CorrosionLinesLeaveOutExactZerosAndKeepTheirOrder)
{
    CorrosionValues v;
    v.cathodicSlope = -12.5f, v.anodicSlope = 16.6667f;
    v.cathodicIntercept = -5.7f, v.anodicIntercept = 0; // an exact 0 has no line
    v.polarizationR = 7443.4f, v.corrosionCurrent = 2.002e-6f;
    v.rateMilYear = 0.9146f, v.rateAngsMin = 0, v.rateGramHour = 2.084e-6f;
    const std::vector<std::string> want = {"Cat Slp (1/V)=-12.500",   "Ano Slp (1/V)=16.667",
                                           "Cat Int (log i)=-5.700",  "Lin Pol R (ohm)=7443",
                                           "Corr i (A)=2.002e-06",    "Rate (mil/year)=9.146e-01",
                                           "Rate (gram/hr)=2.084e-06"};
    EXPECT_EQ(CorrosionResultLines(v), want);
    v.anodicIntercept = 1e-30f; // tiny but not zero: listed
    EXPECT_EQ(CorrosionResultLines(v)[3], "Ano Int (log i)=0.000");
    EXPECT_TRUE(CorrosionResultLines(CorrosionValues{}).empty());
}
