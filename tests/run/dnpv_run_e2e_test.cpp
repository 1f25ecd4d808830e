// Differential normal pulse voltammetry against vnk-instrument's redox couple: the 37-word
// block of command 72, one point per period from Init E toward Final E with the couple's
// peak, the conversions of the sampling width by mode, the abort bytes at the end, and a
// Stop before the first point.
#include "run/CRunEngine.h"

#include "CellInstrumentTest.h"
#include "control/RunRequests.h"

#include <algorithm>
#include <vector>

namespace {

struct Dnpv {
    float init = 0, final = 0.5f, incr = 0.004f, amplitude = 0.05f;
    float width1 = 0.05f, width2 = 0.05f, sampling = 0.0167f, period = 0.2f;
};

class DnpvOnInstrument : public CellInstrumentTest {
protected:
    RunResult Run(RunHost& host, const Dnpv& p)
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 22;
            e.m_fInitE = p.init;
            e.m_fFinalE = p.final;
            e.m_fIncrE = p.incr;
            e.m_fAmplitude = p.amplitude;
            e.m_fPulseWidth = p.width1;
            e.m_fPulseWidth2 = p.width2;
            e.m_fSampleWidth = p.sampling;
            e.m_fPulsePeriod = p.period;
            e.m_link.OpenPort();
        });
    }
    std::vector<int> BlockWords() const { return LastFrame(72); }
    int AbortsAfterStart() const { return int(AbortsAfter(72).size()); }
};

TEST_F(DnpvOnInstrument, PointsBlockAndPeakOfTheCouple)
{
    RunHost host;
    const RunResult r = Run(host, Dnpv{});
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const std::vector<int> w = BlockWords();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[0], 32768);                       // base at Init E
    EXPECT_EQ(w[1], 32768);                       // first pulse from Init E
    EXPECT_EQ(w[2], 32768 + 500);                 // second pulse an amplitude further
    EXPECT_NEAR(w[4] + w[3] / 65536.0, 40, 1e-4); // 4 mV = 40 scan steps as 16.16
    EXPECT_EQ(w[5], 4);                           // 8350 conversions: 32-bit sums
    EXPECT_EQ(w[6], 0);                           // not at open circuit
    // Timer rows (reload, mode, divider): rest 0.1 s, the pulses before their sampling
    // 33.3 ms, the sampling 16.7 ms, all with dividers.
    EXPECT_EQ(w[9], 2);
    EXPECT_EQ(w[10], 153);
    EXPECT_EQ(w[13], 2);
    EXPECT_EQ(w[14], 51);
    EXPECT_EQ(w[17], 2);
    EXPECT_EQ(w[21], 2);
    EXPECT_EQ(w[22], 26);
    EXPECT_NEAR(w[24], 8350, 1);
    EXPECT_EQ(w[25], 0);
    EXPECT_EQ(w[36], 0);
    ASSERT_EQ(r.points, 125);
    EXPECT_NEAR(r.x[0], 0.004, 1e-6);
    EXPECT_NEAR(r.x[124], 0.5, 1e-5);
    // The difference of the two pulses peaks half an amplitude below the formal potential.
    const auto peak = std::max_element(r.y.begin(), r.y.end());
    EXPECT_NEAR(r.x[size_t(peak - r.y.begin())], 0.175, 0.012);
    EXPECT_GT(*peak, 1e-6);
    EXPECT_EQ(AbortsAfterStart(), 2);
}

TEST_F(DnpvOnInstrument, PointCountAndDirection)
{
    {
        Dnpv p;
        p.final = 0.498f; // trunc(124.5 + 0.001)
        RunHost host;
        const RunResult r = Run(host, p);
        ASSERT_EQ(r.points, 124);
        EXPECT_NEAR(r.x[123], 0.496, 1e-5);
    }
    {
        Dnpv p;
        p.init = 0.5f, p.final = 0;
        RunHost host;
        const RunResult r = Run(host, p);
        ASSERT_EQ(r.points, 125);
        EXPECT_NEAR(r.x[0], 0.496, 1e-5);
        EXPECT_NEAR(r.x[124], 0, 1e-5);
        const std::vector<int> w = BlockWords();
        ASSERT_EQ(w.size(), 37u);
        EXPECT_EQ(w[2], 32768 + 4500);                        // the second pulse below the first
        EXPECT_NEAR(w[4] + w[3] / 65536.0, 65536 - 40, 1e-4); // -40 steps as 16.16
        // Reduction of the oxidised form made at the base potential.
        const auto low = std::min_element(r.y.begin(), r.y.end());
        EXPECT_LT(*low, -1e-6);
        EXPECT_NEAR(r.x[size_t(low - r.y.begin())], 0.225, 0.012);
    }
}

TEST_F(DnpvOnInstrument, SamplingWidthChoosesTheSums)
{
    struct Case {
        float sampling;
        int mode, low, high;
    } const cases[] = {{0.0005f, 3, 250, 0}, {0.002f, 4, 1000, 0}, {0.2f, 5, 34464, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sampling);
        Dnpv p;
        p.final = 0.04f, p.incr = 0.01f;
        p.sampling = c.sampling;
        p.width1 = p.width2 = 0.21f;
        p.period = 0.5f;
        RunHost host;
        const RunResult r = Run(host, p);
        EXPECT_EQ(r.points, 4);
        const std::vector<int> w = BlockWords();
        ASSERT_EQ(w.size(), 37u);
        EXPECT_EQ(w[5], c.mode);
        EXPECT_NEAR(w[24], c.low, 1);
        EXPECT_EQ(w[25], c.high);
        EXPECT_GT(r.y[3], 0);
    }
}

TEST_F(DnpvOnInstrument, StopBeforeTheFirstPointKeepsNone)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_dwStartTick != 0) g_bStopRequest = 1;
    };
    Dnpv p;
    p.period = 2; // long enough for the Stop to come first
    p.width1 = p.width2 = 0.5f;
    const RunResult r = Run(host, p);
    EXPECT_EQ(r.stopped, 1);
    EXPECT_EQ(r.points, 0);
    EXPECT_EQ(AbortsAfterStart(), 2);
}

} // namespace
