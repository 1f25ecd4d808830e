// Triple pulse amperometry against the emulated couple: the pulse block with and without the
// potential increment, the stored abscissae (times or the moving third potential), the
// current's dependence on that potential, and the two-electrode form with its series packed.
#include "pulseamp_fixture.h"

using pulseamp_test::PulseAmpOnInstrument;

namespace {

// Potentials 1 and 2 at 0 V (the couple back in its reduced form), the third at E3.
void Steps(CRunEngine& e, float E3, float d1, float d2, float d3)
{
    const float level[3] = {0, 0, E3}, time[3] = {d1, d2, d3};
    for (int k = 0; k < 3; ++k) e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
}

class TpaOnInstrument : public PulseAmpOnInstrument {};

TEST_F(TpaOnInstrument, FixedPotentialsRecordTheCurrentAgainstTime)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, 19, [](CRunEngine& e) {
        Steps(e, 0.6f, 0.1f, 0.1f, 0.3f);
        e.m_fCycles = 10;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const std::vector<int> w = StartWords(71);
    ASSERT_EQ(w.size(), 56u);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 8),
              (std::vector<int>{32768, 32768, 38768, 0, 0, 0, 0, 0}));
    // Both earlier steps present; 0.3 / 3 / 2e-6 conversions in the third.
    EXPECT_EQ(std::vector<int>(w.begin() + 33, w.begin() + 39),
              (std::vector<int>{1, 0, 1, 0, 50000, 0}));
    ASSERT_EQ(r.points, 10);
    EXPECT_FLOAT_EQ(r.sampleInterval, 0.5f);
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(r.x[k], 0.5 * (k + 1), 1e-4) << k;
        EXPECT_GT(r.y[k], 0) << k;
    }
}

// E3 0.5 V towards Final E 0 V by 10 mV a cycle: 50 points on the potentials 0.49, 0.48, ...
// with the oxidation wave of the couple (E0 0.2 V) between them.
TEST_F(TpaOnInstrument, IncrementMovesTheThirdPotentialTowardsFinalE)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, 19, [](CRunEngine& e) {
        Steps(e, 0.5f, 0.05f, 0.05f, 0.1f);
        e.m_fIncrE = 0.01f;
        e.m_fCycles = 10; // ignored: the potentials decide the length
    });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> w = StartWords(71);
    ASSERT_EQ(w.size(), 56u);
    // -10 mV as 16.16 converter steps in two's complement (about -100 x 65536).
    const int32_t step = int32_t(uint32_t(w[3]) | (uint32_t(w[4]) << 16));
    EXPECT_NEAR(step / 65536.0 * 1e-4, -0.01, 1e-8);
    ASSERT_EQ(r.points, 50);
    for (int k = 0; k < 50; ++k) EXPECT_NEAR(r.x[k], 0.5 - 0.01 * (k + 1), 1e-4) << k;
    EXPECT_FLOAT_EQ(r.sampleInterval, 0.01f);
    EXPECT_EQ(r.initPN, 0.0f);
    EXPECT_GT(r.y[0], 20 * std::fabs(r.y[45]));
    EXPECT_GT(r.y[10], r.y[30]); // 0.39 V above the wave, 0.19 V on it
}

// Electrode 2 at 0 V collects the oxidised form electrode 1 makes and reduces it; its
// channel comes first on the wire, and its series is moved behind electrode 1's.
TEST_F(TpaOnInstrument, SecondElectrodeCollectsTheProduct)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, 19, [](CRunEngine& e) {
        Steps(e, 0.6f, 0.1f, 0.1f, 0.3f);
        e.m_fCycles = 10;
        e.m_bE2On = 1;
        e.m_fSubstrateE2 = 0;
        e.m_fSensitivity2 = 1e-4f;
        e.m_nSensIndex2 = 3;
    });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> w = StartWords(71);
    ASSERT_EQ(w.size(), 56u);
    EXPECT_EQ(w[7], 1);
    ASSERT_EQ(r.points, 10);
    EXPECT_EQ(r.x2, r.x);
    ASSERT_EQ(r.y2.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_GT(r.y[k], 0) << k;
        EXPECT_LT(r.y2[k], 0) << k;
    }
}

} // namespace
