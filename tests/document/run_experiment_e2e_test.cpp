// The document's side of a run against vnk-instrument, with the run procedure itself played
// by the test: what a carried-out run leaves as the present data (title, saved flag, series,
// automatic smoothing), what a refused one leaves, the per-run increments, the open-circuit
// rules on the instrument's measured potential and the amplifier checks on its accessory.
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "document/TextDialogs.h"
#include "link/LinkState.h"
#include "params/CTechParams.h"
#include "platform/LittleEndian.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"
#include "support/LinkFailedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

namespace {

// A CV of 0 -> 0.5 -> -0.5 V in 1 mV steps (1500 points): a smooth wave plus an alternating
// ripple of 1e-7, which least-squares smoothing all but removes.
int CvWithRipple(CRunEngine& e, vnk::DrawSurface*)
{
    e.m_nPoints = 1500;
    for (int i = 0; i < e.m_nPoints; ++i) {
        e.m_pfX[i] = i <= 500 ? 0.001f * i : 0.5f - 0.001f * (i - 500);
        e.m_pfY[i] = static_cast<float>(1e-6 * std::sin(i / 100.0) + (i % 2 ? 1e-7 : -1e-7));
    }
    return 1;
}

// Mean size of the point-to-point steps over the inside of the first segment.
double Roughness(const float* y)
{
    double sum = 0;
    for (int i = 50; i < 450; ++i) sum += std::fabs(double(y[i + 1]) - y[i]);
    return sum / 400;
}

// Chronopotentiometry on the couple's reduced form: 20 uA anodic for up to 10 s to 0.8 V, a
// hold of `hold` s there, then the cathodic segment of `cathodic` s (or to -0.4 V), read every
// `interval` s.
void AnodicThenHold(CRoDoc& d, float hold, float cathodic, float interval)
{
    d.m_nTechnique = TECH_CP;
    d.m_fCurrent = d.m_fAnodicCurrent = 2e-5f;
    d.m_fHighE = 0.8f;
    d.m_fLowE = -0.4f;
    d.m_afStepTime[0] = cathodic;
    d.m_afStepTime[1] = 10;
    d.m_afStepTime[2] = hold;
    d.m_afStepTime[3] = 0;
    d.m_fInitPN = 1;
    d.m_fSegments = d.m_fSweepSegments = 2;
    d.m_nSwitchPolarity = 0;
    d.m_fQuietTime = 0;
    d.m_nSensitivityIndex = 4;
    d.m_fSampleIntervalParam = d.m_fSampleInterval = interval;
}

class RunExperiment : public vnk::test::DocumentOnInstrument {
protected:
    void SetUp() override { Start({}); }
    // A fresh instrument on COM3 and a first document that finds it.
    void Start(std::vector<std::string> args)
    {
        if (std::find(args.begin(), args.end(), "--speed") == args.end())
            args.insert(args.end(), {"--speed", "10"});
        StartFound(std::move(args));
        ASSERT_EQ(g_bLinkOk, 1);
        doc->m_nTechnique = TECH_CV;
        doc->m_fInitE = 0;
        doc->m_fHighE = 0.5f;
        doc->m_fLowE = -0.5f;
        doc->m_fInitPN = 1;
        doc->m_fSegments = 2;
        doc->m_fSampleInterval = 0.001f;
        doc->m_fScanRate = 0.1f;
        if (!installed) old = CRoDoc::SetRunProcedure(CvWithRipple);
        installed = true;
    }
    void TearDown() override
    {
        CRoDoc::SetRunProcedure(old);
        DocumentOnInstrument::TearDown();
    }
    // Run Experiment and the paint that carries it out.
    void Run()
    {
        doc->OnRunExperiment();
        if (doc->m_bRunning) doc->DoRunExperiment(nullptr);
    }

    CRoDoc::RunProcedure old;
    bool installed = false;
};

TEST_F(RunExperiment, CarriedOutRunBecomesTheUnsavedPresentData)
{
    doc->m_bDataSaved = 1;
    Run();
    EXPECT_EQ(doc->m_bRunning, 0);
    EXPECT_EQ(g_bRunning, 0);
    EXPECT_EQ(doc->m_bRunFailed, 0);
    EXPECT_EQ(doc->m_nPoints, 1500);
    EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");
    EXPECT_EQ(doc->m_bDataSaved, 0);
    EXPECT_EQ(doc->m_nDataPoints, 1500); // the plot arrays were prepared
    EXPECT_EQ(boxes.Beeps(), 1);

    // Inside a series the run's points arrive, but the series titles and saves them.
    doc->m_strDataTitle = "Series";
    doc->m_bDataSaved = 1;
    doc->m_bSeriesRunning = 1;
    Run();
    EXPECT_EQ(doc->m_strDataTitle, "Series");
    EXPECT_EQ(doc->m_bDataSaved, 1);
}

// The window of a run goes by the run's title while it runs (the Window menu lists it so); a
// refused run gives it back the title of the data it still shows, and a run that left no
// point leaves an empty window under the empty window's title, with nothing to save.
TEST_F(RunExperiment, TheRunningWindowGoesByTheRunsTitle)
{
    struct Titles : CFrameServices {
        std::vector<std::string> set;
        void SetDocumentTitle(CRoDoc&, const std::string& title) override { set.push_back(title); }
    } titles;
    CFrameServices* oldFrame = CFrameServices::Install(&titles);
    ASSERT_EQ(doc->m_strDataTitle, "Empty");
    std::string during;
    int points = 1500, result = 1;
    CRoDoc::SetRunProcedure([&](CRunEngine& e, vnk::DrawSurface* dc) {
        during = titles.set.empty() ? "" : titles.set.back();
        CvWithRipple(e, dc);
        e.m_nPoints = points;
        return result;
    });
    Run();
    EXPECT_EQ(during, "Run Unsaved");
    EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");

    doc->m_strDataTitle = "kept.bin";
    result = 0; // refused inside the procedure: the data stay
    titles.set.clear();
    Run();
    EXPECT_EQ(titles.set, (std::vector<std::string>{"Run Unsaved", "kept.bin"}));
    EXPECT_EQ(doc->m_nPoints, 1500);

    result = 1;
    points = 0; // refused by the instrument before its first point
    Run();
    EXPECT_TRUE(doc->IsDataEmpty());
    EXPECT_EQ(doc->m_strDataTitle, "Empty");
    EXPECT_EQ(doc->m_bTitleChanged, 1);
    EXPECT_EQ(doc->m_bDataSaved, 1);
    CFrameServices::Install(oldFrame);
}

TEST_F(RunExperiment, ACyclicVoltammogramKeepsTheSamplingSchemesPointCount)
{
    // The real procedure against the instrument: the run copies the scheme's count in and
    // back, so the setup and the saved file still hold it.
    CRoDoc::SetRunProcedure({});
    doc->m_fHighE = 0.1f;
    doc->m_fLowE = -0.1f;
    doc->m_nFirstStepPoints = 2048;
    Run();
    ASSERT_EQ(doc->m_bRunFailed, 0);
    ASSERT_GT(doc->m_nPoints, 50);
    EXPECT_EQ(doc->m_nFirstStepPoints, 2048);
    const std::string path = folder.File("cv.bin");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(path, bytes));
    CDataFile saved(65536);
    saved.m_nFileId = kDataFileId;
    ASSERT_EQ(saved.ReadBytes(bytes), 1);
    EXPECT_EQ(saved.m_nTechnique, TECH_CV);
    EXPECT_EQ(saved.m_nSchemePoints, 2048);
}

// A chronopotentiometry with holds keeps the hold currents as a second series on their own
// interval: saved and opened again, that series lies on the times the run took them, and
// the interval entered for the next run is the one the user typed.
TEST_F(RunExperiment, ChronopotentiometryHoldsReopenOnTheirOwnTimes)
{
    Start(vnk::test::CellOptions());
    CRoDoc::SetRunProcedure({});
    // A 0.3 s hold, then cathodic to -0.4 V, read every 10 ms.
    AnodicThenHold(*doc, 0.3f, 10, 0.01f);
    Run();
    ASSERT_EQ(doc->m_bRunFailed, 0);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const int n = doc->m_nPoints, holds = doc->m_nAuxPoints;
    ASSERT_GT(n, 20);
    ASSERT_EQ(holds, 30);
    EXPECT_FLOAT_EQ(doc->m_fSampleInterval2, 0.01f); // the holds' interval

    const std::string path = folder.File("cp.bin");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    CRoDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(reopened.m_nPoints, n);
    ASSERT_EQ(reopened.m_nAuxPoints, holds);
    for (int j = 0; j < holds; ++j) {
        ASSERT_NEAR(reopened.m_pfX[n + j], (j + 1) * 0.01, 1e-5) << j;
        ASSERT_EQ(reopened.m_pfY[n + j], doc->m_pfY[n + j]) << j;
    }
    EXPECT_NEAR(reopened.m_pfX[n + holds - 1], 0.3, 1e-5); // the whole hold

    // The Data Listing lists the hold currents after the points, on their times.
    struct Listings : CTextDialogs {
        Listings() : old(CTextDialogs::Install(this)) {}
        ~Listings() override { CTextDialogs::Install(old); }
        void ShowListing(const std::string& text) override { shown = text; }
        CTextDialogs* old;
        std::string shown;
    } listings;
    doc->OnCommand(ID_DATA_LISTING);
    const size_t at = listings.shown.find("Hold Time/sec, Current/A\r\n");
    ASSERT_NE(at, std::string::npos) << listings.shown.substr(listings.shown.size() - 400);
    std::istringstream rows(listings.shown.substr(at));
    std::string row;
    std::getline(rows, row);
    for (int j = 0; j < holds; ++j) {
        SCOPED_TRACE(j);
        ASSERT_TRUE(std::getline(rows, row));
        double t = 0, i = 0;
        ASSERT_EQ(std::sscanf(row.c_str(), "%lf%*[, \t]%lf", &t, &i), 2) << row;
        EXPECT_NEAR(t, 0.01 * (j + 1), 5e-4);
        EXPECT_NEAR(i, doc->m_pfY[n + j], 1e-3 * std::fabs(doc->m_pfY[n + j]));
    }
}

// "Current Control" records the current of the second input in place of the holds: the run
// is the two-input form, with no hold in its start block, the mode raised by 5 and the 1 ms
// interval entered (a 70 s hold's readings would have doubled it), the one the parameters plan.
TEST_F(RunExperiment, ChronopotentiometryUnderCurrentControlRunsWithoutItsHolds)
{
    Start(vnk::test::CellOptions({"--speed", "400"}));
    CRoDoc::SetRunProcedure({});
    AnodicThenHold(*doc, 70, 0.01f, 0.001f);
    doc->m_bSecondChannel = 1; // the dialog's "Current Control"
    CTechParams p;
    p.m_nTechnique = TECH_CP;
    p.m_fSampleInterval = 0.001f;
    const float times[4] = {0.01f, 10, 70, 0};
    std::copy(times, times + 4, p.m_fStepTime);
    p.m_fSegments = 2;
    p.m_fInitPolarity = 1;
    p.m_bAuxCurrentRecording = 1;
    p.ValidateParameters();
    EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.001f);
    Run();
    ASSERT_EQ(doc->m_bRunFailed, 0);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const std::vector<int> w = LastFrame(28);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[13], 0); // no High E hold
    EXPECT_EQ(w[14], 0); // no Low E hold
    EXPECT_TRUE(w[19] == 16 || w[19] == 18 || w[19] == 19) << w[19];
    EXPECT_FLOAT_EQ(doc->m_fSampleInterval, p.m_fSampleInterval);
    EXPECT_EQ(doc->m_nAuxPoints, 0);
}

// A hold of more readings than a start-block word carries is read on a longer interval, as the
// switching segments are: the whole hold is taken, saved and opened again.
TEST_F(RunExperiment, ChronopotentiometryHoldLongerThanAWordOfReadingsIsTakenWhole)
{
    struct Case {
        float hold;     // s at High E, entered at a 1 ms interval
        float interval; // the interval doubled until the hold's readings fit 16 bits
    };
    for (const Case c : {Case{70, 0.002f}, Case{150, 0.004f}}) {
        SCOPED_TRACE(c.hold);
        Start(vnk::test::CellOptions({"--speed", "400"}));
        CRoDoc::SetRunProcedure({});
        // The hold, then 10 ms cathodic.
        AnodicThenHold(*doc, c.hold, 0.01f, 0.001f);
        Run();
        ASSERT_EQ(doc->m_bRunFailed, 0);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        const std::vector<int> w = LastFrame(28);
        ASSERT_EQ(w.size(), 37u);
        // Readings of the hold and of the anodic segment, counted on the times as entered.
        EXPECT_EQ(w[13], int(std::lround(c.hold / c.interval)));
        EXPECT_EQ(w[18], int(std::lround(10 / c.interval)));
        const std::string path = folder.File("cp-hold.bin");
        ASSERT_TRUE(doc->OnSaveDocument(path));
        CRoDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path));
        const int n = reopened.m_nPoints, holds = reopened.m_nAuxPoints;
        ASSERT_GT(holds, 0);
        EXPECT_NEAR(reopened.m_pfX[n + holds - 1], c.hold, 0.01); // the whole hold
    }
}

// After a run the second interval is still the one entered: the simulation takes it.
TEST_F(RunExperiment, ARunLeavesTheEnteredIntervalForTheSimulation)
{
    CRoDoc::SetRunProcedure({});
    doc->m_fHighE = 0.1f;
    doc->m_fLowE = -0.1f;
    doc->m_fSampleIntervalParam = 0.002f;
    Run();
    ASSERT_EQ(doc->m_bRunFailed, 0);
    ASSERT_GT(doc->m_nPoints, 20);
    EXPECT_FLOAT_EQ(doc->m_fSampleInterval2, 0.002f);
    EXPECT_FLOAT_EQ(doc->SimSetupFromDocument().fSampleInterval, 0.002f);
}

TEST_F(RunExperiment, UnsavedDataWarningCancelStartsNothing)
{
    g_bWarnUnsavedData = 1;
    doc->m_nPoints = 100; // a run not saved
    doc->m_bDataSaved = 0;
    boxes.Answer(vnk::IDCANCEL);
    doc->OnRunExperiment();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Present data will be overridden!"});
    EXPECT_EQ(doc->m_bRunning, 0);
    EXPECT_EQ(g_bRunning, 0);
    g_bWarnUnsavedData = 0;
}

TEST_F(RunExperiment, RefusedRunKeepsThePresentDataButTheIncrementsWalk)
{
    Run();
    ASSERT_EQ(doc->m_nPoints, 1500);
    const float firstY = doc->m_pfY[10];
    CRoDoc::SetRunProcedure([](CRunEngine&, vnk::DrawSurface*) { return 0; });
    doc->m_fInitEIncr = 0.01f;
    doc->m_fHighEIncr = -0.02f;
    doc->m_afStepEIncr[0] = 0.1f;
    for (int k = 1; k < 7; ++k) doc->m_afStepEIncr[k] = 0.01f * k;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE(run);
        Run();
        EXPECT_EQ(doc->m_bRunFailed, 1);
        EXPECT_EQ(doc->m_nPlotType, 0);
        EXPECT_NEAR(doc->m_fInitE, 0.01 * run, 1e-6);
        EXPECT_NEAR(doc->m_fHighE, 0.5 - 0.02 * run, 1e-6);
        EXPECT_NEAR(doc->m_fSecondE, 0.1 * run, 1e-6);
        EXPECT_NEAR(doc->m_afStepE[1], 0.1 * run, 1e-6);
        // Step potentials 3 to 8 each walk by their own increment.
        for (int i = 2; i < 8; ++i) EXPECT_NEAR(doc->m_afStepE[i], 0.01 * (i - 1) * run, 1e-6) << i;
    }
    EXPECT_EQ(doc->m_nPoints, 1500);
    EXPECT_EQ(doc->m_pfY[10], firstY);
    EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");
}

TEST_F(RunExperiment, SmoothAfterRunSmoothsThePresentDataExceptForBulkElectrolysis)
{
    struct Case {
        int technique;
        int smoothAfterRun;
        bool smoothed;
    };
    const Case cases[] = {
        {TECH_CV, 1, true},
        {TECH_CV, 0, false},
        {TECH_BE, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique * 10 + c.smoothAfterRun);
        doc->m_nTechnique = c.technique;
        g_bSmoothAfterRun = c.smoothAfterRun;
        doc->m_bOverrideSmooth = 0; // the Smooth command's own choice is kept
        Run();
        ASSERT_EQ(doc->m_nPoints, 1500);
        const double rough = Roughness(doc->m_pfY);
        if (c.smoothed) {
            EXPECT_LT(rough, 0.2e-7) << "the ripple is still there";
            EXPECT_EQ(doc->m_abProcessed[0], 1);
            // The data twin holds the same smoothed values.
            EXPECT_EQ(doc->m_pfDataY[100], doc->m_pfY[100]);
        } else {
            EXPECT_GT(rough, 1.5e-7);
            EXPECT_EQ(doc->m_abProcessed[0], 0);
        }
        EXPECT_EQ(doc->m_bOverrideSmooth, 0);
    }
    g_bSmoothAfterRun = 0;
}

TEST_F(RunExperiment, PresentDataPlotReplotsThePresentDataOrSaysThereAreNone)
{
    doc->OnPresentDataPlot();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No data available."});
    Run();
    doc->m_nPlotType = 1; // an overlay was shown
    doc->m_bPlotEnabled = 0;
    boxes.Clear();
    doc->OnPresentDataPlot();
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(doc->m_nPlotType, 0);
    EXPECT_EQ(doc->m_bPlotEnabled, 1);
}

int Refuse(CRunEngine&, vnk::DrawSurface*) { return 0; }

TEST_F(RunExperiment, OpenCircuitRulesTakeTheMeasuredPotential)
{
    Start({"--ocp", "0.2123"});
    CRoDoc::SetRunProcedure(Refuse);
    struct Case {
        const char* name;
        std::function<void(CRoDoc&)> set;
        double initE, finalE, highE, lowE;
    };
    const Case cases[] = {
        // Init E = potential + offset, rounded to 1 mV.
        {"eioei", [](CRoDoc& d) { d.m_bOcpPlusOffsetAsInitE = 1, d.m_fOcpInitOffset = 0.0104f; },
         0.223, 0.3, 0.5, -0.5},
        // Final E = potential + offset (not rounded); Init E = potential, rounded.
        {"eioef", [](CRoDoc& d) { d.m_bOcpPlusOffsetAsFinalE = 1, d.m_fOcpFinalOffset = 0.5f; },
         0.212, 0.7123, 0.5, -0.5},
        {"eho elo", [](CRoDoc& d) { d.m_bOcpAsHighE = d.m_bOcpAsLowE = 1; }, 0.0, 0.3, 0.212,
         0.212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->m_fInitE = 0;
        doc->m_fFinalE = 0.3f;
        doc->m_fHighE = 0.5f;
        doc->m_fLowE = -0.5f;
        doc->m_bOcpPlusOffsetAsInitE = doc->m_bOcpPlusOffsetAsFinalE = 0;
        doc->m_bOcpAsHighE = doc->m_bOcpAsLowE = 0;
        c.set(*doc);
        Run();
        EXPECT_EQ(doc->m_bRunFailed, 1);
        EXPECT_NEAR(doc->m_fInitE, c.initE, 1e-6);
        // The measured potential is within a converter step of the cell's 0.2123 V.
        EXPECT_NEAR(doc->m_fFinalE, c.finalE, 0.0004);
        EXPECT_NEAR(doc->m_fHighE, c.highE, 1e-6);
        EXPECT_NEAR(doc->m_fLowE, c.lowE, 1e-6);
    }
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

TEST_F(RunExperiment, OpenCircuitReadingIsAwaitedAndOneThatNeverCameRefusesTheRun)
{
    Start({"--ocp", "0.2123"});
    int procedures = 0;
    CRoDoc::SetRunProcedure([&procedures](CRunEngine&, vnk::DrawSurface*) {
        ++procedures;
        return 1;
    });
    doc->m_bOcpPlusOffsetAsInitE = 1;
    doc->m_fOcpInitOffset = 0.0104f;

    // The converter sum answered 0.3 s late, well inside the time the instrument is given.
    ASSERT_TRUE(instrument->Control("late 7 300"));
    Run();
    EXPECT_EQ(procedures, 1);
    EXPECT_NEAR(doc->m_fInitE, 0.223, 1e-6);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    // No answer at all: no potential is taken for it and the run does not start.
    ASSERT_TRUE(instrument->Control("late 7 600000"));
    doc->m_fInitE = -0.1f;
    doc->m_nPoints = 0;
    Run();
    EXPECT_EQ(procedures, 1);
    EXPECT_EQ(doc->m_bRunFailed, 1);
    EXPECT_EQ(doc->m_bRunning, 0);
    EXPECT_EQ(g_bRunning, 0);
    EXPECT_FLOAT_EQ(doc->m_fInitE, -0.1f);
    EXPECT_EQ(doc->m_nPoints, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "rodoc: Link failed.\n\nCheck that the instrument is switched on "
                                 "and that its cable is connected, then try again. The data "
                                 "shown are kept."});
}

TEST_F(RunExperiment, SweepCentredOnAnOpenCircuitPotentialThatNeverCameIsRefused)
{
    Start({"--ocp", "0.2123"});
    CRoDoc::SetRunProcedure({});
    doc->m_nTechnique = TECH_LSV;
    doc->m_bOcpAsCenter = 1;
    doc->m_fInitE = -0.05f;
    doc->m_fFinalE = 0.05f;
    doc->m_fHighE = 0.05f;
    doc->m_fLowE = -0.05f;
    doc->m_strDataTitle = "cv1.bin";
    doc->m_bDataSaved = 1;
    ASSERT_TRUE(instrument->Control("late 7 600000"));
    Run();
    EXPECT_EQ(doc->m_bRunFailed, 1);
    EXPECT_EQ(doc->m_strDataTitle, "cv1.bin");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
}

TEST_F(RunExperiment, AmplifierChecksFollowTheAccessoryAnswer)
{
    const std::string integrator = "True integrator can not be used when Amp Booster is "
                                   "connected.\nSensitivity scale is change to 1e-5A/V.";
    const std::string booster = "Amp booster is required for current greater than 0.25 A.\n"
                                "Current level will be altered automatically.";
    struct Case {
        int accessory; // the instrument's answer to the accessory query; 3 = current booster
        int technique, sensIndex;
        float current, anodic;
        int wantSensIndex;
        float wantCurrent, wantAnodic;
        std::string message;
        int wantCode;
    };
    const Case cases[] = {
        {3, TECH_CC, 12, 0, 0, 4, 0, 0, integrator, 3},
        {3, TECH_CA, 12, 0, 0, 12, 0, 0, "", 3},
        {0, TECH_CP, 5, 0.3f, -0.1f, 5, 0.25f, -0.1f, booster, 0},
        {0, TECH_CP, 5, -0.4f, 0.3f, 5, -0.25f, 0.25f, booster, 0},
        {0, TECH_CP, 5, 0.25f, -0.25f, 5, 0.25f, -0.25f, "", 0},
        {3, TECH_CP, 5, 0.3f, 0, 5, 0.3f, 0, "", 3},
    };
    CRoDoc::SetRunProcedure(Refuse);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.accessory << " " << c.technique << " " << c.current);
        ASSERT_TRUE(instrument->Control("accessory " + std::to_string(c.accessory)));
        boxes.Clear();
        doc->m_nTechnique = c.technique;
        doc->m_bInternalDummyCell = 0;
        doc->m_nSensitivityIndex = c.sensIndex;
        doc->m_fCurrent = c.current;
        doc->m_fAnodicCurrent = c.anodic;
        Run();
        EXPECT_EQ(doc->m_nSensitivityIndex, c.wantSensIndex);
        EXPECT_FLOAT_EQ(doc->m_fCurrent, c.wantCurrent);
        EXPECT_FLOAT_EQ(doc->m_fAnodicCurrent, c.wantAnodic);
        EXPECT_EQ(doc->m_nAccessoryCode, c.wantCode);
        EXPECT_EQ(boxes.Texts(), c.message.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.message});
    }
}

} // namespace
