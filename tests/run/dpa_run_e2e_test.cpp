// Differential pulse amperometry against the emulated couple: the pulse block on the wire,
// the cycle times and the two current series stored one after the other, the currents'
// physics, the retrieve records, the potential split, Stop, and the two-electrode form.
#include "pulseamp_fixture.h"

#include "control/RunRequests.h"
#include "support/TempFolder.h"

using pulseamp_test::PulseAmpOnInstrument;

namespace {

// Cleaning 0.5 s at 0 V, pulse 1 of 0.1 s at 0.6 V (the couple oxidised at the diffusion
// limit), pulse 2 of 0.1 s back at 0 V (the product reduced).
void Cycle(CRunEngine& e, float cycles)
{
    const float level[3] = {0, 0.6f, 0}, time[3] = {0.5f, 0.1f, 0.1f};
    for (int k = 0; k < 3; ++k) e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
    e.m_fCycles = cycles;
}

class DpaOnInstrument : public PulseAmpOnInstrument {};

TEST_F(DpaOnInstrument, PulseBlockCyclesAndTwoCurrentSeries)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = Run(host, 18, [](CRunEngine& e) { Cycle(e, 10); });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    const std::vector<int> w = StartWords(69);
    ASSERT_EQ(w.size(), 56u);
    EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 8),
              (std::vector<int>{32768, 38768, 32768, 0, 0, 0, 0, 0}));
    CRunEngine timer;
    const float rows[3] = {0.5f, 0.1f / 3, 0.1f / 3};
    for (int k = 0; k < 3; ++k) {
        timer.SetSampleTimer(rows[k]);
        EXPECT_EQ(w[9 + 4 * k], timer.m_wTimerReload & 0xFFFF) << k;
        EXPECT_EQ(w[10 + 4 * k], timer.m_wTimerMode) << k;
    }
    // Cleaning present; 0.1 / 3 / 2e-6 conversions summed in each pulse.
    EXPECT_EQ(std::vector<int>(w.begin() + 33, w.begin() + 39),
              (std::vector<int>{1, 0, 16666, 0, 16666, 0}));

    ASSERT_EQ(r.points, 10);
    EXPECT_FLOAT_EQ(r.sampleInterval, 0.7f);
    ASSERT_EQ(r.x2.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_NEAR(r.x[k], 0.7 * (k + 1), 1e-4) << k;
        EXPECT_EQ(r.x2[k], r.x[k]) << k;
        EXPECT_GT(r.y[k], 0) << k;  // oxidation of the couple (anodic positive)
        EXPECT_LT(r.y2[k], 0) << k; // its product reduced back
    }
    // The first pulse meets a fresh surface: the Cottrell current of its last third.
    const double cottrell = pulseamp_test::CottrellLastThird(0.1);
    EXPECT_NEAR(r.y[0], cottrell, 0.1 * cottrell);

    int width = 0;
    const auto records = Records(&width);
    EXPECT_EQ(width, 3);
    ASSERT_EQ(records.size(), 10u);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(records[k], (std::vector<float>{r.x[k], r.y[k], r.y2[k]})) << k;
}

// The start potential and the split of the potentials between the converters.
TEST_F(DpaOnInstrument, StartPotentialAndLevelsShiftedIntoTheScanRange)
{
    Start();
    struct Case {
        const char* name;
        float cleaningTime, pulse1;
        int rest, cleaning, pulse1Word, bias, present;
    };
    // 0.2 V above the scan converter's reach: every level 0.2 V lower, the bias +0.2 V
    // (0.2 x 32767 / 10 / 1.02564 on the 16.16 bias word).
    const Case cases[] = {
        {"no quiet time, no cleaning: Pulse E1", 0, 0.5f, 32768 + 5000, 32768, 32768 + 5000, 32768,
         0},
        {"High E 0.2 V beyond the reach", 0.05f, 3.4767f, 32768 - 2000, 32768 - 2000, 65535,
         32768 + 638, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunHost host;
        const size_t before = vnk::test::Select(instrument->Trace(), "CMD").size();
        const RunResult r = Run(host, 18, [&](CRunEngine& e) {
            Cycle(e, 2);
            e.m_fStepTime[0] = c.cleaningTime;
            e.m_fStepE[1] = c.pulse1;
        });
        ASSERT_EQ(r.returned, 1);
        const auto all = vnk::test::Select(instrument->Trace(), "CMD");
        std::vector<int> w;
        int scan = -1, bias = -1;
        for (size_t i = before; i < all.size(); ++i) {
            const int code = all[i].Int("code");
            if (code == 69) {
                w = all[i].Words();
                break;
            }
            if (code == 3) scan = all[i].Words().at(0);
            if (code == 4) bias = all[i].Words().at(0);
        }
        ASSERT_EQ(w.size(), 56u);
        EXPECT_EQ(scan, c.rest);
        EXPECT_EQ(bias, c.bias);
        EXPECT_EQ(w[0], c.cleaning);
        EXPECT_EQ(w[1], c.pulse1Word);
        EXPECT_EQ(w[33], c.present);
        EXPECT_EQ(r.points, 2);
    }
}

TEST_F(DpaOnInstrument, StopKeepsTheCyclesOfBothSeries)
{
    Start();
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 4) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, 18, [](CRunEngine& e) { Cycle(e, 100); });
    EXPECT_TRUE(r.stopped);
    ASSERT_GE(r.points, 4);
    EXPECT_LT(r.points, 100);
    EXPECT_EQ(r.x2, r.x);
    EXPECT_NEAR(r.x.back(), 0.7 * r.points, 1e-3);
    for (size_t k = 0; k < r.y2.size(); ++k) EXPECT_LT(r.y2[k], 0) << k;
}

// Electrode 2 held at 0.6 V oxidises the couple all run long: its stored value is the mean
// of its two pulse readings (positive), not their difference (the collected product makes
// its second reading the larger one).
TEST_F(DpaOnInstrument, ConstantSecondElectrodeStoresTheMeanOfItsPulses)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, 18, [](CRunEngine& e) {
        Cycle(e, 10);
        e.m_bE2On = 1;
        e.m_fSubstrateE2 = 0.6f;
        e.m_fSensitivity2 = 1e-4f;
        e.m_nSensIndex2 = 3;
    });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> w = StartWords(69);
    ASSERT_EQ(w.size(), 56u);
    EXPECT_EQ(w[7], 1);
    ASSERT_EQ(r.points, 10);
    ASSERT_EQ(r.y2.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_GT(r.y[k], 0) << k; // electrode 1: pulse 1 minus pulse 2
        EXPECT_GT(r.y2[k], 0) << k;
    }
}

// Long runs of short cycles keep every cycle on its time: 10,000 cycles of 3 ms end at 30 s with
// the 10,000th cycle stored, each point at its cycle count times 3 ms (a running sum of the cycle
// time in single precision crept past the run's end and dropped the last cycle), in TPA and DDPA
// likewise.
TEST_F(DpaOnInstrument, LongRunsStoreEveryCycleOnItsTime)
{
    StartResistor(1e4); // no cell physics to keep up with at 8,000 cycles a second
    struct Case {
        const char* name;
        int technique, cycles;
        float times[6];
        double period;
    };
    const Case cases[] = {
        {"DPA", 18, 10000, {0, 0.001f, 0.002f}, 0.003},
        {"TPA", 19, 10000, {0, 0, 0.003f}, 0.003},
        {"DDPA", 20, 12000, {0, 0.001f, 0.001f, 0, 0.001f, 0.001f}, 0.004},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunHost host;
        const RunResult r = Run(host, c.technique, [&](CRunEngine& e) {
            for (int k = 0; k < 6; ++k) e.m_fStepE[k] = 0, e.m_fStepTime[k] = c.times[k];
            e.m_fStepE[c.technique == 19 ? 2 : 1] = 0.6f;
            e.m_fCycles = float(c.cycles);
            e.m_nDataLength = 65536;
        });
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_EQ(r.points, c.cycles);
        ASSERT_EQ(r.x.size(), size_t(c.cycles));
        for (int k : {0, c.cycles / 2, c.cycles - 1})
            EXPECT_NEAR(r.x[k], c.period * (k + 1), 1e-6 * c.period * (k + 1)) << k;
    }
}

} // namespace
