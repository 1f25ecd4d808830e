// Chronopotentiometry through the serial link to vnk-instrument's redox couple: the start
// block on the wire, the Sand transition time of the couple, the segments switched at the
// limits, the hold currents behind the potentials, Stop, the retrieve file; and the dual
// form with the current of the second input.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/FreshSettings.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "support/SameBits.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
void AnodicStep(CRunEngine& e) { vnk::test::RedoxCpParameters(e); }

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
        e.m_bSecondElectrode = 1;   // "Current Control", as the run copy carries it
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

// A run long enough to halve both series in a small buffer, retrieved from the file it
// wrote: the potentials and the hold currents behind them are the run's to the last bit.
TEST_F(CpOnInstrument, RetrieveTakesUpTheHoldCurrentsAsTheRunStoredThem)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    int n = 0, m = 0;
    float interval = 0, interval2 = 0;
    std::vector<float> x, y;
    host.onFinished = [&](const CRunEngine& e) {
        n = e.m_nPoints;
        m = e.m_nAuxPoints;
        interval = e.m_fSampleInterval;
        interval2 = e.m_fSampleInterval2;
        x.assign(e.m_pfX, e.m_pfX + n + m);
        y.assign(e.m_pfY, e.m_pfY + n + m);
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        vnk::test::HoldingCpSegments(e, 3, 1, 0.5f);
        e.m_nDataLength = 64;
    });
    ASSERT_EQ(r.returned, 1);
    // 150 potentials of the three segments and 200 hold currents (50 at Low E before each
    // anodic segment, 100 at High E before the cathodic one), each series in 32 places: both
    // halved three times, to points of 8 readings at 0.08 s.
    ASSERT_EQ(n, 150 / 8);
    ASSERT_EQ(m, 200 / 8);
    EXPECT_FLOAT_EQ(interval, 0.08f);
    EXPECT_FLOAT_EQ(interval2, 0.08f);

    vnk::test::FreshSettings();
    CRoDoc doc;
    ASSERT_TRUE(doc.IsUsable());
    doc.m_nArrayLength = 64; // the run's buffer, so the halving comes at the same points
    doc.OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(doc.m_nPoints, n);
    ASSERT_EQ(doc.m_nAuxPoints, m);
    EXPECT_EQ(doc.m_bCurrentRecording, 1);
    EXPECT_EQ(doc.m_fSampleInterval2, interval2);
    EXPECT_TRUE(vnk::test::SameBits(doc.m_pfX, x));
    EXPECT_TRUE(vnk::test::SameBits(doc.m_pfY, y));
}

// kill -9 in the middle of a hold, the instrument's stream held there: the retrieve file
// holds every reading made before it, the potentials and the hold currents, and Retrieve
// takes them up as the run stores them.
TEST_F(CpOnInstrument, KilledInAHoldLeavesEveryReadingBeforeIt)
{
    Start();
    vnk::test::TempFolder folder;
    const std::string path = vnk::SettingsFile(".tmp");
    // 50 anodic readings, then 150 of the 5 s hold at High E up to 2.005 s of the stream.
    constexpr size_t kPotentials = 50, kHolds = 150;
    ASSERT_TRUE(instrument->Control("hold 2.005"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        g_bRetrieveEnabled = 1;
        RunHost host;
        Run(host, [](CRunEngine& e) { vnk::test::HoldingCpSegments(e, 3, 5, 0); });
        _exit(0);
    }
    const bool held =
        instrument->WaitFor([](const vnk::test::TraceEntry& t) { return t.kind == "HOLD"; }, 20000);
    const auto heldAt = std::chrono::steady_clock::now();
    RetrieveContents file;
    const auto inFile = [&] {
        return ReadRetrieveFile(path, file) && file.records.size() >= kPotentials + kHolds;
    };
    while (held && !inFile() &&
           std::chrono::steady_clock::now() - heldAt < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - heldAt).count();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(held) << "the stream never reached its hold";
    ASSERT_TRUE(ReadRetrieveFile(path, file));
    ASSERT_EQ(file.records.size(), kPotentials + kHolds)
        << "readings made before the hold are missing from the file " << waited
        << " s after it began";
    std::printf("the readings before the hold were in the file %.3f s after it began\n", waited);
    // The potentials, then the hold currents with their times negated.
    for (size_t k = 0; k < file.records.size(); ++k) {
        SCOPED_TRACE(k);
        const bool hold = k >= kPotentials;
        const size_t i = hold ? k - kPotentials : k;
        EXPECT_FLOAT_EQ(file.records[k][0], (hold ? -1.0f : 1.0f) * float(i + 1) * 0.01f);
    }

    // The next program takes the run up.
    vnk::test::FreshSettings();
    CRoDoc doc;
    ASSERT_TRUE(doc.IsUsable());
    boxes.Clear();
    doc.OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(doc.m_nPoints, int(kPotentials));
    ASSERT_EQ(doc.m_nAuxPoints, int(kHolds));
    EXPECT_EQ(doc.m_bCurrentRecording, 1);
    for (size_t k = 0; k < kPotentials + kHolds; ++k) {
        SCOPED_TRACE(k);
        const size_t i = k < kPotentials ? k : k - kPotentials;
        EXPECT_FLOAT_EQ(doc.m_pfX[k], float(i + 1) * 0.01f);
        EXPECT_EQ(doc.m_pfY[k], file.records[k][1]);
    }
    // The hold at High E oxidises the couple at a decaying rate.
    EXPECT_GT(doc.m_pfY[kPotentials], doc.m_pfY[kPotentials + kHolds - 1]);
    EXPECT_GT(doc.m_pfY[kPotentials + kHolds - 1], 0);
}

} // namespace
