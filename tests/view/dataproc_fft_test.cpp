// The Fourier transform against a direct transform, the spectrum and interpolation.
#include "view/CDataProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

std::complex<double> DirectBin(const std::vector<std::complex<double>>& x, int bin)
{
    const int n = static_cast<int>(x.size());
    std::complex<double> s = 0.0;
    for (int k = 0; k < n; ++k)
        s += x[k] * std::polar(1.0, -2.0 * kPi * double(bin) * k / n);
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

}  // namespace
