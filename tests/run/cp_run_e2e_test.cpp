// Chronopotentiometry through the serial link to vnk-instrument's redox couple: the start
// block on the wire, the Sand transition time of the couple, the segments switched at the
// limits, the hold currents behind the potentials, Stop, the retrieve file; and the dual
// form with the current of the second input.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

// The couple's Sand constant n F A C sqrt(pi D) of the instrument's defaults.
double SandTau(double amps)
{
    const double k =
        couple::kFaraday * couple::kArea * couple::kConc * std::sqrt(3.14159265 * couple::kDiff);
    return k * k / (4 * amps * amps);
}

// An anodic step of 20 uA on the reduced form of the couple, switched at 0.8 V.
void AnodicStep(CRunEngine& e)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = 15;
    e.m_fCathodicCurrent = 2e-5f;
    e.m_fAnodicCurrent = 2e-5f;
    e.m_fHighE = 0.8f;
    e.m_fLowE = -0.4f;
    e.m_fStepTime[0] = e.m_fStepTime[1] = 10;
    e.m_fStepTime[2] = e.m_fStepTime[3] = 0;
    e.m_fInitPN = 1; // anodic first
    e.m_fSampleInterval = 0.01f;
    e.m_fCycles = 1;
    e.m_nSwitchPolarity = 0;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
    e.m_fQuietTime = 0;
}

class CpOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> extra = {}) { StartCell(std::move(extra)); }
    RunResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            AnodicStep(e);
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
};

TEST_F(CpOnInstrument, AnodicStepReachesTheSandTransitionAndEnds)
{
    Start();
    RunHost host;
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_FALSE(r.stopped);
    const double tau = SandTau(2e-5);
    ASSERT_GT(r.points, 50);
    // The potential passes E0 at a quarter of the transition time, then runs away at it.
    EXPECT_NEAR(TimeAbove(r, 0.2), tau / 4, 0.04 * tau);
    EXPECT_NEAR(TimeAbove(r, 0.6), tau, 0.04 * tau);
    // The segment ends at High E: one segment, no points long after the transition.
    EXPECT_LT(r.x.back(), tau + 0.05);
    for (int k = 0; k < r.points; ++k) ASSERT_FLOAT_EQ(r.x[k], (k + 1) * 0.01f);

    const std::vector<int> w = LastFrame(28);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[17], 1000); // cathodic readings: 10 s at 10 ms
    EXPECT_EQ(w[18], 1000); // anodic
    EXPECT_EQ(w[13], 0);    // no holds
    EXPECT_EQ(w[14], 0);
    // 32-bit sums of (10 - 2.4) ms / 2 us conversions, 3799.9998 in the single-precision
    // operands.
    EXPECT_EQ(w[19], 4);
    EXPECT_EQ(w[21], 3799);
    EXPECT_EQ(w[20], 0); // potential priority
    EXPECT_EQ(w[24], 1); // one segment
    EXPECT_EQ(w[25], 1); // anodic first
    // 20 uA on the 1e-5 A/V range (code 5): +2 V for the cathodic, -2 V for the anodic.
    EXPECT_EQ(w[29], 5);
    EXPECT_EQ(w[30], 5);
    EXPECT_EQ(w[5], 32768 + 20000);
    EXPECT_EQ(w[6], 32768 - 20000);
    EXPECT_EQ(w[7], 5); // command 40's range
    // Limits 0.8 V and -0.4 V under gain 10: the sums at -8 V and +4 V.
    const uint32_t low = uint32_t(w[32]) | (uint32_t(w[33]) << 16);
    const uint32_t high = uint32_t(w[34]) | (uint32_t(w[35]) << 16);
    // (The converter's calibrated offset moves them by its few codes.)
    EXPECT_NEAR(double(low), (32768 + 0.4 * 10 * 3276.8) * 3799, 3799 * 3.0);
    EXPECT_NEAR(double(high), (32768 - 0.8 * 10 * 3276.8) * 3799, 3799 * 3.0);
    // One x10 stage on the potential input and the 10 V range before the start.
    std::vector<int> gain, range;
    for (const auto& c : Select(instrument->Trace(), "CMD")) {
        if (c.Int("code") == 28) break;
        if (c.Int("code") == 8) gain = c.Words();
        if (c.Int("code") == 9) range = c.Words();
    }
    EXPECT_EQ(gain, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(range, (std::vector<int>{1, 1}));
    const auto ranges = Select(instrument->Trace(), "CMD", 40);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].Words(), std::vector<int>{5});
}

TEST_F(CpOnInstrument, SegmentsAlternateAtTheLimitsAndHoldsGoBehind)
{
    Start();
    RunHost host;
    int second = -1;
    std::vector<float> holdX, holdY;
    host.onFinished = [&](const CRunEngine& e) {
        second = e.m_nAuxPoints;
        holdX.assign(e.m_pfX + e.m_nPoints, e.m_pfX + e.m_nPoints + e.m_nAuxPoints);
        holdY.assign(e.m_pfY + e.m_nPoints, e.m_pfY + e.m_nPoints + e.m_nAuxPoints);
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fCycles = 3;
        e.m_fStepTime[2] = 0.2f; // hold at High E before each cathodic segment
    });
    ASSERT_EQ(r.returned, 1);
    // Anodic to 0.8 V, hold 20 readings, cathodic to -0.4 V, anodic to 0.8 V.
    ASSERT_EQ(second, 20);
    for (int j = 0; j < second; ++j) ASSERT_FLOAT_EQ(holdX[j], (j + 1) * 0.01f);
    // At High E the couple is oxidised at a decaying rate: anodic, positive under "Anodic
    // Positive" (the engine's default).
    EXPECT_GT(holdY[second - 1], 0);
    EXPECT_GT(holdY[0], holdY[second - 1]);
    const auto top = std::max_element(r.y.begin(), r.y.end());
    const auto bottom = std::min_element(r.y.begin(), r.y.end());
    EXPECT_GT(*top, 0.75);
    EXPECT_LT(*bottom, -0.35);
    EXPECT_GT(r.y.back(), 0.75); // the last segment ends at High E
    const std::vector<int> w = LastFrame(28);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[13], 20);                                           // readings of the High E hold
    EXPECT_EQ(w[0], int(0.8 * 32767 / 10 / 1.02564 + 32768 + 0.1)); // the hold potentials
    EXPECT_EQ(w[1], int(-0.4 * 32767 / 10 / 1.02564 + 32768 + 0.1));
}

TEST_F(CpOnInstrument, StopKeepsThePointsOnTheFinalInterval)
{
    Start();
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints > 30) g_bStopRequest = 1;
    };
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fAnodicCurrent = 2e-6f; // a transition time of 90 s
    });
    EXPECT_TRUE(r.stopped);
    ASSERT_GT(r.points, 30);
    for (int k = 0; k < r.points; ++k) ASSERT_FLOAT_EQ(r.x[k], (k + 1) * r.sampleInterval);
    // Both abort bytes reached the instrument.
    int aborts = 0;
    for (const auto& e : Select(instrument->Trace(), "STREAM"))
        if (e.Field("rx") == "1B") ++aborts;
    EXPECT_GE(aborts, 1);
    // Every reading is in the retrieve file as time and potential.
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.Technique(), 15);
    ASSERT_GE(file.records.size(), size_t(r.points));
    for (int k = 0; k < r.points; ++k) {
        ASSERT_EQ(file.records[k].size(), 2u);
        ASSERT_FLOAT_EQ(file.records[k][0], r.x[k]);
        ASSERT_FLOAT_EQ(file.records[k][1], r.y[k]);
    }
}

TEST_F(CpOnInstrument, DualRecordsTheCurrentOfTheSecondInputBehind)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_bAuxCurrentControl = 1;
        e.m_fAnodicCurrent = 1e-3f; // a current the second input resolves
        e.m_fCathodicCurrent = 1e-3f;
        e.m_fStepTime[0] = e.m_fStepTime[1] = 0.5f;
        e.m_nSwitchPolarity = 1; // by time
        e.m_fCycles = 2;
    });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> w = LastFrame(28);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[19], 19);   // 32-bit pairs with the current (14 + 5)
    EXPECT_EQ(w[21], 1299); // (5 - 2.4) ms / 2 us in single precision
    EXPECT_EQ(w[17], 50);
    EXPECT_EQ(w[18], 50);
    // Two segments of 50 readings by time, the second input following the current.
    ASSERT_EQ(r.points, 100);
    ASSERT_EQ(r.y2.size(), 100u);
    for (int k = 0; k < 100; ++k) ASSERT_FLOAT_EQ(r.x2[k], r.x[k]);
    EXPECT_NEAR(r.y2[10], -1e-3, 2e-4); // anodic first
    EXPECT_NEAR(r.y2[60], 1e-3, 2e-4);
}

} // namespace
