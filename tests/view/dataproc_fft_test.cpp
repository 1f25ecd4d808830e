// The Fourier transform against a direct transform, the spectrum and interpolation.
#include "view/CDataProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

std::complex<double> DirectBin(const std::vector<std::complex<double>>& x, int bin)
{
    const int n = static_cast<int>(x.size());
    std::complex<double> s = 0.0;
    for (int k = 0; k < n; ++k) s += x[k] * std::polar(1.0, -2.0 * M_PI * double(bin) * k / n);
    return s;
}

TEST(DataProcFft, AgreesWithTheDirectTransform)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Every length up to the tiled permutation and past the in-cache block.
    for (int L = 1; L <= 17; ++L) {
        const int n = 1 << L;
        CDataProc dp(n);
        std::vector<std::complex<double>> x(n);
        for (int k = 0; k < n; ++k) {
            dp.m_pfRe[k] = static_cast<float>(u(rng));
            dp.m_pfIm[k] = static_cast<float>(u(rng));
            x[k] = {dp.m_pfRe[k], dp.m_pfIm[k]};
        }
        ASSERT_EQ(dp.Fft(n), DP_OK);
        const double tol = 2e-6 * std::sqrt(double(n)) * L;
        const int step = n <= 512 ? 1 : n / 97 + 1;
        for (int bin = 0; bin < n; bin += step) {
            const std::complex<double> ref = DirectBin(x, bin);
            ASSERT_NEAR(dp.m_pfRe[bin], ref.real(), tol) << "n " << n << " bin " << bin;
            ASSERT_NEAR(dp.m_pfIm[bin], ref.imag(), tol) << "n " << n << " bin " << bin;
        }
    }
}

TEST(DataProcFft, RefusesLengthsThatAreNoPowerOfTwoOrTooLong)
{
    CDataProc dp(64);
    EXPECT_EQ(dp.Fft(48), DP_BAD_PARAMETER);
    EXPECT_EQ(dp.Fft(1), DP_BAD_PARAMETER);
    EXPECT_EQ(dp.Fft(128), DP_BAD_RANGE);
}

TEST(DataProcSpectrum, SumOfSinesGivesItsAmplitudesAtTheirBins)
{
    const int n = 1024;
    CDataProc dp(1 << 14);
    auto load = [&] {
        for (int k = 0; k < n; ++k)
            dp.m_pfY[k] = static_cast<float>(2.0 * std::sin(2 * M_PI * 50 * k / n) +
                                             0.5 * std::sin(2 * M_PI * 120 * k / n) + 0.25);
    };
    load();
    dp.m_nTechnique = 0; // CV: cycles per volt times the scan rate give hertz
    dp.m_fInterval = 0.002f;
    dp.m_fScanRate = 0.05f;
    dp.m_nFtXQuantity = 1;
    ASSERT_EQ(dp.FourierSpectrum(0, n), DP_OK);
    EXPECT_EQ(dp.m_nPoints, n);
    for (int k = 0; k < n; ++k) {
        const double amp = k == 50 || k == n - 50     ? 1.0
                           : k == 120 || k == n - 120 ? 0.25
                           : k == 0                   ? 0.25
                                                      : 0.0;
        ASSERT_NEAR(dp.m_pfY[k], amp, 1e-5) << k;
    }
    EXPECT_FLOAT_EQ(dp.m_pfX[50], float(50 / (n * 0.002f) * 0.05f));
    // Magnitude spectra of at most 32768 points carry Im / N and Re / N behind them.
    EXPECT_NEAR(dp.m_pfY[n + 50], -1.0, 1e-5);
    EXPECT_NEAR(dp.m_pfY[2 * n + 50], 0.0, 1e-5);
    EXPECT_NEAR(dp.m_pfY[2 * n], 0.25, 1e-6);

    // Component 1 is the real part, 2 the imaginary part; X scale 0 is the bin number.
    load();
    dp.m_nFtXQuantity = 0;
    dp.m_nFtComponent = 1;
    ASSERT_EQ(dp.FourierSpectrum(0, n), DP_OK);
    EXPECT_NEAR(dp.m_pfY[50], 0.0, 1e-5);
    EXPECT_EQ(dp.m_pfX[50], 50.0f);
    load();
    dp.m_nFtComponent = 2;
    ASSERT_EQ(dp.FourierSpectrum(0, n), DP_OK);
    EXPECT_NEAR(dp.m_pfY[50], -1.0, 1e-5);
    EXPECT_NEAR(dp.m_pfY[n - 120], 0.25, 1e-5);
}

TEST(DataProcSpectrum, PaddingLogarithmAndTheExtraBlocks)
{
    CDataProc dp(1 << 18);
    for (int k = 0; k < 1000; ++k) dp.m_pfY[k] = 1.0f;
    dp.m_bFtLog = 1;
    ASSERT_EQ(dp.FourierSpectrum(0, 1000), DP_OK);
    EXPECT_EQ(dp.m_nPoints, 1024);
    EXPECT_NEAR(dp.m_pfY[0], std::log10(1000.0 / 1024), 1e-6);
    EXPECT_EQ(dp.m_pfY[2 * 1024], dp.m_pfY[0]); // the real-part block, logarithmic too
    EXPECT_EQ(dp.m_pfY[1024], -38.0f);          // imaginary part 0

    // 40000 points make 65536 bins: no extra blocks behind them.
    for (int k = 0; k < 40000; ++k) dp.m_pfY[k] = static_cast<float>(k % 7);
    dp.m_pfY[65536 + 5] = 123.0f;
    dp.m_pfY[2 * 65536 + 5] = 456.0f;
    dp.m_bFtLog = 0;
    ASSERT_EQ(dp.FourierSpectrum(0, 40000), DP_OK);
    EXPECT_EQ(dp.m_nPoints, 65536);
    EXPECT_EQ(dp.m_pfY[65536 + 5], 123.0f);
    EXPECT_EQ(dp.m_pfY[2 * 65536 + 5], 456.0f);

    dp.m_nFtXQuantity = 2;
    dp.m_fInterval = 0.0f;
    EXPECT_EQ(dp.FourierSpectrum(0, 100), DP_BAD_PARAMETER);
}

TEST(DataProcInterpolate, BandLimitedSignalIsResampled)
{
    // cos(2 pi 3 (k + 1/2) / 64) is periodic with equal trend means: Fourier
    // interpolation gives its values between the points.
    const int n = 64, factor = 4;
    CDataProc dp(1024);
    for (int k = 0; k < n; ++k)
        dp.m_pfY[k] = static_cast<float>(std::cos(2 * M_PI * 3 * (k + 0.5) / n) + 2.0);
    ASSERT_EQ(dp.Interpolate(0, n, factor), DP_OK);
    for (int k = 0; k < n * factor; ++k)
        ASSERT_NEAR(dp.m_pfY[k], std::cos(2 * M_PI * 3 * (k / double(factor) + 0.5) / n) + 2.0,
                    2e-4)
            << k;
    EXPECT_EQ(dp.Interpolate(0, 1, 4), DP_SHORT_RANGE);
    EXPECT_EQ(dp.Interpolate(0, 300, 4), DP_BAD_RANGE);
    EXPECT_EQ(dp.Interpolate(0, 30, 0), DP_BAD_PARAMETER);
}

} // namespace
