/*
 * Checks the pure functions of acmath against fixed expectations, with no engine or instrument
 * involved. The range, gain, stage and filter selections run through tables of inputs and expected
 * results, and SCOPED_TRACE puts the failing row's inputs into the message. The transform is
 * compared with a directly computed sum, and the peak search with bins small enough to work out by
 * hand. The tests share no state, so they can run in any order.
 */
#include "run/AcMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

using namespace acmath;

TEST(AcMath, PotentialRangeHoldsTheAmplitude)
{
    // Neighbouring rows straddle each switching point, so a limit that moves or changes between
    // inclusive and exclusive shows up here: 0.581 gives range 1 but 0.58 already gives 2. Zero
    // amplitude takes the last range, 5.
    const struct {
        float a;
        int range;
    } cases[] = {
        {5.0f, 0},   {3.2768f, 0}, {3.2767f, 1}, {0.581f, 1}, {0.58f, 2},   {0.09f, 2},
        {0.089f, 3}, {0.0451f, 3}, {0.045f, 4},  {0.009f, 4}, {0.0089f, 5}, {0.0f, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(PotentialRangeForAmplitude(c.a), c.range);
    }
}

TEST(AcMath, ImpedanceGainByAmplitudeAndBand)
{
    // In each row the number of switches set is the number of decades of gain: 1 sets none, 1000
    // sets all three. A gain of 10 does not fix which switch is used: it is s2 at 50 and 200 kHz
    // but s3 at 1 kHz.
    const struct {
        float amplitude, f;
        int mode, gain, s1, s2, s3;
    } cases[] = {
        {0.0005f, 200000, 0, 10, 0, 1, 0}, {0.05f, 200000, 0, 1, 0, 0, 0},
        {0.0005f, 50000, 0, 100, 0, 1, 1}, {0.005f, 50000, 0, 10, 0, 1, 0},
        {0.005f, 1000, 0, 10, 0, 0, 1},    {0.005f, 1000, 1, 100, 0, 1, 1},
        {0.05f, 1000, 2, 10, 0, 0, 1},     {0.5f, 1000, 2, 1, 0, 0, 0},
        {0.0005f, 50, 0, 1000, 1, 1, 1},   {0.005f, 50, 0, 100, 0, 1, 1},
        {0.005f, 1000, 5, 100, 0, 1, 1}, // another mode takes the low band's row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amplitude << " V " << c.f << " Hz mode " << c.mode);
        const ImpedanceGain g = SelectImpedanceGain(c.amplitude, c.f, c.mode);
        EXPECT_EQ(g.gain, c.gain);
        EXPECT_EQ(g.s1, c.s1);
        EXPECT_EQ(g.s2, c.s2);
        EXPECT_EQ(g.s3, c.s3);
    }
}

TEST(AcMath, SensitivityStageTable)
{
    // The same code splits differently by frequency: code 9 is range 6 plus three stages at 5 kHz,
    // range 7 plus two at 50 Hz, and range 9 with none at 0.5 Hz. Codes -1 and 13 come back
    // unchanged as the range, with no stage on.
    const struct {
        int t;
        float f;
        int range, a, b, c;
    } cases[] = {
        {12, 50, 9, 1, 1, 1},    {2, 200000, 2, 0, 0, 0}, {3, 200000, 2, 0, 1, 0},
        {4, 200000, 3, 0, 1, 0}, {5, 200000, 3, 1, 1, 0}, {8, 200000, 5, 1, 1, 1},
        {3, 50000, 3, 0, 0, 0},  {5, 50000, 3, 0, 1, 1},  {6, 50000, 4, 0, 1, 1},
        {7, 50000, 4, 1, 1, 1},  {5, 5000, 4, 0, 0, 1},   {6, 5000, 5, 0, 0, 1},
        {7, 5000, 5, 0, 1, 1},   {9, 5000, 6, 1, 1, 1},   {6, 500, 6, 0, 0, 0},
        {7, 500, 6, 0, 0, 1},    {8, 500, 6, 0, 1, 1},    {9, 500, 6, 1, 1, 1},
        {9, 50, 7, 0, 1, 1},     {10, 50, 8, 0, 1, 1},    {11, 50, 9, 0, 1, 1},
        {13, 50, 13, 0, 0, 0},   {7, 5, 7, 0, 0, 0},      {8, 5, 7, 0, 0, 1},
        {9, 5, 7, 0, 1, 1},      {12, 5, 9, 1, 1, 1},     {9, 0.5f, 9, 0, 0, 0},
        {10, 0.5f, 9, 0, 0, 1},  {11, 0.5f, 9, 0, 1, 1},  {12, 0.5f, 9, 1, 1, 1},
        {0, 0.5f, 0, 0, 0, 0},   {-1, 50, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.t << " at " << c.f << " Hz");
        const SensitivityStages s = ComputeSensitivityStages(c.t, c.f, 0);
        EXPECT_EQ(s.range, c.range);
        EXPECT_EQ(s.a, c.a);
        EXPECT_EQ(s.b, c.b);
        EXPECT_EQ(s.c, c.c);
        EXPECT_EQ(s.stageCount, c.a + c.b + c.c);
        // Each stage stands for one step of the code, so moving a step between range and stages
        // must keep the sum: code 12 at 50 Hz is 9 + 3.
        if (c.t >= 0 && c.t <= 12) {
            EXPECT_EQ(s.range + s.stageCount, c.t);
        }
    }
    // Range 9 with all three stages on packs to 121 = 9 + 16 + 32 + 64. With every stage on, this
    // value does not show which bit belongs to which stage.
    EXPECT_EQ(ComputeSensitivityStages(12, 50, 0).InputConfig(), 121);
}

TEST(AcMath, SensitivityStagesWithAccessories)
{
    SensitivityStages s = ComputeSensitivityStages(0, 50, 3);
    EXPECT_FLOAT_EQ(s.scale, 0.2f);
    EXPECT_EQ(s.range, 0);
    s = ComputeSensitivityStages(1, 50, 3);
    EXPECT_FLOAT_EQ(s.scale, 0.02f);
    EXPECT_EQ(s.range, 0);
    EXPECT_EQ(s.c, 1);
    s = ComputeSensitivityStages(5, 50, 3);
    EXPECT_EQ(s.range, 4);
    EXPECT_FLOAT_EQ(s.scale, 1e-5f);

    // Codes 8 and 9 both end at range 3 here; only accRange0, 0 or 1, tells them apart.
    s = ComputeSensitivityStages(8, 0.5f, 22);
    EXPECT_EQ(s.accessoryAction, 1);
    EXPECT_EQ(s.accRange0, 0);
    EXPECT_EQ(s.range, 3);
    s = ComputeSensitivityStages(9, 0.5f, 22);
    EXPECT_EQ(s.accessoryAction, 1);
    EXPECT_EQ(s.accRange0, 1);
    EXPECT_EQ(s.range, 3);
    EXPECT_EQ(ComputeSensitivityStages(5, 0.5f, 22).accessoryAction, -1);
    EXPECT_EQ(ComputeSensitivityStages(13, 0.5f, 22).accessoryAction, 0);
}

TEST(AcMath, IEFilterForFrequencyAndItsSettlingWait)
{
    // At 1000 Hz and at 0.5 Hz the larger code gets the lower filter number; at code 0, going from
    // 100 to 200 kHz lowers it from 4 to 3.
    const struct {
        float f;
        int c, filter;
    } cases[] = {
        {1000, 6, 0},      {1000, 2, 4}, {200000, 0, 3}, {100000, 0, 4},
        {0.000001f, 0, 0}, {0.5f, 1, 6}, {0.5f, 9, 0},   {50, 3, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.f << " Hz code " << c.c);
        EXPECT_EQ(IEFilterForFrequency(c.f, c.c), c.filter);
    }
    EXPECT_EQ(IEFilterSettleWait(6).ms, 5u);
    EXPECT_FALSE(IEFilterSettleWait(9).pump);
    EXPECT_EQ(IEFilterSettleWait(10).ms, 30u);
    EXPECT_FALSE(IEFilterSettleWait(10).pump);
    EXPECT_EQ(IEFilterSettleWait(11).ms, 300u);
    EXPECT_TRUE(IEFilterSettleWait(11).pump);
    EXPECT_EQ(IEFilterSettleWait(13).ms, 30000u);
    EXPECT_EQ(IEFilterSettleWait(16).ms, 0u);
}

TEST(AcMath, ClampGainShift)
{
    // Each expected value lies below the first argument (5 to 4, 8 to 6, 1 to 0), so these are
    // cases where the limit acts.
    EXPECT_EQ(ClampGainShift(5, 6), 4);
    EXPECT_EQ(ClampGainShift(8, 1), 6);
    EXPECT_EQ(ClampGainShift(1, 9), 0);
}

TEST(AcMath, FftIsTheUnscaledForwardTransform)
{
    // Sixty-four ones must give 64 in bin 0, not 1, which rules out a 1/n factor; the other bins
    // cancel to rounding error.
    const int n = 64;
    std::vector<float> re(n, 1.0f), im(n, 0.0f);
    FFT(re.data(), im.data(), n);
    EXPECT_FLOAT_EQ(re[0], n);
    for (int k = 1; k < n; ++k) {
        EXPECT_NEAR(re[k], 0.0, 1e-4);
        EXPECT_NEAR(im[k], 0.0, 1e-4);
    }

    // Arbitrary data against the defining sum X[k] = sum x[j] e^(-2 pi i j k / n).
    std::vector<float> xr(n), xi(n);
    // The 0.3 j sine and the ramp do not fit whole periods into the record, so they spread over
    // the bins. Different real and imaginary parts also expose a wrong sign in the exponent.
    for (int j = 0; j < n; ++j) {
        xr[j] = static_cast<float>(std::sin(0.3 * j) + 0.5 * std::cos(2 * M_PI * 3 * j / n));
        xi[j] = static_cast<float>(0.25 * std::sin(2 * M_PI * 5 * j / n) - 0.01 * j);
    }
    // FFT overwrites its arrays, so it works on copies and xr and xi stay intact for the reference
    // sum.
    re = xr;
    im = xi;
    FFT(re.data(), im.data(), n);
    for (int k = 0; k < n; ++k) {
        std::complex<double> sum = 0;
        for (int j = 0; j < n; ++j)
            sum += std::complex<double>(xr[j], xi[j]) * std::polar(1.0, -2 * M_PI * j * k / n);
        SCOPED_TRACE(k);
        EXPECT_NEAR(re[k], sum.real(), 1e-3);
        EXPECT_NEAR(im[k], sum.imag(), 1e-3);
    }
}

TEST(AcMath, PeakBinIsTheStrictlyStrongestNeighbour)
{
    // The powers re^2 + im^2 are 0, 1, 10, 4, 0, so bin 2 wins whether the search is centred on it
    // or on bin 3.
    const float re[5] = {0, 1, 3, 2, 0};
    const float im[5] = {0, 0, 1, 0, 0};
    float pr = -1, pi = -1;
    EXPECT_TRUE(PickPeakBin(re, im, 5, 2, pr, pi));
    EXPECT_EQ(pr, 3.0f);
    EXPECT_EQ(pi, 1.0f);
    EXPECT_TRUE(PickPeakBin(re, im, 5, 3, pr, pi)); // bin 2 is stronger than 3 and 4
    EXPECT_EQ(pr, 3.0f);

    const float tr[3] = {2, 0, 2};
    const float ti[3] = {0, 2, 0};
    // All three powers are 4; the preset 7s reveal any write to the outputs when no bin wins.
    pr = pi = 7;
    EXPECT_FALSE(PickPeakBin(tr, ti, 3, 1, pr, pi)); // equal powers: keep the old values
    EXPECT_EQ(pr, 7.0f);
    EXPECT_EQ(pi, 7.0f);
}
