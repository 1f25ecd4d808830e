// Regression, polynomial baselines and the Gauss-Jordan solver.
#include "view/CDataProc.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The data sit at offset 3 and the end index is exclusive, so 3 to 8 covers five points. With
// means 3 and 4, Sxy = 6, Sxx = 10 and Syy = 6, the slope is 6 / 10 = 0.6, the intercept 4 - 0.6 *
// 3 = 2.2 and the correlation 6 / sqrt(60) = 0.7746.
TEST(DataProcRegression, TextbookLineAndDegenerateInput)
{
    CDataProc dp(16);
    const float x[5] = {1, 2, 3, 4, 5}, y[5] = {2, 4, 5, 4, 5};
    for (int k = 0; k < 5; ++k) {
        dp.m_pfX[3 + k] = x[k];
        dp.m_pfY[3 + k] = y[k];
    }
    ASSERT_EQ(dp.LinearRegression(3, 8), DP_OK);
    EXPECT_FLOAT_EQ(dp.m_fSlope, 0.6f);
    EXPECT_FLOAT_EQ(dp.m_fIntercept, 2.2f);
    EXPECT_NEAR(dp.m_fCorrelation, 0.774597, 1e-6);

    // Two points: all three results 0.
    EXPECT_EQ(dp.LinearRegression(3, 5), DP_SHORT_RANGE);
    // The successful fit above left nonzero results, so these zeros prove that the short range
    // clears them.
    EXPECT_EQ(dp.m_fSlope, 0.0f);
    EXPECT_EQ(dp.m_fIntercept, 0.0f);
    EXPECT_EQ(dp.m_fCorrelation, 0.0f);

    // One x for all points: correlation 0, no slope, the mean as intercept.
    for (int k = 0; k < 5; ++k) dp.m_pfX[3 + k] = 2.5f;
    EXPECT_EQ(dp.LinearRegression(3, 8), DP_DEGENERATE);
    EXPECT_EQ(dp.m_fCorrelation, 0.0f);
    EXPECT_EQ(dp.m_fSlope, 0.0f);
    EXPECT_FLOAT_EQ(dp.m_fIntercept, 4.0f);
}

TEST(DataProcBaseline, OrthogonalPolynomialRecoversACubic)
{
    CDataProc dp(64);
    auto cubic = [](double x) { return 0.5 - 2.0 * x + 0.25 * x * x + 0.125 * x * x * x; };
    for (int k = 0; k < 12; ++k) {
        // Fit points go into the work arrays, x in m_pfRe and y in m_pfIm, apart from the curve's
        // own X values. The fit points end at 1.75 while m_pfX runs to 2.9, so the baseline is
        // also checked where it extrapolates.
        dp.m_pfRe[k] = static_cast<float>(-1.0 + 0.25 * k);
        dp.m_pfIm[k] = static_cast<float>(cubic(dp.m_pfRe[k]));
    }
    for (int k = 0; k < 40; ++k) dp.m_pfX[k] = static_cast<float>(-1.0 + 0.1 * k);
    dp.m_nPoints = 40;
    ASSERT_EQ(dp.FitOrthogonalPolynomial(12, 3), DP_OK);
    const double expect[4] = {0.5, -2.0, 0.25, 0.125};
    // The coefficients come back for plain powers of x, lowest first, although the fit uses
    // orthogonal polynomials.
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(dp.m_adCoeff[j], expect[j], 1e-5) << j;
    for (int k = 0; k < 40; ++k) EXPECT_NEAR(dp.m_pfBase[k], cubic(dp.m_pfX[k]), 1e-5) << k;
    EXPECT_EQ(dp.m_pfBase[40], 0.0f);
}

TEST(DataProcBaseline, TooFewPointsForTheOrderStopAtWhatTheyDetermine)
{
    CDataProc dp(16);
    const float x[3] = {0, 1, 2}, y[3] = {1, 2, 5}; // 1 + x^2
    for (int k = 0; k < 3; ++k) {
        dp.m_pfRe[k] = x[k];
        dp.m_pfIm[k] = y[k];
        dp.m_pfX[k] = x[k];
    }
    dp.m_pfX[3] = 3.0f;
    dp.m_nPoints = 4;
    // Order 6 needs seven points and there are three. The call reports it, yet leaves a usable
    // quadratic: higher coefficients are 0 and the baseline at x = 3 is 1 + 9 = 10.
    EXPECT_EQ(dp.FitOrthogonalPolynomial(3, 6), DP_DEGENERATE);
    EXPECT_NEAR(dp.m_adCoeff[0], 1.0, 1e-9);
    EXPECT_NEAR(dp.m_adCoeff[1], 0.0, 1e-9);
    EXPECT_NEAR(dp.m_adCoeff[2], 1.0, 1e-9);
    for (int j = 3; j < 31; ++j) EXPECT_EQ(dp.m_adCoeff[j], 0.0);
    EXPECT_NEAR(dp.m_pfBase[3], 10.0f, 1e-5);
}

TEST(DataProcBaseline, BestSubsetTakesTheExactTriple)
{
    // 10 fit points, order 2: triples (0, 3, 6), (1, 4, 7), (2, 5, 8). Only the second
    // lies on 1 + x^2 throughout; the others are pulled 10 % up and down in turn.
    CDataProc dp(32);
    for (int k = 0; k < 10; ++k) {
        dp.m_pfRe[k] = float(k);
        const double y = 1.0 + k * k;
        // Index 9 belongs to no triple and is kept exact. The other triples mix factors 0.9 and
        // 1.1, so neither lies on the parabola.
        dp.m_pfIm[k] = static_cast<float>(k % 3 == 1 || k == 9 ? y : (k % 2 ? 0.9 : 1.1) * y);
        dp.m_pfX[k] = float(k);
    }
    dp.m_nFitPoints = 10;
    dp.m_nOrder = 2;
    dp.m_nPoints = 10;
    ASSERT_EQ(dp.FitBestSubset(), DP_OK);
    EXPECT_NEAR(dp.m_adCoeff[0], 1.0, 1e-9);
    EXPECT_NEAR(dp.m_adCoeff[1], 0.0, 1e-9);
    EXPECT_NEAR(dp.m_adCoeff[2], 1.0, 1e-9);
    EXPECT_NEAR(dp.m_pfBase[9], 82.0f, 1e-4);
    dp.m_nFitPoints = 2; // fewer points than coefficients
    EXPECT_EQ(dp.FitBestSubset(), DP_SHORT_RANGE);
}

TEST(DataProcSolver, GaussJordanInvertsWithPivotingAndDiagonalShortcut)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {1, 3, 7, 30}) {
        Eigen::MatrixXd m(n, n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) m(r, c) = u(rng);
        // A zero diagonal makes the very first pivot 0, so elimination without exchanges would
        // divide by zero.
        if (n == 3) m(0, 0) = m(1, 1) = m(2, 2) = 0.0; // needs pivoting
        std::vector<double> a(n * n);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) a[r * n + c] = m(r, c);
        // The matrix is stored row by row and replaced by its inverse, so the reference is
        // computed from the untouched copy m.
        CDataProc::InvertMatrix(n, a.data());
        const Eigen::MatrixXd ref = m.inverse();
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                ASSERT_NEAR(a[r * n + c], ref(r, c), 1e-8 * (1 + std::fabs(ref(r, c))))
                    << n << ": " << r << "," << c;
    }
    // A diagonal matrix is inverted by plain reciprocals, 1 / 2 and 1 / -4, so the results are
    // compared exactly.
    double d[4] = {2.0, 0.0, 0.0, -4.0};
    CDataProc::InvertMatrix(2, d);
    EXPECT_EQ(d[0], 0.5);
    EXPECT_EQ(d[3], -0.25);
    EXPECT_EQ(d[1], 0.0);
}

} // namespace
