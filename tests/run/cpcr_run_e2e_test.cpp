// Chronopotentiometry with a current ramp through the serial link to vnk-instrument: the
// ramp's words, its direction under both current polarities, the transition on the redox
// couple, the end at a limit, Stop.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

void Ramp(CRunEngine& e)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = 21;
    e.m_fCathodicCurrent = 1e-6f; // initial
    e.m_fAnodicCurrent = 1e-4f;   // final
    e.m_fScanRate = 1e-5f;        // A/s
    e.m_fHighE = 0.8f;
    e.m_fLowE = -0.4f;
    e.m_fSampleInterval = 0.01f;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
    e.m_fQuietTime = 0;
    e.m_bCathodicPositive = 1;
}

class CpcrOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    RunResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            Ramp(e);
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    std::vector<int> StartWords() const { return Frames(68).at(0).Words(); }
};

TEST_F(CpcrOnInstrument, RampWordsFollowTheEnteredCurrentsAndPolarity)
{
    struct Case {
        int cathodicPositive;
        int controlSign; // of both control voltages
    };
    for (const Case c : {Case{1, -1}, Case{0, 1}}) {
        SCOPED_TRACE(c.cathodicPositive);
        RunHost host;
        Run(host, [&](CRunEngine& e) { e.m_bCathodicPositive = c.cathodicPositive; });
        const std::vector<int> w = Select(instrument->Trace(), "CMD", 68).back().Words();
        ASSERT_EQ(w.size(), 37u);
        // 9.9 s of ramp at 10 ms: 990 readings on the 1e-4 A/V range; from 0.01 V of control
        // to 1 V by 1 mV (10 converter steps) per reading, as a 16.16 count.
        EXPECT_EQ(w[15] + 65536 * w[16], 990);
        EXPECT_EQ(w[7], 4);
        EXPECT_EQ(w[0], 32768 + c.controlSign * 100);
        const int32_t step = int32_t(uint32_t(w[3]) | (uint32_t(w[4]) << 16));
        EXPECT_NEAR(step / 65536.0, c.controlSign * 10.0, 0.01);
        EXPECT_EQ(w[25], 1); // the ramp goes up
        ResetRunGlobals();
        CloseComPort();
    }
}

TEST_F(CpcrOnInstrument, AnodicRampOxidisesTheCoupleUntilHighE)
{
    RunHost host;
    // An anodic ramp under "Cathodic Positive" is entered negative: -1 uA to -100 uA.
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fCathodicCurrent = -1e-6f;
        e.m_fAnodicCurrent = -1e-4f;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    // A current growing as b t runs the surface out at t^(3/2) = 3 k / (4 b) (k the Sand
    // constant): 2.02 s at 10 uA/s, a little less with the 1 uA start.
    ASSERT_GT(r.points, 50);
    const double end = r.x.back();
    EXPECT_GT(end, 1.85);
    EXPECT_LT(end, 2.03);
    EXPECT_GT(r.y.back(), 0.3);
    // The potential rises through the ramp; the reading beyond High E ended it unstored.
    EXPECT_LT(r.y.front(), 0.2);
    EXPECT_LE(r.y.back(), 0.8f);
    EXPECT_EQ(StartWords()[25], 0); // -1 uA is larger than -100 uA
    for (int k = 0; k < r.points; ++k) ASSERT_FLOAT_EQ(r.x[k], (k + 1) * 0.01f);
}

TEST_F(CpcrOnInstrument, StopKeepsThePoints)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints > 20) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fCathodicCurrent = -1e-7f; // slow: 100 s of ramp to -1 uA
        e.m_fAnodicCurrent = -1e-6f;
        e.m_fScanRate = 9e-9f;
    });
    EXPECT_TRUE(r.stopped);
    ASSERT_GT(r.points, 20);
    for (int k = 0; k < r.points; ++k) ASSERT_FLOAT_EQ(r.x[k], (k + 1) * r.sampleInterval);
}

} // namespace
