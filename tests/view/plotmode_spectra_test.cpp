// Noise spectra and FT AC voltammetry harmonics against signals built here.
#include "PlotModeFixture.h"
#include "view/PlotModeTechniques.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

using namespace plottech;

TEST(NoiseSpectra, LengthAndFirstFrequency)
{
    PlotDoc d(ECN, 1000);
    d.s.m_nDataNoiseSignal = 0;
    d.s.m_fDataSampleInterval = 0.01f;
    for (int i = 0; i < 1000; ++i) {
        d.X(0, i) = 0.01f * i;
        d.Y(0, i) = float(std::sin(0.3 * i));
    }
    d.Prepare(1);
    EXPECT_EQ(d.s.m_nDataPoints, 512); // padded to 1024
    EXPECT_EQ(d.First(), 0);
    EXPECT_EQ(d.Last(), 512);
    EXPECT_EQ(d.s.m_anDataSpectrumOptions[0], 1);
    EXPECT_EQ(d.s.m_anDataSpectrumOptions[1], 1);
    EXPECT_EQ(d.s.m_anDataSpectrumOptions[2], 1);
    const double f1 = 1.0 / (1024 * 0.01);
    EXPECT_NEAR(d.DX(0, 0), std::log10(f1 / 2), 1e-5);
    EXPECT_NEAR(d.DX(0, 10), std::log10(10 * f1), 1e-5);
}

TEST(NoiseSpectra, CurrentPotentialAndImpedanceSpectra)
{
    const int n = 1024;
    PlotDoc d(ECN, n);
    d.s.m_nDataNoiseSignal = 2;
    d.s.m_fDataSampleInterval = 0.001f;
    for (int i = 0; i < n; ++i) {
        const double s = std::sin(2 * M_PI * 100 * i / n);
        d.X(0, i) = d.X(1, i) = 0.001f * i;
        d.Y(0, i) = float(1e-6 * s); // current
        d.Y(1, i) = float(2e-3 * s); // potential: |Z| = 2000 ohm
    }
    d.Prepare(3);
    EXPECT_NEAR(d.DY(0, 100), std::log10(0.5e-6), 1e-3);
    d.SetPoints(n);
    d.Prepare(4);
    EXPECT_NEAR(d.DY(0, 100), std::log10(1e-3), 1e-3);
    d.SetPoints(n);
    d.Prepare(5);
    EXPECT_EQ(d.Last(), 512);
    EXPECT_NEAR(d.DY(0, 100), std::log10(2000.0), 1e-3);
    d.SetPoints(n);
    d.Prepare(1);
    EXPECT_EQ(d.First(), n);
    EXPECT_EQ(d.Last(), 2 * n);
    PlotDoc one(ECN, 8);
    one.s.m_nDataNoiseSignal = 1;
    one.Prepare(2); // one signal: no mode 2
    EXPECT_EQ(one.Last(), 8);
}

namespace {

// FT AC voltammetry record: a linear DC ramp with a sine of P points per period and its second
// harmonic, N points.
PlotDoc Ftacv(int n, int p, double a1, double a2)
{
    PlotDoc d(FTACV, n);
    d.s.m_fRunTime = float(p);
    d.s.m_fTotalPoints = float(n);
    d.s.m_fFrequency = 10.0f;
    d.s.m_fSegments = 1.0f;
    for (int i = 0; i < n; ++i) {
        const double ph = 2 * M_PI * i / p;
        d.X(0, i) = float(-0.2 + 0.4 * i / n);
        d.Y(0, i) = float(1e-6 + 2e-6 * i / n + a1 * std::sin(ph) + a2 * std::sin(2 * ph + 0.3));
    }
    return d;
}

} // namespace

TEST(FtacvModes, HarmonicsAndTheirEnvelopes)
{
    const int n = 4096, p = 64;
    PlotDoc d = Ftacv(n, p, 1e-6, 3e-7);
    const std::vector<float> before(d.y.begin(), d.y.begin() + n);
    d.Prepare(3); // 1st harmonic
    EXPECT_EQ(d.Last(), n);
    float peak = 0.0f;
    for (int i = n / 4; i < 3 * n / 4; ++i) peak = std::max(peak, std::fabs(d.DY(0, i)));
    EXPECT_NEAR(peak, 1e-6, 5e-8);
    d.Prepare(6); // 2nd harmonic ACV: windows of 32 points
    EXPECT_EQ(d.Last(), n / 32);
    EXPECT_NEAR(d.DY(0, 60), 3e-7 * 2 / M_PI, 2e-8); // mean |deviation| of a sine
    d.Prepare(4);
    EXPECT_EQ(d.Last(), n / 64);
    EXPECT_NEAR(d.DY(0, 30), 1e-6 * 2 / M_PI, 5e-8);
    EXPECT_NEAR(d.DX(0, 30), -0.2 + 0.4 * (30 * 64 + 31.5) / n, 1e-5);
    // The working data stay as recorded, so a redraw gives the same plot.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), d.y.begin()));
}

TEST(FtacvModes, WindowCountsAndReverseSweepSign)
{
    PlotDoc d = Ftacv(1000, 100, 1e-6, 0.0);
    d.s.m_fSegments = 2.0f;
    d.Prepare(1); // ACV
    ASSERT_EQ(d.Last(), 10);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(d.DY(0, k) < 0, k > 5) << k;
    EXPECT_NEAR(d.DX(0, 0), (-0.2 + 0.4 * 49.5 / 1000), 1e-5); // sum of X over P / run time
    PlotDoc t = Ftacv(1024, 100, 1e-6, 0.0);
    t.s.m_fTotalPoints = 1024.0f;
    t.Prepare(8); // 3rd harmonic ACV: W = 33
    EXPECT_EQ(t.Last(), 1024 / 33);
    PlotDoc c = Ftacv(1000, 100, 1e-6, 0.0);
    c.Prepare(2); // DCV
    EXPECT_EQ(c.Last(), 10);
    EXPECT_NEAR(c.DY(0, 0), 1e-6 + 2e-6 * 49.5 / 1000, 1e-9);
    PlotDoc h = Ftacv(1000, 100, 1e-6, 0.0);
    h.s.m_nPlotData2 = 1;
    h.Prepare(0);
    EXPECT_EQ(h.Last(), 500);
}

TEST(FtacvModes, SpectrumOfTheRecord)
{
    const int n = 1024, p = 64;
    PlotDoc d = Ftacv(n, p, 1e-6, 0.0);
    d.Prepare(15);
    EXPECT_EQ(d.Last(), n);
    EXPECT_EQ(d.s.m_anDataSpectrumOptions[0], 1);
    EXPECT_EQ(d.s.m_anDataSpectrumOptions[1], 0);
    const double delta = 1.0 / (10.0 * p);
    EXPECT_NEAR(d.DX(0, 16), 16 / (n * delta), 1e-3); // 10 Hz, the sine frequency
    EXPECT_NEAR(d.DY(0, 16), 0.5e-6, 2e-8);
    EXPECT_NEAR(d.DY(0, 0), 0.0, 5e-8); // baseline removed
}

// A record of 1000 points (no power of two) is transformed padded to 1024: the spectrum has
// 1024 bins, all drawn, with the imaginary and real parts behind it at 1024 and 2048. The
// cosine of a quarter of the sampling rate, 1, 0, -1, 0, ..., is bin 256 of 1024; its 500
// nonzero samples add up in phase there, a real part of 500 / 1024 of the amplitude.
TEST(FtacvModes, SpectrumHasThePaddedLength)
{
    const int n = 1000, L = 1024, p = 40;
    const double a = 1e-6;
    PlotDoc d(FTACV, n);
    d.s.m_fRunTime = float(p);
    d.s.m_fTotalPoints = float(n);
    d.s.m_fFrequency = 10.0f;
    d.s.m_fSegments = 1.0f;
    for (int i = 0; i < n; ++i) {
        d.X(0, i) = float(0.001 * i);
        d.Y(0, i) = float(a * std::cos(M_PI * i / 2)); // every period of 40 points means 0
    }
    const std::vector<float> y(d.y.begin(), d.y.begin() + n);
    d.Prepare(15);
    EXPECT_EQ(d.s.m_nDataPoints, L);
    EXPECT_EQ(d.First(), 0);
    EXPECT_EQ(d.Last(), L);
    const double delta = 1.0 / (10.0 * p);
    const auto bin = [&](int block, int k) { return double(d.dy[size_t(block * L + k)]); };
    EXPECT_NEAR(d.dx[size_t(L - 1)], (L - 1) / (L * delta), 1e-3);
    EXPECT_NEAR(d.dx[256], 100.0, 1e-4); // a quarter of the 400 Hz sampling rate
    EXPECT_NEAR(bin(0, 256), a * 500 / L, 1e-12);
    EXPECT_NEAR(bin(2, 256), a * 500 / L, 1e-12); // real
    EXPECT_NEAR(bin(1, 256), 0.0, 1e-12);         // imaginary
    // Every bin, those past the record's length too, is the padded record's transform worked
    // directly, and the spectrum of the real record is symmetric about 512.
    for (int k : {0, 14, 255, 500, 768, 999, 1000, 1010, 1023}) {
        SCOPED_TRACE(k);
        std::complex<double> sum = 0;
        for (int i = 0; i < n; ++i)
            sum += double(y[size_t(i)]) * std::polar(1.0, -2 * M_PI * i * k / L);
        EXPECT_NEAR(bin(0, k), std::abs(sum) / L, 1e-12);
        EXPECT_NEAR(bin(2, k), sum.real() / L, 1e-12);
        EXPECT_NEAR(bin(1, k), sum.imag() / L, 1e-12);
        if (k > 0) {
            EXPECT_NEAR(bin(0, k), bin(0, L - k), 1e-12);
        }
    }
}
