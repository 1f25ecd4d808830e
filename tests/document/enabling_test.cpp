#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/ShellGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using vnk::test::FreshSettings;
using vnk::test::TempFolder;

namespace {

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
    doc.m_fScanRate = 0.1f;
    doc.m_nPoints = 100;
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
    doc.m_fScanRate = 0.5f;
    EXPECT_TRUE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);
    doc.m_fScanRate = 0.6f;
    EXPECT_FALSE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);
    doc.m_bSimPending = 1;
    EXPECT_TRUE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);
    doc.m_bSequential = 1;
    EXPECT_FALSE(Ask(doc, ID_REVERSE_SCAN).m_bEnabled);

    doc.m_nTechnique = 11;
    doc.m_fSampleIntervalParam = 0.005f;
    EXPECT_FALSE(Ask(doc, ID_PAUSE_RESUME).m_bEnabled);
    doc.m_fSampleIntervalParam = 0.01f;
    g_bPauseRequest = 1;
    const CCmdUI pause = Ask(doc, ID_PAUSE_RESUME);
    EXPECT_TRUE(pause.m_bEnabled);
    EXPECT_EQ(pause.m_nCheck, 1);
    g_bPauseRequest = 0;
    doc.m_fSampleInterval = 0.002f;
    EXPECT_TRUE(Ask(doc, ID_ZERO_CURRENT).m_bEnabled);
    doc.m_fSampleInterval = 0.0019f;
    EXPECT_FALSE(Ask(doc, ID_ZERO_CURRENT).m_bEnabled);
    // Idle, the run requests have nothing to act on.
    doc.m_fSampleInterval = 0.002f;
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
    const CCmdUI zoom = Ask(doc, ID_ZOOM_IN);
    EXPECT_FALSE(zoom.m_bEnabled);
    EXPECT_EQ(zoom.m_nCheck, 0);
    EXPECT_EQ(doc.m_bZoomMode, 0);
    doc.m_bRunning = 0;

    doc.m_nTechnique = 12;
    doc.m_bIrTestDone = 1;
    doc.m_bIrCompNextRun = 1;
    EXPECT_FALSE(Ask(doc, ID_IR_COMPENSATION).m_bEnabled);
    EXPECT_EQ(doc.m_bIrTestDone, 0);
    EXPECT_EQ(doc.m_bIrCompNextRun, 0);

    doc.m_nTechnique = 3;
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
    doc.OnPauseResume();
    doc.OnPauseResume();
    EXPECT_EQ(g_bPauseRequest, 0);
    doc.OnReverseScan();
    EXPECT_EQ(g_bReverseRequest, 0); // the procedure has not allowed it
    g_bReverseAllowed = 1;
    doc.OnRunExperiment(); // during a run: ends the wait, withdraws the reverse permission
    EXPECT_EQ(g_bSkipWaitRequest, 1);
    doc.OnReverseScan();
    EXPECT_EQ(g_bReverseRequest, 0);
    doc.OnStopRun();
    EXPECT_EQ(g_bStopRequest, 1);
    EXPECT_EQ(doc.m_bMacroStop, 1);
    doc.m_bRunning = 0;
    g_bStopRequest = g_bSkipWaitRequest = 0;
}
