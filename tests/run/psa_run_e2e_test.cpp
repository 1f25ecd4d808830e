// Potentiometric stripping through the serial link to vnk-instrument: the metal deposited
// while the cell is on is stripped by the current (and the solution's oxidant), the potential
// holds near the metal's couple while metal remains and then jumps to Final E, where the
// instrument ends the run; the start block, zero-current stripping, no deposition (the run
// still ends at Final E), Stop.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

void Stripping(CRunEngine& e)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = 16;
    e.m_fDepositionE = -1.0f;
    e.m_fFinalE = 0;
    e.m_fDepositionTime = 1;
    e.m_fCathodicCurrent = 1e-5f; // stripping current
    e.m_fQuietTime = 0;
    e.m_fSampleInterval = 0.01f;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
}

class PsaOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    RunResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            Stripping(e);
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
};

TEST_F(PsaOnInstrument, DepositIsStrippedAndTheRunEndsAtFinalE)
{
    RunHost host;
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(r.stopped);
    ASSERT_GT(r.points, 50);
    // At least a second of plating at 10 uA (as long as a loaded machine takes to start the
    // stripping, the instrument notes what it plated), stripped by 12 uA: the plateau at the
    // metal's couple (-0.5 V at half the deposit) lasts deposit / 12 uA, at least 0.83 s, then
    // the bare electrode climbs the last 0.3 V to Final E at 12 uA / 1 uF, in 0.025 s, and
    // the instrument ends the run.
    const auto strip = Select(instrument->Trace(), "STRIP");
    ASSERT_EQ(strip.size(), 1u);
    const double deposit = std::stod(strip[0].Field("deposit"));
    EXPECT_GT(deposit, 10e-6 * 0.95);
    const double end = r.x.back();
    EXPECT_GT(end, 0.8);
    EXPECT_NEAR(end, deposit / 12e-6 + 0.025, 0.05);
    EXPECT_NEAR(TimeAbove(r, -0.5), end / 2, 0.05 * end);
    EXPECT_GT(r.y.back(), -0.1);
    EXPECT_NEAR(r.y[0], -0.6, 0.1);

    const auto start = Select(instrument->Trace(), "CMD", 28);
    ASSERT_EQ(start.size(), 1u);
    const std::vector<int> w = start[0].Words();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[25], 1); // toward more positive potentials
    EXPECT_EQ(w[29], 5); // 1e-5 A on the 1e-5 A/V range
    EXPECT_EQ(w[30], 5);
    EXPECT_EQ(w[5], 32768 - 10000); // -1 V of control: an anodic current
    EXPECT_EQ(w[6], w[5]);
    EXPECT_EQ(w[15] + 65536 * w[16], 1);
    EXPECT_EQ(w[20], 0);
    // The window -1 .. 0 V reads on the 2.5 V range at gain 1; the deposition came first,
    // the cell was switched off and switches 93 and 92 set before the start.
    std::vector<int> codes = Codes();
    const auto s28 = std::find(codes.begin(), codes.end(), 28);
    ASSERT_NE(s28, codes.end());
    const std::vector<int> before(codes.begin(), s28);
    const auto on = std::find(before.begin(), before.end(), 2);
    ASSERT_NE(on, before.end());
    EXPECT_NE(std::find(on, before.end(), 1), before.end());
    EXPECT_NE(std::find(before.begin(), before.end(), 93), before.end());
    EXPECT_EQ(std::count(s28, codes.end(), 41), 1);
}

TEST_F(PsaOnInstrument, ZeroCurrentStripsByTheOxidantOnly)
{
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fCathodicCurrent = 5e-12f; // counts as zero
        e.m_fDepositionTime = 0.3f;
    });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> w = Select(instrument->Trace(), "CMD", 28).at(0).Words();
    EXPECT_EQ(w[5], 32768); // 0 V of control
    EXPECT_EQ(w[6], 32768);
    EXPECT_EQ(w[29], 9); // the range code of 5e-12 A all the same
    EXPECT_EQ(w[30], 9);
    // 2 uA of oxidant against 3 uC and more: the plating goes on until the cell is off, as
    // long as a loaded machine takes to get there, and the instrument notes what it plated.
    // The oxidant alone strips it in deposit / 2 uA, and the bare electrode then climbs the
    // last 0.3 V to Final E at 2 uA / 1 uF, in 0.15 s.
    const auto strip = Select(instrument->Trace(), "STRIP");
    ASSERT_EQ(strip.size(), 1u);
    const double deposit = std::stod(strip[0].Field("deposit"));
    EXPECT_GT(deposit, 3e-6 * 0.95);
    EXPECT_GT(r.x.back(), 1.4);
    EXPECT_NEAR(r.x.back(), deposit / 2e-6 + 0.15, 0.15);
}

TEST_F(PsaOnInstrument, NoDepositionSkipsTheCellAndStripsNothing)
{
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fDepositionTime = 0;
        e.m_fDepositionE = 0.5f; // toward more negative potentials
        e.m_fFinalE = -0.5f;
    });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> codes = Codes();
    const auto s28 = std::find(codes.begin(), codes.end(), 28);
    ASSERT_NE(s28, codes.end());
    EXPECT_EQ(std::find(codes.begin(), s28, 2), s28); // the cell never went on
    const std::vector<int> w = Select(instrument->Trace(), "CMD", 28).at(0).Words();
    EXPECT_EQ(w[25], 0);
    EXPECT_EQ(w[5], 32768 + 10000); // positive control voltage going negative
    EXPECT_LT(r.y.back(), -0.45);
}

TEST_F(PsaOnInstrument, WithNothingToStripTheRunStillEndsAtFinalE)
{
    // No deposition and no stripping current: the solution's 2 uA of oxidant oxidises the
    // couple (1 mM, no double layer) as a current step does, so the potential follows Sand's
    // curve for both forms and reaches Final E 0.5 V, beyond E0, at the transition time
    // tau = (F A C_R sqrt(pi D) / (2 i))^2 of the bulk's R, where the instrument ends the run.
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints > 20000) g_bStopRequest = 1; // 200 s: the run would never end
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fDepositionTime = 0;
        e.m_fCathodicCurrent = 0;
        e.m_fFinalE = 0.5f;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_FALSE(r.stopped);
    ASSERT_GT(r.points, 5);
    const double f = couple::kFaraday / (couple::kGas * couple::kT), i = 2e-6;
    const double reduced = couple::kConc / (1 + std::exp(-0.15 * f));
    const double oxidised = couple::kConc - reduced;
    const double per = 2 * i / (couple::kFaraday * couple::kArea * std::sqrt(M_PI * couple::kDiff));
    const double tau = std::pow(reduced / per, 2); // 91 s
    for (int k = 0; k < r.points; ++k) {
        const double t = r.x[size_t(k)];
        if (t < 0.1 * tau || t > 0.8 * tau || k % 100) continue;
        const double q = per * std::sqrt(t);
        EXPECT_NEAR(r.y[size_t(k)], couple::kE0 + std::log((oxidised + q) / (reduced - q)) / f,
                    0.005)
            << "t = " << t;
    }
    EXPECT_NEAR(r.x.back(), tau, 0.03 * tau);
    EXPECT_GT(r.y.back(), 0.48);
}

TEST_F(PsaOnInstrument, StopDuringDepositionSendsNoStartButEndsTheRun)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        // From the procedure's own pre-run phases on (the deposition sees the request).
        if (e.m_bStrippingMode && e.m_fStartBiasE == -1.0f) g_bStopRequest = 1;
    };
    const RunResult r = Run(host);
    EXPECT_EQ(r.points, 0);
    const std::vector<int> codes = Codes();
    std::string seq;
    for (int c : codes) seq += std::to_string(c) + " ";
    SCOPED_TRACE(seq);
    EXPECT_EQ(std::find(codes.begin(), codes.end(), 28), codes.end());
    const auto on = std::find(codes.begin(), codes.end(), 2);
    ASSERT_NE(on, codes.end());
    const std::vector<int> tail(on, codes.end());
    const auto off = std::find(tail.begin(), tail.end(), 1);
    ASSERT_NE(off, tail.end());
    EXPECT_NE(std::find(off, tail.end(), 41), tail.end());
    EXPECT_NE(std::find(off, tail.end(), 47), tail.end());
}

} // namespace
