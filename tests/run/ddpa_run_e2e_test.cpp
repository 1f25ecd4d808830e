// Double differential pulse amperometry against the emulated couple: the six-step pulse
// block, the four current series stored one after the other with their two differences, the
// open-circuit cleaning, the retrieve records, and the in-place halving of full series.
#include "pulseamp_fixture.h"

#include "support/TempFolder.h"

using pulseamp_test::PulseAmpOnInstrument;

namespace {

// Cleaning 1 at 0 V, E1 0.6 V (oxidation), E2 0 V (the product reduced); cleaning 2 at open
// circuit, E3 0 V (what is left of the product reduced), E4 0.6 V (the relaxed surface
// oxidised again).
void Cycle(CRunEngine& e, float cycles, float pulse)
{
    const float level[6] = {0, 0.6f, 0, 0, 0, 0.6f};
    const float time[6] = {0.2f, pulse, pulse, 0.2f, pulse, pulse};
    for (int k = 0; k < 6; ++k) e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
    e.m_fCycles = cycles;
    e.m_bOpenCircuit2 = 1;
}

class DdpaOnInstrument : public PulseAmpOnInstrument {};

TEST_F(DdpaOnInstrument, SixStepsFourSeriesAndTheirDifferences)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = Run(host, 20, [](CRunEngine& e) { Cycle(e, 10, 0.05f); });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    const std::vector<int> w = StartWords(70);
    ASSERT_EQ(w.size(), 56u);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 8),
              (std::vector<int>{32768, 38768, 32768, 32768, 32768, 38768, 0, 1}));
    // Both cleanings present; 0.05 / 3 / 2e-6 = 8333 conversions in each pulse.
    EXPECT_EQ(std::vector<int>(w.begin() + 33, w.begin() + 45),
              (std::vector<int>{1, 0, 8333, 0, 8333, 0, 1, 0, 8333, 0, 8333, 0}));
    EXPECT_EQ(w[55], 0);

    const int N = r.points;
    ASSERT_EQ(N, 10);
    ASSERT_EQ(r.xAll.size(), 40u);
    for (int k = 0; k < N; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r.xAll[k], 0.6 * (k + 1), 1e-4);
        for (int b = 1; b < 4; ++b) EXPECT_EQ(r.xAll[b * N + k], r.xAll[k]);
        const float* y = r.yAll.data();
        EXPECT_GT(y[k], 0);     // E1
        EXPECT_LT(y[N + k], 0); // E2
        EXPECT_GT(y[k] - y[N + k], 0);
        EXPECT_LT(y[2 * N + k] - y[3 * N + k], 0);
    }
    // The open-circuit cleaning lets the layer of the cycles relax for 0.2 s, far short of
    // the time natural convection takes to bring the bulk back: E4 oxidises less than a
    // fresh surface would, but the relaxed layer gives it most of that.
    const double cottrell = pulseamp_test::CottrellLastThird(0.05);
    EXPECT_LT(r.yAll[3 * N + 9], 0.97 * cottrell);
    EXPECT_GT(r.yAll[3 * N + 9], 0.5 * cottrell);

    int width = 0;
    const auto records = Records(&width);
    EXPECT_EQ(width, 5);
    ASSERT_EQ(records.size(), 10u);
    for (int k = 0; k < N; ++k)
        EXPECT_EQ(records[k], (std::vector<float>{r.x[k], r.yAll[k], r.yAll[N + k],
                                                  r.yAll[2 * N + k], r.yAll[3 * N + k]}))
            << k;
}

// 1024 places hold 256 cycles per series: the 256th halves all four in place, later points
// average two cycles, and 300 cycles leave 150 points per series.
TEST_F(DdpaOnInstrument, FullSeriesAreHalvedInPlace)
{
    Start(true);
    RunHost host;
    const RunResult r = Run(host, 20, [](CRunEngine& e) {
        Cycle(e, 300, 0.01f);
        for (int k : {0, 3}) e.m_fStepTime[k] = 0.01f;
        e.m_nDataLength = 1024;
    });
    ASSERT_EQ(r.returned, 1);
    const double P = 0.06;
    ASSERT_EQ(r.points, 150);
    EXPECT_NEAR(r.sampleInterval, 2 * P, 1e-6);
    ASSERT_EQ(r.xAll.size(), 600u);
    EXPECT_NEAR(r.xAll[0], 2 * P, 1e-4);
    EXPECT_NEAR(r.xAll[127], 256 * P, 1e-3);
    EXPECT_NEAR(r.xAll[128], 258 * P, 1e-3);
    EXPECT_NEAR(r.xAll[149], 300 * P, 1e-3);
    for (int b = 1; b < 4; ++b) EXPECT_EQ(r.xAll[b * 150 + 149], r.xAll[149]);
    for (int k = 0; k < 150; ++k) EXPECT_GT(r.yAll[k] - r.yAll[150 + k], 0) << k;
}

} // namespace
