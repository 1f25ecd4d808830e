// Firmware upload into the emulated instrument's loader: echoes, progress, the baud rate
// restored on success and on failure, and a damaged image refused before the loader.
#include "FirmwareImages.h"
#include "link/CSerialLink.h"
#include "link/FirmwareUpload.h"
#include "link/LinkState.h"
#include "settings/ProcessGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vnk::test;

struct Progress : FirmwareUploadObserver {
    std::vector<int> positions;
    int waits = 0, normals = 0;
    void SetProgress(int p) override { positions.push_back(p); }
    void SetWaitCursor(bool wait) override { (wait ? waits : normals)++; }
};

struct FirmwareE2E : ::testing::Test {
    void SetUp() override
    {
        instrument = std::make_unique<InstrumentProcess>(std::vector<std::string>{"--speed", "10"});
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
        ResetProcessGlobals();
        ResetLinkState();
        g_nComPort = 3;
        g_bFastBaud = 1;
        link.m_bReportErrors = 0;
        ASSERT_EQ(link.OpenPort(), 1);
        ASSERT_EQ(g_hComPort->Baud(), 115200);
    }
    void TearDown() override
    {
        CloseComPort();
        g_bLinkOk = 0;
    }
    std::vector<TraceEntry> Loader() { return Select(instrument->Trace(), "LOADER"); }

    TempFolder folder;
    std::unique_ptr<InstrumentProcess> instrument;
    CSerialLink link;
    PromptRecorder boxes;
    Progress progress;
};

TEST_F(FirmwareE2E, ImageUploadsIntoTheLoader)
{
    const std::string text = HexImage(12);
    WriteTextFile(folder.File("prog.hex"), text);
    ASSERT_EQ(UploadFirmware(link, 2, folder.File("prog.hex"), &progress), kFwOk);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Upload successful."}));
    EXPECT_EQ(g_hComPort->Baud(), 115200);
    ASSERT_TRUE(instrument->WaitFor(
        [](const TraceEntry& e) { return e.kind == "LOADER" && e.Has("ok"); }, 30000))
        << "the loader did not report the image within 30 s";
    const auto entries = Loader();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(entries[0].Has("entered"));
    EXPECT_EQ(entries[1].Int("records"), 13);
    EXPECT_EQ(entries[1].Int("data"), 12 * 16);
    // Everything up to the end record's carriage return; its line feed reaches the idle instrument.
    EXPECT_EQ(entries[1].Int("bytes"), int(text.size()) - 1);
    EXPECT_EQ(entries[1].Int("bad"), 0);
    ASSERT_FALSE(progress.positions.empty());
    EXPECT_EQ(progress.positions.front(), 0);
    EXPECT_EQ(progress.positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.positions.begin(), progress.positions.end()));
    EXPECT_EQ(progress.waits, 1);
    EXPECT_EQ(progress.normals, 1);
    // The instrument is back to normal operation: the next handshake is acknowledged.
    EXPECT_EQ(link.Handshake(), 1);
}

TEST_F(FirmwareE2E, DamagedImageNeverEntersTheLoader)
{
    std::string text = HexImage(6);
    text[12] = text[12] == 'A' ? 'B' : 'A';
    WriteTextFile(folder.File("bad.hex"), text);
    EXPECT_EQ(UploadFirmware(link, 2, folder.File("bad.hex"), &progress), kFwNotProper);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"This is not a proper file."}));
    EXPECT_EQ(g_hComPort->Baud(), 115200);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 110).empty());
}

TEST_F(FirmwareE2E, SilentLoaderFailsAndRestoresTheBaudRate)
{
    WriteTextFile(folder.File("prog.hex"), HexImage(4));
    ASSERT_TRUE(instrument->Control("mute"));
    EXPECT_EQ(
        UploadFirmware(link, 2, folder.File("prog.hex"), &progress, LoaderTimeouts{300, 100, 300}),
        kFwDownloadFailed);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Error 1.", "Failed to download."}));
    EXPECT_EQ(boxes.Requests()[0].caption, "Information");
    EXPECT_EQ(g_hComPort->Baud(), 115200);
    EXPECT_EQ(progress.normals, 1);
}

TEST_F(FirmwareE2E, SlowLinkKeepsItsBaudRate)
{
    g_bFastBaud = 0;
    ASSERT_EQ(link.OpenPort(), 1);
    WriteTextFile(folder.File("prog.hex"), HexImage(3));
    EXPECT_EQ(UploadFirmware(link, 2, folder.File("prog.hex"), &progress), kFwOk);
    EXPECT_EQ(g_hComPort->Baud(), 19200);
}

} // namespace
