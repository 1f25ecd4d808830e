// Multi-current steps through the serial link to vnk-instrument's redox couple: the segment
// table and start block of command 88, one potential per interval for every step, the stop
// at a potential limit, and the refusal of a table without a step.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

// Anodic 10 uA for 0.3 s, no current for 0.2 s, anodic 20 uA for 0.3 s ("Cathodic Positive":
// anodic currents are entered negative).
void Steps(CRunEngine& e)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = 32;
    e.m_bCathodicPositive = 1;
    e.m_fStepE[0] = -1e-5f, e.m_fStepTime[0] = 0.3f;
    e.m_fStepE[1] = 0, e.m_fStepTime[1] = 0.2f;
    e.m_fStepE[2] = -2e-5f, e.m_fStepTime[2] = 0.3f;
    e.m_fHighE = 1.0f;
    e.m_fLowE = -0.5f;
    e.m_fCycles = 1;
    e.m_fSampleInterval = 0.01f;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
    e.m_fQuietTime = 0;
}

class IstepOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    RunResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            Steps(e);
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
};

TEST_F(IstepOnInstrument, EveryStepGivesItsReadingsFromTheTable)
{
    RunHost host;
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_EQ(r.points, 80);
    for (int k = 0; k < r.points; ++k) ASSERT_FLOAT_EQ(r.x[k], (k + 1) * 0.01f);
    // Oxidising the couple raises the potential; it falls back while no current flows and
    // jumps up again under the next current.
    EXPECT_GT(r.y[29], r.y[0]);
    EXPECT_LT(r.y[49], r.y[29]);
    EXPECT_GT(r.y[50], r.y[49]);
    EXPECT_GT(r.y[79], r.y[50]);

    const auto start = Select(instrument->Trace(), "CMD", 88);
    ASSERT_EQ(start.size(), 1u);
    const std::vector<int> w = start[0].Words();
    ASSERT_EQ(w.size(), 152u);
    const std::vector<int> modes(w.begin() + 48, w.begin() + 60),
        points(w.begin() + 72, w.begin() + 84), dac(w.begin() + 84, w.begin() + 96),
        enabled(w.begin() + 96, w.begin() + 108);
    EXPECT_EQ(points, (std::vector<int>{30, 20, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(enabled, (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(modes[0], 5);
    EXPECT_EQ(modes[1], 9);
    EXPECT_EQ(modes[2], 5);
    // -10 uA: -1 V of control on its range, the sign kept with "Cathodic Positive".
    EXPECT_EQ(dac[0], 32768 - 10000);
    EXPECT_EQ(dac[1], 32768);
    EXPECT_EQ(dac[2], 32768 - 20000);
    EXPECT_EQ(w[114], 37);
    const int* block = &w[115];
    EXPECT_EQ(block[15] + 65536 * block[16], 80); // readings
    EXPECT_EQ(block[7], 5);                       // the last step's range
    EXPECT_EQ(block[24], 1);                      // cycles
    // No command 48 before the start.
    for (const auto& c : Select(instrument->Trace(), "CMD")) {
        if (c.Int("code") == 88) break;
        ASSERT_NE(c.Int("code"), 48);
    }
}

TEST_F(IstepOnInstrument, PotentialBeyondTheLimitStopsTheRunAndKeepsThePoints)
{
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fHighE = 0.3f;
        e.m_fStepE[0] = -4e-5f; // a transition time of about 0.23 s
        e.m_fStepTime[0] = 2;
    });
    ASSERT_EQ(r.returned, 1);
    ASSERT_GT(r.points, 5);
    EXPECT_LT(r.points, 60);
    EXPECT_GT(r.y.back(), 0.3f); // the offending reading is kept
    for (int k = 0; k + 1 < r.points; ++k) ASSERT_LE(r.y[k], 0.3f);
    bool aborted = false;
    for (const auto& e : Select(instrument->Trace(), "STREAM"))
        if (e.Field("rx") == "1B") aborted = true;
    EXPECT_TRUE(aborted);
}

TEST_F(IstepOnInstrument, StepsShorterThanAMillisecondAreEmptyAndRefused)
{
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fSampleInterval = 0.0001f;
        for (int k = 0; k < 3; ++k) e.m_fStepTime[k] = 0.0005f;
    });
    EXPECT_EQ(r.runError, 17);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(
        boxes.Texts()[0],
        "All steps are empty (contain no sampling points). Please reduce the sampling interval or number of "
        "cycles.");
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 88).empty());
    EXPECT_EQ(r.points, 0);
}

} // namespace
