// What a step reading covers, end to end on the emulated couple: each chronoamperometry
// reading is the mean over the conversions of 2 us its start block asks for at the end of
// its interval (an averaged word's 2^k, words 22/23 of a sum, the end alone for a single
// conversion), read against the exact solution of the run's whole history
// (support/DiffusionHistory.h) at 0.25, 1, 2 and 10 ms, where the modes are an averaged word
// of 64 and of 256 conversions, a 24-bit sum of 100 and a 32-bit sum of 3799.
#include "run/CRunEngine.h"

#include "support/CoupleHistory.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kWindowsSpeed = 25; // InstrumentTest::StartCell's
constexpr double kOneConversionS = 2e-6;

class StepWindows : public vnk::test::InstrumentTest {
protected:
    // One step from -0.2 V (the quiet time's, where R is untouched) to 0.5 V (the diffusion
    // limit) of 100 readings at `interval`, anodic currents positive.
    RunResult Run(int technique, float interval, float sensitivity, int index, float width = 0)
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0;
            e.m_nTechnique = technique;
            e.m_fInitE = e.m_fLowE = -0.2f;
            e.m_fHighE = e.m_fFinalE = 0.5f;
            e.m_fInitPN = 1;
            e.m_fSegments = e.m_fCycles = 1;
            e.m_fPulseWidth = width > 0 ? width : 100 * interval;
            e.m_fSampleInterval = e.m_fSampleInterval2 = interval;
            e.m_fQuietTime = 0.5f;
            e.m_fSensitivity = sensitivity;
            e.m_nSensIndex = index;
            e.m_bCathodicPositive = 0;
            e.m_link.OpenPort();
        });
    }
    // The span of the conversions each reading of the last start block stands for.
    double Window()
    {
        const std::vector<int> w = LastFrame(16);
        if (w.size() != 37) return -1;
        switch (w[19] % 10) {
        case 0: return 0;
        case 1: return w[21] * kOneConversionS;
        default: return (w[22] * 65536.0 + w[21]) * kOneConversionS;
        }
    }
};

TEST_F(StepWindows, EachChronoamperometryReadingIsTheMeanOfItsConversions)
{
    const struct {
        float interval;
        bool fast; // 115200 baud: shorter transfers, sums from 0.33 ms
        int mode;
        double window;
    } cases[] = {{0.00025f, false, 1, 128e-6},
                 {0.001f, false, 1, 512e-6},
                 {0.002f, false, 3, 200e-6},
                 {0.01f, false, 4, 7.6e-3},
                 {0.001f, true, 4, 600e-6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << (c.fast ? " fast" : ""));
        StartCell({}, c.fast); // a fresh solution
        const RunResult r = Run(4, c.interval, 1e-3f, 2);
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 100);
        EXPECT_EQ(LastFrame(16)[19] % 10, c.mode);
        const double window = Window();
        EXPECT_NEAR(window, c.window, 2.1e-6); // n truncated from float: 3799 at 10 ms
        couple::DiffusionHistory exact;
        ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 16, kWindowsSpeed, exact));
        const double lsb = 10 * 1e-3 / 32768;
        double t = 0;
        for (int k = 0; k < r.points; ++k) {
            exact.Hold(0.5, r.x[size_t(k)] - t);
            t = r.x[size_t(k)];
            const double want = window > 0 ? exact.Mean(window) : exact.Current();
            EXPECT_NEAR(r.y[size_t(k)], want, 0.01 * std::fabs(want) + lsb) << "t = " << t;
        }
    }
}

// Chronocoulometry on the charge ranges: the instrument's integrator holds the charge passed
// since the start, each reading the exact charge of the history at its time (the double layer
// left out), at 0.25, 1, 2 and 10 ms.
TEST_F(StepWindows, EachIntegratorReadingIsTheChargeSinceTheStep)
{
    for (const float interval : {0.00025f, 0.001f, 0.002f, 0.01f}) {
        SCOPED_TRACE(interval);
        StartCell({"--conc", "2.5e-7"}); // a fresh solution, its charges within 1e-5 C
        const RunResult r = Run(5, interval, 1e-6f, 12);
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 100);
        couple::DiffusionHistory exact(2.5e-7);
        ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 17, kWindowsSpeed, exact));
        const double from = exact.ChargeAt(exact.Time());
        const double lsb = 10 * 1e-6 / 32768;
        double t = 0;
        for (int k = 0; k < r.points; ++k) {
            exact.Hold(0.5, r.x[size_t(k)] - t);
            t = r.x[size_t(k)];
            const double want = exact.ChargeAt(exact.Time()) - from;
            EXPECT_NEAR(r.y[size_t(k)], want, 0.01 * std::fabs(want) + 2 * lsb) << "t = " << t;
        }
    }
}

// Chronocoulometry on a current range, 1 s at 0.25, 1, 2 and 10 ms: the charge is the sum of
// the readings times the interval, each reading the mean over its conversions at the
// interval's end (what the first test reads); no window sees the double layer's charge at
// the step, nor all of the couple's first interval. Against the exact solution: each charge
// within 1 % of the sum of the exact window means, Anson's slope within 1 % of
// 2 F A C sqrt(D / pi) and its intercept that of the sum (below Cdl x 0.7 V).
TEST_F(StepWindows, ACurrentRangesChargeSumsItsReadingsWindows)
{
    constexpr double kConc = 2.5e-7, kSens = 1e-4, kCdl = 1e-6;
    for (const float interval : {0.00025f, 0.001f, 0.002f, 0.01f}) {
        SCOPED_TRACE(interval);
        StartCell({"--conc", "2.5e-7", "--cdl", "1e-6"}); // a fresh solution
        const RunResult r = Run(5, interval, float(kSens), 3, 1.0f);
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, int(std::lround(1.0 / interval)));
        const double window = Window();
        ASSERT_GT(window, 0);
        ASSERT_LT(window, interval);
        couple::DiffusionHistory exact(kConc);
        ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 16, kWindowsSpeed, exact));
        const double lsb = 10 * kSens / 32768 * interval;
        double t = 0, summed = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, wy = 0, wxy = 0;
        int off = 0;
        for (int k = 0; k < r.points; ++k) {
            exact.Hold(0.5, r.x[size_t(k)] - t);
            t = r.x[size_t(k)];
            summed += exact.Mean(window) * interval;
            const double q = r.y[size_t(k)];
            // From the second reading on; a sum carries each reading's converter step.
            if (k > 0 && std::fabs(q - summed) > 0.01 * summed + (k + 1) * lsb && off++ < 3) {
                ADD_FAILURE() << "t = " << t << ": " << q << " C for " << summed;
            }
            const double x = std::sqrt(t);
            sx += x, sy += q, sxx += x * x, sxy += x * q;
            wy += summed, wxy += x * summed;
        }
        EXPECT_EQ(off, 0);
        const double n = r.points, d = n * sxx - sx * sx;
        const double slope = (n * sxy - sx * sy) / d, wantSlope = (n * wxy - sx * wy) / d;
        const double anson =
            2 * couple::kFaraday * couple::kArea * kConc * std::sqrt(couple::kDiff / M_PI);
        EXPECT_NEAR(slope, anson, 0.01 * anson);
        EXPECT_NEAR((sy - slope * sx) / n, (wy - wantSlope * sx) / n, 0.05 * kCdl * 0.7);
    }
}

} // namespace
