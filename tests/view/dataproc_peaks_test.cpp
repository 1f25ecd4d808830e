// Peak searches on synthetic voltammograms and current-time traces of known peaks.
#include "view/BaseSearchWindow.h"
#include "view/CDataProc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

// Points from x0 every dx (a float step, as the instrument stores it), y = f(x).
void Load(CDataProc& dp, int n, double x0, float dx, const std::function<double(double)>& f)
{
    for (int k = 0; k < n; ++k) {
        const double x = x0 + k * double(dx);
        dp.m_pfX[k] = static_cast<float>(x);
        dp.m_pfY[k] = static_cast<float>(f(x));
    }
    dp.m_fInterval = dx;
}

double Gauss(double x, double centre, double sigma, double height)
{
    return height * std::exp(-0.5 * (x - centre) * (x - centre) / (sigma * sigma));
}

TEST(DataProcFindPeaks, GaussianOnFlatBaselineUsesFloatWindowAndRange)
{
    // 0.001 as a float is slightly above 0.001: 0.04 / interval gives a window of 39, not
    // 41, and the half search range 249 points, not 250.
    CDataProc dp(1024);
    const double sigma = 0.02;
    Load(dp, 801, -0.3, 0.001f, [&](double x) { return Gauss(x, 0.1005, sigma, 1e-6); });
    ASSERT_EQ(dp.FindPeaks(0, 801), DP_OK);
    EXPECT_EQ(dp.m_nWindow, 39);
    ASSERT_EQ(dp.m_nPeaks, 1);
    const int p = 400; // x = 0.100, the grid point just left of the centre
    EXPECT_NEAR(dp.m_afPeakTable[0][0], 0.1005, 0.0006);
    EXPECT_NEAR(dp.m_afPeakTable[1][0], 1e-6, 1e-9);
    EXPECT_NEAR(dp.m_afPeakTable[3][0], 2.3548 * sigma, 0.0021); // full width at half height
    EXPECT_EQ(dp.m_afPeakTable[5][0], dp.m_pfX[p - 249]);        // left baseline point
    EXPECT_GT(dp.m_afPeakTable[4][0], 0.0f);
    EXPECT_NEAR(dp.m_afPeakTable[4][0], 1e-6 * sigma * std::sqrt(2 * 3.14159265), 2e-10);
}

TEST(DataProcFindPeaks, PeakOfKnownPositionAndHeightOnASlopingBaseline)
{
    CDataProc dp(1024);
    Load(dp, 801, -0.2, 0.001f,
         [](double x) { return 3e-7 + 2e-7 * x + Gauss(x, 0.2, 0.015, 2e-6); });
    ASSERT_EQ(dp.FindPeaks(0, 801), DP_OK);
    ASSERT_EQ(dp.m_nPeaks, 1);
    EXPECT_NEAR(dp.m_afPeakTable[0][0], 0.2, 0.0011);
    EXPECT_NEAR(dp.m_afPeakTable[1][0], 2e-6, 0.01 * 2e-6);
    // The baseline under the peak is the sloping line there.
    EXPECT_NEAR(dp.m_afPeakTable[12][0], 3e-7 + 2e-7 * 0.2, 0.01 * 2e-6);
}

TEST(DataProcFindPeaks, PolarityGivesMinimaForReductionScans)
{
    CDataProc dp(1024);
    Load(dp, 801, -0.3, 0.001f, [](double x) { return 1e-7 * x - Gauss(x, 0.05, 0.02, 5e-6); });
    dp.m_fScanPolarity = 1.0f; // positive-going with the cathodic-positive convention
    ASSERT_EQ(dp.FindPeaks(0, 801), DP_OK);
    EXPECT_EQ(dp.m_bNegativePeaks, 1);
    ASSERT_EQ(dp.m_nPeaks, 1);
    EXPECT_NEAR(dp.m_afPeakTable[1][0], -5e-6, 0.01 * 5e-6);
    EXPECT_NEAR(dp.m_afPeakTable[0][0], 0.05, 0.0011);
}

// A pulse voltammogram stopped just past its -6.9 uA peak (or begun just before it): the curve
// never comes back to its base before the data end, and a baseline to the cut end would pass
// under (over) the peak it measures. Cut 40, 45 and 50 mV past the top (2 to 2.5 sigma) the
// cut end still lies e^-2 = 13.5 %, 8.2 % and 4.4 % of the height off the base, and a line to
// it from the far base (249 mV on the other side) comes 13.5 % x 249 / 289 = 11.6 %, 7 % and
// 3.7 % into the height. The search gives no height rather than one that is wrong; once the
// curve has come back to its base within the data, the peak's own height is given.
TEST(DataProcFindPeaks, APeakCutByTheEndOfTheDataGivesNoHeightFromABaseNotMeasured)
{
    const double centre = 0.05, sigma = 0.02, height = -6.9e-6;
    // On a background sloping at -4 uA/V the curve comes back to that slope, not to a level.
    const struct {
        double before, past; // how far before and past the peak the data begin and end (V)
        bool whole;          // the curve has come back to its base on both sides by then
        double slope;        // of the background (A/V)
    } cases[] = {{0.35, 0.004, false, 0}, {0.35, 0.01, false, 0},     {0.35, 0.02, false, 0},
                 {0.35, 0.03, false, 0},  {0.35, 0.04, false, 0},     {0.35, 0.045, false, 0},
                 {0.35, 0.05, false, 0},  {0.04, 0.35, false, 0},     {0.05, 0.35, false, 0},
                 {0.35, 0.2, true, 0},    {0.35, 0.45, true, 0},      {0.2, 0.35, true, 0},
                 {0.2, 0.2, true, -4e-6}, {0.35, 0.04, false, -4e-6}, {0.04, 0.35, false, -4e-6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.before << " V before, " << c.past << " V past, " << c.slope << " A/V");
        CDataProc dp(1024);
        const int n = int(std::lround((c.before + c.past) / 0.001)) + 1;
        Load(dp, n, centre - c.before, 0.001f,
             [&](double x) { return -1e-6 + c.slope * x + Gauss(x, centre, sigma, height); });
        dp.m_fScanPolarity = 1.0f; // minima
        ASSERT_EQ(dp.FindPeaks(0, n), DP_OK);
        int heights = 0;
        // Rows of height 0 show nothing (the flat tail's, as a peak below zero gives).
        for (int r = 0; r < dp.m_nPeaks; ++r) {
            if (dp.m_afPeakTable[1][r] == 0.0f) continue;
            ++heights;
            EXPECT_NEAR(dp.m_afPeakTable[1][r], height, 0.01 * -height)
                << "a height from a base not measured";
        }
        EXPECT_EQ(heights, c.whole ? 1 : 0);
    }
}

TEST(DataProcFindPeaks, PeakBelowZeroIsRecordedWithHeightZero)
{
    CDataProc dp(1024);
    Load(dp, 801, -0.3, 0.001f, [](double x) { return -5e-6 + Gauss(x, 0.1005, 0.02, 1e-6); });
    ASSERT_EQ(dp.FindPeaks(0, 801), DP_OK);
    ASSERT_EQ(dp.m_nPeaks, 1);
    EXPECT_EQ(dp.m_afPeakTable[1][0], 0.0f);
    EXPECT_EQ(dp.m_afPeakTable[0][0], dp.m_afPeakTable[5][0]); // peak at the left base
}

TEST(DataProcFindPeaks, SecondPeakWithinTheSearchRangeIsSkipped)
{
    CDataProc dp(2048);
    // A slight slope keeps the tails from flat zeros, where every point would pass the
    // derivative's sign test.
    auto twoPeaks = [](double gap) {
        return [gap](double x) {
            return 1e-8 * x + Gauss(x, 0.0, 0.015, 1e-6) + Gauss(x, gap, 0.015, 1e-6);
        };
    };
    Load(dp, 1601, -0.6, 0.001f, twoPeaks(0.2)); // 200 points apart, b = 249
    ASSERT_EQ(dp.FindPeaks(0, 1601), DP_OK);
    EXPECT_EQ(dp.m_nPeaks, 1);
    dp.m_fSearchRange = 0.3f; // b = 149: both are found
    ASSERT_EQ(dp.FindPeaks(0, 1601), DP_OK);
    EXPECT_EQ(dp.m_nPeaks, 2);
}

TEST(DataProcFindPeaks, WindowLimitsAndRefusals)
{
    CDataProc dp(4096);
    Load(dp, 4001, -0.2, 0.0001f, [](double x) { return Gauss(x, 0.0, 0.02, 1e-6); });
    ASSERT_EQ(dp.FindPeaks(0, 4001), DP_OK);
    EXPECT_EQ(dp.m_nWindow, 49); // 0.04 / 0.0001 is just above 400: 401, limited to 49
    // Potentiometric stripping: the interval comes from the x span, maxima are sought.
    dp.m_nTechnique = 16;
    dp.m_fScanPolarity = 1.0f;
    dp.m_fInterval = 5.0f;
    ASSERT_EQ(dp.FindPeaks(0, 4001), DP_OK);
    EXPECT_FLOAT_EQ(dp.m_fInterval, float((dp.m_pfX[4000] - dp.m_pfX[0]) / 4001.0 / 1.25));
    EXPECT_EQ(dp.m_bNegativePeaks, 0);
    EXPECT_EQ(dp.m_nPeaks, 1);
    dp.m_nTechnique = 0;
    dp.m_fInterval = 0.0f;
    EXPECT_EQ(dp.FindPeaks(0, 4001), DP_BAD_PARAMETER);
    EXPECT_EQ(dp.m_nPeaks, 0);
}

TEST(DataProcFindPeaks, DiffusivePeakHeightAboveTheTangentBaseline)
{
    // A rising Gaussian flank joined to a slow 1/sqrt decay, on a flat level.
    CDataProc dp(1024);
    const double ep = 0.1005, s = 0.02;
    Load(dp, 801, -0.3, 0.001f, [&](double x) {
        const double shape = x < ep ? Gauss(x, ep, s, 1.0) : 1.0 / std::sqrt(1.0 + (x - ep) / s);
        return 1e-7 + 1e-6 * shape;
    });
    dp.m_nPeakShape = 1;
    ASSERT_EQ(dp.FindPeaks(0, 801), DP_OK);
    ASSERT_EQ(dp.m_nPeaks, 1);
    EXPECT_NEAR(dp.m_afPeakTable[0][0], ep, 0.0011);
    EXPECT_NEAR(dp.m_afPeakTable[1][0], 1e-6, 0.01e-6);
    EXPECT_NEAR(dp.m_afPeakTable[8][0], 1e-7, 0.01e-6); // baseline value under the peak
}

TEST(DataProcFindPeaks, SigmoidalWaveHalfWaveAndQuarterPoints)
{
    CDataProc dp(1024);
    const double e12 = 0.1005, s = 0.02, a = 4e-6;
    Load(dp, 801, -0.3, 0.001f, [&](double x) { return a / (1.0 + std::exp(-(x - e12) / s)); });
    dp.m_nPeakShape = 2;
    ASSERT_EQ(dp.FindPeaks(0, 801), DP_OK);
    ASSERT_EQ(dp.m_nPeaks, 1);
    EXPECT_NEAR(dp.m_afPeakTable[0][0], e12, 0.0011);
    EXPECT_NEAR(dp.m_afPeakTable[1][0], a, 0.01 * a);
    EXPECT_NEAR(dp.m_afPeakTable[2][0], e12 - s * std::log(3.0), 0.0021);
    EXPECT_NEAR(dp.m_afPeakTable[8][0], 0.0, 0.01 * a); // lower tangent at the half wave
    EXPECT_NEAR(dp.m_afPeakTable[12][0], a, 0.01 * a);  // upper tangent there
    EXPECT_EQ(dp.m_aiPeakStart[0], dp.m_iTangentLeft);
    EXPECT_LT(dp.m_aiPeakStart[0], 401);
    EXPECT_GT(dp.m_aiPeakEnd[0], 401);
}

// A million points 1 uV apart, a Gaussian peak on tails of exact zeros: every tail point
// passes the derivative's sign test and has a base window of 250000 points on each side.
// The search ends in one pass over the points and finds the peak as on a short curve.
TEST(DataProcFindPeaks, FlatZeroTailsOfAMillionPointsAreSearchedInOnePass)
{
    const int n = 1000000;
    const double sigma = 0.02;
    CDataProc dp(n);
    Load(dp, n, -0.5, 1e-6f, [&](double x) {
        return std::round(Gauss(x, 0.0, sigma, 1e-5) * 1e12) / 1e12; // "%.12f" in a file
    });
    ASSERT_EQ(dp.FindPeaks(0, n), DP_OK);
    EXPECT_EQ(dp.m_nWindow, 49);
    int found = 0;
    for (int r = 0; r < dp.m_nPeaks; ++r) {
        if (std::fabs(dp.m_afPeakTable[1][r] - 1e-5) > 1e-8) continue;
        ++found;
        EXPECT_NEAR(dp.m_afPeakTable[0][r], 0.0, 1e-5); // the first of the equal top values
        EXPECT_NEAR(dp.m_afPeakTable[3][r], 2.3548 * sigma, 1e-5);
        EXPECT_NEAR(dp.m_afPeakTable[4][r], 1e-5 * sigma * std::sqrt(2 * 3.14159265), 1e-9);
    }
    EXPECT_EQ(found, 1);
}

// The kept window answers as the walks of the baseline-end searches do: from the window's
// top down (left base) or from its bottom up (right base), the first derivative of the
// sign sought, else the first of the largest (smallest) ones, on derivatives full of ties.
TEST(BaseSearchWindow, AnswersAsTheWalkOverWindowsMovingForward)
{
    std::mt19937 rng(91);
    std::vector<float> d(20000);
    for (size_t k = 0; k < d.size();) { // runs of equal values, zeros the most
        const float values[] = {-2, -1, 0, 0, 0, 0, 1, 2};
        const float v = values[rng() % 8];
        for (size_t run = 1 + rng() % 60; run > 0 && k < d.size(); --run) d[k++] = v;
    }
    struct Answer {
        int sign, extreme;
    };
    // The walk as the searches are written: best starts at the walk's first point and is
    // replaced only by a strictly larger (smaller) value.
    const auto walk = [&](int lo, int hi, bool down, bool rising) {
        Answer a{-1, down ? hi : lo};
        for (int k = 0; k <= hi - lo; ++k) {
            const int i = down ? hi - k : lo + k;
            if (a.sign < 0 && (rising ? d[i] < 0 : d[i] > 0)) a.sign = i;
            if (rising ? d[i] < d[a.extreme] : d[i] > d[a.extreme]) a.extreme = i;
        }
        return a;
    };
    for (bool down : {true, false}) {
        SCOPED_TRACE(down ? "left base" : "right base");
        BaseSearchWindow window(d.data(), down);
        int lo = 0, hi = 0, checked = 0;
        while (hi < int(d.size()) - 1) {
            const int jump = rng() % 50 == 0 ? 3000 : 0; // now and then far ahead
            hi = std::min<int>(int(d.size()) - 1, hi + int(rng() % 40) + jump);
            lo = std::min(hi, lo + int(rng() % 40) + jump);
            if (rng() % 2) lo = std::max(lo, hi - 700); // wide and narrow windows
            ASSERT_TRUE(window.MoveTo(lo, hi));
            for (bool rising : {false, true}) {
                const Answer a = walk(lo, hi, down, rising);
                ASSERT_EQ(window.FirstOfSign(rising), a.sign) << lo << ".." << hi;
                ASSERT_EQ(window.Extreme(rising), a.extreme) << lo << ".." << hi;
                ++checked;
            }
        }
        EXPECT_GT(checked, 200);
        EXPECT_FALSE(window.MoveTo(lo - 1, hi)) << "a window moved back";
    }
}

// 4.2 million rows 1 uV apart (a 101 MB column file) holding a clear -5 uA peak with a
// 0.1 uA ripple of 1 mV: the derivative's window of at most 49 points spans 49 uV there, so
// the ripple's slope (2 pi 0.1 uA / 1 mV = 6.3e-4 A/V, four times the peak's steepest) rules
// the derivative's sign everywhere. At every candidate the search tries, the kept windows
// give the bases that the walks from each window's inner end give (the first derivative of
// the sign sought, else the first of the largest or smallest), worked here apart from the
// program's window code; the walks stop within a ripple of their start, so no base pair
// spans the two thirds of the search range a peak needs, and the search finds none.
TEST(DataProcFindPeaks, AMillionsRowRippledCurveGetsTheBasesTheWalksGive)
{
    const int n = 4200000;
    CDataProc dp(n);
    Load(dp, n, -0.5, 1e-6f, [](double x) {
        return Gauss(x, 1.6, 0.02, -5e-6) + 1e-7 * std::sin(2 * M_PI * x / 0.001);
    });
    dp.m_fInterval = float((double(dp.m_pfX[n - 1]) - dp.m_pfX[0]) / (n - 1));
    dp.m_fSearchRange = 0.5f;
    dp.m_fScanPolarity = 1;
    ASSERT_EQ(dp.FindPeaks(0, n), DP_OK);
    EXPECT_EQ(dp.m_nWindow, 49);
    EXPECT_EQ(dp.m_nPeaks, 0);
    const float* d1 = dp.m_pfRe; // the derivative the search used
    const int h = 24, b = std::abs(int(0.5 / double(dp.m_fInterval)) / 2);
    // The walks: down from `from` to `limit` (left base) or up from `from` to `limit` - 1.
    const auto leftWalk = [&](int from, int limit, bool rising) {
        int best = from;
        for (int i = from; i >= limit; --i) {
            if (rising ? d1[i] < 0 : d1[i] > 0) return i + 1;
            if (rising ? d1[i] < d1[best] : d1[i] > d1[best]) best = i;
        }
        return best;
    };
    const auto rightWalk = [&](int from, int limit, bool rising) {
        int best = from;
        for (int i = from; i < limit; ++i) {
            if (rising ? d1[i] < 0 : d1[i] > 0) return i - 1;
            if (rising ? d1[i] < d1[best] : d1[i] > d1[best]) best = i;
        }
        return best;
    };
    BaseSearchWindow left(d1, true), right(d1, false);
    int candidates = 0, wide = 0;
    for (int i = h; i < n - h - 1; ++i) {
        bool up = true, down = true;
        for (int j = 1; j <= h && (up || down); ++j) {
            up = up && d1[i - j] >= 0 && d1[i + j] <= 0;
            down = down && d1[i - j] <= 0 && d1[i + j] >= 0;
        }
        if (!up && !down) continue;
        ++candidates;
        const int lFrom = std::max(0, i - b / 4 - 1), lLimit = std::max(0, i - b);
        const int rFrom = std::min(n - 1, i + b / 4 + 1), rLimit = std::min(n, i + b);
        const bool lRising = d1[i - 1] > 0, rRising = d1[i + 1] > 0;
        ASSERT_TRUE(left.MoveTo(lLimit, lFrom));
        ASSERT_TRUE(right.MoveTo(rFrom, rLimit - 1));
        const int jl = left.FirstOfSign(lRising), jr = right.FirstOfSign(rRising);
        const int L = jl >= 0 ? jl + 1 : left.Extreme(lRising);
        const int R = jr >= 0 ? jr - 1 : right.Extreme(rRising);
        ASSERT_EQ(L, leftWalk(lFrom, lLimit, lRising)) << "candidate " << i;
        ASSERT_EQ(R, rightWalk(rFrom, rLimit, rRising)) << "candidate " << i;
        wide += 3 * (R - L) >= 2 * b;
    }
    EXPECT_GT(candidates, 4000); // a turn every half millivolt
    EXPECT_EQ(wide, 0);
}

// A wave is measured from its foot and its top: a curve that ends on the rise (a run stopped
// before the plateau) or begins on it has no wave to report. Cut 40 mV past its half-wave
// potential the curve stands at 83 % of its height, and a wave read from it would lie 44 mV
// early at a third of the height; a whole wave is found where it is. On a sloping background
// (a resistive current of 1e-5 A/V, 100 kohm, steeper at foot and top than a tenth of the
// wave's steepest slope, a / 4s = 3.9e-5 A/V, and crossing zero at 0 V under the wave's foot)
// the wave levels off onto that slope: the whole wave is found at its half-wave potential
// with its height between the two parallel tangents, and a curve stopped on the rise still
// has none.
TEST(DataProcFindPeaks, AWaveNeedsItsFootAndItsTop)
{
    const double e12 = 0.1005, s = 0.0257, a = 4e-6; // a Nernstian one-electron wave
    const struct {
        const char* name;
        double from, to, slope;
        int waves;
    } cases[] = {
        {"ends 40 mV past the half-wave potential", -0.3, e12 + 0.04, 0, 0},
        {"ends 80 mV past it", -0.3, e12 + 0.08, 0, 0},
        {"begins 40 mV before it", e12 - 0.04, 0.5, 0, 0},
        {"the whole wave", -0.3, 0.5, 0, 1},
        {"the whole wave on a sloping background", -0.3, 0.5, 1e-5, 1},
        {"ends 40 mV past it on a sloping background", -0.3, e12 + 0.04, 1e-5, 0},
        {"begins 40 mV before it on a sloping background", e12 - 0.04, 0.5, 1e-5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDataProc dp(1024);
        const int n = int((c.to - c.from) / 0.001);
        Load(dp, n, c.from, 0.001f,
             [&](double x) { return a / (1.0 + std::exp(-(x - e12) / s)) + c.slope * x; });
        dp.m_nPeakShape = 2;
        dp.m_fSearchRange = 0.5f;
        ASSERT_EQ(dp.FindPeaks(0, n), DP_OK);
        ASSERT_EQ(dp.m_nPeaks, c.waves);
        if (c.waves) {
            EXPECT_NEAR(dp.m_afPeakTable[0][0], e12, 0.0011);
            EXPECT_NEAR(dp.m_afPeakTable[1][0], a, 0.01 * a);
        }
    }
}

TEST(DataProcFindCurrentPeaks, FindsInjectionPeaksAboveTheThreshold)
{
    // Flow-injection peaks every 20 s, 0.1 s a point, on a slow drift.
    CDataProc dp(8192);
    Load(dp, 8000, 0.0, 0.1f, [](double t) {
        double y = 1e-8 + 1e-10 * t;
        for (int j = 0; j < 30; ++j) y += Gauss(t, 20.0 + 25.0 * j, 1.5, j == 3 ? 5e-10 : 2e-8);
        return y;
    });
    dp.m_bCathodicPositive = 0; // oxidation currents positive: maxima are sought
    ASSERT_EQ(dp.FindCurrentPeaks(0, 8000), DP_OK);
    EXPECT_EQ(dp.m_bNegativePeaks, 0);
    // Peak 3 lies below the 1 nA threshold; the table stops at 28 rows.
    ASSERT_EQ(dp.m_nPeaks, 28);
    EXPECT_NEAR(dp.m_afPeakTable[0][0], 20.0, 0.15);
    EXPECT_NEAR(dp.m_afPeakTable[1][0], 2e-8, 0.05 * 2e-8);
    EXPECT_NEAR(dp.m_afPeakTable[0][3], 120.0, 0.15); // the fourth found is the fifth peak
    EXPECT_NEAR(dp.m_afPeakTable[0][27], 20.0 + 25.0 * 28, 0.15);
}

} // namespace

// The search's work grows with the points searched, not with points x search range: a sine
// whose printed values stand still for hundreds of points at each top and on its flanks
// (a file written to few digits), 200,000 points with 2.5 periods in the 0.5 V search range,
// and the same sine with noise of a tenth of a percent. Each point is taken into a base
// window once and each top measured a few times: the whole search stays within a small
// multiple of the points, where walking each flat point's window costs tens of thousands of
// times the points.
TEST(DataProcFindPeaks, TheSearchWorkGrowsWithThePointsNotWithTheSearchRange)
{
    const int n = 200000;
    const double dx = 1e-5, period = 0.2;
    std::mt19937 noise(7);
    std::normal_distribution<double> unit(0.0, 1.0);
    for (const bool noisy : {false, true}) {
        for (const int shape : {0, 1, 2}) {
            for (const float polarity : {0.0f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << "noisy " << noisy << ", shape " << shape
                                                << ", polarity " << polarity);
                CDataProc dp(n);
                Load(dp, n, 0.0, float(dx), [&](double x) {
                    const double y = std::sin(2 * 3.14159265358979 * x / period) +
                                     (noisy ? 1e-3 * unit(noise) : 0.0);
                    return 1e-6 * std::round(y * 1e3) / 1e3; // three digits
                });
                dp.m_nPeakShape = shape;
                dp.m_fScanPolarity = polarity;
                ASSERT_EQ(dp.FindPeaks(0, n), DP_OK);
                EXPECT_LT(dp.m_nSearchSteps, 40LL * n);
            }
        }
    }
    // A peak clipped flat at half its height (an overloaded converter) and cut by the data's end
    // 40 mV past its top: each of the 4,700 points of its flat top is a candidate that is
    // refused, and each was measured over its whole base window of 25,000 points.
    for (const int shape : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "clipped and cut, shape " << shape);
        CDataProc dp(n);
        Load(dp, n, 0.0, float(dx), [&](double x) {
            return 1e-6 * std::min(0.5, std::exp(-0.5 * std::pow((x - 1.96) / 0.02, 2)));
        });
        dp.m_nPeakShape = shape;
        ASSERT_EQ(dp.FindPeaks(0, n), DP_OK);
        EXPECT_LT(dp.m_nSearchSteps, 40LL * n);
    }
    // The amperometric search over the same sine as a current-time trace, 1 ms apart.
    for (const bool noisy : {false, true}) {
        SCOPED_TRACE(testing::Message() << "current-time, noisy " << noisy);
        CDataProc dp(n);
        Load(dp, n, 0.001, 0.001f, [&](double t) {
            const double y =
                std::sin(2 * 3.14159265358979 * t / 20.0) + (noisy ? 1e-3 * unit(noise) : 0.0);
            return 1e-6 * std::round(y * 1e3) / 1e3;
        });
        ASSERT_EQ(dp.FindCurrentPeaks(0, n), DP_OK);
        EXPECT_LT(dp.m_nSearchSteps, 40LL * n);
    }
}

// A peak of stairs 10 points wide, 1e-7 A high, on a zero baseline, 1 mV apart: it rises from
// point 400 to a flat top of 50 equal points (1.2e-6 A from 500 to 549) and falls as it rose
// to zero from point 650. Its baseline lies on the zero tails, so its heights are the
// currents. Worked by hand: the top is its first point, 500; half the height, 6e-7 A, is the
// sixth stair, reached first at 450 and on the fall at 590; the area is 1 mV x the currents'
// sum, (2 x 10 x 55 + 50 x 12) x 1e-7 A x 1 mV = 1.7e-7. The zero tails give rows of no
// height as the search has them.
TEST(DataProcFindPeaks, AFlatTopOfStairsIsMeasuredFromTheFirstPointsOfItsLevels)
{
    const auto stairs = [](int k) {
        if (k < 400 || k >= 650) return 0.0;
        if (k >= 500 && k < 550) return 1.2e-6;
        const int s = k < 500 ? (k - 400) / 10 : 9 - (k - 550) / 10;
        return (s + 1) * 1e-7;
    };
    CDataProc dp(1201);
    Load(dp, 1201, 0.0, 0.001f, [&](double x) { return stairs(int(std::lround(x / 0.001))); });
    ASSERT_EQ(dp.FindPeaks(0, 1201), DP_OK);
    std::vector<int> found;
    for (int r = 0; r < dp.m_nPeaks; ++r)
        if (dp.m_afPeakTable[1][r] != 0.0f) found.push_back(r);
    ASSERT_EQ(found.size(), 1u);
    const int r = found[0];
    EXPECT_EQ(dp.m_afPeakTable[0][r], dp.m_pfX[500]);
    EXPECT_NEAR(dp.m_afPeakTable[1][r], 1.2e-6, 1e-12);
    EXPECT_EQ(dp.m_afPeakTable[2][r], dp.m_pfX[450]);
    EXPECT_NEAR(dp.m_afPeakTable[3][r], double(dp.m_pfX[590]) - dp.m_pfX[450], 1e-7);
    EXPECT_NEAR(dp.m_afPeakTable[4][r], 1.7e-7, 1e-11);
    // The baseline's ends lie on the zero tails.
    EXPECT_LE(dp.m_afPeakTable[5][r], dp.m_pfX[400]);
    EXPECT_EQ(dp.m_afPeakTable[6][r], 0.0f);
    EXPECT_GE(dp.m_afPeakTable[7][r], dp.m_pfX[649]);
    EXPECT_EQ(dp.m_afPeakTable[8][r], 0.0f);
}

// A sine of 0.5 V period written to four digits: near each top every level is thousands of
// points of equal currents, and each of their points is a candidate the search refuses. Each
// was measured over all of its base window: 250,000 points 10 uV apart (b = 25,000) took 124
// steps a point for the Gaussian search and 100 for the Diffusive, 500,000 points 2 uV apart
// (b = 125,000) 576 for the Sigmoidal.
TEST(DataProcFindPeaks, AFewDigitsSineIsSearchedInStepsThatGrowWithThePoints)
{
    struct Case {
        int n;
        float dx;
        int shape;
    };
    for (const Case c : {Case{250000, 1e-5f, 0}, Case{250000, 1e-5f, 1}, Case{500000, 2e-6f, 2}}) {
        for (const float polarity : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << "shape " << c.shape << ", polarity " << polarity);
            CDataProc dp(c.n);
            Load(dp, c.n, -0.5, c.dx, [](double x) {
                const double y = std::sin(2 * 3.14159265358979 * x / 0.5);
                return 1e-5 * std::round(y * 1e3) / 1e3;
            });
            dp.m_nPeakShape = c.shape;
            dp.m_fScanPolarity = polarity;
            ASSERT_EQ(dp.FindPeaks(0, c.n), DP_OK);
            EXPECT_LT(dp.m_nSearchSteps, 40LL * c.n);
        }
    }
}
