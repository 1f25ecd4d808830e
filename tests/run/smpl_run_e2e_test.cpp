// The sampling-scheme run against vnk-instrument: filters, sensitivity, gains, the channel,
// the cell, the converter ranges and command 99 with its clock words, the points read at the
// instrument's clock and drawn as they come, command 47 at the end; and the simulation, which
// talks to no instrument and reports its divider in two boxes.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/LinkState.h"
#include "platform/RecordingSurface.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;
using vnk::test::TraceEntry;

namespace {

class SamplingOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    RunResult Run(RunHost& host, int points, float interval, int channel, int simulation = 0)
    {
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = 2;
            e.m_nTechnique = 38;
            e.m_bSmplTest = simulation;
            e.m_nSamplingPoints = points;
            e.m_fSampleInterval = interval;
            e.m_fFrequency = 1000;
            e.m_fAmplitude = 0.05f;
            e.m_nSensIndex = 5;
            e.m_nSmplGain0 = 1;
            e.m_nSiMode = channel;
            e.m_link.OpenPort();
        });
    }
    // The codes of the frames from the last filter command before the start on.
    std::vector<int> RunCodes()
    {
        std::vector<int> codes;
        for (const TraceEntry& t : Select(instrument->Trace(), "CMD"))
            codes.push_back(t.Int("code"));
        const auto start = std::find(codes.begin(), codes.end(), 99);
        if (start == codes.end()) return {};
        auto from = start;
        while (from != codes.begin() && *from != 6) --from;
        return std::vector<int>(from, codes.end());
    }
};

TEST_F(SamplingOnInstrument, PointsAtTheInstrumentsClockAreStoredAndDrawn)
{
    RunHost host;
    const RunResult r = Run(host, 4096, 1e-5f, 0);
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.points, 4096);
    EXPECT_EQ(r.x[0], 0.0f);
    EXPECT_FLOAT_EQ(r.x[4095], 0.04095f);
    // The generator's sine through the cell: the readings swing both ways.
    const auto [lo, hi] = std::minmax_element(r.y.begin(), r.y.end());
    EXPECT_LT(*lo, 0.0f);
    EXPECT_GT(*hi, 0.0f);
    const auto& surface = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse());
    EXPECT_GT(surface.Ops().size(), 4096u);

    // Filters, sensitivity, the gain words, the current channel, the ranges, the start and the
    // channel again at the end.
    const std::vector<int> codes = RunCodes();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + 4), (std::vector<int>{6, 0, 8, 47}));
    const auto start = std::find(codes.begin(), codes.end(), 99);
    EXPECT_EQ(*(start - 1), 9);
    ASSERT_NE(start + 1, codes.end());
    EXPECT_EQ(*(start + 1), 47);
    const auto starts = Select(instrument->Trace(), "CMD", 99);
    ASSERT_EQ(starts.size(), 1u);
    const std::vector<int> w = starts[0].Words();
    ASSERT_EQ(w.size(), 17u);
    EXPECT_EQ(w[7], 4096);
    EXPECT_EQ(w[8], 65526); // settling reload below 10 kHz
    EXPECT_EQ(w[9], 64792); // 256 - 1000, as 16 bits
    EXPECT_EQ(w[10], 1);
    EXPECT_EQ(w[11], 0);
    EXPECT_EQ(w[12], 2);   // acquisition mode
    EXPECT_EQ(w[13], 256); // readings per point
    // The gain words before the start ("Gain 3" is not sent).
    const auto frames = Select(instrument->Trace(), "CMD");
    std::vector<int> gains;
    for (const TraceEntry& t : frames) {
        if (t.Int("code") == 99) break;
        if (t.Int("code") == 8) gains = t.Words();
    }
    EXPECT_EQ(gains, (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SamplingOnInstrument, ShortIntervalAndAChannelWithoutSwitch)
{
    RunHost host;
    const RunResult r = Run(host, 64, 1e-6f, 2);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 64);
    const auto starts = Select(instrument->Trace(), "CMD", 99);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].Words()[9], 156);
    EXPECT_EQ(starts[0].Words()[11], 1);
    // "i1" switches neither input before the start; 47 comes at the end.
    const std::vector<int> codes = RunCodes();
    const auto start = std::find(codes.begin(), codes.end(), 99);
    EXPECT_EQ(std::count(codes.begin(), start, 47) + std::count(codes.begin(), start, 48), 0);
    ASSERT_NE(start + 1, codes.end());
    EXPECT_EQ(*(start + 1), 47);
}

TEST_F(SamplingOnInstrument, SimulationReportsItsDividerWithoutTheInstrument)
{
    RunHost host;
    const RunResult r = Run(host, 4096, 1e-5f, 0, 1);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 2048);
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Requests()[0].caption, "Inform");
    EXPECT_EQ(boxes.Texts()[0].rfind("error=", 0), 0u) << boxes.Texts()[0];
    EXPECT_NE(boxes.Texts()[0].find("Best frequency divider="), std::string::npos);
    EXPECT_EQ(boxes.Texts()[1].rfind("m_iNN=2048  freq=", 0), 0u) << boxes.Texts()[1];
    EXPECT_NE(boxes.Texts()[1].find("iCnt=131072"), std::string::npos);
    // The sample interval is that of the divider found, the averaged record keeps the first
    // record's times, and a whole number of periods averages to the sine itself.
    const float si = r.sampleInterval;
    EXPECT_GT(si, 0.0f);
    EXPECT_FLOAT_EQ(r.x[2047], 2047 * si);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD").empty())
        << "the simulation talks to no instrument";
}

} // namespace
