// AC and second-harmonic AC voltammetry against vnk-instrument's redox couple: the table
// download and the start block on the wire, the staircase, the AC current's peak at E0
// with the reversible couple's 45 degree phase, the second harmonic's two lobes, automatic
// sensitivity and DC compensation in the point dialogue, Stop keeping the points.
#include "run/CRunEngine.h"

#include "run/AcCellTest.h"

#include "control/RunRequests.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using vnk::test::Select;

namespace {

// The reversible couple's AC current at E0 for a sine of amplitude a (V) at f (Hz): its
// peak n^2 F^2 A C a sqrt(omega D) / 4RT, as the quarter sums report it (2 / pi of it).
double AcPeak(double a, double f)
{
    const double F = couple::kFaraday, RT = couple::kGas * couple::kT;
    return F * F * couple::kArea * couple::kConc * a * std::sqrt(2 * M_PI * f * couple::kDiff) /
           (4 * RT) * 2 / M_PI;
}

struct AcvRun {
    int technique = 9;
    float init = 0.08f, final = 0.32f;
    bool autoSens = false;
    int biasDC = 0;
    float frequency = 100;
};

class AcvOnInstrument : public AcCellTest {
protected:
    RunResult Run(RunHost& host, AcvRun p)
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = p.technique;
            e.m_fInitE = p.init;
            e.m_fFinalE = p.final;
            e.m_fIncrE = 0.015f;
            e.m_fAmplitude = 0.01f;
            e.m_fFrequency = p.frequency;
            e.m_fPulsePeriod = 0.1f;
            e.m_bAutoSens = p.autoSens;
            e.m_bBiasDCCurrent = p.biasDC;
            e.m_fSensitivity = 1e-3f;
            e.m_nSensIndex = 2;
            e.m_link.OpenPort();
        });
    }
};

// The potential of the largest value between samples (parabola through it and its neighbours).
double PeakPotential(const std::vector<float>& x, const std::vector<float>& y, size_t k)
{
    const double den = y[k - 1] - 2.0 * y[k] + y[k + 1];
    return x[k] + (den != 0 ? 0.5 * (y[k - 1] - y[k + 1]) / den : 0.0) * (x[k + 1] - x[k]);
}

TEST_F(AcvOnInstrument, PeakAtTheFormalPotentialWithTheReversiblePhase)
{
    RunHost host;
    const RunResult r = Run(host, {});
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    // Three curves of 16 points on the same potentials: magnitude, in-phase, quadrature.
    ASSERT_EQ(r.points, 16);
    EXPECT_NEAR(r.x[0], 0.095, 1e-5);
    EXPECT_NEAR(r.x[15], 0.32, 1e-5);
    EXPECT_NEAR(r.sampleInterval, 0.015, 1e-7);
    EXPECT_EQ(r.cycles, 5); // (0.11 - 0.05) x 100 in the 32-bit operands

    const auto top = std::max_element(r.y.begin(), r.y.end());
    const size_t k = size_t(top - r.y.begin());
    ASSERT_GT(k, 0u);
    ASSERT_LT(k, 15u);
    // The step's decaying DC current adds to the first half-periods: the peak a little late.
    EXPECT_NEAR(PeakPotential(r.x, r.y, k), 0.2, 0.02);
    EXPECT_NEAR(*top, AcPeak(0.01, 100), 0.12 * AcPeak(0.01, 100));
    EXPECT_LT(r.y[0], 0.2 * *top);
    // A reversible couple's current leads the potential by 45 degrees: equal in-phase and
    // quadrature parts (positive with anodic currents positive, the engine's default here).
    ASSERT_EQ(r.yBlocks.size(), 48u);
    const double in = r.yBlocks[16 + k], quad = r.yBlocks[32 + k];
    EXPECT_GT(in, 0);
    EXPECT_NEAR(quad / in, 1.0, 0.2);
    EXPECT_NEAR(std::hypot(in, quad), *top, 1e-3 * *top);

    // The instrument's table: 600 words of a 500-point period, code 100; then its tail.
    const auto tables = Select(instrument->Trace(), "CMD", 23);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].Words(), (std::vector<int>{600, 0, 100}));
    EXPECT_EQ(tables[1].Words(), (std::vector<int>{4, 32766, 100}));
    const auto start = Select(instrument->Trace(), "CMD", 24);
    ASSERT_EQ(start.size(), 1u);
    const std::vector<int> w = start[0].Words();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[13], 0);                  // no DC compensation
    EXPECT_EQ(w[15] + 65536 * w[16], 16); // points
    EXPECT_EQ(w[17], 500);                // table points per period
    EXPECT_EQ(w[18], 500);                // samples per point: 100 per period x 5 cycles
    EXPECT_EQ(w[19], 0);                  // manual sensitivity
    EXPECT_EQ(w[20], 0);                  // no cycle left out
    EXPECT_EQ(w[24], 5);                  // cycles
    EXPECT_EQ((std::vector<int>(w.begin() + 28, w.begin() + 36)),
              (std::vector<int>{0, 125, 250, 375, 500, 517, 1, 100}));
    EXPECT_EQ(w[9], 65536 - 2000); // 20 us per table point
    const int32_t step = int32_t(uint32_t(w[3]) | (uint32_t(w[4]) << 16));
    EXPECT_NEAR(step / 65536.0 * 10 / 32768 * 1.02564, 0.015, 1e-6);

    // The same table again: the instrument keeps it, nothing is sent.
    RunHost again;
    ASSERT_EQ(Run(again, {9, 0.18f, 0.22f}).returned, 1);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 23).size(), 2u);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 67).size(), 2u);
}

TEST_F(AcvOnInstrument, AutomaticSensitivityAndDcCompensationKeepThePeak)
{
    RunHost host;
    AcvRun p;
    p.autoSens = true;
    p.biasDC = 3;
    const RunResult r = Run(host, p);
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.points, 16);
    const auto top = std::max_element(r.y.begin(), r.y.end());
    EXPECT_NEAR(r.x[size_t(top - r.y.begin())], 0.2, 0.016);
    EXPECT_NEAR(*top, AcPeak(0.01, 100), 0.12 * AcPeak(0.01, 100));
    EXPECT_FALSE(r.overflow);
    // The dialogue: re-ranging requests (1, gain byte) besides the accepting zeros.
    const std::vector<int> bytes = HostBytesInStream();
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), 1), bytes.end());
    const std::vector<int> w = Select(instrument->Trace(), "CMD", 24)[0].Words();
    EXPECT_EQ(w[19], 1); // automatic sensitivity
    EXPECT_EQ(w[13], 1); // DC compensation
}

TEST_F(AcvOnInstrument, SecondHarmonicHasTwoLobesAroundTheFormalPotential)
{
    RunHost host;
    // At 1 kHz the 51 cycles of a point leave the step's decaying DC current little weight.
    AcvRun p;
    p.technique = 10;
    p.frequency = 1000;
    const RunResult r = Run(host, p);
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.points, 16);
    // The quarters of half the period.
    const std::vector<int> w = Select(instrument->Trace(), "CMD", 24)[0].Words();
    EXPECT_EQ(w[17], 1000);
    EXPECT_EQ((std::vector<int>(w.begin() + 29, w.begin() + 33)),
              (std::vector<int>{125, 250, 375, 500}));
    // Two maxima 34 mV either side of a deep minimum at E0 (a little late, as the
    // fundamental's peak).
    const auto lower = std::max_element(r.y.begin(), r.y.begin() + 8);
    const auto upper = std::max_element(r.y.begin() + 8, r.y.end());
    const auto dip = std::min_element(lower, upper);
    const double e0 = r.x[size_t(dip - r.y.begin())];
    EXPECT_NEAR(e0, 0.2, 0.02);
    EXPECT_NEAR(e0 - r.x[size_t(lower - r.y.begin())], 0.034, 0.016);
    EXPECT_NEAR(r.x[size_t(upper - r.y.begin())] - e0, 0.034, 0.016);
    EXPECT_LT(*dip, 0.2 * std::min(*lower, *upper));
}

TEST_F(AcvOnInstrument, NegativeGoingScanAlwaysDownloadsItsTable)
{
    // The code of -10 mV is negative: the instrument's unsigned reply never matches it.
    for (int run = 0; run < 2; ++run) {
        RunHost host;
        const RunResult r = Run(host, {9, 0.22f, 0.18f});
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 2);
        EXPECT_NEAR(r.x[1], 0.19, 1e-5);
    }
    const auto tables = Select(instrument->Trace(), "CMD", 23);
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_EQ(tables[0].Words(), (std::vector<int>{600, 0, 65536 - 99}));
    EXPECT_EQ(tables[2].Words(), tables[0].Words());
}

TEST_F(AcvOnInstrument, StopKeepsThePointsTakenAndTheirRetrieveRecords)
{
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 3) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, {});
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(r.stopped);
    EXPECT_GE(r.points, 3);
    EXPECT_LT(r.points, 16);
    for (int i = 0; i < r.points; ++i) EXPECT_NEAR(r.x[i], 0.08 + 0.015 * (i + 1), 1e-5);
    // Each point's record: E, magnitude, in-phase, quadrature; the curves packed behind one
    // another after the stop.
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.RecordFloats(), 4);
    ASSERT_EQ(file.records.size(), size_t(r.points));
    ASSERT_EQ(r.yBlocks.size(), size_t(3 * r.points));
    for (int k = 0; k < r.points; ++k) {
        EXPECT_EQ(file.records[k], (std::vector<float>{r.x[k], r.y[k], r.yBlocks[r.points + k],
                                                       r.yBlocks[2 * r.points + k]}));
    }
}

} // namespace
