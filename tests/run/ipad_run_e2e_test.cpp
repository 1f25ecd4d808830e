// Integrated pulsed amperometric detection: the segment tables and the start block on the
// wire, the point times, the integrated mean current on a resistor, the end after the cycle
// count, and the refusal of a potential span beyond two windows.
#include "pulseamp_fixture.h"

#include "support/InstrumentTrace.h"

#include <algorithm>

using pulseamp_test::PulseAmpOnInstrument;

namespace {

// Start 0, Peak 0.8, Return -0.2, Hold 0, Oxd 0.8, Red -0.2 V; 0.3, 0.2, 0.2, 0.3, 0.1, 0.1 s.
void Waveform(CRunEngine& e, float cycles)
{
    const float level[6] = {0, 0.8f, -0.2f, 0, 0.8f, -0.2f};
    const float time[6] = {0.3f, 0.2f, 0.2f, 0.3f, 0.1f, 0.1f};
    for (int k = 0; k < 6; ++k) e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
    e.m_fCycles = cycles;
}

class IpadOnInstrument : public PulseAmpOnInstrument {};

TEST_F(IpadOnInstrument, TablesPointsAndTheIntegratedMeanCurrent)
{
    StartResistor(10000);
    RunHost host;
    const RunResult r = Run(host, 33, [](CRunEngine& e) { Waveform(e, 20); });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    const std::vector<int> w = StartWords(85);
    ASSERT_EQ(w.size(), 152u);
    CRunEngine ref;
    const float rows[6] = {0.29f, 1.5259e-5f, 0, 0.29f, 0.1f, 0.1f};
    for (int k : {0, 1, 3, 4, 5}) {
        ref.SetSampleTimer(rows[k]);
        EXPECT_EQ(w[4 * k], ref.m_wTimerReload & 0xFFFF) << k;
        EXPECT_EQ(w[4 * k + 1], ref.m_wTimerMode) << k;
    }
    EXPECT_EQ(std::vector<int>(w.begin() + 8, w.begin() + 12), (std::vector<int>{0, 0, 0, 0}));
    // 0.2 s / 1.5259e-5 s = 13107.02 ticks in each scan; its step per tick in two halves.
    EXPECT_EQ(std::vector<int>(w.begin() + 72, w.begin() + 76),
              (std::vector<int>{655, 13107, 13107, 655}));
    const float q = static_cast<float>(0.2 / 1.5259e-5f);
    ref.SetStepWords2(static_cast<float>(0.8 / q));
    EXPECT_EQ(w[49], ref.m_wLevel[0]);
    EXPECT_EQ(w[61], ref.m_wLevel[1]);
    ref.SetStepWords2(static_cast<float>(-1.0 / q));
    EXPECT_GE(w[50], 0x8000); // the reverse scan steps down
    EXPECT_EQ(w[50], ref.m_wLevel[0]);
    EXPECT_EQ(w[62], ref.m_wLevel[1]);
    EXPECT_EQ(std::vector<int>(w.begin() + 84, w.begin() + 90),
              (std::vector<int>{32768, 40768, 30768, 32768, 40768, 30768}));
    EXPECT_EQ(w[114], 37);
    const int* b = &w[115]; // the start block
    EXPECT_EQ(b[15] + 65536 * b[16], 20);
    EXPECT_EQ(b[21], 27524); // conversions integrated per point
    EXPECT_EQ(b[5], ref.m_wLevel[0]);

    ASSERT_EQ(r.points, 20);
    EXPECT_FLOAT_EQ(r.sampleInterval, 1.2f);
    // On 10 kOhm the window's mean current is the mean potential over it / R: the holds at
    // 0 V, the scans at 0.4 V and 0.3 V on average.
    const double mean = (13107 * 0.4 + 13107 * 0.3) / 27524 / 10000;
    for (int k = 0; k < 20; ++k) {
        EXPECT_NEAR(r.x[k], 1.2 * (k + 1), 1e-4) << k;
        EXPECT_NEAR(r.y[k], mean, 0.01 * mean) << k;
    }
    // The instrument repeats the waveform until the run ends it with the abort byte (the
    // second one finds it idle).
    int aborts = 0;
    for (const auto& e : vnk::test::Select(instrument->Trace(), "STREAM"))
        if (e.Field("rx") == "1B") ++aborts;
    EXPECT_EQ(aborts, 1);
}

TEST_F(IpadOnInstrument, SpanBeyondTwoWindowsIsRefusedBeforeTheStart)
{
    StartResistor(10000);
    RunHost host;
    Run(host, 33, [](CRunEngine& e) {
        Waveform(e, 5);
        e.m_fStepE[1] = 7.0f;
        e.m_fStepE[2] = -6.2f;
    });
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"The difference between all potentials (Init E, Final E, "
                                        "and Step E) should be less than 13.1 V."}));
    EXPECT_TRUE(StartWords(85).empty());
}

} // namespace
