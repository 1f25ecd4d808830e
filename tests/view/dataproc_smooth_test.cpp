// Least-squares weights against an independent reference, smoothing, Fourier smoothing,
// band pass.
#include "view/CDataProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// |sum of v[k] e^(-2 pi i bin k / n)|, in double.
double DftMagnitude(const std::vector<double>& v, int bin)
{
    const int n = static_cast<int>(v.size());
    double re = 0.0, im = 0.0;
    for (int k = 0; k < n; ++k) {
        const double a = -2.0 * M_PI * bin * k / n;
        re += v[k] * std::cos(a);
        im += v[k] * std::sin(a);
    }
    return std::hypot(re, im);
}

TEST(DataProcWeights, MatchTheReferenceSavitzkyGolayTables)
{
    // Weights computed by scipy.signal.savgol_coeffs (see make_savgol.py beside the file).
    std::ifstream in(std::string(VNK_FIXTURES_DIR) + "/dataproc/savgol_coeffs.txt");
    ASSERT_TRUE(in.good());
    CDataProc dp(64);
    int rows = 0, lastKey = -1;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        int w, n, s, pos;
        ls >> w >> n >> s >> pos;
        const int m = w / 2;
        const int key = w * 10000 + n * 100 + s;
        if (key != lastKey) {
            dp.ComputeWeights(m, n, s);
            lastKey = key;
        }
        std::vector<double> ref(w);
        double scale = 0.0;
        for (double& c : ref) {
            ls >> c;
            scale = std::max(scale, std::fabs(c));
        }
        const int t = pos - m;
        for (int i = -m; i <= m; ++i) {
            const float got = dp.m_pfWeights[(t + 24) * 49 + i + 24];
            ASSERT_NEAR(got, ref[i + m], 2e-6 * scale)
                << "window " << w << " order " << n << " derivative " << s << " at " << t
                << ", point " << i;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 217);
}

TEST(DataProcWeights, SevenPointQuadraticCentre)
{
    CDataProc dp(16);
    dp.ComputeWeights(3, 2, 0);
    const double expect[7] = {-2, 3, 6, 7, 6, 3, -2};
    for (int i = -3; i <= 3; ++i)
        EXPECT_NEAR(dp.m_pfWeights[24 * 49 + i + 24], expect[i + 3] / 21.0, 1e-7);
}

TEST(DataProcSmooth, QuadraticSurvivesEverywhereIncludingTheEnds)
{
    CDataProc dp(100);
    for (int k = 0; k < 100; ++k) dp.m_pfY[k] = static_cast<float>(0.01 * k * k - 0.3 * k + 2.0);
    dp.m_nSmoothPoints = 11;
    ASSERT_EQ(dp.Smooth(10, 60), DP_OK);
    for (int k = 10; k < 60; ++k) EXPECT_NEAR(dp.m_pfY[k], 0.01 * k * k - 0.3 * k + 2.0, 2e-5) << k;
    EXPECT_EQ(dp.m_pfY[60], static_cast<float>(0.01 * 3600 - 18 + 2.0)); // outside: untouched
}

TEST(DataProcSmooth, ShortRangesAndWindowLimits)
{
    CDataProc dp(64);
    const float data[5] = {1, 4, 2, 8, 3};
    for (int k = 0; k < 5; ++k) dp.m_pfY[k] = data[k];
    // Four points in least-squares mode: nothing changes.
    EXPECT_EQ(dp.Smooth(0, 4), DP_SHORT_RANGE);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(dp.m_pfY[k], data[k]);
    // A window of 7 on 5 points works with half width 2: the 5-point quadratic weights.
    dp.m_nSmoothPoints = 7;
    ASSERT_EQ(dp.Smooth(0, 5), DP_OK);
    EXPECT_NEAR(dp.m_pfY[2], (-3 * 1 + 12 * 4 + 17 * 2 + 12 * 8 - 3 * 3) / 35.0, 1e-5);
    EXPECT_EQ(dp.Smooth(-1, 5), DP_BAD_RANGE);
    EXPECT_EQ(dp.Smooth(0, 65), DP_BAD_RANGE);
}

TEST(DataProcSmooth, ConstantIsUnchangedInBothModes)
{
    for (int mode = 0; mode < 2; ++mode) {
        CDataProc dp(512);
        for (int k = 0; k < 512; ++k) dp.m_pfY[k] = 0.75f;
        dp.m_nSmoothMode = mode;
        ASSERT_EQ(dp.Smooth(3, 300), DP_OK);
        // The Fourier mode removes a constant entirely as trend; the float weights of the
        // least-squares mode sum to one within rounding.
        for (int k = 0; k < 512; ++k) {
            if (mode == 1) ASSERT_EQ(dp.m_pfY[k], 0.75f) << "point " << k;
            else ASSERT_FLOAT_EQ(dp.m_pfY[k], 0.75f) << "point " << k;
        }
    }
}

TEST(DataProcSmooth, SmoothEndAndEndsRecomputeOnlyTheirHalfWindows)
{
    CDataProc a(64), b(64), c(64);
    auto f = [](int k) { return static_cast<float>(std::sin(0.4 * k) + 0.1 * (k % 3)); };
    for (int k = 0; k < 40; ++k) a.m_pfY[k] = b.m_pfY[k] = c.m_pfY[k] = f(k);
    ASSERT_EQ(a.SmoothEnd(0, 40), DP_OK);
    ASSERT_EQ(b.Smooth(0, 40), DP_OK);
    ASSERT_EQ(c.SmoothEnds(0, 40), DP_OK);
    for (int k = 0; k < 40; ++k) {
        const bool head = k < 3, tail = k >= 37;
        EXPECT_FLOAT_EQ(a.m_pfY[k], tail ? b.m_pfY[k] : f(k)) << k;
        EXPECT_FLOAT_EQ(c.m_pfY[k], head || tail ? b.m_pfY[k] : f(k)) << k;
    }
}

// The smoothed curve minus the removed trend line, and the input minus the same line.
struct Detrended {
    std::vector<double> in, out;
};

Detrended FftSmoothOf(const std::vector<double>& y, int technique, float interval, float rate)
{
    const int n = static_cast<int>(y.size());
    CDataProc dp(n);
    for (int k = 0; k < n; ++k) dp.m_pfY[k] = static_cast<float>(y[k]);
    dp.m_nTechnique = technique;
    dp.m_fInterval = interval;
    dp.m_fScanRate = rate;
    dp.m_nSmoothMode = 1;
    EXPECT_EQ(dp.Smooth(0, n), DP_OK);
    double first = 0, last = 0;
    for (int k = 0; k < 8; ++k) {
        first += static_cast<float>(y[k]);
        last += static_cast<float>(y[n - 8 + k]);
    }
    const double b = first / 8, c = (last / 8 - b) / n;
    Detrended d;
    for (int k = 0; k < n; ++k) {
        d.in.push_back(static_cast<float>(y[k]) - b - c * k);
        d.out.push_back(dp.m_pfY[k] - b - c * k);
    }
    return d;
}

TEST(DataProcFftSmooth, CvCutOffKeepsBinsBelow307Of1024)
{
    // 0.001 V at 0.1 V/s is 10 ms a point; 30 Hz on 1024 points zeroes bins 307 to 716:
    // bins 0..306 stay, bin 307 keeps only its mirror 717 (half its amplitude), 308 goes.
    std::vector<double> y(1024);
    for (int k = 0; k < 1024; ++k)
        y[k] = std::cos(2 * M_PI * 306 * k / 1024) + std::cos(2 * M_PI * 307 * k / 1024) +
               std::cos(2 * M_PI * 308 * k / 1024) + std::sin(2 * M_PI * 20 * k / 1024);
    const Detrended d = FftSmoothOf(y, 0, 0.001f, 0.1f);
    EXPECT_NEAR(DftMagnitude(d.out, 306), DftMagnitude(d.in, 306), 0.05);
    EXPECT_NEAR(DftMagnitude(d.out, 20), DftMagnitude(d.in, 20), 0.05);
    EXPECT_NEAR(DftMagnitude(d.out, 307), DftMagnitude(d.in, 307) / 2, 0.05);
    EXPECT_GT(DftMagnitude(d.in, 308), 400.0);
    EXPECT_LT(DftMagnitude(d.out, 308), 0.05);
}

TEST(DataProcFftSmooth, ShortRangeTrendMeansTakeEightPoints)
{
    // A cut-off of 0 zeroes every bin, so what comes back is the trend line b + c k itself.
    // On Y = index: the range 10..13 takes b from points 10..17 (13.5) and the last mean from
    // 6..13 (9.5), so c = -1; the range 28..30 at the arrays' end takes 28..31 (29.5) and
    // 23..30 (26.5), c = -1 again.
    const struct {
        int start, end;
        std::vector<float> expected;
    } cases[] = {{10, 14, {13.5f, 12.5f, 11.5f, 10.5f}}, {28, 31, {29.5f, 28.5f, 27.5f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        CDataProc dp(32);
        for (int k = 0; k < 32; ++k) dp.m_pfY[k] = float(k);
        dp.m_nSmoothMode = 1;
        dp.m_nTechnique = 5;
        dp.m_fInterval = 0.01f;
        dp.m_fCutoff = 0.0f;
        ASSERT_EQ(dp.Smooth(c.start, c.end), DP_OK);
        for (int k = c.start; k < c.end; ++k)
            EXPECT_NEAR(dp.m_pfY[k], c.expected[size_t(k - c.start)], 1e-5) << k;
        EXPECT_EQ(dp.m_pfY[c.start - 1], float(c.start - 1)); // outside the range: untouched
    }
}

TEST(DataProcFftSmooth, ZeroScanRateIsRefused)
{
    CDataProc dp(64);
    for (int k = 0; k < 64; ++k) dp.m_pfY[k] = static_cast<float>(k % 5);
    dp.m_nSmoothMode = 1;
    dp.m_fScanRate = 0.0f;
    EXPECT_EQ(dp.Smooth(0, 64), DP_BAD_PARAMETER);
    for (int k = 0; k < 64; ++k) EXPECT_EQ(dp.m_pfY[k], static_cast<float>(k % 5));
}

TEST(DataProcNotch, RemovesTheLineFrequencyAndItsSecondHarmonic)
{
    // 1/1024 s a point on 1024 points: 1 Hz a bin; the notch takes 50..70 and 110..130 Hz.
    std::vector<double> y(1024);
    for (int k = 0; k < 1024; ++k)
        y[k] = std::sin(2 * M_PI * 5 * k / 1024) + std::sin(2 * M_PI * 60 * k / 1024) +
               0.5 * std::sin(2 * M_PI * 120 * k / 1024) +
               0.5 * std::sin(2 * M_PI * 180 * k / 1024);
    CDataProc dp(1024);
    for (int k = 0; k < 1024; ++k) dp.m_pfY[k] = static_cast<float>(y[k]);
    dp.m_nTechnique = 10;
    dp.m_fInterval = 1.0f / 1024;
    dp.m_bNotch2ndHarmonic = 1;
    ASSERT_EQ(dp.NotchFilter(0, 1024), DP_OK);
    EXPECT_EQ(dp.m_bNotchApplied, 1);
    double first = 0, last = 0;
    for (int k = 0; k < 8; ++k) {
        first += static_cast<float>(y[k]);
        last += static_cast<float>(y[1016 + k]);
    }
    const double b = first / 8, c = (last / 8 - b) / 1024;
    std::vector<double> in(1024), out(1024);
    for (int k = 0; k < 1024; ++k) {
        in[k] = static_cast<float>(y[k]) - b - c * k;
        out[k] = dp.m_pfY[k] - b - c * k;
    }
    EXPECT_LT(DftMagnitude(out, 60), 0.05);
    EXPECT_LT(DftMagnitude(out, 120), 0.05);
    EXPECT_NEAR(DftMagnitude(out, 5), DftMagnitude(in, 5), 0.05);
    EXPECT_NEAR(DftMagnitude(out, 180), DftMagnitude(in, 180), 0.05); // third not asked
}

TEST(DataProcFftBandPass, KeepsTheBandAroundTheHarmonicAndItsMirror)
{
    const int n = 1024;
    CDataProc dp(n);
    std::vector<double> in(n);
    for (int k = 0; k < n; ++k) {
        in[k] = std::cos(2 * M_PI * 5 * k / n) + std::cos(2 * M_PI * 29 * k / n) +
                std::cos(2 * M_PI * 31 * k / n) + std::cos(2 * M_PI * 100 * k / n);
        dp.m_pfY[k] = static_cast<float>(in[k]);
    }
    // Harmonic 10 keeps bins 0 to 29 and 994 up: below 20 the band meets the zero frequency.
    ASSERT_EQ(dp.FftBandPass(n, 10), DP_OK);
    std::vector<double> out(dp.m_pfY, dp.m_pfY + n);
    EXPECT_NEAR(DftMagnitude(out, 5), n / 2.0, 0.01 * n);
    EXPECT_NEAR(DftMagnitude(out, 29), n / 2.0, 0.01 * n);
    EXPECT_LT(DftMagnitude(out, 31), 0.01);
    EXPECT_LT(DftMagnitude(out, 100), 0.01);
    EXPECT_EQ(dp.FftBandPass(1000, 10), DP_BAD_PARAMETER);
}

} // namespace
