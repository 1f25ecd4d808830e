// The LVDT run against vnk-instrument: the excitation table after command 1, command 3
// starting the free-running samples, the distance that follows the drive, the V0 curve
// behind it, a stop, and no end of run.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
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

TEST(LvdtTable, OnePeriodOfFourPointNineVoltsAroundMidScale)
{
    EXPECT_EQ(CRunEngine::LvdtTableWord(0), 32768);
    EXPECT_EQ(CRunEngine::LvdtTableWord(100), 655);
    EXPECT_EQ(CRunEngine::LvdtTableWord(200), 32768);
    EXPECT_EQ(CRunEngine::LvdtTableWord(300), 64880);
}

class LvdtOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    RunResult Run(RunHost& host, float runTime, float interval)
    {
        host.onFinished = [this](const CRunEngine& e) {
            const int n = e.m_nPoints;
            v0.assign(e.m_pfY + n, e.m_pfY + 2 * n);
            x2.assign(e.m_pfX + n, e.m_pfX + 2 * n);
        };
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = 2;
            e.m_nTechnique = 40;
            e.m_fRunTime = runTime;
            e.m_fPulsePeriod = interval;
            e.m_link.OpenPort();
        });
    }
    std::vector<float> v0, x2;
};

TEST_F(LvdtOnInstrument, DistanceFollowsTheDriveAndVZeroLiesBehindIt)
{
    RunHost host;
    const RunResult r = Run(host, 100, 0.5f);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_EQ(r.points, 200);
    EXPECT_FLOAT_EQ(r.x[0], 0.5f);
    EXPECT_FLOAT_EQ(r.x[199], 100.0f);
    EXPECT_EQ(r.y[0], 0.0f);
    // The instrument's core moves 100 um per volt of the -4.9 sin drive, one table point per
    // sample: -490 um a quarter period in.
    const double pi = 3.14159265358979;
    for (int i : {50, 100, 150, 199}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(r.y[i], -490 * std::sin(2 * pi * i / 400), 0.5);
        // 20120 um per volt of V0 from the first sample's V0.
        EXPECT_NEAR(r.y[i], (double(v0[i]) - v0[0]) * 20120, 0.01);
        EXPECT_EQ(x2[i], r.x[i]);
    }
    // On the wire: command 1, the table with its acknowledge, command 3 with Init E's word,
    // the samples until the two abort bytes; nothing of the end of run after it.
    const auto table = Select(instrument->Trace(), "LVDT");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].Int("w100"), 655);
    EXPECT_EQ(table[0].Int("w300"), 64880);
    const auto raw = Select(instrument->Trace(), "RAW");
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].Int("n"), 800);
    const auto starts = Select(instrument->Trace(), "CMD", 3);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Words(), std::vector<int>{32768});
    ASSERT_TRUE(instrument->WaitFor(
        [](const TraceEntry& t) {
            return t.kind == "STREAM" && t.Has("end") && t.Field("by") == "host";
        },
        30000))
        << "the stream was not ended by the host within 30 s";
    std::vector<int> codes;
    for (const TraceEntry& t : Select(instrument->Trace(), "CMD")) codes.push_back(t.Int("code"));
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));
}

TEST_F(LvdtOnInstrument, StopKeepsTheSamplesRead)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 5) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, 100, 0.5f);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.stopped, 1);
    ASSERT_GE(r.points, 5);
    EXPECT_LT(r.points, 200);
    EXPECT_EQ(v0.size(), size_t(r.points));
    EXPECT_TRUE(instrument->WaitFor(
        [](const TraceEntry& t) { return t.kind == "STREAM" && t.Field("by") == "host"; }, 30000))
        << "the stream was not ended by the host within 30 s";
}

} // namespace
