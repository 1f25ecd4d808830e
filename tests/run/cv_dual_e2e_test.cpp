// Two-channel sweeps against vnk-instrument's couple: a collector electrode beside the
// working electrode, the auxiliary voltage, the swapped-electrode form, both channels' point
// counts and arrangement, their start words, and the graphical quiet time before a run.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "platform/RecordingSurface.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/LinkFailedText.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

void SweepParameters(CRunEngine& e)
{
    vnk::test::RedoxCvParameters(e);
    e.m_fSensitivity2 = 1e-5f;
    e.m_nSensIndex2 = 4;
}

// Electrode 2 on at a constant potential: a collector at 0 V, below the couple's E0.
void Collector(CRunEngine& e)
{
    e.m_bE2On = 1;
    e.m_fSecondE = e.m_fStepE[1] = 0;
}

class DualOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    RunResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more)
    {
        return host.Run([&](CRunEngine& e) {
            SweepParameters(e);
            more(e);
            e.m_link.OpenPort();
        });
    }
};

// Both channels share the potentials; the generator's anodic wave comes back cathodic on
// the collector.
void ExpectGeneratorAndCollector(const RunResult& r)
{
    ASSERT_EQ(r.x2.size(), r.x.size());
    ASSERT_EQ(r.y2.size(), r.y.size());
    for (size_t k = 0; k < r.x.size(); ++k) ASSERT_EQ(r.x2[k], r.x[k]) << k;
    const auto top = std::max_element(r.y.begin(), r.y.end());
    const auto collected = std::min_element(r.y2.begin(), r.y2.end());
    EXPECT_GT(*top, 1.5e-5);
    EXPECT_LT(*collected, -0.15 * *top);
    EXPECT_GT(*collected, -0.45 * *top);
}

TEST_F(DualOnInstrument, ModesByRateGiveBothChannelsWithTheirPointCounts)
{
    struct Case {
        bool swap;
        float rate;
        int autoSens;
        int mode;
    };
    // 19200 baud: u = 2 x rate against 0.5001 V/s.
    const Case cases[] = {
        {false, 0.1f, 0, 44}, {false, 0.2f, 0, 42}, {false, 0.3f, 0, 41}, {false, 0.1f, 1, 54},
        {true, 0.1f, 0, 64},  {true, 0.2f, 0, 62},  {true, 0.3f, 0, 61},  {true, 0.1f, 1, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.swap ? "swap " : "dual ") << c.rate << " V/s, autosens " << c.autoSens);
        RunHost host;
        const RunResult r = Run(host, [&](CRunEngine& e) {
            Collector(e);
            e.m_bSwapElectrodes = c.swap;
            e.m_fScanRate = c.rate;
            e.m_bAutoSens = c.autoSens;
        });
        ASSERT_EQ(r.returned, 1) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(r.acqMode, c.mode);
        EXPECT_EQ(r.points, 1500);
        ExpectGeneratorAndCollector(r);
        const std::vector<int> w = LastFrame(13);
        ASSERT_EQ(w.size(), 37u);
        EXPECT_EQ(w[19], c.mode);
        EXPECT_EQ(w[34], 1); // second current
        EXPECT_EQ(w[35], 0);
        if (c.swap) {
            // Electrode 2 sweeps in -1 mV steps of the bias scale, one point more announced.
            EXPECT_EQ(w[15] + 65536 * w[16], 1501);
            EXPECT_EQ(w[29], 1); // the interval in whole millivolts
            EXPECT_EQ(w[20], 1);
            const int32_t step = int32_t(uint32_t(w[3]) | (uint32_t(w[4]) << 16));
            EXPECT_NEAR(step, -0.001 * 3276.8 / 1.02564 * 65536, 100); // -1 mV in 16.16
            EXPECT_EQ(w[17], 500);                                     // first segment in points
            EXPECT_EQ(w[18], 1000);
        } else {
            EXPECT_EQ(w[15] + 65536 * w[16], 1500);
        }
    }
}

TEST_F(DualOnInstrument, SecondElectrodeFollowingTheScanSeesTheCoupleToo)
{
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) { e.m_bE2Scan = 1; });
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.y2.size(), 1500u);
    const float top1 = *std::max_element(r.y.begin(), r.y.end());
    const float top2 = *std::max_element(r.y2.begin(), r.y2.end());
    // Its own anodic wave, less what it collects of electrode 1's product.
    EXPECT_GT(top2, 0.4 * top1);
    EXPECT_LT(top2, top1);
    const auto s86 = Select(instrument->Trace(), "CMD", 86);
    EXPECT_NE(std::find_if(s86.begin(), s86.end(),
                           [](const auto& t) { return t.Words() == std::vector<int>{1}; }),
              s86.end());
}

TEST_F(DualOnInstrument, AuxiliaryVoltageIsStoredInVoltsBesideTheCurrent)
{
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) { e.m_bAuxRecording = 1; });
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.acqMode, 44);
    ASSERT_EQ(r.points, 1500);
    ASSERT_EQ(r.y2.size(), 1500u);
    // The auxiliary input carries the electrode's potential: channel 2 follows X.
    for (size_t k = 0; k < r.x.size(); k += 50) EXPECT_NEAR(r.y2[k], r.x[k], 0.003) << k;
    EXPECT_EQ(LastFrame(13)[34], 2);
    // Its plot is titled as a voltage.
    const auto texts = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse()).Texts();
    EXPECT_NE(
        std::find_if(texts.begin(), texts.end(),
                     [](const std::string& t) { return t.find("Voltage") != std::string::npos; }),
        texts.end());
}

TEST_F(DualOnInstrument, RetrieveFileHoldsThreeFieldsOfEveryPoint)
{
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = Run(host, [](CRunEngine& e) { Collector(e); });
    ASSERT_EQ(r.points, 1500);
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.RecordFloats(), 3);
    ASSERT_EQ(file.records.size(), size_t(r.points));
    for (size_t k = 0; k < file.records.size(); ++k) {
        ASSERT_EQ(file.records[k][0], r.x[k]) << k;
        ASSERT_EQ(file.records[k][1], r.y[k]) << k;
        ASSERT_EQ(file.records[k][2], r.y2[k]) << k;
    }
}

TEST_F(DualOnInstrument, StoppedRunKeepsBothChannelsOfTheSamePoints)
{
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "swap" : "dual");
        RunHost host;
        host.onPump = [](const CRunEngine& e) {
            if (e.m_nPoints >= 100) g_bStopRequest = 1;
        };
        const RunResult r = Run(host, [&](CRunEngine& e) {
            Collector(e);
            e.m_bSwapElectrodes = swap;
        });
        g_bStopRequest = 0;
        EXPECT_TRUE(r.stopped);
        EXPECT_GE(r.points, 100);
        EXPECT_LT(r.points, 400);
        ASSERT_EQ(r.y2.size(), size_t(r.points));
        for (size_t k = 0; k < r.x.size(); ++k) ASSERT_EQ(r.x2[k], r.x[k]) << k;
        EXPECT_EQ(r.cycles, 1);
    }
}

TEST_F(DualOnInstrument, SwappedElectrodesReverseOnRequest)
{
    // Slow enough that the host keeps up with the stream when it asks for the reversal.
    instrument.reset();
    instrument = std::make_unique<InstrumentProcess>(
        std::vector<std::string>{"--redox", "--cdl", "0", "--speed", "3"});
    ASSERT_TRUE(instrument->Started()) << instrument->Error();
    RunHost host;
    bool sent = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!sent && e.m_nPoints > 200) {
            g_bReverseRequest = 1;
            sent = true;
        }
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        Collector(e);
        e.m_bSwapElectrodes = 1;
    });
    EXPECT_TRUE(r.reversed);
    ASSERT_GT(r.points, 400);
    const auto top = std::max_element(r.x.begin(), r.x.end());
    EXPECT_LT(*top, 0.45); // turned before the 0.5 V vertex
    EXPECT_GT(*top, 0.2);
}

TEST_F(DualOnInstrument, GraphicalQuietTimePlotsTheReadingsAndStopsStoringAtTheDataLength)
{
    // A short data length: the quiet time takes more readings than it can keep. It is ended
    // (as Run Experiment ends a wait) once the instrument has given 24 readings in it, twice
    // the 16 kept, however long a loaded machine takes over them.
    RunHost host;
    int most = 0;
    float quietXMax = 0;
    size_t readingsBefore = 0;
    bool ended = false;
    const auto readings = [this] { return Select(instrument->Trace(), "CMD", 7).size(); };
    host.onPump = [&](const CRunEngine& e) {
        most = std::max(most, int(e.m_nQuietPoints));
        if (e.m_nQuietPoints > 0 && e.m_nPoints == 0)
            quietXMax = std::max(quietXMax, e.m_graph.m_fXMax);
        if (e.m_nQuietPoints == 1 && readingsBefore == 0) readingsBefore = readings();
        if (readingsBefore > 0 && !ended && readings() >= readingsBefore + 24) {
            g_bSkipWaitRequest = 1;
            ended = true;
        }
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fQuietTime = 60;
        e.m_nQuietDisplay = 2;
        e.m_nDataLength = 16;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(ended) << "the quiet time ended before 24 readings";
    EXPECT_EQ(most, 16);
    EXPECT_FLOAT_EQ(quietXMax, 60); // the plot's time axis is the quiet time
    const auto& surface = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse());
    const auto texts = surface.Texts();
    auto has = [&](const char* word) {
        return std::find_if(texts.begin(), texts.end(), [&](const std::string& t) {
                   return t.find(word) != std::string::npos;
               }) != texts.end();
    };
    EXPECT_TRUE(has("Time"));
    EXPECT_TRUE(has("Current"));
    EXPECT_GT(surface.OpsOf(vnk::DrawOp::Line).size(), 16u);
}

} // namespace

namespace {

class FastLinkDual : public DualOnInstrument {
protected:
    void SetUp() override
    {
        instrument = vnk::test::StartCellInstrument({"--baud", "115200"}, true);
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
    }
};

// The set-up rules of the two forms: stored modes by rate at 115200 baud, the interval
// limits, the window widened to whole intervals at its far vertex.
TEST_F(FastLinkDual, IntervalWindowAndStoredModesFollowTheRules)
{
    struct Case {
        bool swap;
        float rate, interval, low, high;
        int mode;
        float sampleInterval, highE;
        int points;
    };
    // clang-format off
    const Case cases[] = {
        {true, 2, 0.001f, -0.5f, 0.5f, 61, 0.001f, 0.5f, 1500},
        {true, 6, 0.001f, -0.5f, 0.5f, 60, 0.001f, 0.5f, 1500},
        {true, 0.1f, 0.0005f, -0.5f, 0.5f, 64, 0.001f, 0.5f, 1500},   // at least 1 mV
        {true, 0.1f, 0.0015f, -0.5f, 0.5f, 64, 0.0015f, 0.5005f, 1000}, // not brought to mV
        {true, 0.1f, 0.001f, 0, 0.5004f, 64, 0.001f, 0.501f, 1002},     // widened to 501 intervals
        {false, 50, 0.001f, -3.5f, 3.5f, 41, 0.002f, 3.5f, 5250},       // 0.2 mV steps above 25 V/s
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.swap ? "swap " : "dual ") << c.rate << " V/s, " << c.interval
                     << " V, window " << c.low << " to " << c.high);
        RunHost host;
        const RunResult r = Run(host, [&](CRunEngine& e) {
            Collector(e);
            e.m_bSwapElectrodes = c.swap;
            e.m_fScanRate = c.rate;
            e.m_fSampleInterval2 = c.interval;
            e.m_fLowE = c.low;
            e.m_fHighE = c.high;
            e.m_fInitE = std::max(c.low, 0.0f);
        });
        ASSERT_EQ(r.returned, 1) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
        EXPECT_EQ(r.acqMode, c.mode);
        EXPECT_FLOAT_EQ(r.sampleInterval, c.sampleInterval);
        EXPECT_NEAR(r.highE, c.highE, 1e-5);
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(r.y2.size(), size_t(r.points));
    }
}

TEST_F(DualOnInstrument, SilencedInstrumentKeepsBothChannelsOfThePointsRead)
{
    RunHost host;
    bool muted = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!muted && e.m_nPoints > 200) {
            muted = true;
            instrument->Control("mute");
        }
    };
    const RunResult r = Run(host, [](CRunEngine& e) { Collector(e); });
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_GE(r.points, 200);
    EXPECT_LT(r.points, 1500);
    ASSERT_EQ(r.y2.size(), size_t(r.points));
    EXPECT_LT(*std::min_element(r.y2.begin(), r.y2.end()), 0); // the collector's data came too
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
}

} // namespace
