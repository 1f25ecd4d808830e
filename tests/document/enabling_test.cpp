/*
 * Checks which menu commands a CRoDoc offers, and which run requests it accepts, as its run state,
 * technique and data change. The tests set the document's fields and the run globals directly,
 * then read the answer through Ask or call a command handler and look at the request globals. Both
 * a document flag, m_bRunning, and a global one, g_bRunning, describe a run, and a test may set
 * them apart on purpose. The globals outlive each document, so tests that set them put them back
 * before ending.
 */
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/ShellGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"

#include <gtest/gtest.h>

#include <bitset>
#include <initializer_list>

using vnk::test::FreshSettings;
using vnk::test::TempFolder;

namespace {

// Fails the test, without ending it, if the document does not handle the id. The query may change
// the document as well as the CCmdUI, so asking twice is not always the same as asking once.
CCmdUI Ask(CRoDoc& doc, unsigned id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(doc.OnUpdateCommand(ui)) << id;
    return ui;
}

} // namespace

TEST(Enabling, RunStateDecidesTheBusyDataAndRunControlCommands)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    doc.m_nTechnique = 0;
    // Below the 0.5 limit that the thresholds test pins, so Reverse Scan depends here on the run
    // state alone.
    doc.m_fScanRate = 0.1f;
    doc.m_nPoints = 100;
    // ID_ZERO_CURRENT is expected off in both states with this setup; the thresholds test covers
    // the settings that turn it on.
    struct Case {
        unsigned id;
        bool idle, running;
    };
    // clang-format off
    const Case cases[] = {
        {ID_TECHNIQUE, true, false},   {ID_PARAMETERS, true, false}, {ID_RUN_STATUS, true, false},
        {ID_SYSTEM, true, false},      {ID_STOP_RUN, false, true},   {ID_REVERSE_SCAN, false, true},
        {ID_PAUSE_RESUME, false, true}, {ID_FILE_SAVE_AS, true, true}, {ID_SMOOTH, true, false},
        {ID_ZERO_CURRENT, false, false}, {ID_PRESENT_DATA_PLOT, true, false},
    };
    // clang-format on
    for (int running = 0; running < 2; ++running) {
        // Both flags move together, which makes this the document's own run and not another
        // window's.
        doc.m_bRunning = running;
        g_bRunning = running;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.id << " running " << running);
            EXPECT_EQ(Ask(doc, c.id).m_bEnabled, running ? c.running : c.idle);
        }
    }
    doc.m_bRunning = 0;
    g_bRunning = 0;
}

TEST(Enabling, ThresholdsOfReversePauseAndZeroCurrent)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    doc.m_bRunning = 1;
    doc.m_nTechnique = 0;
    // The limit is inclusive: 0.5 still allows reversing, 0.6 does not.
    doc.m_fScanRate = 0.5f;
    EXPECT_TRUE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);
    doc.m_fScanRate = 0.6f;
    EXPECT_FALSE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);
    // A pending simulation lifts the scan rate limit, so 0.6 passes; the sequential flag set next
    // overrules even that.
    doc.m_bSimPending = 1;
    EXPECT_TRUE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);
    doc.m_bSequential = 1;
    EXPECT_FALSE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);

    doc.m_nTechnique = 11;
    // Pause is tested against m_fSampleIntervalParam, Zero Current further down against
    // m_fSampleInterval. An interval of 0.005 is too short to pause, 0.01 is long enough.
    doc.m_fSampleIntervalParam = 0.005f;
    EXPECT_FALSE(Ask(doc, ID_PAUSE_RESUME).m_bEnabled);
    doc.m_fSampleIntervalParam = 0.01f;
    // A standing pause request shows as a check mark on the command.
    g_bPauseRequest = 1;
    const CCmdUI pause = Ask(doc, ID_PAUSE_RESUME);
    EXPECT_TRUE(pause.m_bEnabled);
    EXPECT_EQ(pause.m_nCheck, 1);
    g_bPauseRequest = 0;
    // Another inclusive limit: 0.002 is accepted and 0.0019 refused.
    doc.m_fSampleInterval = 0.002f;
    EXPECT_TRUE(Ask(doc, ID_ZERO_CURRENT).m_bEnabled);
    doc.m_fSampleInterval = 0.0019f;
    EXPECT_FALSE(Ask(doc, ID_ZERO_CURRENT).m_bEnabled);
    // Idle, the run requests have nothing to act on.
    doc.m_fSampleInterval = 0.002f;
    // The intervals hold values that passed above, so the cleared run flag is what turns these
    // commands off.
    doc.m_bRunning = 0;
    EXPECT_FALSE(Ask(doc, ID_ZERO_CURRENT).m_bEnabled);
    EXPECT_FALSE(Ask(doc, ID_PAUSE_RESUME).m_bEnabled);
    EXPECT_FALSE(Ask(doc, ID_STOP_RUN).m_bEnabled);
}

TEST(Enabling, ZoomGoesOffWhenARunStartsAndIrCompIsClearedForBulkElectrolysis)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    doc.m_bPlotEnabled = 1;
    doc.m_nDataPoints = 100;
    doc.m_bZoomMode = 1;
    EXPECT_EQ(Ask(doc, ID_ZOOM_IN).m_nCheck, 1);
    doc.m_bRunning = 1;
    // Kept in a variable so that the enabling and the check mark come from one query. That query
    // also resets m_bZoomMode, as the check on the document shows.
    const CCmdUI zoom = Ask(doc, ID_ZOOM_IN);
    EXPECT_FALSE(zoom.m_bEnabled);
    EXPECT_EQ(zoom.m_nCheck, 0);
    EXPECT_EQ(doc.m_bZoomMode, 0);
    doc.m_bRunning = 0;

    doc.m_nTechnique = 12;
    doc.m_bIrTestDone = 1;
    doc.m_bIrCompNextRun = 1;
    // Asking about the command is enough to drop both IR compensation flags for technique 12; no
    // command handler is called.
    EXPECT_FALSE(Ask(doc, ID_IR_COMPENSATION).m_bEnabled);
    EXPECT_EQ(doc.m_bIrTestDone, 0);
    EXPECT_EQ(doc.m_bIrCompNextRun, 0);

    doc.m_nTechnique = 3;
    // Special Analysis needs at least three points: 2 is refused, 3 accepted.
    doc.m_nPoints = 2;
    EXPECT_FALSE(Ask(doc, ID_SPECIAL_ANALYSIS).m_bEnabled);
    doc.m_nPoints = 3;
    EXPECT_TRUE(Ask(doc, ID_SPECIAL_ANALYSIS).m_bEnabled);
}

TEST(RunControl, CommandsOnlySetRequestsDuringARun)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    doc.OnStopRun();
    EXPECT_EQ(g_bStopRequest, 0);
    doc.m_bRunning = 1;
    // Two presses must cancel out; the check covers the net result, not the value in between.
    doc.OnPauseResume();
    doc.OnPauseResume();
    EXPECT_EQ(g_bPauseRequest, 0);
    doc.OnReverseScan();
    EXPECT_EQ(g_bReverseRequest, 0); // the procedure has not allowed it
    g_bReverseAllowed = 1;
    doc.OnRunExperiment(); // during a run: ends the wait, withdraws the reverse permission
    EXPECT_EQ(g_bSkipWaitRequest, 1);
    // Permission was granted just above, so a request still at 0 shows that Run Experiment took it
    // away.
    doc.OnReverseScan();
    EXPECT_EQ(g_bReverseRequest, 0);
    doc.OnStopRun();
    EXPECT_EQ(g_bStopRequest, 1);
    EXPECT_EQ(doc.m_bMacroStop, 1);
    doc.m_bRunning = 0;
    g_bStopRequest = g_bSkipWaitRequest = 0;
}

// Run Experiment during the window's own run ends the wait under way, so it stands only while
// one is; another window's run greys it throughout.
TEST(RunControl, RunExperimentDuringARunStandsOnlyInAWaitItCanEnd)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    EXPECT_TRUE(Ask(doc, ID_RUN_EXPERIMENT).m_bEnabled);
    doc.m_bRunning = g_bRunning = 1;
    EXPECT_FALSE(Ask(doc, ID_RUN_EXPERIMENT).m_bEnabled); // measuring: nothing to end
    {
        // The wait lasts as long as this object, hence the name and the enclosing block; an
        // unnamed temporary would end at the semicolon.
        const SkippableWait quiet;
        EXPECT_TRUE(Ask(doc, ID_RUN_EXPERIMENT).m_bEnabled);
        // With g_bRunning still 1 and the wait still open, clearing the document's own flag alone
        // greys the command.
        doc.m_bRunning = 0; // the run is another window's
        EXPECT_FALSE(Ask(doc, ID_RUN_EXPERIMENT).m_bEnabled);
    }
    g_bRunning = 0;
    EXPECT_TRUE(Ask(doc, ID_RUN_EXPERIMENT).m_bEnabled);
}

namespace {

// Technique ids 0 to 43 as a bit set.
using Techniques = std::bitset<44>;
// Duplicates do no harm and an empty list gives the empty set, but an id of 44 or more makes
// bitset::set throw.
Techniques Of(std::initializer_list<int> ids)
{
    Techniques t;
    for (int i : ids) t.set(size_t(i));
    return t;
}

} // namespace

TEST(Enabling, TechniqueListsOfTheSimulationAnalysisAndDataCommands)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    struct Row {
        unsigned id;
        Techniques enabled; // idle, with data on a plain plot
        // Left empty where a fit makes no difference. CV Simulate is enabled for 0, 1, 24 and 25,
        // and during a fit remains so for 24 and 25.
        Techniques fitHeld; // a running CV fit disables it for these
    };
    const Techniques all = Techniques().set();
    // clang-format off
    const Row rows[] = {
        {32835, Of({0, 14}), Of({0, 14})},                                      // Mechanism
        {32836, Of({0, 1, 24, 25}), Of({0, 1})},                               // CV Simulate
        {32935, Of({3}), {}},                                         // Special Analysis
        {32806, Of({0, 1, 2, 6, 7, 8, 9, 10, 16, 22}), {}},           // Stripping Mode
        {32846, all & ~Of({3, 12, 14, 17, 28, 30}), {}},              // Filter Setting
        {32815, all & ~Of({3, 4, 5, 12, 14, 15, 17, 21, 23, 24, 25, 28, 30, 32, 34, 36, 37, 40,
                           41, 42, 43}), {}},                         // Peak Definition
        {32818, Of({0, 1, 2, 6, 7, 8, 9, 10, 13, 22}), {}},           // Semilog Plot
        {32930, Of({1}), {}},                                         // Special Plots
        {32823, all & ~Of({12, 23, 34}), {}},                         // Smooth
        {32824, all & ~Of({3, 12, 14, 23, 34}), {}},                  // Derivatives
        {32825, all & ~Of({3, 12, 14, 17, 23, 28, 34, 40, 41, 42}), {}}, // Integration
        {32826, all & ~Of({3, 12, 14, 17, 23, 28, 34, 40, 41, 42}), {}}, // Semiinteg
        {32827, all & ~Of({12, 14, 17, 23, 27, 28, 29, 31, 34, 40, 41, 42}), {}},
        {32974, all & ~Of({3, 4, 11, 12, 14, 15, 17, 18, 19, 20, 21, 23, 24, 25, 28, 32, 33, 34,
                           36, 37, 40, 41, 42, 43}), {}},             // Baseline Fitting
        {32828, all & ~Of({3, 12, 14, 15, 17, 21, 23, 24, 25, 28, 32, 34, 36, 43}), {}},
        {32829, all & ~Of({4, 5, 23, 27, 34}), {}},                   // Point Removing
        {32830, all & ~Of({27, 34}), {}},                             // Point Modifying
        {32831, all & ~Of({23, 24, 25, 34}), {}},                     // Background Subtraction
        {32832, all & ~Of({23, 24, 25, 34}), {}},                     // Signal Averaging
        {32833, all, {}},                                             // Mathematical Operation
        {32834, all & ~Of({14, 17, 23, 27, 28, 29, 31, 34}), {}},     // Fourier Spectrum
    };
    // clang-format on
    for (int fit = 0; fit < 2; ++fit) {
        g_nCvFitActive = fit;
        for (const Row& r : rows)
            for (int t = 0; t < 44; ++t) {
                SCOPED_TRACE(testing::Message() << r.id << " technique " << t << " fit " << fit);
                // The state is written anew for each query because a query can alter the document.
                // Setup and data technique are kept equal, so the table does not tell which of
                // them a command reads.
                doc.m_nTechnique = doc.m_nDataTechnique = t;
                doc.m_nPoints = doc.m_nDataPoints = 100;
                doc.m_bRunning = 0;
                doc.m_abProcessed[15] = 0; // no spectrum
                doc.m_bScanReversed = 0;
                doc.m_nPlotType = 0;
                doc.m_bPlotEnabled = 1;
                doc.m_fScanRate = 0.1f;
                doc.m_bAutoSens = 0;
                doc.m_bPolarographic = 0;
                const bool held = fit && r.fitHeld.test(size_t(t));
                EXPECT_EQ(Ask(doc, r.id).m_bEnabled, r.enabled.test(size_t(t)) && !held);
            }
    }
    g_nCvFitActive = 0;
    // Running, none of them is offered.
    doc.m_nTechnique = 0;
    // The loop left technique 43. Technique 0 enables many of these rows when idle, Smooth for
    // one, so the run flag is really put to the test.
    doc.m_bRunning = 1;
    for (const Row& r : rows) EXPECT_FALSE(Ask(doc, r.id).m_bEnabled) << r.id;
    doc.m_bRunning = 0;
}
