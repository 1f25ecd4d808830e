// The Tafel plot against vnk-instrument's redox couple: the start block of a pass, one point
// per millivolt with the couple's current, the hold at Final E read through converter sums,
// the sweep back behind the first pass, Skip during the hold, Stop, the retrieve file.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

using vnk::test::Select;

namespace {

class TafelOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    // 0 -> 0.4 V at 0.1 V/s across the couple's E0 (0.2 V), one segment, no hold.
    RunResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 3;
            e.m_fInitE = e.m_fLowE = 0;
            e.m_fFinalE = e.m_fHighE = 0.4f;
            e.m_fSampleInterval = 0.001f;
            e.m_fSegments = e.m_fCycles = 1;
            e.m_fPreelecTime = 0;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    std::vector<std::vector<int>> Starts() const
    {
        std::vector<std::vector<int>> out;
        for (const auto& e : Frames(13)) out.push_back(e.Words());
        return out;
    }
};

TEST_F(TafelOnInstrument, OnePassGivesAPointPerMillivoltAndTheCouplesWave)
{
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_EQ(r.points, 400);
    EXPECT_FLOAT_EQ(r.x[0], 0.0f);
    EXPECT_NEAR(r.x[399], 0.399, 1e-5);
    // Well below E0 the couple gives almost nothing; well above, the diffusion-limited
    // anodic current: decades apart on the logarithmic axis.
    EXPECT_GT(r.y[399], 1e-6);
    EXPECT_GT(std::log10(r.y[399]) - std::log10(std::fabs(r.y[10]) + 1e-15), 2.0);
    EXPECT_EQ(r.acqMode, 4);

    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    const std::vector<int>& w = starts[0];
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[15] + 65536 * w[16], 400); // points
    EXPECT_EQ(w[17], 400);                 // first segment and segment, in mV
    EXPECT_EQ(w[18], 400);
    EXPECT_EQ(w[19], 4);  // 32-bit sums per millivolt
    EXPECT_EQ(w[20], 10); // DAC steps per millivolt
    EXPECT_EQ(w[21], 499);
    EXPECT_EQ(w[23], 1); // the cell stays on for the Tafel plot
    EXPECT_EQ(w[25], 1); // positive-going

    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    ASSERT_EQ(file.records.size(), size_t(r.points));
    EXPECT_EQ(file.records[123][0], r.x[123]);
    EXPECT_EQ(file.records[123][1], r.y[123]);
    // One pass without a hold: nothing read between passes.
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 7).empty());
}

TEST_F(TafelOnInstrument, HoldThenSweepBackBehindTheFirstPass)
{
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fSegments = e.m_fCycles = 2;
        e.m_fPreelecTime = 0.3f;
    });
    ASSERT_EQ(r.points, 800);
    EXPECT_NEAR(r.x[399], 0.399, 1e-5);
    EXPECT_NEAR(r.x[400], 0.4, 1e-5); // the second pass starts at Final E, going back
    EXPECT_NEAR(r.x[799], 0.001, 1e-5);
    // Coming back across E0 the couple's product is reduced again: a cathodic current.
    EXPECT_LT(r.y[799], 0);

    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0][25], 1);
    EXPECT_EQ(starts[1][25], 0); // direction flipped for the way back
    EXPECT_EQ(starts[1][15], 400);
    // The hold read the current through converter sums of 50000 readings on channel 1.
    const auto sums = Select(instrument->Trace(), "CMD", 7);
    ASSERT_GT(sums.size(), 5u);
    EXPECT_EQ(sums[0].Words(), (std::vector<int>{0, 50000}));
}

TEST_F(TafelOnInstrument, SkipEndsTheHoldAndAOneSegmentRunThen)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (std::strncmp(e.m_szStatus, "Hold Time = ", 12) == 0 &&
            std::atof(e.m_szStatus + 12) >= 0.5)
            g_bSkipWaitRequest = 1;
    };
    const auto t0 = std::chrono::steady_clock::now();
    const RunResult r = Run(host, [](CRunEngine& e) { e.m_fPreelecTime = 30; });
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(r.points, 400);
    EXPECT_LT(s, 15);
    EXPECT_EQ(Starts().size(), 1u);
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 7).empty());
}

// Run Experiment has a wait to end (the view greys it otherwise) through the quiet time and
// the hold at the final potential, and none while the sweeps measure.
TEST_F(TafelOnInstrument, AWaitToEndStandsThroughTheQuietTimeAndTheHoldOnly)
{
    RunHost host;
    // Pumps seen in each wait until it was ended, and of them those with the wait open; pumps
    // of the rest of the run (the sweeps, the moments between) with none open.
    int quiet = 0, hold = 0, quietOpen = 0, holdOpen = 0, closed = 0;
    bool quietEnded = false, holdEnded = false;
    host.onPump = [&](const CRunEngine& e) {
        const bool open = g_nSkippableWaits > 0;
        closed += !open;
        if (!quietEnded && e.m_nPoints == 0 && e.m_nQuietPoints > 0) {
            ++quiet, quietOpen += open;
            g_bSkipWaitRequest = quietEnded = true;
        } else if (!holdEnded && std::strncmp(e.m_szStatus, "Hold Time = ", 12) == 0) {
            ++hold, holdOpen += open;
            if (std::atof(e.m_szStatus + 12) >= 0.3) g_bSkipWaitRequest = holdEnded = true;
        }
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fQuietTime = 30;
        e.m_nQuietDisplay = 2; // its readings plotted: the quiet time shows by them
        e.m_fPreelecTime = 30;
        e.m_fSegments = e.m_fCycles = 2;
    });
    EXPECT_GT(r.points, 0);
    EXPECT_TRUE(quietEnded);
    EXPECT_TRUE(holdEnded);
    EXPECT_EQ(quietOpen, quiet);
    EXPECT_EQ(holdOpen, hold);
    EXPECT_GT(closed, 0); // the sweeps measure with no wait to end
    EXPECT_EQ(g_nSkippableWaits, 0);
}

TEST_F(TafelOnInstrument, StopKeepsThePointsAndAbortsOnTheWire)
{
    // At twice real time the stop lands with most of the run still to come, however late
    // a loaded machine gets round to the pump.
    instrument.reset();
    instrument = vnk::test::StartCellInstrument({"--speed", "2"});
    ASSERT_TRUE(instrument->Started()) << instrument->Error();
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints > 150) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, [](CRunEngine& e) { e.m_fSegments = e.m_fCycles = 2; });
    EXPECT_TRUE(r.stopped);
    EXPECT_GT(r.points, 150);
    EXPECT_LT(r.points, 400);
    EXPECT_EQ(Starts().size(), 1u);
    int aborts = 0;
    for (const auto& e : Select(instrument->Trace(), "STREAM"))
        if (e.Field("rx") == "1B") ++aborts;
    EXPECT_GE(aborts, 1);
}

} // namespace
