// Derivatives, integrals, semi-integrals and arithmetic against closed forms.
#include "view/CDataProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// One table row: f is sampled at spacing step, differentiated order times with a window of that
// many points, and compared with the closed form d within the absolute tolerance tol.
struct DerivativeCase {
    int order, window;
    double step;
    std::function<double(double)> f, d;
    double tol;
};

// Each row is sampled at 41 points centred on 0; a step of 0.25 covers x from -5 to 5. The
// comparison includes the first and last points, where a centred window would reach past the data.
TEST(DataProcDerivative, PolynomialsAndExponentialAreDifferentiatedToTheEnds)
{
    const std::vector<DerivativeCase> cases = {
        {1, 7, 0.01, [](double x) { return 2 * x; }, [](double) { return 2.0; }, 1e-3},
        {1, 9, 0.05, [](double x) { return 3 * x * x - x + 1; }, [](double x) { return 6 * x - 1; },
         2e-3},
        {2, 7, 0.05, [](double x) { return 3 * x * x - x + 1; }, [](double) { return 6.0; }, 2e-2},
        {3, 11, 0.25, [](double x) { return x * x * x - x; }, [](double) { return 6.0; }, 2e-2},
        {4, 13, 0.25, [](double x) { return x * x * x * x; }, [](double) { return 24.0; }, 0.1},
        {5, 15, 0.25, [](double x) { return std::pow(x, 5) / 10; }, [](double) { return 12.0; },
         0.3},
        {1, 7, 0.01, [](double x) { return std::exp(x); }, [](double x) { return std::exp(x); },
         2e-3},
    };
    for (const DerivativeCase& c : cases) {
        const int n = 41;
        CDataProc dp(64);
        for (int k = 0; k < n; ++k) {
            const double x = (k - 20) * c.step;
            dp.m_pfX[k] = static_cast<float>(x);
            dp.m_pfY[k] = static_cast<float>(c.f(x));
        }
        // Order, window and interval are read from the object, so they are set before the call.
        // The result replaces the samples in m_pfY.
        dp.m_nDerivOrder = c.order;
        dp.m_nDerivPoints = c.window;
        dp.m_fInterval = static_cast<float>(c.step);
        ASSERT_EQ(dp.Derivative(0, n), DP_OK);
        for (int k = 0; k < n; ++k) {
            const double x = (k - 20) * c.step;
            EXPECT_NEAR(dp.m_pfY[k], c.d(x), c.tol) << "order " << c.order << " at x " << x;
        }
    }
}

TEST(DataProcDerivative, NegativeIntervalTurnsPositiveZeroIsRefused)
{
    CDataProc dp(32);
    for (int k = 0; k < 20; ++k)
        dp.m_pfY[k] = static_cast<float>(0.02 * k); // rises 2 per 0.01 step
    // Dividing by the signed interval would give 0.02 / -0.01 = -2. The expected +2 and the stored
    // 0.01 show that Derivative drops the sign and writes the interval back.
    dp.m_fInterval = -0.01f;
    ASSERT_EQ(dp.Derivative(0, 20), DP_OK);
    EXPECT_EQ(dp.m_fInterval, 0.01f);
    for (int k = 0; k < 20; ++k) EXPECT_NEAR(dp.m_pfY[k], 2.0, 1e-3);
    // A zero interval would divide by zero: refused, data kept.
    for (int k = 0; k < 20; ++k) dp.m_pfY[k] = float(k);
    dp.m_fInterval = 0.0f;
    EXPECT_EQ(dp.Derivative(0, 20), DP_BAD_PARAMETER);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(dp.m_pfY[k], float(k));
    // The interval is still 0 here, so this also pins the order of the checks: a range that is too
    // short is reported ahead of a bad interval.
    EXPECT_EQ(dp.Derivative(0, 6), DP_SHORT_RANGE);
}

TEST(DataProcIntegrate, TrapezoidSumsOfConstantPolynomialAndExponential)
{
    CDataProc dp(2048);
    for (int k = 0; k < 5; ++k) dp.m_pfY[k] = 1.0f;
    // The sign of the interval is ignored here too: each trapezoid adds 0.5 * (1 + 1) / 2 = 0.5,
    // and the first point is 0 because nothing lies before it.
    dp.m_fInterval = -0.5f;
    ASSERT_EQ(dp.Integrate(0, 5), DP_OK);
    const float expect[5] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(dp.m_pfY[k], expect[k]);

    const int n = 1001;
    const double h = 0.001;
    // The integral of 3x^2 is x^3. The trapezoid rule itself is off by h^2 / 12 * 6x, about 5e-7
    // at x = 1, so the tolerance of 2e-6 leaves room for float rounding.
    for (int k = 0; k < n; ++k) dp.m_pfY[k] = static_cast<float>(3 * (k * h) * (k * h));
    dp.m_fInterval = float(h);
    ASSERT_EQ(dp.Integrate(0, n), DP_OK);
    for (int k = 0; k < n; k += 50) EXPECT_NEAR(dp.m_pfY[k], std::pow(k * h, 3), 2e-6) << k;

    // A range that starts at 100 must start its sum at 0 there, whatever lies before it; hence
    // exp(x) - 1 and not exp(x).
    for (int k = 0; k < n; ++k) dp.m_pfY[100 + k] = static_cast<float>(std::exp(k * h));
    ASSERT_EQ(dp.Integrate(100, 100 + n), DP_OK);
    for (int k = 0; k < n; k += 50) EXPECT_NEAR(dp.m_pfY[100 + k], std::exp(k * h) - 1, 2e-6) << k;
    // A single point spans no trapezoid.
    EXPECT_EQ(dp.Integrate(3, 4), DP_SHORT_RANGE);
}

TEST(DataProcSemiIntegrate, ConstantGivesTheWeightSums)
{
    CDataProc dp(16);
    for (int k = 0; k < 6; ++k) dp.m_pfY[k] = 1.0f;
    dp.m_fInterval = 1.0f;
    ASSERT_EQ(dp.SemiIntegrate(0, 6), DP_OK);
    // The weights are 1, 1/2, 3/8, 5/16, each the previous one times (2k - 1) / (2k). For a
    // constant 1 and a unit interval the output is their running sum: 1, 1.5, 1.875, 2.1875.
    const double expect[4] = {1.0, 1.5, 1.875, 2.1875};
    for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(dp.m_pfY[k], float(expect[k]));
}

// A Cottrell decay i = 1/sqrt(t) has the semi-integral sqrt(pi) at every time.
void ExpectFlatCottrell(int n, double dt, int length)
{
    CDataProc dp(length);
    // Samples are taken at half steps because 1/sqrt(t) is infinite at t = 0.
    for (int k = 0; k < n; ++k) dp.m_pfY[k] = static_cast<float>(1.0 / std::sqrt((k + 0.5) * dt));
    dp.m_fInterval = static_cast<float>(dt);
    ASSERT_EQ(dp.SemiIntegrate(0, n), DP_OK);
    double lo = 1e9, hi = -1e9;
    // Only the second half is judged, since the discrete sum needs some points to settle: the
    // first value is sqrt(dt) / sqrt(dt / 2) = 1.414 against the limit 1.772.
    for (int k = n / 2; k < n; ++k) {
        lo = std::min(lo, double(dp.m_pfY[k]));
        hi = std::max(hi, double(dp.m_pfY[k]));
    }
    EXPECT_NEAR(lo, std::sqrt(M_PI), 0.01 * std::sqrt(M_PI)) << n;
    EXPECT_NEAR(hi, std::sqrt(M_PI), 0.01 * std::sqrt(M_PI)) << n;
    // The spread is held tighter than the level, 0.3 % against 1 %, so a slow drift inside the
    // level band still fails.
    EXPECT_LT(hi - lo, 0.003 * std::sqrt(M_PI)) << n;
}

TEST(DataProcSemiIntegrate, CottrellDecayComesOutFlat)
{
    // The third argument is the array length of the object. Convolving 20000 points without
    // wrap-around takes at least 39999 bins, 65536 as a power of two, which fits into 80000
    // elements but not into 20000.
    ExpectFlatCottrell(2000, 0.001, 8000);    // direct sums
    ExpectFlatCottrell(20000, 0.0001, 80000); // through the transform in the work arrays
    ExpectFlatCottrell(20000, 0.0001, 20000); // through the transform in scratch arrays
}

TEST(DataProcSemiIntegrate, TransformPathAgreesWithTheDirectSums)
{
    // Above 2048 points the sums run as one zero-padded transform; the result must be the
    // G1 sums all the same, for the semi-integral and for the semi-derivative weights.
    const int n = 3000;
    for (int integral = 0; integral < 2; ++integral) {
        CDataProc dp(8192);
        std::vector<double> y(n);
        for (int k = 0; k < n; ++k) {
            // The input stays within 1 + 0.3 + 1 = 2.3, which is the level factor in the tolerance
            // below.
            y[k] = std::sin(0.01 * k) + 0.3 * std::cos(0.13 * k) + 1.0;
            dp.m_pfY[k] = static_cast<float>(y[k]);
        }
        dp.m_fInterval = 0.004f;
        dp.m_bSemiIntegral = integral;
        // Called directly, so the transform path runs whatever length SemiIntegrate would switch
        // at.
        ASSERT_EQ(dp.SemiIntegrateFft(0, n), DP_OK);
        std::vector<double> w(n);
        w[0] = 1.0;
        // Reference weights by recurrence: 1, 1/2, 3/8 for the semi-integral and 1, -1/2, -1/8 for
        // the semi-derivative.
        for (int i = 1; i < n; ++i)
            w[i] = w[i - 1] * (integral ? (2.0 * i - 1) : (2.0 * i - 3)) / (2.0 * i);
        // A half-order integral scales with the square root of the interval, a half-order
        // derivative with its inverse: about 0.063 and 15.8 here.
        const double scale = integral ? std::sqrt(0.004) : 1.0 / std::sqrt(0.004);
        for (int i = 0; i < n; i += 97) {
            double s = 0.0;
            // The cast gives the reference the same rounded samples the object holds, so input
            // rounding does not count as an error.
            for (int j = 0; j <= i; ++j) s += w[i - j] * float(y[j]);
            // float transforms: errors relative to the scaled input level, not the result
            ASSERT_NEAR(dp.m_pfY[i], scale * s, 1e-4 * scale * 2.3)
                << (integral ? "integral " : "derivative ") << i;
        }
    }
}

TEST(DataProcSemiDerivative, SquareRootOfTimeGivesAConstant)
{
    // d^1/2 sqrt(t) / dt^1/2 = sqrt(pi) / 2.
    const int n = 4000;
    const double dt = 0.001;
    CDataProc dp(4 * n);
    for (int k = 0; k < n; ++k) dp.m_pfY[k] = static_cast<float>(std::sqrt(k * dt));
    dp.m_fInterval = static_cast<float>(dt);
    ASSERT_EQ(dp.SemiDerivative(0, n), DP_OK);
    for (int k = n / 2; k < n; k += 100) EXPECT_NEAR(dp.m_pfY[k], std::sqrt(M_PI) / 2, 0.01) << k;
    // In semi-integral mode it is the semi-integral alone.
    CDataProc a(64), b(64);
    for (int k = 0; k < 40; ++k) a.m_pfY[k] = b.m_pfY[k] = static_cast<float>(std::sin(0.1 * k));
    a.m_bSemiIntegral = 1;
    ASSERT_EQ(a.SemiDerivative(0, 40), DP_OK);
    ASSERT_EQ(b.SemiIntegrate(0, 40), DP_OK);
    // Compared exactly, not within a tolerance: with the flag set, SemiDerivative must give the
    // very values of SemiIntegrate.
    for (int k = 0; k < 40; ++k) EXPECT_EQ(a.m_pfY[k], b.m_pfY[k]);
}

TEST(DataProcMath, OperationsAndTheirFixedValues)
{
    struct Case {
        int op;
        float in, out;
    };
    // Operations 0 to 3 each use their own operand: 1.5 + 2, 1.5 - 3, 1.5 * 4 and 1.5 / 5. The
    // exponent is clamped to 50 either way, the logarithm and the root take the magnitude (-1000
    // gives 3, -16 gives 4), and log 0 and 1 / 0 give the fixed values -20 and 1e20. Operation 9
    // leaves the value unchanged.
    const Case cases[] = {
        {0, 1.5f, 3.5f},
        {1, 1.5f, -1.5f},
        {2, 1.5f, 6.0f},
        {3, 1.5f, 0.3f},
        {4, 100.0f, float(std::exp(50.0))},
        {4, -100.0f, float(std::exp(-50.0))},
        {5, -1000.0f, 3.0f},
        {5, 0.0f, -20.0f},
        {6, -3.0f, 9.0f},
        {6, 2e10f, 1e20f},
        {6, -2e10f, 4e20f},
        {6, -2e19f, 1e20f}, // a square past the float range
        {7, -16.0f, 4.0f},
        {8, 4.0f, 0.25f},
        {8, 0.0f, 1e20f},
        {9, 7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        CDataProc dp(4);
        dp.m_afOperand[0] = 2.0f;
        dp.m_afOperand[1] = 3.0f;
        dp.m_afOperand[2] = 4.0f;
        dp.m_afOperand[3] = 5.0f;
        dp.m_pfY[0] = c.in;
        dp.m_pfY[1] = c.in;
        // Two elements are loaded but only one is counted, so the second shows that the operation
        // stops at m_nPoints.
        dp.m_nPoints = 1;
        ASSERT_EQ(dp.MathOperation(c.op), DP_OK);
        EXPECT_FLOAT_EQ(dp.m_pfY[0], c.out) << "operation " << c.op << " on " << c.in;
        EXPECT_EQ(dp.m_pfY[1], c.in); // beyond the point count
    }
    CDataProc dp(4);
    dp.m_pfY[0] = 1.0f;
    dp.m_nPoints = 1;
    // Operand 3 is the divisor of operation 3; a zero is refused before any data changes.
    dp.m_afOperand[3] = 0.0f;
    EXPECT_EQ(dp.MathOperation(3), DP_BAD_PARAMETER);
    EXPECT_EQ(dp.m_pfY[0], 1.0f);
    // Five points exceed the array length of 4, so the count is refused.
    dp.m_nPoints = 5;
    EXPECT_EQ(dp.MathOperation(0), DP_BAD_RANGE);
}

} // namespace
