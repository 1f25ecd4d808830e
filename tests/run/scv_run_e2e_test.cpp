// Staircase voltammetry against vnk-instrument's redox couple: the start block of command
// 20, back and forth over two segments, the averaging mode of a short step, the thinning of
// long staircases, electrode 2 beside electrode 1, a stop.
#include "PulseRunFixture.h"

#include "control/RunRequests.h"

#include <algorithm>

using namespace pulsetest;

namespace {

class ScvOnInstrument : public PulseOnInstrument {
protected:
    RunResult RunScv(RunHost& host, float init, float final, float incr,
                     const std::function<void(CRunEngine&)>& more = {})
    {
        return Run(host, 2, init, final, incr, [&](CRunEngine& e) {
            e.m_fPulsePeriod = 0.02f;
            e.m_fSampleWidth = 0.01f;
            e.m_fCycles = e.m_fSegments = 2;
            if (more) more(e);
        });
    }
};

// There and back: the staircase reaches Final E and comes back to Init E, showing the
// couple's anodic wave going up and its cathodic return coming down.
TEST_F(ScvOnInstrument, TwoSegmentsThereAndBackOverTheCouple)
{
    Start();
    RunHost host;
    const RunResult r = RunScv(host, 0.0f, 0.4f, 0.002f);
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.points, 400);
    EXPECT_FLOAT_EQ(r.sampleInterval, 0.002f);
    EXPECT_NEAR(r.x[0], 0.0, 1e-6);
    EXPECT_NEAR(r.x[199], 0.398, 1e-5);
    EXPECT_NEAR(r.x[200], 0.4, 1e-5);
    EXPECT_NEAR(r.x[399], 0.002, 1e-5);
    const std::vector<int> w = StartWords(20);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[0], 32768);
    EXPECT_NEAR(Long(w, 4), 0.002 / 0.0001 * 65536, 2);
    EXPECT_NEAR(Long(w, 6), -0.002 / 0.0001 * 65536, 2);
    EXPECT_EQ(Long(w, 16), 200); // points per segment
    EXPECT_EQ(w[17], 1);         // every step stored
    EXPECT_EQ(w[18], 400);
    EXPECT_EQ(w[19], 4); // 5000 conversions: 32-bit sums
    EXPECT_EQ(w[21], 5000);
    EXPECT_EQ(w[34], 0);
    const auto fwd = std::max_element(r.y.begin(), r.y.begin() + 200);
    const auto rev = std::min_element(r.y.begin() + 200, r.y.end());
    const double epa = Vertex(r.x, r.y, size_t(fwd - r.y.begin()));
    const double epc = Vertex(r.x, r.y, size_t(rev - r.y.begin()));
    EXPECT_GT(*fwd, 1e-5);
    EXPECT_LT(*rev, -5e-6);
    EXPECT_NEAR((epa + epc) / 2, kE0, 0.006);
}

// A step that leaves less than the minimum sum interval after sampling runs in the
// averaging mode; a staircase beyond 65535 points stores every second step (stopped after
// a few segments here), while the instrument still steps by Incr E. Final E is realigned
// onto the stored staircase.
TEST_F(ScvOnInstrument, ShortStepsAverageAndLongStaircasesThinOut)
{
    struct Case {
        float final, period, width, cycles;
        int stopAt, mode, count, exponent, perSegment, thinning, total;
        float finalE;
    };
    const Case cases[] = {
        {0.5005f, 0.002f, 0.001f, 1, 0, 1, 256, 8, 500, 1, 500, 0.5f},
        {0.05f, 0.0025f, 0.0005f, 2000, 60, 3, 250, 0, 25, 2, 50000, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.final);
        Start();
        RunHost host;
        float finalE = 0;
        host.onFinished = [&](const CRunEngine& e) { finalE = e.m_fFinalE; };
        host.onPump = [&](const CRunEngine& e) {
            if (c.stopAt && e.m_nPoints >= c.stopAt) g_bStopRequest = 1;
        };
        const RunResult r = RunScv(host, 0.0f, c.final, 0.001f, [&](CRunEngine& e) {
            e.m_fPulsePeriod = c.period;
            e.m_fSampleWidth = c.width;
            e.m_fCycles = e.m_fSegments = c.cycles;
        });
        const std::vector<int> w = StartWords(20);
        ASSERT_EQ(w.size(), 37u);
        EXPECT_EQ(w[19], c.mode);
        EXPECT_EQ(w[21], c.count);
        EXPECT_EQ(w[22], c.exponent);
        EXPECT_EQ(Long(w, 16), c.perSegment);
        EXPECT_EQ(w[17], c.thinning);
        EXPECT_EQ(w[18], c.total & 0xFFFF);
        EXPECT_NEAR(Long(w, 4), 0.001 / 0.0001 * 65536, 2);
        EXPECT_FLOAT_EQ(finalE, c.finalE);
        EXPECT_NEAR(r.sampleInterval, 0.001 * c.thinning, 1e-7);
        if (c.stopAt) {
            ASSERT_GE(r.points, c.stopAt);
            EXPECT_NEAR(r.x[1], 0.002, 1e-6);
            EXPECT_NEAR(r.x[25], 0.05, 1e-5); // the turn
            EXPECT_NEAR(r.x[26], 0.048, 1e-5);
            EXPECT_NEAR(r.x[50], 0.0, 1e-5);
        } else {
            EXPECT_EQ(r.points, c.total);
        }
        TearDown();
    }
}

TEST_F(ScvOnInstrument, SecondElectrodeBesideTheFirstAndStopKeepsThePoints)
{
    Start();
    // The staircase of 400 steps of 20 ms is held after 350 (7 s of its clock), so the stop
    // after 300 comes before its end however late a loaded machine reads.
    ASSERT_TRUE(instrument->Control("hold 7"));
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 300) g_bStopRequest = 1;
    };
    const RunResult r = RunScv(host, 0.0f, 0.4f, 0.002f, [](CRunEngine& e) {
        e.m_bE2On = 1;
        e.m_fSecondE = e.m_fStepE[1] = 0;
    });
    EXPECT_TRUE(r.stopped);
    ASSERT_GE(r.points, 300);
    ASSERT_LT(r.points, 400);
    const std::vector<int> w = StartWords(20);
    EXPECT_EQ(w[19], 24); // 2500 conversions per channel
    EXPECT_EQ(w[21], 2500);
    EXPECT_EQ(w[34], 0);
    ASSERT_EQ(r.x2.size(), r.x.size());
    for (size_t i = 0; i < r.x.size(); ++i) ASSERT_EQ(r.x2[i], r.x[i]);
    // The collector at 0 V reduces what electrode 1 oxidises.
    const auto fwd = std::max_element(r.y.begin(), r.y.begin() + 200);
    EXPECT_LT(r.y2[size_t(fwd - r.y.begin())], -0.05 * *fwd);
}

} // namespace
