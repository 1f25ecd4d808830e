// The run dispatcher's technique checks and the paths that bypass parts of the preparation:
// each refusal shows its exact run error, the expected durations by technique, the second
// electrode's start on the wire, and the sampling-scheme and LVDT paths.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/RecordingSurface.h"
#include "run/RetrieveFile.h"
#include "run/RunErrors.h"
#include "settings/SettingsGlobals.h"
#include "support/CalibrationRead.h"
#include "support/LinkFailedText.h"
#include "support/LoopbackInstrument.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using vnk::test::LoopbackInstrument;
using vnk::test::PromptRecorder;
using vnk::test::Select;
using vnk::test::TraceEntry;

namespace {

// A technique with a window and timing that pass every check; each case changes one thing.
void Passing(CRunEngine& e, int technique)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = technique;
    e.m_fInitE = 0;
    e.m_fFinalE = 0.5f;
    e.m_fHighE = 0.5f;
    e.m_fLowE = -0.5f;
    e.m_fIncrE = 0.004f;
    e.m_fFrequency = 15;
    e.m_bCheckConnection = 0;
    e.m_nPotentialFilter = e.m_nIEFilterSetting = 1; // no settling wait
    for (int i = 0; i < 6; ++i) {
        e.m_fStepE[i] = 0.1f * i;
        e.m_fStepTime[i] = 1;
        e.m_fSweepStartE[i] = 0;
        e.m_fSweepEndE[i] = 0.5f;
        e.m_fSweepRate[i] = 0.1f;
    }
    if (technique == 40) { // an LVDT run of three samples (0.1 s each in the instrument)
        e.m_fRunTime = 0.3f;
        e.m_fPulsePeriod = 0.1f;
    }
}

// The pulse runs acquire for real: 10 ms steps and no quiet time keep them short.
void ShortPulses(CRunEngine& e)
{
    for (float& t : e.m_fStepTime) t = 0.01f;
    e.m_fQuietTime = 0;
}

// A probe scan over a 10 by 10 grid with the substrate as second electrode at -0.1 V.
void ProbeScan(CRunEngine& e, int scanMode)
{
    e.m_bI2On = 1;
    e.m_nScanMode = scanMode;
    e.m_fIncrDist = 1, e.m_fXDistance = 10, e.m_fYDistance = 10;
    e.m_fIncrTime = 0.02f;
    e.m_fSubstrateE = -0.1f;
}

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override { ResetRunGlobals(); }
    void TearDown() override { ResetRunGlobals(); }
    vnk::test::TempFolder folder;
    PromptRecorder boxes;
};

std::vector<TraceEntry> Commands(const LoopbackInstrument& instrument, int code)
{
    return Select(instrument.Trace(), "CMD", code);
}

} // namespace

TEST_F(Dispatch, EachTechniqueCheckRefusesWithItsRunError)
{
    struct Case {
        const char* what;
        int technique;
        std::function<void(CRunEngine&)> change;
        int error;                  // 0: accepted
        const char* text = nullptr; // the refusal's own text, where it names a field
    };
    // clang-format off
    const Case cases[] = {
        {"rotation and modulation beyond the rotator", 13,
         [](CRunEngine& e) { e.m_fRdeRate = 9801, e.m_fAmplitude = 1.1f; }, 8},
        {"rotation just within", 13, [](CRunEngine& e) { e.m_fRdeRate = 9801, e.m_fAmplitude = 0.9f; }, 0},
        {"deposition at the final potential", 16, [](CRunEngine& e) { e.m_fDepositionE = 0.505f; }, 10},
        {"ac voltammetry without a span", 9, [](CRunEngine& e) { e.m_fFinalE = 0.005f; }, 6},
        {"staircase over two windows", 2, [](CRunEngine& e) { e.m_fInitE = -6.6f, e.m_fFinalE = 6.6f; }, 21},
        {"dual staircase at a 5 ms period", 2, [](CRunEngine& e) { e.m_bI2On = 1, e.m_fPulsePeriod = 0.005f; }, 23},
        {"dual staircase above 5 ms", 2, [](CRunEngine& e) { e.m_bI2On = 1, e.m_fPulsePeriod = 0.0051f; }, 0},
        {"dual pulse with a 1 ms sample", 6, [](CRunEngine& e) { e.m_bI2On = 1, e.m_fSampleWidth = 0.001f; }, 22},
        {"dual pulse with no time after the sample", 6,
         [](CRunEngine& e) { e.m_bI2On = 1, e.m_fSampleWidth = 0.01f, e.m_fPulsePeriod = 0.0105f; }, 24},
        {"dual square wave at 61 Hz", 8, [](CRunEngine& e) { e.m_bI2On = 1, e.m_fFrequency = 61; }, 25},
        {"potential limits 10 mV apart", 15, [](CRunEngine& e) { e.m_fHighE = 0.01f, e.m_fLowE = 0; }, 9},
        {"equal currents", 21, [](CRunEngine& e) { e.m_fCathodicCurrent = e.m_fAnodicCurrent = 1e-6f; }, 11},
        {"current ramp too fast for ten points", 21,
         [](CRunEngine& e) {
             e.m_fCathodicCurrent = 1e-6f, e.m_fAnodicCurrent = -1e-6f, e.m_fScanRate = 1e-6f;
             e.m_fSampleInterval2 = 0.5f;
         },
         12},
        {"open-circuit limits 0.5 mV apart", 26, [](CRunEngine& e) { e.m_fHighE = 0.0005f, e.m_fLowE = 0; }, 16},
        {"double steps over two windows", 18, [](CRunEngine& e) { e.m_fStepE[1] = 6.7f, e.m_fStepE[2] = -6.6f; }, 13},
        {"triple pulse with E3 at the final potential", 19, [](CRunEngine& e) { e.m_fStepE[2] = 0.5f; }, 14},
        {"triple pulse without increment", 19, [](CRunEngine& e) { e.m_fStepE[2] = 0.5f, e.m_fIncrE = 0, ShortPulses(e); },
         0},
        {"six steps over two windows", 20, [](CRunEngine& e) { e.m_fStepE[5] = 13.2f; }, 13},
        {"surface interrogation too fast for the slow link", 39,
         [](CRunEngine& e) { g_bFastBaud = 0, e.m_fSweepRate[1] = 1; }, 44},
        {"surface interrogation on the fast link", 39,
         [](CRunEngine& e) { // both phases run: kept short
             e.m_fSweepRate[0] = e.m_fSweepRate[1] = 1;
             e.m_fQuietTime = e.m_fRunTime = 0;
         },
         0},
        {"surface interrogation without a span", 39, [](CRunEngine& e) { e.m_fSweepEndE[1] = 0.005f; }, 6},
        {"chronoamperometry limits 0.5 mV apart", 4, [](CRunEngine& e) { e.m_fHighE = 0.0005f, e.m_fLowE = 0; }, 49},
        {"pulse run with a zero increment", 6, [](CRunEngine& e) { e.m_fIncrE = 0; }, 28,
         "Incr E (V)\n\nPlease enter a number between 0.001 and 0.05."},
        {"ac voltammetry at zero frequency", 9, [](CRunEngine& e) { e.m_fFrequency = 0; }, 28,
         "Frequency (Hz)\n\nPlease enter a number between 0.1 and 10000."},
    };
    // clang-format on
    LoopbackInstrument instrument;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            Passing(e, c.technique);
            c.change(e);
        });
        EXPECT_EQ(r.returned, c.error ? 0 : 1);
        EXPECT_EQ(r.runError, c.error);
        const std::string said = c.text ? c.text : c.error ? RunErrorText(c.error) : "";
        EXPECT_EQ(boxes.Texts(),
                  c.error ? std::vector<std::string>{said} : std::vector<std::string>{});
        g_bFastBaud = 1;
    }
    ASSERT_FALSE(boxes.Requests().empty());
    EXPECT_EQ(boxes.Requests().back().caption, "Error");
    EXPECT_EQ(
        std::string(RunErrorText(8)),
        "Rotation rate exceeds maximum.\nPlease check rotation rate and modulation amplitude.");
}

TEST_F(Dispatch, ExpectedDurationByTechnique)
{
    struct Case {
        const char* what;
        int technique;
        std::function<void(CRunEngine&)> change;
        double seconds;
    };
    // clang-format off
    const Case cases[] = {
        // 0.5 V in 4 mV steps of 0.2 s, two cycles
        {"staircase", 2, [](CRunEngine& e) { e.m_fPulsePeriod = 0.2f; }, 0.5 / 0.004 * 0.2 * 2},
        // the period is raised to one cycle of 2 Hz plus 0.1 s
        {"ac voltammetry at low frequency", 9, [](CRunEngine& e) { e.m_fFrequency = 2, e.m_fPulsePeriod = 0.1f; },
         0.5 / 0.004 * 0.6},
        {"square wave", 8, [](CRunEngine&) {}, 0.5 / 0.004 / 15},
        {"triple pulse with increment", 19, [](CRunEngine& e) { e.m_fStepE[2] = 0.1f; }, 3 * 0.4 / 0.004},
        {"sweep-step functions", 27, [](CRunEngine&) {}, 6 + 6 * 0.5 / 0.1},
        {"multi-current steps count twelve steps", 32,
         [](CRunEngine& e) { e.m_fSweepEndE[0] = 2, e.m_fCycles = 1; }, 6 + 2 + 5 * 0.5},
        {"surface interrogation", 39,
         [](CRunEngine& e) { e.m_fMaxScanRate = 3.0006f, e.m_fSweepRate[1] = 1, e.m_afImpBandCycles[6] = 3; },
         0.5 / 0.1 * 2 + 0.5 / 1 * 3},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRunEngine e;
        Passing(e, c.technique);
        c.change(e);
        ASSERT_EQ(e.CheckRunParameters(), 0);
        EXPECT_NEAR(e.m_fRunTotal, c.seconds, 1e-3 * c.seconds);
    }
}

TEST_F(Dispatch, SecondElectrodeStartsAtItsPotentialOrScansWithTheFirst)
{
    struct Case {
        const char* what;
        int technique;
        std::function<void(CRunEngine&)> change;
        float secondE;          // potential sent (command 5 carries the negated value)
        int switch86, switch87; // the switches after it
        bool hold;
    };
    // clang-format off
    const Case cases[] = {
        {"second potential from the step table", 2, [](CRunEngine& e) { e.m_bE2On = 1, e.m_fStepE[1] = 0.3f; }, 0.3f,
         0, 0, false},
        {"double pulse: the substrate potential", 18,
         [](CRunEngine& e) { e.m_bI2On = 1, e.m_fSubstrateE2 = -0.2f, ShortPulses(e); }, -0.2f, 0, 0, false},
        {"scanning with the first electrode", 2, [](CRunEngine& e) { e.m_bE2Scan = 1; }, 0, 1, 0, false},
        {"only held on", 2, [](CRunEngine& e) { e.m_bE2HoldOn = 1, e.m_fE2HoldE = 0.15f; }, 0.15f, -1, -1, true},
        {"probe scan: the substrate potential", 23, [](CRunEngine& e) { ProbeScan(e, 0); }, -0.1f, 0, 0, false},
        // A Z scan, which the constant-current scan curve refuses at once, leaves only the
        // start of the run to look at.
        {"constant-current probe scan has none", 25, [](CRunEngine& e) { ProbeScan(e, 2), e.m_nScanDirection = 2; }, 0,
         -1, -1, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackInstrument instrument;
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            Passing(e, c.technique);
            c.change(e);
            if (c.technique == 2)
                e.m_fPulsePeriod = 0.002f, e.m_fSampleWidth = 0.0005f, e.m_fQuietTime = 0; // short
        });
        // The probe runs go on to their procedures' refusals (stepper positions not known, a Z
        // scan), which return 0 after the start looked at here.
        const bool refusedInside = c.technique == 23 || c.technique == 25;
        ASSERT_EQ(r.returned, refusedInside ? 0 : 1)
            << ::testing::PrintToString(boxes.Texts()) << " error " << r.runError;
        CRunEngine expect;
        const int word = static_cast<int>(expect.SetSecondDacValue(-c.secondE) & 0xFFFF);
        const std::vector<TraceEntry> trace = Select(instrument.Trace(), "CMD");
        // The first command 5 of the run is the start of the second electrode.
        const auto five = std::find_if(trace.begin(), trace.end(),
                                       [](const TraceEntry& t) { return t.Int("code") == 5; });
        if (c.switch86 < 0 && !c.hold) {
            EXPECT_EQ(five, trace.end());
            continue;
        }
        ASSERT_NE(five, trace.end());
        ASSERT_GE(five->Words().size(), 1u);
        EXPECT_EQ(five->Words()[0] & 0xFFFF, word);
        std::vector<int> after;
        for (auto it = std::next(five); it != trace.end() && after.size() < 2; ++it)
            if (it->Int("code") == 86 || it->Int("code") == 87) after.push_back(it->Words().at(0));
        if (c.hold) {
            EXPECT_FALSE(Commands(instrument, 121).empty());
            EXPECT_EQ(Commands(instrument, 121).back().Words().at(0), 1);
        } else {
            EXPECT_EQ(after, (std::vector<int>{c.switch86, c.switch87}));
        }
    }
}

namespace {

// A short i-t run that reaches the instrument: it takes the retrieve file.
void ShortRun(CRunEngine& e)
{
    Passing(e, 11);
    e.m_fRunTime = 0.3f;
}

} // namespace

// Out of file handles, the run cannot open its retrieve file: it says so, and the previous
// run's file is gone, so Retrieve cannot present it as this run.
TEST_F(Dispatch, RetrieveFileThatCannotBeOpenedIsSaidAndTheOlderOneIsGone)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own check of an object's type opens a pipe to probe memory: without a
    // free descriptor it reports every stream it looks at as invalid. The plain build runs it.
    GTEST_SKIP() << "needs a free file descriptor under the sanitizers";
#endif
    const std::string path = vnk::SettingsFile(".tmp");
    ASSERT_TRUE(vnk::WriteFileBytes(path, std::vector<uint8_t>(676 + 80, 0)));
    LoopbackInstrument instrument;
    g_bRetrieveEnabled = 1;
    CRunEngine e;
    ShortRun(e);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // No descriptor at all, not even one another thread gives back meanwhile (the
    // instrument's thread opens and closes its control file all the time).
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const int returned = e.Run(nullptr);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    g_bRetrieveEnabled = 0;
    EXPECT_EQ(returned, 1);
    boxes.Forget("The settings file "); // nor could they keep the run's mark
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind(
                  "The retrieve file " + path + " cannot be written: Too many open files.", 0),
              0u)
        << boxes.Texts()[0];
    EXPECT_EQ(boxes.Texts()[0].find("not this run's"), std::string::npos);
    EXPECT_FALSE(vnk::FileExists(path));
}

// A retrieve file the run cannot open or empty, in a folder it can write, is taken away and
// made again: the run keeps its crash recovery and says nothing.
TEST_F(Dispatch, ARetrieveFileThatCannotBeOpenedIsMadeAgain)
{
    const std::string path = vnk::SettingsFile(".tmp");
    const std::string sock = vnk::SettingsFile(".sock");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link into a folder that is gone",
         [&] { ASSERT_EQ(::symlink((path + ".gone/x").c_str(), path.c_str()), 0); }},
        {"a link to a device, which cannot be emptied",
         [&] { ASSERT_EQ(::symlink("/dev/null", path.c_str()), 0); }},
        {"a socket", [&] { ASSERT_EQ(::mknod(path.c_str(), S_IFSOCK | 0644, 0), 0); }},
    };
    LoopbackInstrument instrument;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink(path.c_str());
        c.make();
        boxes.Clear();
        g_bRetrieveEnabled = 1;
        CRunEngine e;
        ShortRun(e);
        EXPECT_EQ(e.Run(nullptr), 1);
        g_bRetrieveEnabled = 0;
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        RetrieveContents file;
        ASSERT_TRUE(ReadRetrieveFile(path, file));
        EXPECT_EQ(file.header.Technique(), 11);
        EXPECT_FALSE(file.records.empty());
    }
}

// A second copy of the program on the same folder finds the first one's run writing the
// retrieve file: its own run leaves that file whole, says that crash recovery is off for it,
// and leaves the last run's start as it was. Once the first run has closed the file, the next
// run takes it. A run refused at the link check touches neither the file nor the start and
// says only why it was refused.
TEST_F(Dispatch, ARetrieveFileAnotherCopyIsWritingIsLeftWholeAndCrashRecoveryIsOff)
{
    const std::string path = vnk::SettingsFile(".tmp");
    const std::vector<uint8_t> live(676 + 80, 7);
    ASSERT_TRUE(vnk::WriteFileBytes(path, live));
    const int firstCopy = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(firstCopy, 0);
    ASSERT_EQ(::flock(firstCopy, LOCK_EX | LOCK_NB), 0);
    const int32_t firstStart[6] = {2026, 12, 18, 6, 0, 0};
    SetLastRetrieveRunStart(firstStart);
    g_bRetrieveEnabled = 1;
    const auto unchanged = [&] {
        std::vector<uint8_t> now;
        ASSERT_TRUE(vnk::ReadFileBytes(path, now));
        EXPECT_EQ(now, live);
        EXPECT_EQ(LastRetrieveRunStart(), RetrieveStartText(firstStart));
    };
    {
        CRunEngine refused;
        Passing(refused, 0);
        EXPECT_EQ(refused.Run(nullptr), 0); // no instrument: refused at the link check
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
        unchanged();
    }
    LoopbackInstrument instrument;
    boxes.Clear();
    CRunEngine e;
    ShortRun(e);
    EXPECT_EQ(e.Run(nullptr), 1);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "The retrieve file " + path +
                  " is being written by a run of another copy of the program.\n\nCrash "
                  "recovery is off for this run: its data cannot be retrieved if the "
                  "program stops before they are saved."}));
    unchanged();

    ::close(firstCopy);
    boxes.Clear();
    CRunEngine next;
    ShortRun(next);
    EXPECT_EQ(next.Run(nullptr), 1);
    g_bRetrieveEnabled = 0;
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(path, file));
    EXPECT_FALSE(file.records.empty());
    EXPECT_NE(LastRetrieveRunStart(), RetrieveStartText(firstStart));
}

TEST_F(Dispatch, SamplingSchemeAndLvdtBypassThePreparation)
{
    // No instrument at all: a path that reached the link check would be refused.
    vnk::RecordingSurface dc(640, 480);
    {
        CRunEngine test;
        test.m_nTechnique = 38;
        test.m_bSmplTest = 1;
        EXPECT_EQ(test.Run(&dc), 1);
        EXPECT_EQ(test.m_bLinkOk, 0);
        EXPECT_EQ(test.m_graph.m_nTechnique, 0); // nothing else of the run was prepared
    }
    {
        CRunEngine lvdt;
        lvdt.m_nTechnique = 40;
        lvdt.m_nModel = 7;
        EXPECT_EQ(lvdt.Run(&dc), 1);
        EXPECT_EQ(lvdt.m_bLinkOk, 0);
        EXPECT_EQ(lvdt.m_link.m_nModel, 7);       // copied for its own procedure
        EXPECT_EQ(lvdt.m_graph.m_nTechnique, 40); // the live graph is prepared
    }
    // The simulation reports its two figures; the LVDT procedure's own first command finds no
    // instrument.
    ASSERT_EQ(boxes.Texts().size(), 3u);
    EXPECT_EQ(boxes.Texts()[0].rfind("error=", 0), 0u);
    EXPECT_EQ(boxes.Texts()[1].rfind("m_iNN=2048 ", 0), 0u);
    EXPECT_EQ(boxes.Texts()[2], vnk::test::kRunLinkFailed);
    // The sampling scheme checks the link but sets no ranges: no gains, no fan word before
    // the end of the run.
    LoopbackInstrument instrument;
    RunHost host;
    const RunResult smpl = host.Run([](CRunEngine& e) {
        Passing(e, 38);
        e.m_bSmplTest = 0;
        e.m_nSamplingPoints = 16; // a scheme of no point is refused before the link check
    });
    EXPECT_EQ(smpl.returned, 1);
    EXPECT_EQ(smpl.linkOk, 1);
    // The instrument traces a frame once it has handled it: wait for the run's last one.
    ASSERT_TRUE(instrument.WaitFor(
        [](const TraceEntry& t) { return t.kind == "CMD" && t.Int("code") == 145; }, 30000));
    EXPECT_TRUE(Commands(instrument, 43).empty());
    EXPECT_EQ(Commands(instrument, 145).size(), 1u); // the end of run's fan word only
}

TEST_F(Dispatch, LiveGraphTakesTheRunsLookAndPlotMode)
{
    struct Case {
        const char* what;
        int technique, panels;
        float incrE;
        int aux;
        int labelHeight, panelsAfter, plotMode;
    };
    const Case cases[] = {
        {"LVDT, one panel", 40, 1, 0, 0, -15, 1, 0},
        {"double-double steps stacked: larger fonts", 20, 3, 0, 0, -30, 3, 0},
        {"triple pulse with increment: one panel", 19, 3, 0.004f, 0, -15, 1, 1},
        {"triple pulse without increment stacked", 19, 2, 0, 0, -30, 2, 0},
        {"bulk electrolysis", 12, 1, 0, 0, -15, 1, 10},
        {"auxiliary input recorded", 11, 1, 0, 1, -15, 1, 11},
    };
    LoopbackInstrument instrument;
    vnk::RecordingSurface dc(640, 480);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRunEngine e;
        Passing(e, c.technique);
        if (c.technique == 19 || c.technique == 20) {
            ShortPulses(e);
            e.m_fStepE[2] = 0.45f; // E3 near Final E: few increments
        }
        e.m_nPanels = c.panels;
        e.m_fIncrE = c.incrE;
        e.m_bAuxRecording = c.aux;
        e.m_fRunTime = 0.3f; // the time-based runs end soon
        e.m_lfLabel.lfHeight = -15, e.m_lfLabel.lfWidth = 7;
        std::strcpy(e.m_lfLabel.lfFaceName, "Arial Narrow");
        e.m_lfTitle.lfHeight = -21;
        e.m_crCurve[0] = 0x123456;
        e.m_crAxis = 0x654321;
        ASSERT_EQ(e.Run(&dc), 1);
        EXPECT_EQ(e.m_graph.m_lfLabel.lfHeight, c.labelHeight);
        EXPECT_EQ(e.m_graph.m_lfLabel.lfWidth, c.labelHeight == -30 ? 0 : 7);
        EXPECT_STREQ(e.m_graph.m_lfLabel.lfFaceName, "Arial Narrow");
        EXPECT_EQ(e.m_graph.m_crCurve, 0x123456u);
        EXPECT_EQ(e.m_graph.m_crAxis, 0x654321u);
        EXPECT_EQ(e.m_nPanels, c.panelsAfter);
        EXPECT_EQ(e.m_graph.m_nPlotMode, c.plotMode);
    }
    // Without the document's settings the graph keeps its own colours.
    CRunEngine bare;
    Passing(bare, 40);
    ASSERT_EQ(bare.Run(&dc), 1);
    EXPECT_EQ(bare.m_graph.m_crAxis, CGraph().m_crAxis);
}

// The range, filter and fan words the preparation puts on the wire before the procedure's
// start block: the first command 0 (range), 6 (filters of channel 1), 126 (filters of
// channel 2) and 145 (fan) of the run.
TEST_F(Dispatch, RangesFiltersAndFanByTechnique)
{
    struct Words {
        int range = -1, ieFilter = -1, ieFilter2 = -1, signalFilter2 = -1, fan = -1;
    };
    struct Case {
        const char* what;
        int technique;
        std::function<void(CRunEngine&)> change;
        Words expect; // -1: not pinned
    };
    const auto autoSens = [](CRunEngine& e) { e.m_bAutoSens = 1; };
    // clang-format off
    const Case cases[] = {
        {"chronopotentiometry at the fixed high range", 14, [](CRunEngine&) {}, {3, -1, -1, -1, -1}},
        {"the booster's high range", 17, [](CRunEngine& e) { e.m_nAccessory = 3; }, {2, -1, -1, -1, 1}},
        {"ac voltammetry with automatic sensitivity", 9, autoSens, {5, -1, -1, -1, 1}},
        {"Tafel plot with automatic sensitivity", 3, autoSens, {3, -1, -1, -1, 1}},
        {"slow sweep, automatic sensitivity: the widest filter", 0,
         [](CRunEngine& e) { e.m_bAutoSens = 1, e.m_nIEFilterSetting = 0, e.m_fScanRate = 0.005f; },
         {-1, 1, -1, -1, 1}},
        {"the same on four electrodes: raised to 4", 0,
         [](CRunEngine& e) {
             e.m_bAutoSens = 1, e.m_nIEFilterSetting = 0, e.m_fScanRate = 0.005f, e.m_bFourElectrode = 1;
         },
         {-1, 4, -1, -1, 1}},
        {"no fan on a sensitive fixed range", 0, [](CRunEngine&) {}, {-1, -1, -1, -1, 0}},
        {"current-controlled with a large current", 15, [](CRunEngine& e) { e.m_fAnodicCurrent = 0.03f; },
         {-1, -1, -1, -1, 1}},
        {"current-controlled with small currents", 15,
         [](CRunEngine& e) { e.m_fAnodicCurrent = 0.01f, e.m_fCathodicCurrent = -0.01f; }, {-1, -1, -1, -1, 0}},
        {"stripping looks at the cathodic current only", 16, [](CRunEngine& e) { e.m_fAnodicCurrent = 0.03f; },
         {-1, -1, -1, -1, 0}},
        {"step sequence with a large step potential", 32, [](CRunEngine& e) { e.m_fStepE[3] = -0.03f; },
         {-1, -1, -1, -1, 1}},
        {"surface interrogation: the probe sweeps at R[0]", 39,
         [](CRunEngine& e) { e.m_fSweepRate[0] = 1, e.m_nSignalFilter2 = 0; }, {-1, -1, -1, 4, -1}},
        {"surface interrogation: a slower probe sweep", 39,
         [](CRunEngine& e) { e.m_fSweepRate[0] = 0.1f, e.m_nSignalFilter2 = 0; }, {-1, -1, -1, 5, -1}},
    };
    // clang-format on
    const int fanDuringRun = g_bFanDuringRun;
    g_bFanDuringRun = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackInstrument instrument;
        RunHost host;
        const vnk::test::CalibrationRead calibrated;
        host.onPump = [](const CRunEngine&) { g_bStopRequest = 1; }; // the words are out by then
        const RunResult r = host.Run([&](CRunEngine& e) {
            Passing(e, c.technique);
            e.m_nSensIndex = e.m_nSensIndex2 = 6; // 1e-7 A/V
            c.change(e);
        });
        ASSERT_EQ(r.returned, 1) << ::testing::PrintToString(boxes.Texts()) << " error "
                                 << r.runError;
        ASSERT_TRUE(instrument.WaitFor(
            [](const TraceEntry& t) { return t.kind == "CMD" && t.Int("code") == 145; }, 30000));
        const auto first = [&](int code, size_t word) {
            const std::vector<TraceEntry> sent = Commands(instrument, code);
            return sent.empty() || sent.front().Words().size() <= word ? -2
                                                                       : sent.front().Words()[word];
        };
        const int got[] = {first(0, 0), first(6, 1), first(126, 0), first(126, 1), first(145, 0)};
        const int want[] = {c.expect.range, c.expect.ieFilter, c.expect.ieFilter2,
                            c.expect.signalFilter2, c.expect.fan};
        const char* names[] = {"range", "i/E filter", "i/E filter 2", "signal filter 2", "fan"};
        for (int i = 0; i < 5; ++i) {
            if (want[i] >= 0) {
                EXPECT_EQ(got[i], want[i]) << names[i];
            }
        }
    }
    g_bFanDuringRun = fanDuringRun;
}

// With the electrodes swapped the converter filters of the two channels change places on
// the wire.
TEST_F(Dispatch, SwappedElectrodesExchangeTheConverterFilters)
{
    std::vector<int> filters[2];
    for (int swapped : {0, 1}) {
        LoopbackInstrument instrument;
        RunHost host;
        const vnk::test::CalibrationRead calibrated;
        host.onPump = [](const CRunEngine&) { g_bStopRequest = 1; };
        const RunResult r = host.Run([&](CRunEngine& e) {
            Passing(e, 2);
            e.m_nSensIndex = e.m_nSensIndex2 = 6;
            e.m_nIEFilterSetting = 3, e.m_nIEFilter2Setting = 6;
            e.m_bSwapElectrodes = swapped;
        });
        ASSERT_EQ(r.returned, 1);
        ASSERT_TRUE(instrument.WaitFor(
            [](const TraceEntry& t) { return t.kind == "CMD" && t.Int("code") == 145; }, 30000));
        filters[swapped] = {Commands(instrument, 6).at(0).Words().at(1),
                            Commands(instrument, 126).at(0).Words().at(0)};
    }
    EXPECT_NE(filters[0][0], filters[0][1]);
    EXPECT_EQ(filters[1], (std::vector<int>{filters[0][1], filters[0][0]}));
}
