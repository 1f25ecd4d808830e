// The square wave generator against vnk-instrument: the 9-word start block (levels, cycle
// words, half-period timer), the time counted by the program and the abort bytes at its end
// or at a Stop, and no data.
#include "run/CRunEngine.h"

#include "CellInstrumentTest.h"
#include "control/RunRequests.h"
#include "platform/RecordingSurface.h"
#include "run/step/StepFunctions.h"

#include <algorithm>
#include <string>

namespace {

TEST(SquareWaveCycleWords, SplitIntoHighLowMiddle)
{
    struct Case {
        double cycles;
        int32_t high, low, middle;
    } const cases[] = {
        {100, 0, 100, 0},           {65534, 0, 65534, 0},
        {70000, 0, 4464, 1},        {4294967295.0, 0, 65535, 65535},
        {1e14, 23283, 16384, 4218}, {1e15, 23283, 16384, 4218}, // limited to 1e14
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycles);
        int32_t high = -1, low = -1, middle = -1;
        stepfn::SquareWaveCycleWords(c.cycles, high, low, middle);
        EXPECT_EQ(high, c.high);
        EXPECT_EQ(low, c.low);
        EXPECT_EQ(middle, c.middle);
    }
}

class SquareWaveOnInstrument : public CellInstrumentTest {
protected:
    std::vector<std::string> InstrumentOptions() const override { return {"--speed", "1"}; }
    // The initial polarity follows the levels: positive-going when Ef is above Ei.
    RunResult Run(RunHost& host, float ei, float ef, float hz, float cycles)
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 35;
            e.m_fInitE = ei;
            e.m_fFinalE = ef;
            e.m_fFrequency = hz;
            e.m_fCycles = cycles;
            e.m_bCheckConnection = 0;
            e.m_link.OpenPort();
        });
    }
    std::vector<int> StartWords() const { return LastFrame(73); }
};

TEST_F(SquareWaveOnInstrument, BlockTimeAndAbortBytes)
{
    RunHost host;
    // 100 Hz for 40 cycles: 0.4 s, a 5 ms half period.
    const RunResult r = Run(host, 0.2f, 0.4f, 100, 40);
    ASSERT_EQ(r.returned, 1) << BoxTexts();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(r.stopped, 1);
    EXPECT_EQ(r.points, 0);
    const std::vector<int> w = StartWords();
    ASSERT_EQ(w.size(), 9u);
    EXPECT_EQ(w[0], 32768 + 2000); // positive-going: the lower level first
    EXPECT_EQ(w[1], 32768 + 4000);
    EXPECT_EQ(w[2], 0);                   // cycles high
    EXPECT_EQ(w[3], 40);                  // low
    EXPECT_EQ(w[4], 0);                   // middle
    EXPECT_EQ(w[5], 65536 - 500000 / 12); // 5 ms in 12-count units
    EXPECT_EQ(w[6], 1);
    const std::vector<double> aborts = AbortsAfter(73);
    ASSERT_EQ(aborts.size(), 2u);
    EXPECT_GE(aborts[0], 390);
    EXPECT_LT(aborts[0], 1500);
    // The abort bytes' spacing (100 ms sent; their arrival times carry the scheduler's jitter).
    EXPECT_GE(aborts[1] - aborts[0], 75);
    // The read-out: cycles done and left and the time left.
    const auto texts = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse()).Texts();
    EXPECT_NE(
        std::find_if(texts.begin(), texts.end(),
                     [](const std::string& t) { return t.rfind("Remaining Cycles = ", 0) == 0; }),
        texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "0.0 sec remaining" + std::string(11, ' ')),
              texts.end());
}

TEST_F(SquareWaveOnInstrument, PolarityAndReachMoveTheLevels)
{
    {
        RunHost host;
        ASSERT_EQ(Run(host, 0.4f, 0.2f, 1000, 10).returned, 1);
        const std::vector<int> w = StartWords();
        ASSERT_EQ(w.size(), 9u);
        EXPECT_EQ(w[0], 32768 + 4000); // negative-going: the higher level first
        EXPECT_EQ(w[1], 32768 + 2000);
    }
    Restart();
    {
        // 5 V and 4 V: above the reach of 3.2767 V, the wave is lowered by 1.7233 V.
        RunHost host;
        ASSERT_EQ(Run(host, 5, 4, 1000, 10).returned, 1) << BoxTexts();
        const std::vector<int> w = StartWords();
        ASSERT_EQ(w.size(), 9u);
        EXPECT_EQ(w[0], 65535);
        EXPECT_NEAR(w[1], 32768 + 22767, 1);
    }
}

TEST_F(SquareWaveOnInstrument, StopEndsTheWaveEarly)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_dwStartTick != 0 && e.m_dwNowTick - e.m_dwStartTick > 200) g_bStopRequest = 1;
    };
    // 1e6 cycles at 10 Hz would take a day.
    const RunResult r = Run(host, 0, 0.5f, 10, 1e6f);
    EXPECT_EQ(r.stopped, 1);
    const std::vector<double> aborts = AbortsAfter(73);
    ASSERT_EQ(aborts.size(), 2u);
    EXPECT_LT(aborts[0], 1500);
    const std::vector<int> w = StartWords();
    ASSERT_EQ(w.size(), 9u);
    EXPECT_EQ(w[3], 16960); // 1e6 = 15 x 65536 + 16960
    EXPECT_EQ(w[4], 15);
}

} // namespace
