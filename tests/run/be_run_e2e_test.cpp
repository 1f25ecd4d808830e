// Bulk electrolysis through the serial link to vnk-instrument's stirred finite solution: the
// exponential decay of the current, the charge approaching nFVc, the end at the End Current
// Ratio, the preelectrolysis phase before the electrolysis, and the records of both series.
#include "run/CRunEngine.h"

#include "run/CellRunTest.h"
#include "support/EmulatedCouple.h"

#include <gtest/gtest.h>

#include <cmath>

using vnk::test::Select;

namespace {

// The solution the tests electrolyse: 0.01 cm3 of 1 mM, stirred (m = 0.01 cm/s) at the
// couple's 0.0707 cm2: a time constant V / (mA) of 14.1 s.
constexpr double kTau = 0.01 / (0.01 * couple::kArea);
constexpr double kI0 = couple::kFaraday * couple::kArea * 0.01 * couple::kConc;
constexpr double kQTotal = couple::kFaraday * 0.01 * couple::kConc;

class BeOnInstrument : public CellRunTest {
protected:
    void SetUp() override { Start({"--volume", "0.01", "--speed", "50"}); }
    RunResult RunBe(float interval, float ratio, float preelecTime = 0, bool autoSens = false)
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0; // the cell rests far from the run's potential
            e.m_nTechnique = 12;
            e.m_fInitE = 0.6f; // far beyond E0: every R that arrives is oxidised
            e.m_fSampleInterval = interval;
            e.m_fRunTime = 1000;
            e.m_fEndCurrentRatio = ratio;
            e.m_fPreelecE = 0.25f;
            e.m_bAutoSens = autoSens;
            e.m_fPreelecTime = preelecTime;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(BeOnInstrument, TheCurrentDecaysUntilTheEndRatioAndTheChargeApproachesNFVc)
{
    // Auto Sens: the instrument picks the range of each reading, so the small currents near
    // the end keep their resolution.
    const RunResult r = RunBe(0.2f, 5, 0, true);
    ASSERT_EQ(r.returned, 1) << (boxes.Texts().empty() ? "no box" : boxes.Texts().front())
                             << " error " << r.runError;
    EXPECT_TRUE(boxes.Texts().empty());
    // The ratio falls below 5 % at tau ln 20.
    ASSERT_GT(r.points, 10);
    const double tEnd = r.x[r.points - 1];
    EXPECT_NEAR(tEnd, 0.2 + kTau * std::log(20.0), 0.6);
    ASSERT_EQ(r.y2.size(), size_t(r.points));
    // Charges below, currents behind them.
    EXPECT_NEAR(r.y2[0], kI0 * std::exp(-r.x[0] / kTau), 0.03 * kI0);
    const int mid = r.points / 2;
    EXPECT_NEAR(std::log(r.y2[0] / r.y2[mid]), (r.x[mid] - r.x[0]) / kTau, 0.05);
    EXPECT_NEAR(r.y[r.points - 1], kQTotal * (1 - std::exp(-tEnd / kTau)), 0.03 * kQTotal);
    const auto start = Select(instrument->Trace(), "CMD", 27);
    ASSERT_EQ(start.size(), 1u) << "no preelectrolysis";
    EXPECT_EQ(start[0].Words()[20], 1); // the electrolysis phase
}

TEST_F(BeOnInstrument, APreelectrolysisRunsFirstAtItsOwnPotentialAndFixedInterval)
{
    const RunResult r = RunBe(0.05f, 50, 3);
    ASSERT_EQ(r.returned, 1);
    const auto start = Select(instrument->Trace(), "CMD", 27);
    ASSERT_EQ(start.size(), 2u);
    const auto pre = start[0].Words(), main = start[1].Words();
    EXPECT_EQ(pre[20], 0);
    EXPECT_EQ(pre[19], 4);
    EXPECT_EQ(pre[21] + 65536 * pre[22], 47500);
    EXPECT_EQ(main[20], 1);
    EXPECT_EQ(main[19], 3); // below 0.1 s: 24-bit sums of 10 conversions, one per 10 ms
    EXPECT_EQ(main[21], 10);
    // Points every 0.05 s of five readings; the electrolysis goes on from the solution the
    // preelectrolysis left (R oxidised towards an eighth at E0 + 50 mV), so it starts below
    // a fresh i0.
    ASSERT_GT(r.points, 2);
    EXPECT_NEAR(r.x[0], 0.05, 1e-6);
    EXPECT_LT(r.y2[0], 0.9 * kI0);
}

} // namespace
