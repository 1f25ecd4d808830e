// Repetitive and multiplexer runs through the document: each run through Run Experiment (its
// procedure replaced by a quick fake), the numbered files on disk, the mean, the prompts
// between runs, the questions before a series, Stop and Cancel, and the channel switch.
#include "NoScanHost.h"
#include "SeriesHarness.h"

#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "document/RunSeries.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "run/CRunEngine.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/LoopbackInstrument.h"
#include "support/PrivateDisk.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using namespace vnk::test;

// Points in one fake run. A series file read back from disk, and the mean of such files, must hold
// the same number.
constexpr int kSeriesPoints = 100;

// Run k gives y_i = k * (i + 1) uA; Stop is pressed during run `stopAt`, and run `refuseAt`
// is refused by the engine.
struct FakeRuns {
    // SetUp fills this in once the document exists. The fake procedure uses it solely to press
    // Stop.
    CRoDoc* doc = nullptr;
    // The count goes up before it is compared, so the first run is number 1 and -1 matches no run:
    // by default nothing is stopped or refused.
    int count = 0, stopAt = -1, refuseAt = -1;
    CRoDoc::RunProcedure old;
    FakeRuns()
    {
        // The procedure keeps a pointer to this object, so it must be taken out again before the
        // object goes. It returns 0 for a refused run and 1 for one that took place.
        old = CRoDoc::SetRunProcedure([this](CRunEngine& e, vnk::DrawSurface*) {
            ++count;
            // A refused run still uses up its number, but leaves the engine's points untouched.
            if (count == refuseAt) return 0;
            e.m_nPoints = kSeriesPoints;
            for (int i = 0; i < kSeriesPoints; ++i) {
                e.m_pfX[i] = 0.01f * float(i);
                e.m_pfY[i] = float(count) * float(i + 1) * 1e-6f;
            }
            // Stop comes after the points are filled in, so a stopped run still leaves its 100
            // points behind. That lets a test tell "stopped" from "refused".
            if (count == stopAt) doc->OnStopRun();
            return 1;
        });
    }
    // The run procedure is shared by the whole process, so the earlier one goes back in for
    // whatever test follows.
    ~FakeRuns() { CRoDoc::SetRunProcedure(old); }
};

// Joins a document to a loopback instrument, recorded message boxes and scripted series windows.
// The host is installed before the document is made and stays until the document is gone. Both
// series share the base name B in the test's own folder.
struct SeriesTest : ::testing::Test {
    void SetUp() override
    {
        FreshSettings();
        oldHost = CRoDocHost::Install(&host);
        doc = std::make_unique<CRoDoc>();
        doc->m_nTechnique = 0; // cyclic voltammetry
        instrument = std::make_unique<LoopbackInstrument>();
        // The link is simply declared up here; no connect step is run through the document.
        g_bLinkOk = 1;
        runs.doc = doc.get();
        base = folder.File("B");
        windows.repetitive.m_strBaseFileName = base;
        windows.multiplexer.m_strBaseFileName = base;
        // Tests compare the complete list of boxes, so whatever setting up may have recorded is
        // dropped first.
        boxes.Clear();
    }
    void TearDown() override
    {
        // The document goes first, while its instrument and host are still there. The port is
        // closed and the link flag cleared afterwards, because these are globals that would
        // otherwise leak into the next test.
        doc.reset();
        instrument.reset();
        CloseComPort();
        g_bLinkOk = 0;
        CRoDocHost::Install(oldHost);
    }
    // Sets these four values on every call, so none is left over from an earlier series in the
    // same test. The base name and the report flag are not touched; tests set those directly.
    void Repetitive(int runCount, int promptMode = 0, int interval = 0, bool average = false)
    {
        windows.repetitive.m_nRepRuns = runCount;
        windows.repetitive.m_nRepPromptMode = promptMode;
        windows.repetitive.m_nRepInterval = interval;
        windows.repetitive.m_bRepAverage = average;
        doc->OnRepetitiveRuns();
    }
    // Y of a data file of the series (empty when it does not exist).
    std::vector<float> FileY(const std::string& name)
    {
        // A reader of its own, apart from the document, so the result shows what is on disk and
        // not what the document holds in memory. Messages are off to keep the recorded boxes
        // limited to those of the series.
        CDataFile f(g_nDataLength);
        f.m_nFileId = kDataFileId;
        f.m_bShowMessages = false;
        f.m_strPathName = name;
        // A file that cannot be read gives an empty vector too, so tests check the size before
        // they index into it.
        if (!vnk::FileExists(name) || !f.OpenAndRead()) return {};
        return std::vector<float>(f.m_pfY, f.m_pfY + f.m_nPoints);
    }
    // Looks for a fixed list of names and returns those found in list order, so a test can compare
    // directly. A test that produces other numbers has to add them here.
    std::vector<std::string> Files()
    {
        std::vector<std::string> out;
        for (const char* n :
             {"B0.bin", "B1.bin", "B2.bin", "B3.bin", "B4.bin", "B5.bin", "B7.bin", "BRep.txt"})
            if (vnk::FileExists(folder.File(n))) out.push_back(n);
        return out;
    }

    TempFolder folder;
    PromptRecorder boxes;
    NoScanHost host;
    CRoDocHost* oldHost = nullptr;
    SeriesWindows windows;
    FakeRuns runs;
    std::unique_ptr<CRoDoc> doc;
    std::unique_ptr<LoopbackInstrument> instrument;
    std::string base;
};

TEST_F(SeriesTest, ThreeRunsWithAveragingGiveNumberedFilesTheirMeanAndTheLastFileAsPresentData)
{
    Repetitive(3, 0, 0, true);
    EXPECT_EQ(windows.Runs(), 3);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(Files(), (std::vector<std::string>{"B0.bin", "B1.bin", "B2.bin", "B3.bin"}));
    const std::vector<float> y2 = FileY(folder.File("B2.bin")), mean = FileY(folder.File("B0.bin"));
    ASSERT_EQ(y2.size(), size_t(kSeriesPoints));
    ASSERT_EQ(mean.size(), size_t(kSeriesPoints));
    // First, middle and last point. At i = 50 the runs give 51, 102 and 153 uA, whose mean of 102
    // uA equals run 2; hence the same expected value on both lines.
    for (int i : {0, 50, 99}) {
        EXPECT_FLOAT_EQ(y2[size_t(i)], 2.0f * float(i + 1) * 1e-6f);
        EXPECT_FLOAT_EQ(mean[size_t(i)], 2.0f * float(i + 1) * 1e-6f); // (1 + 2 + 3) / 3
    }
    // The mean is the present data, titled by its file; the series is over.
    EXPECT_EQ(doc->m_strDataTitle, folder.File("B0.bin"));
    // Index 9 is the tenth point: 2 * 10 uA, the mean and not the 30 uA of the last run.
    EXPECT_FLOAT_EQ(doc->m_pfDataY[9], 2.0f * 10e-6f);
    EXPECT_EQ(doc->m_nDataPoints, kSeriesPoints);
    EXPECT_EQ(doc->m_bDataSaved, 1);
    EXPECT_EQ(doc->m_bSeriesRunning, 0);
    EXPECT_GE(boxes.Beeps(), 1);
}

TEST_F(SeriesTest, PromptsBeforeRunsFollowThePromptMode)
{
    // The expected prompts show the rules: an interval is waited out between runs and not before
    // the first, prompt mode 1 takes precedence over an interval, and the trigger mode asks before
    // the first run as well.
    struct Case {
        int mode, interval;
        std::vector<std::string> shown;
    } cases[] = {
        {0, 0, {}},
        {0, 5, {"interval 2/3 5s", "interval 3/3 5s"}},
        {1, 5, {"run 2/3", "run 3/3"}},
        {2, 0, {"trigger 1/3", "trigger 2/3", "trigger 3/3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10 + c.interval);
        // A fresh recorder for each case, so its prompts and run count start from nothing. The
        // Repetitive helper is not used here because it writes to the fixture's windows.
        SeriesWindows local;
        local.repetitive = windows.repetitive;
        local.repetitive.m_nRepRuns = 3;
        local.repetitive.m_nRepPromptMode = c.mode;
        local.repetitive.m_nRepInterval = c.interval;
        // With no base name no files are left behind, so a later case meets no question about
        // overwriting and one Yes is enough.
        local.repetitive.m_strBaseFileName.clear();
        boxes.Answer(vnk::IDYES); // go on without saving
        doc->OnRepetitiveRuns();
        EXPECT_EQ(local.Shown(), c.shown);
        EXPECT_EQ(local.Runs(), 3);
    }
}

TEST_F(SeriesTest, QuestionsBeforeTheSeries)
{
    // Without a base name nothing is saved, and only Yes runs the series.
    windows.repetitive.m_strBaseFileName.clear();
    boxes.Answer(vnk::IDNO);
    Repetitive(2);
    EXPECT_EQ(windows.Runs(), 0);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              "No file base name is given. Data will not be saved. Do you still want to continue?");
    EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
    boxes.Answer(vnk::IDYES);
    Repetitive(2);
    EXPECT_EQ(windows.Runs(), 2);
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");

    // Existing numbered files, the mean's among them, are counted; No keeps them.
    std::ofstream(folder.File("B0.bin")) << "x";
    // The content does not matter, as the question counts names that exist. Averaging is off in
    // this series, yet B0.bin counts: of B0, B1 and B2, two are there.
    std::ofstream(folder.File("B2.bin")) << "x";
    boxes.Clear();
    boxes.Answer(vnk::IDNO);
    windows.repetitive.m_strBaseFileName = base + ".bin"; // typed with its extension
    Repetitive(2);
    // The run count adds up over the whole test: still 2 from the series before, so this one ran
    // nothing. After the Yes below it becomes 4.
    EXPECT_EQ(windows.Runs(), 2);
    ASSERT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "2 files will be overridden. Do you still want to continue?"}));
    // The extension is stripped even though the series was declined; otherwise the files would be
    // named after "B.bin".
    EXPECT_EQ(doc->m_strBaseFileName, base);
    boxes.Answer(vnk::IDYES);
    Repetitive(2);
    EXPECT_EQ(windows.Runs(), 4);
    // The one-byte placeholder has been replaced by a real data file.
    EXPECT_EQ(FileY(folder.File("B2.bin")).size(), size_t(kSeriesPoints));
}

TEST_F(SeriesTest, StopEndsTheSeriesAndTheReportListsTheSavedRuns)
{
    // Runs 1 and 2 are saved, run 3 is stopped and not saved, runs 4 and 5 never start. Averaging
    // is on, but a series cut short writes no mean, so B0.bin is absent.
    runs.stopAt = 3;
    windows.repetitive.m_bRepReport = 1;
    Repetitive(5, 0, 0, true);
    EXPECT_EQ(windows.Runs(), 3);
    EXPECT_EQ(Files(), (std::vector<std::string>{"B1.bin", "B2.bin", "BRep.txt"}));
    std::ifstream report(folder.File("BRep.txt"));
    std::string line;
    std::vector<std::string> names;
    while (std::getline(report, line)) names.push_back(line.substr(0, line.find('\t')));
    EXPECT_EQ(names, (std::vector<std::string>{folder.File("B1.bin"), folder.File("B2.bin")}));
    // The stopped run's points are the present data, as after a single stopped run.
    EXPECT_FLOAT_EQ(doc->m_pfDataY[0], 3e-6f);
    // A stopped run has no file, so the title and the saved flag must both say that these points
    // exist in memory alone.
    EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");
    EXPECT_EQ(doc->m_bDataSaved, 0);
    EXPECT_EQ(doc->m_bSeriesRunning, 0);
}

TEST_F(SeriesTest, RefusedRunOrCancelledPromptEndsTheSeries)
{
    runs.refuseAt = 2;
    Repetitive(3);
    EXPECT_EQ(windows.Runs(), 2);
    EXPECT_EQ(Files(), (std::vector<std::string>{"B1.bin"}));

    runs.refuseAt = -1;
    // Numbering starts over, so the second series gives B1.bin the values of a first run again.
    runs.count = 0;
    // The first prompt comes before run 2, so run 1 is already done and saved when Cancel is
    // pressed: 2 runs from the series above plus 1 makes 3.
    windows.answers = {vnk::IDCANCEL};
    boxes.Answer(vnk::IDYES); // B1.bin exists
    Repetitive(3, 1);
    EXPECT_EQ(windows.Runs(), 3);
    EXPECT_EQ(windows.Shown(), (std::vector<std::string>{"run 2/3"}));
    EXPECT_EQ(doc->m_strDataTitle, folder.File("B1.bin"));
}

TEST_F(SeriesTest, CancelledTriggerWaitEndsTheInstrumentsWaitWithTheAbortByte)
{
    // The trigger prompt also comes before run 1, so OK lets that run go and Cancel meets the
    // second wait.
    windows.answers = {vnk::IDOK, vnk::IDCANCEL};
    Repetitive(3, 2);
    EXPECT_EQ(windows.Runs(), 1);
    EXPECT_EQ(windows.Shown(), (std::vector<std::string>{"trigger 1/3", "trigger 2/3"}));
    // The trace is watched with a time limit, as the byte may arrive after the series has
    // returned.
    EXPECT_TRUE(instrument->WaitFor(
        [](const TraceEntry& e) { return e.kind == "BYTE" && e.Field("rx") == "1B"; }, 30000))
        << "no abort byte reached the instrument within 30 s";
    EXPECT_EQ(Files(), (std::vector<std::string>{"B1.bin"}));
}

TEST_F(SeriesTest, MultiplexerRunsTheCheckedChannelsAndSwitchesBeforeEach)
{
    windows.multiplexer.m_anChannels[2] = 1;
    windows.multiplexer.m_anChannels[6] = 1;
    windows.multiplexer.m_nPromptMode = 1;
    // A value unlike the number of channels, to show below that a multiplexer series leaves the
    // repetitive run count alone.
    doc->m_nRepRuns = 4;
    doc->OnMultiplexer();
    EXPECT_EQ(windows.Runs(), 2);
    // Channels number the prompts and the files: the second of two runs is shown as 7, not 2, and
    // nothing is asked before the first.
    EXPECT_EQ(windows.Shown(), (std::vector<std::string>{"run 7/7"}));
    EXPECT_EQ(Files(), (std::vector<std::string>{"B3.bin", "B7.bin"}));
    EXPECT_EQ(g_anMuxChannels[6], 1);
    EXPECT_EQ(doc->m_nRepRuns, 4);
    std::vector<std::vector<int>> words;
    for (const auto& e : Select(instrument->Trace(), "CMD", 109)) words.push_back(e.Words());
    // One command per run, in channel order. The high byte carries the channel: 0x03, then 0x07.
    EXPECT_EQ(words, (std::vector<std::vector<int>>{{0x0350}, {0x0710}}));
    EXPECT_EQ(doc->m_strDataTitle, folder.File("B7.bin"));
}

// With the unsaved-data warning on, a series without base name asks about the user's unsaved
// data before its first run only: its later runs replace its own earlier ones.
TEST_F(SeriesTest, SeriesAsksAboutUnsavedDataBeforeItsFirstRunOnly)
{
    const std::string noBase = "No file base name is given. Data will not be saved. Do you still "
                               "want to continue?";
    const std::string question = "Present data will be overridden!";
    const struct {
        const char* name;
        std::function<void()> start;
        int runs;
    } cases[] = {
        {"three repetitive runs", [this] { Repetitive(3); }, 3},
        {"two multiplexer channels",
         [this] {
             windows.multiplexer.m_anChannels[1] = 1;
             windows.multiplexer.m_anChannels[4] = 1;
             doc->OnMultiplexer();
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.repetitive.m_strBaseFileName.clear();
        windows.multiplexer.m_strBaseFileName.clear();
        // Both cases share the fixture's windows, so the runs of a case are counted as a
        // difference.
        const int before = windows.Runs();
        // Points that are present but not saved are what the warning is about. They are set up
        // again for each case, since the series before has left its own data.
        doc->m_nPoints = kSeriesPoints; // the user's run, not saved
        doc->m_bDataSaved = 0;
        g_bWarnUnsavedData = 1;
        boxes.Clear();
        c.start();
        g_bWarnUnsavedData = 0;
        EXPECT_EQ(windows.Runs() - before, c.runs);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{noBase, question}));
    }
    // Over saved data, no question at all.
    doc->m_bDataSaved = 1;
    g_bWarnUnsavedData = 1;
    boxes.Clear();
    Repetitive(2);
    g_bWarnUnsavedData = 0;
    // The question about the missing base name still comes. The second run replaces the unsaved
    // first one without asking.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{noBase}));
}

// A series on a full disk saves none of its runs: the older report stays byte for byte and a
// box says why no report was written.
TEST_F(SeriesTest, SeriesThatSavesNoRunKeepsTheOlderReport)
{
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    const std::vector<uint8_t> old{'o', 'l', 'd', ' ', 'r', 'e', 'p', 'o', 'r', 't', '\n'};
    // The older report has to be written before the disk is filled, or there would be no room for
    // it.
    ASSERT_TRUE(vnk::WriteFileBytes(disk.File("repRep.txt"), old));
    disk.Fill();
    windows.repetitive.m_strBaseFileName = disk.File("rep");
    windows.repetitive.m_bRepReport = 1;
    Repetitive(3);
    EXPECT_EQ(windows.Runs(), 3);
    const std::string full = vnk::CannotWriteText(ENOSPC);
    // A failed save does not end the series: each of the three runs shows its own box, and the
    // report's box follows once at the end.
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{full, full, full,
                                        "No run of this series was saved, so no report was "
                                        "written.\nThe older report " +
                                            disk.File("repRep.txt") + " is kept as it was."}));
    std::vector<uint8_t> now;
    ASSERT_TRUE(vnk::ReadFileBytes(disk.File("repRep.txt"), now));
    EXPECT_EQ(now, old);
}

TEST_F(SeriesTest, MultiplexerThatDoesNotAnswerEndsTheSeriesBeforeAnyRun)
{
    instrument->State().multiplexer = false;
    windows.multiplexer.m_anChannels[0] = 1;
    // A marker title: it must survive, because the failed channel switch comes before the run and
    // its present data are touched.
    doc->m_strDataTitle = "Earlier";
    doc->OnMultiplexer();
    EXPECT_EQ(windows.Runs(), 0);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No multiplexer found."}));
    EXPECT_EQ(doc->m_strDataTitle, "Earlier");
    EXPECT_EQ(doc->m_bSeriesRunning, 0);
}

} // namespace
