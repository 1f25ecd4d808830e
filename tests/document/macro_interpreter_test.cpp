// The macro interpreter on a document: loops, runs through Run Experiment (the engine's
// procedure replaced by a quick fake), numbered files, the keyword effects, the ends of a
// macro, and the document kept open while its macro runs.
#include "NoScanHost.h"
#include "SeriesHarness.h"

#include "document/CRoDoc.h"
#include "document/MacroServices.h"
#include "document/MacroTargets.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "link/LinkState.h"
#include "macro/MacroKeywords.h"
#include "platform/Paths.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/LoopbackInstrument.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

using namespace vnk::test;

constexpr int kPoints = 50;

struct MacroTest : ::testing::Test {
    void SetUp() override
    {
        FreshSettings();
        oldHost = CRoDocHost::Install(&host);
        doc = std::make_unique<CRoDoc>();
        doc->m_nTechnique = TECH_CV; // a technique with a run procedure
        instrument = std::make_unique<LoopbackInstrument>();
        g_bLinkOk = 1;
        oldProcedure = CRoDoc::SetRunProcedure([this](CRunEngine& e, vnk::DrawSurface*) {
            ++runs;
            initE.push_back(e.m_fInitE);
            if (seen) seen(e);
            e.m_nPoints = points;
            for (int i = 0; i < points; ++i) {
                e.m_pfX[i] = 0.01f * float(i);
                e.m_pfY[i] = float(i) * 1e-6f;
            }
            if (duringRun) duringRun(runs);
            return 1;
        });
        boxes.Clear();
    }
    void TearDown() override
    {
        CRoDoc::SetRunProcedure(oldProcedure);
        doc.reset();
        instrument.reset();
        CloseComPort();
        g_bLinkOk = 0;
        CRoDocHost::Install(oldHost);
    }
    void Run(const std::string& text)
    {
        g_strMacroText = text;
        doc->RunMacro();
        EXPECT_EQ(g_bMacroRunning, 0);
        EXPECT_EQ(doc->m_bMacroActive, 0);
    }

    TempFolder folder;
    PromptRecorder boxes;
    NoScanHost host;
    CRoDocHost* oldHost = nullptr;
    SeriesWindows windows; // plays the view that carries out each run
    CRoDoc::RunProcedure oldProcedure;
    std::function<void(int)> duringRun;
    std::function<void(const CRunEngine&)> seen; // the engine as the run gets it
    std::unique_ptr<CRoDoc> doc;
    std::unique_ptr<LoopbackInstrument> instrument;
    int runs = 0;
    int points = kPoints; // the points each run gives
    std::vector<float> initE;
};

TEST_F(MacroTest, LoopRunsEachPassSavesNumberedFilesAndStepsInitE)
{
    const std::string dir = folder.File("d");
    ASSERT_TRUE(vnk::MakeFolders(dir));
    Run("tech: cv\r\nei: 0.1\r\neiincr: 0.05\r\nfolder: " + dir +
        "\\ \r\nfor: 3\r\nrun\r\nsave: a.old\r\n"
        "tsave: a\r\nnext\r\n");
    EXPECT_EQ(runs, 3);
    ASSERT_EQ(initE.size(), 3u);
    EXPECT_FLOAT_EQ(initE[0], 0.15f);
    EXPECT_FLOAT_EQ(initE[1], 0.2f);
    EXPECT_FLOAT_EQ(initE[2], 0.25f);
    for (const char* name : {"a1.bin", "a2.bin", "a3.bin"})
        EXPECT_TRUE(vnk::FileExists(dir + "/" + name)) << name;
    EXPECT_FALSE(vnk::FileExists(dir + "/a4.bin"));
    EXPECT_EQ(doc->m_strDataTitle, dir + "/a3.bin");
    EXPECT_EQ(doc->m_strTextFileName, dir + "/a3.txt");
    EXPECT_EQ(doc->m_nDataPoints, kPoints);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// A save line with a path of its own writes there as typed, whatever folder came before; a
// name under the folder keeps its folders, only the file's name cut at its first full stop.
TEST_F(MacroTest, SaveLinesTakeAnAbsolutePathAsItStands)
{
    const std::string dir = folder.File("d.1"), other = folder.File("o.2");
    ASSERT_TRUE(vnk::MakeFolders(dir + "/sub.3"));
    ASSERT_TRUE(vnk::MakeFolders(other));
    Run("folder: " + dir + "\nrun\nsave: " + other + "/mabs\ntsave: " + other +
        "/m.old\nsave: sub.3/rel.x");
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_TRUE(vnk::FileExists(other + "/mabs.bin"));
    EXPECT_TRUE(vnk::FileExists(other + "/m.txt"));
    EXPECT_TRUE(vnk::FileExists(dir + "/sub.3/rel.bin"));
}

TEST_F(MacroTest, LinesEndTheMacroWhereTheLanguageSays)
{
    const struct {
        const char* name;
        std::string text;
        int runs;
        std::vector<std::string> boxes;
    } cases[] = {
        {"nested for",
         "for: 2\nmbox: a\nfor: 3\nmbox: b\n",
         0,
         {"a", "Only one layer of For...Next loop is allowed.\nMacro command is terminated."}},
        {"end", "mbox: a\nend\nmbox: b", 0, {"a"}},
        {"test mode",
         "macrotest\nfor: 2\nrun\nsave: x\ndelay: 5\npurge: 5\nmch: 1\nnext\nmbox: done",
         0,
         {"done"}},
        {"count 0 runs once", "for: 0\nrun\nnext\nmbox: done", 1, {"done"}},
        {"next outside a loop", "next\nrun\nnext\nmbox: done", 1, {"done"}},
        {"last line without line feed", "mbox: a\nrun", 1, {"a"}},
        {"unknown and empty lines", "foo: 1\n\n   \nmbox: a;comment\n", 0, {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runs = 0;
        boxes.Clear();
        doc->m_bMacroTest = 0; // the test mode outlives its macro
        Run(c.text);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(boxes.Texts(), c.boxes);
    }
}

TEST_F(MacroTest, StopDuringTheSecondRunEndsTheMacroSilently)
{
    duringRun = [this](int n) {
        if (n == 2) doc->OnStopRun();
    };
    Run("for: 3\nrun\nmbox: ran\nnext\nmbox: after");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"ran"}));
    EXPECT_EQ(doc->m_bMacroStop, 0);
}

// A run refused before it began ends the macro as a failed run does: its own box once, and
// no later line saves the data of the run before under the new name.
TEST_F(MacroTest, RefusedRunEndsTheMacroAndSavesNothing)
{
    const struct {
        const char* name;
        std::function<void()> refuse;
        std::string box; // the start of the one box shown
    } cases[] = {
        {"Cancel at the question",
         [this] {
             g_bWarnUnsavedData = 1;
             boxes.Answer(vnk::IDCANCEL);
         },
         "Present data will be overridden!"},
        {"another window's run", [] { g_bRunning = 1; },
         "Another window's run or simulation is using the instrument."},
        {"a technique without a run procedure", [this] { doc->m_nTechnique = 30; }, "Running "},
        {"CP on the internal dummy cell",
         [this] {
             doc->m_nTechnique = TECH_CP;
             doc->m_bInternalDummyCell = 1;
         },
         "Can not run CP with internal dummy cell."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = folder.File("r" + std::to_string(++n));
        ASSERT_TRUE(vnk::MakeFolders(dir));
        doc = std::make_unique<CRoDoc>();
        doc->m_nTechnique = TECH_CV;
        Run("run"); // the data of an earlier run, not saved
        ASSERT_EQ(doc->m_nPoints, kPoints);
        runs = 0;
        boxes.Clear();
        c.refuse();
        Run("folder: " + dir + "\nrun\nsave: x\ntsave: x\nmbox: after");
        g_bRunning = 0;
        g_bWarnUnsavedData = 0;
        EXPECT_EQ(runs, 0);
        EXPECT_FALSE(vnk::FileExists(dir + "/x.bin"));
        EXPECT_FALSE(vnk::FileExists(dir + "/x.txt"));
        const std::vector<std::string> shown = boxes.Texts();
        EXPECT_EQ(shown.size(), 1u) << shown.back();
        EXPECT_EQ(shown.empty() ? std::string::npos : shown[0].rfind(c.box, 0), 0u)
            << (shown.empty() ? "" : shown[0]);
    }
}

// With the unsaved-data warning on, as a new installation has it, a macro that saves each run
// is asked about unsaved data once, before its first run over data the user had not saved.
TEST_F(MacroTest, MacroThatSavesItsRunsAsksOnlyBeforeItsFirstRun)
{
    const std::string dir = folder.File("s");
    ASSERT_TRUE(vnk::MakeFolders(dir));
    const std::string into = "folder: " + dir + "\n";
    const struct {
        std::string text;
        int runs;
    } cases[] = {
        {"run\nsave: a\nrun", 2},
        {"run\ntsave: a\nrun", 2},
        {"run\ntsave: a\nrun\ntsave: b\nrun\nsave: c", 3},
        {"for: 3\nrun\ntsave: a\nnext", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        doc = std::make_unique<CRoDoc>();
        doc->m_nTechnique = TECH_CV;
        Run("run"); // unsaved data in the window
        runs = 0;
        boxes.Clear();
        g_bWarnUnsavedData = 1;
        Run(into + c.text);
        g_bWarnUnsavedData = 0;
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Present data will be overridden!"}));
    }
    // A listing that could not be written leaves the data unsaved and ends the macro at its
    // box: no later run asks over them, nor replaces them.
    doc = std::make_unique<CRoDoc>();
    doc->m_nTechnique = TECH_CV;
    Run("run");
    boxes.Clear();
    runs = 0;
    g_bWarnUnsavedData = 1;
    Run("folder: " + folder.File("none") + "\nrun\ntsave: a\nrun");
    g_bWarnUnsavedData = 0;
    EXPECT_EQ(runs, 1);
    const std::vector<std::string> shown = boxes.Texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Present data will be overridden!");
    EXPECT_EQ(shown[1].rfind("Can not write " + folder.File("none") + "/a.txt.\n", 0), 0u)
        << shown[1];
    EXPECT_EQ(doc->m_bDataSaved, 0);
}

// What a save line could not keep is said, with the file it names; a listing's header names
// the file it is. A run that left no point is said by a notice that holds nobody, and the macro
// goes on to its next line: the next run may well have data to keep.
TEST_F(MacroTest, SavesNameTheirFileAndSayWhatTheyCouldNotKeep)
{
    const std::string dir = folder.File("k");
    ASSERT_TRUE(vnk::MakeFolders(dir));
    points = 0; // a run that left no point
    for (const char* line : {"save: a", "tsave: a"}) {
        SCOPED_TRACE(line);
        boxes.Clear();
        Run("folder: " + dir + "\nrun\n" + line + "\nmbox: after");
        const std::string file = dir + (line[0] == 's' ? "/a.bin" : "/a.txt");
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{"No data available.\n" + file +
                                                " was not written: the last run holds no points.",
                                            "after"}));
        ASSERT_FALSE(boxes.Requests().empty());
        EXPECT_TRUE(boxes.Requests()[0].modeless);
        EXPECT_FALSE(vnk::FileExists(file));
    }
    // The next run's data are kept by the next save line.
    boxes.Clear();
    runs = 0;
    seen = [this](const CRunEngine&) { points = runs == 1 ? 0 : kPoints; };
    Run("folder: " + dir + "\nrun\nsave: c\nrun\nsave: d");
    seen = nullptr;
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(vnk::FileExists(dir + "/c.bin"));
    EXPECT_TRUE(vnk::FileExists(dir + "/d.bin"));
    EXPECT_EQ(boxes.Texts().size(), 1u);
    points = kPoints;
    boxes.Clear();
    Run("folder: " + folder.File("none") + "\nrun\nsave: b\nmbox: after");
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Can not open file for write.\n" + folder.File("none") +
                                        "/b.bin: The folder does not exist."}));
    boxes.Clear();
    Run("folder: " + dir + "\nrun\ntsave: Listed");
    std::ifstream listed(dir + "/Listed.txt");
    std::string first;
    while (std::getline(listed, first) && first.rfind("File: ", 0) != 0) {
    }
    if (!first.empty() && first.back() == '\r') first.pop_back();
    // The listing writes its file name in lower case, as it does the data's title.
    std::string lower = dir + "/listed.txt";
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_EQ(first, "File: " + lower);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// The technique line over unsaved data asks what Setup > Technique asks: Cancel keeps the
// data and ends the macro, OK lets them go, and the window shows the new technique's empty
// state under its title.
TEST_F(MacroTest, TheTechniqueLineAsksBeforeUnsavedDataGo)
{
    Run("run"); // unsaved data in the window
    ASSERT_EQ(doc->m_nPoints, kPoints);
    g_bWarnUnsavedData = 1;
    boxes.Clear();
    boxes.Answer(vnk::IDCANCEL);
    Run("tech: lsv\nmbox: after");
    const std::string question = "Present data will be lost if a different technique is selected!";
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{question}));
    EXPECT_EQ(doc->m_nTechnique, TECH_CV);
    EXPECT_EQ(doc->m_nPoints, kPoints);
    EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");

    boxes.Clear();
    Run("tech: lsv\ntech: cv\nmbox: after");
    g_bWarnUnsavedData = 0;
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{question, "after"}));
    EXPECT_EQ(doc->m_strTechCode, "CV");
    EXPECT_TRUE(doc->IsDataEmpty());
    EXPECT_NE(doc->m_strDataTitle, "Run Unsaved");
}

TEST_F(MacroTest, TheDocumentStaysOpenWhileItsMacroRuns)
{
    bool closed = true;
    duringRun = [&](int) { closed = doc->OnCloseDocument(); };
    Run("run");
    EXPECT_FALSE(closed);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Please wait for the macro to end before closing this window."}));
    boxes.Clear();
    EXPECT_TRUE(doc->OnCloseDocument());
}

TEST_F(MacroTest, KeywordsWriteTheirMembers)
{
    const auto initE = [this] { return doc->m_fInitE; };
    const struct {
        std::string text;
        std::function<double()> member;
        double expect;
    } cases[] = {
        {"ei=0.2", initE, 0.2},
        {"ei: 0.2", initE, 0.2},
        {"EI: 0.2", initE, 0.2},
        {"e i : 0.2", initE, 0.2},
        {"ei: 0.2 # start", initE, 0.2},
        {"ei: +1e+3", initE, 1000},
        {"ei: abc", initE, 0},
        {"ei: 0.3\nfullcycleon\nei: 0.5", [this] { return doc->m_fFinalE; }, 0.3},
        {"eio\nei: 0.4", [this] { return doc->m_bOcpAsInitE; }, 0},
        {"e2: 0.3", [this] { return doc->m_fSubstrateE + doc->m_afStepE[1]; }, 0.6},
        {"rpm: 9800\nrpmincr: 400", [this] { return doc->m_fRdeRate; }, 10000},
        {"rpm: 100\nrpmsqrtincr: 5", [this] { return doc->m_fRdeRate; }, 225},
        {"pn: n\npn: P", [this] { return doc->m_fInitPN; }, 1},
        {"pn: n\npn: x", [this] { return doc->m_fInitPN; }, 0},
        {"dir: y", [this] { return doc->m_nScanDirection; }, 1},
        {"dir: z\ndir: w", [this] { return doc->m_nScanDirection; }, 2},
        {"secmmode: IMP", [this] { return doc->m_nProbeMode; }, 3},
        {"secmmode: e", [this] { return doc->m_nProbeMode; }, 1},
        {"swapon", [this] { return doc->m_bSwapElectrodes; }, 1},
        {"swapon\npswapoff", [this] { return doc->m_bSwapElectrodes; }, 0},
        {"pcon2", [this] { return doc->m_bPrecond2On; }, 1},
        {"abortigt: 0.001",
         [this] { return doc->m_nAbortMode + doc->m_fAbortCurrentAbove * 1000.0; }, 3},
        {"sief: 0.1\nsief2: 0.2\nsief2incr: 0.01", [this] { return doc->m_afSweepEndE[1]; }, 0.21f},
        {"sief: 0.1\nsief2incr: 0.01", [this] { return doc->m_afSweepEndE[0]; }, 0.1f},
        {"sidelay: 5\nsimanual", [this] { return doc->m_fDelayTime * 10 + doc->m_nPositioner; },
         51},
        {"is3: 0.001\nes3: 0.002", [this] { return doc->m_afStepE[2]; }, 0.002f},
        {"es8: 0.4", [this] { return doc->m_afSweepStartE[1]; }, 0.4f},
        {"e5ac\ne5dc", [this] { return doc->m_abElectrodeScan[2]; }, 0},
        {"e5scan\ne5off", [this] { return doc->m_abElectrodeScan[2] + doc->m_abElectrodeOn[4]; },
         0},
        {"qcmon", [this] { return doc->m_bQcmRecording; }, 0},
        {"flt3: 4.9999", [this] { return doc->m_anFilter[2]; }, 5},
        {"trigmode: 0.9", [] { return g_nTriggerMode; }, 0},
        {"rdeon\nrderunoff", [] { return g_bRdeDuringQuiet * 10 + g_bRdeDuringRun; }, 10},
        {"mir: 120", [this] { return doc->m_fIrCompManualOhm; }, 120},
        {"e3incr: 0.01", [this] { return doc->m_afStepEIncr[1]; }, 0.01f},
        {"ip10: 7", [this] { return doc->m_anPointsPerDecade[5]; }, 7},
        {"impsens3: 0", [this] { return doc->m_anBandSensIndex[3]; }, 0},
        // Without data of a previous run the cathodic time stays.
        {"tc: 2\ntcprevt", [this] { return doc->m_afStepTime[0]; }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        doc = std::make_unique<CRoDoc>();
        Run(c.text);
        EXPECT_NEAR(c.member(), c.expect, 1e-6);
    }
    // "note" and "header" keep their text as written, up to a comment.
    Run("note: first;second\nheader: Cell 1, run 2");
    EXPECT_EQ(doc->m_strNote, " first");
    EXPECT_EQ(doc->m_strHeader, " Cell 1, run 2");
    EXPECT_EQ(doc->m_strDataHeader, " Cell 1, run 2");
}

TEST_F(MacroTest, SensitivitySnapsToTheScaleAndAutoSensFollowsTheScanRate)
{
    Run("tech: cv\nautosens\nsens: 3e-6");
    EXPECT_EQ(doc->m_bAutoSens, 0);
    EXPECT_NE(doc->m_fSensitivity, 3e-6f);
    EXPECT_NEAR(std::log10(doc->m_fSensitivity), std::round(std::log10(doc->m_fSensitivity)), 1e-5);
    Run("v: 0.1\nautosens");
    EXPECT_EQ(doc->m_bAutoSens, 0);
    Run("v: 0.005\nautosens");
    EXPECT_EQ(doc->m_bAutoSens, 1);
    Run("e2on\nauxon");
    EXPECT_EQ(doc->m_bAuxRecording, 0);
}

TEST_F(MacroTest, TheTechniqueLineSelectsAndResetsTheTechnique)
{
    doc->m_fInitEIncr = 0.05f;
    Run("tech: lsv\nei: 0.3\ntech: cv");
    EXPECT_EQ(doc->m_nTechnique, 0);
    EXPECT_EQ(doc->m_strTechCode, "CV");
    EXPECT_NE(doc->m_fInitE, 0.3f);            // the reset restores the technique's defaults
    EXPECT_FLOAT_EQ(doc->m_fInitEIncr, 0.05f); // the increments stay
}

// Records the prompts and the exit request instead of showing them.
// The low-frequency impedance cycle counts and the interrogation probe's segment count reach
// the run where its procedures read them (the engine's band cycles 5 to 10), after the run's
// rounding; the averaging values of the high bands keep their own.
TEST_F(MacroTest, CycleKeywordsReachTheRunsLowFrequencyBands)
{
    std::vector<float> cycles;
    seen = [&](const CRunEngine& e) {
        cycles.assign(e.m_afImpBandCycles, e.m_afImpBandCycles + 11);
    };
    Run("tech: imp\ncl1: 10\ncl2: 20\ncl3: 30\ncl4: 40\ncl5: 5\nrun\n");
    ASSERT_EQ(cycles.size(), 11u);
    const float expected[11] = {1, 1, 1, 1, 1, 10, 20, 30, 40, 5, 1};
    for (int i = 0; i < 11; ++i) EXPECT_FLOAT_EQ(cycles[size_t(i)], expected[i]) << i;
    EXPECT_FLOAT_EQ(doc->m_afCycles2[0], 10);
    EXPECT_FLOAT_EQ(doc->m_afCycles2[4], 5);

    cycles.clear();
    Run("tech: sisecm\nsiseg2: 3\nrun\n");
    ASSERT_EQ(cycles.size(), 11u);
    EXPECT_FLOAT_EQ(cycles[6], 3);
    EXPECT_FLOAT_EQ(cycles[1], 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

struct RecordedShell : CMacroServices {
    RecordedShell() : old(CMacroServices::Install(this)) {}
    ~RecordedShell() override { CMacroServices::Install(old); }
    void ShowPrompt(EPrompt kind, int seconds) override
    {
        shown.push_back((kind == EPrompt::Delay   ? "delay "
                         : kind == EPrompt::Purge ? "purge "
                                                  : "stir ") +
                        std::to_string(seconds));
    }
    void RequestExit() override { ++exits; }
    std::vector<std::string> shown;
    int exits = 0;
    CMacroServices* old;
};

TEST_F(MacroTest, DelayWaitsWholeSecondsAndForceQuitLeavesTheNormalWay)
{
    RecordedShell shell;
    Run("delay: 0\ndelay: 2.9\nforcequit: other\nmbox: a\nforcequit: LDXUZOBGCU\nmbox: b");
    EXPECT_EQ(shell.shown, (std::vector<std::string>{"delay 2"}));
    EXPECT_EQ(shell.exits, 1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"a"})); // the macro ended at the quit
}

TEST(MacroTargets, EveryMemberTheTableNamesIsFound)
{
    CRoDoc doc;
    std::size_t n = 0;
    const SMacroKeyword* k = MacroKeywords(&n);
    for (std::size_t i = 0; i < n; ++i) {
        for (const char* list : {k[i].pszTargets, k[i].pszSets}) {
            if (!list) continue;
            std::istringstream names(list);
            std::string name;
            while (names >> name) {
                const std::string member = name.substr(0, name.find('='));
                EXPECT_TRUE(FindMacroTarget(doc, member)) << k[i].pszName << ": " << member;
            }
        }
    }
    EXPECT_FALSE(FindMacroTarget(doc, "m_afStepE[20]"));
    EXPECT_FALSE(FindMacroTarget(doc, "m_fDataInitE"));
}

} // namespace
