// Repetitive and multiplexer runs against vnk-instrument: cyclic voltammograms of its redox
// couple run one after the other through the document, saved as numbered files with their
// mean and the report; Stop during a run ends the series; the multiplexer's channel words
// on the wire.
#include "SeriesHarness.h"

#include "control/RunRequests.h"
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "platform/Ticks.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {

using namespace vnk::test;

struct SeriesOnInstrument : DocumentOnInstrument {
    void Start(const char* speed = "25")
    {
        StartOnPort({"--redox", "--cdl", "0", "--speed", speed});
        // A cyclic voltammogram from 0 V to 0.5 V and back to 0.2 V: 800 points.
        doc->m_nTechnique = 0;
        doc->m_fInitE = 0;
        doc->m_fHighE = 0.5f;
        doc->m_fLowE = 0.2f;
        doc->m_fScanRate = 0.5f;
        doc->m_fSampleInterval = 0.001f;
        doc->m_fSampleInterval2 = 0.001f;
        doc->m_fSegments = 2;
        doc->m_fSweepSegments = 2;
        doc->m_fInitPN = 1;
        doc->m_fSensitivity = 1e-5f;
        doc->m_nSensitivityIndex = 4;
        doc->m_fQuietTime = 0;
        base = folder.File("cv");
        windows.repetitive.m_strBaseFileName = base;
        windows.multiplexer.m_strBaseFileName = base;
    }
    void TearDown() override
    {
        vnk::SetMessagePump(nullptr);
        DocumentOnInstrument::TearDown();
    }
    std::vector<float> FileY(int k)
    {
        CDataFile f(g_nDataLength);
        f.m_nFileId = kDataFileId;
        f.m_strPathName = base + std::to_string(k) + ".bin";
        if (!vnk::FileExists(f.m_strPathName) || !f.OpenAndRead()) return {};
        return std::vector<float>(f.m_pfY, f.m_pfY + f.m_nPoints);
    }
    std::vector<std::string> ReportLines()
    {
        std::ifstream in(base + "Rep.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    SeriesWindows windows;
    std::string base;
};

TEST_F(SeriesOnInstrument, ThreeAveragedRunsGiveTheirFilesTheMeanAndTheReport)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    windows.repetitive.m_nRepRuns = 3;
    windows.repetitive.m_bRepAverage = 1;
    windows.repetitive.m_bRepReport = 1;
    g_bCathodicPositive = 0; // the couple's oxidation current counts positive
    doc->OnRepetitiveRuns();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(windows.Runs(), 3);
    std::vector<std::vector<float>> runs;
    for (int k = 1; k <= 3; ++k) {
        runs.push_back(FileY(k));
        ASSERT_EQ(runs.back().size(), 800u) << k;
    }
    const std::vector<float> mean = FileY(0);
    ASSERT_EQ(mean.size(), 800u);
    for (size_t i : {100u, 400u, 700u})
        EXPECT_NEAR(mean[i], (double(runs[0][i]) + runs[1][i] + runs[2][i]) / 3, 1e-12) << i;
    // The couple's anodic peak near 0.23 V in every run, one line per run.
    const std::vector<std::string> lines = ReportLines();
    ASSERT_EQ(lines.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        const std::string& line = lines[size_t(k - 1)];
        EXPECT_EQ(line.rfind(base + std::to_string(k) + ".bin\t", 0), 0u) << line;
        EXPECT_NE(line.find("Ep (V) = 0.2"), std::string::npos) << line;
        EXPECT_NE(line.find("ip (A) = "), std::string::npos) << line;
    }
    EXPECT_EQ(doc->m_strDataTitle, base + "0.bin");
}

TEST_F(SeriesOnInstrument, StopDuringTheSecondRunEndsTheSeries)
{
    ASSERT_NO_FATAL_FAILURE(Start("2")); // each sweep takes 0.8 s
    // Stop is pressed 0.2 s after the second run's sweep began to stream.
    uint32_t streaming = 0;
    vnk::SetMessagePump([&] {
        if (!doc->m_bRunning || windows.Runs() != 2) return;
        if (streaming == 0) {
            int starts = 0;
            for (const auto& e : Select(instrument->Trace(), "STREAM"))
                if (e.Has("start") && e.Field("name") != "trigger-wait") ++starts;
            if (starts == 2) streaming = vnk::GetTickCount();
        } else if (vnk::GetTickCount() - streaming >= 200) {
            doc->OnStopRun();
        }
    });
    windows.repetitive.m_nRepRuns = 4;
    windows.repetitive.m_bRepAverage = 1;
    doc->OnRepetitiveRuns();
    EXPECT_EQ(windows.Runs(), 2);
    EXPECT_EQ(FileY(1).size(), 800u);
    EXPECT_FALSE(vnk::FileExists(base + "2.bin"));
    EXPECT_FALSE(vnk::FileExists(base + "0.bin"));
    // The stopped run's points stay as the present data.
    EXPECT_GT(doc->m_nDataPoints, 0);
    EXPECT_LT(doc->m_nDataPoints, 800);
    EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");
}

TEST_F(SeriesOnInstrument, MultiplexerSwitchesToChannelsThreeAndSeven)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    windows.multiplexer.m_anChannels[2] = 1;
    windows.multiplexer.m_anChannels[6] = 1;
    doc->OnMultiplexer();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(windows.Runs(), 2);
    EXPECT_EQ(FileY(3).size(), 800u);
    EXPECT_EQ(FileY(7).size(), 800u);
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& e : Select(instrument->Trace(), "CMD", 109)) frames.push_back(e.Bytes("rx"));
    EXPECT_EQ(frames, (std::vector<std::vector<uint8_t>>{{109, 0, 1, 0, 0x50, 0x03},
                                                         {109, 0, 1, 0, 0x10, 0x07}}));
}

} // namespace
