// Chronopotentiometry with a current ramp through the serial link to vnk-instrument: the
// ramp's words, its direction under both current polarities, the transition on the redox
// couple, the end at a limit, Stop, the start after an i-t left its layer.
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
using vnk::test::TraceEntry;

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

// The surface fraction of the oxidised form after the reduced one was oxidised at the
// diffusion limit for t1 seconds, then left at open circuit for t2: the depleted profile,
// reflected at the electrode and spread by diffusion for t2, leaves (2 / pi) atan(sqrt(t1 /
// t2)) of the surface oxidised.
double OxidisedFraction(double t1, double t2) { return 2 / M_PI * std::atan(std::sqrt(t1 / t2)); }

TEST_F(CpcrOnInstrument, RampAfterAnItStartsAtTheNernstPotentialOfItsLayer)
{
    // An i-t at 0.5 V (0.3 V above E0: c_O / c_R = 1.2e5 at the surface) oxidises the layer
    // at the electrode; from then until the ramp the cell is at open circuit (kept on, the
    // ramp's setting words take it off), the layer relaxing. A ramp from about 0 A reads the
    // Nernst potential of the surface ratio: E0 + RT/F ln(x / (1 - x)), x the oxidised
    // fraction; a fresh solution reads its rest, 0.15 V below E0. Real-time clock: the
    // layer outlasts the open circuit (natural convection renews it only after 12.7 s).
    constexpr double kE0 = 0.2, kRtOverF = 8.314462618 * 298.15 / 96485.33212;
    for (const int before : {0, 1, 2}) { // fresh, after an i-t kept on, kept off
        const bool keptOn = before == 1;
        SCOPED_TRACE(before == 0 ? "fresh" : keptOn ? "kept on" : "kept off");
        StartCell({"--speed", "1"});
        if (before) {
            RunHost it;
            const RunResult r = it.Run([&](CRunEngine& e) {
                e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
                e.m_nTechnique = 11;
                e.m_bCathodicPositive = 1;
                e.m_bCheckConnection = 0;
                e.m_fInitE = 0.5f;
                e.m_fRunTime = 0.2f;
                e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
                e.m_fSensitivity = 1e-3f, e.m_nSensIndex = 2;
                e.m_fQuietTime = 0;
                e.m_fHighE = 1.0f, e.m_fLowE = -0.5f;
                e.m_bCellOnBetweenRuns = keptOn;
                e.m_link.OpenPort();
            });
            ASSERT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
        }
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            Ramp(e);
            e.m_fCathodicCurrent = 0; // 0 to 1 uA anodic at 10 uA/s
            e.m_fAnodicCurrent = -1e-6f;
            e.m_fSensitivity = 1e-6f, e.m_nSensIndex = 5;
            e.m_bCellOnBetweenRuns = keptOn;
            if (!before) e.m_link.OpenPort();
        });
        EXPECT_EQ(r.runError, 0);
        EXPECT_EQ(r.stopped, 0);
        EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
        ASSERT_GE(r.points, 9);
        double expected = kE0 - 0.15;
        if (before) {
            // The potential held from the cell going on to its going off, then open circuit
            // until the ramp's start, by the instrument's clock.
            double on = -1, off = -1, start = -1;
            for (const TraceEntry& t : instrument->Trace()) {
                if (t.kind == "CELL" && !t.Has("galvanostat") && t.Int("on") == 1 && on < 0)
                    on = t.ms;
                if (t.kind == "CELL" && t.Int("on") == 0 && on >= 0 && off < 0) off = t.ms;
                if (t.kind == "CMD" && t.Int("code") == 68) start = t.ms;
            }
            ASSERT_GT(off, on);
            ASSERT_GT(start, off);
            const double x = OxidisedFraction((off - on) / 1000, (start - off) / 1000);
            expected = kE0 + kRtOverF * std::log(x / (1 - x));
        }
        EXPECT_NEAR(r.y.front(), expected, 0.005);
        TearDown();
    }
}

} // namespace
