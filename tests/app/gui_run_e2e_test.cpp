// A person's road through the window shell against vnk-instrument's redox couple: start the
// program on a fresh instrument, choose CV in the chooser, set its parameters in the CV dialog,
// Control > Run Experiment, watch the points arrive, Stop, and find the run as the present
// data titled "Run Unsaved"; the commands follow the run in their enabled states.
#include "GuiSession.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <map>

namespace {

using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;

// The commands whose state a run changes, and their state while it runs and after it.
struct CommandState {
    unsigned id;
    const char* name;
    bool duringRun, afterRun;
};
const CommandState kRunStates[] = {
    {ID_STOP_RUN, "Stop Run", true, false},
    {ID_REVERSE_SCAN, "Reverse Scan", true, false},
    {ID_PAUSE_RESUME, "Pause / Resume", true, false},
    {ID_TECHNIQUE, "Technique...", false, true},
    {ID_PARAMETERS, "Parameters...", false, true},
    {ID_SYSTEM, "System...", false, true},
    {ID_RUN_STATUS, "Run Status...", false, true},
    {ID_FILE_CLOSE, "Close", false, true},
    {ID_FILE_SAVE_AS, "Save As...", false, true}, // no data until the first run ends
};

TEST(GuiRunOnInstrument, CvChosenSetRunLiveAndStoppedBecomesRunUnsaved)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    EXPECT_EQ(g_bLinkOk, 1) << "the start did not find the instrument on COM3";
    EXPECT_EQ(g_nComPort, 3);

    CvSettings cv;
    cv.segments = "6"; // 5.5 V of sweep: long enough to stop it on the way
    int shown = 0;
    ASSERT_EQ(s.ChooseCv(cv, &shown), "");
    // The document's dialog variant (the second-electrode flag is set at construction)
    // picks the CV dialog with the Electrode 2 group: 820's controls plus that group.
    EXPECT_TRUE(shown == 820 || shown == 821) << shown;
    CRoDoc& doc = s.Doc();
    EXPECT_EQ(doc.m_nTechnique, TECH_CV);
    EXPECT_FLOAT_EQ(doc.m_fHighE, 0.5f);
    EXPECT_FLOAT_EQ(doc.m_fLowE, -0.5f);
    EXPECT_FLOAT_EQ(doc.m_fScanRate, 0.1f);
    EXPECT_EQ(doc.m_nSensitivityIndex, 4);
    EXPECT_EQ(s.Frame().StatusText().toStdString(), doc.m_strTechCode + "       3-Electrode");

    g_bRetrieveEnabled = 1; // the run leaves its points in the retrieve file as they come
    std::vector<int> ink;
    std::map<unsigned, bool> during;
    const bool ended = s.RunExperiment(
        [&] {
            ink.push_back(InkedPixels(s.ViewImage()));
            if (during.empty())
                for (const CommandState& c : kRunStates) during[c.id] = s.Enabled(c.id);
            // Stop once the sweep itself is under way (the quiet time draws too): its points
            // reach the retrieve file, flushed twice a second while points flow.
            RetrieveContents sofar;
            if (ReadRetrieveFile(vnk::SettingsFile(".tmp"), sofar) && sofar.records.size() > 20)
                s.Command(ID_STOP_RUN);
        },
        20000);
    ASSERT_TRUE(ended) << "the run did not end on Stop";
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();

    // Points arrived while it ran: the picture grew between looks.
    ASSERT_GE(ink.size(), 4u);
    EXPECT_GT(ink.back(), ink.front());

    // Stopped on the way: some points, not the whole sweep (5500 at 1 mV).
    EXPECT_GT(doc.m_nPoints, 10);
    EXPECT_LT(doc.m_nPoints, 5500);
    EXPECT_EQ(doc.m_bRunning, 0);
    EXPECT_EQ(g_bRunning, 0);
    EXPECT_EQ(g_bStopRequest, 0);
    EXPECT_EQ(doc.m_bRunFailed, 0);
    EXPECT_EQ(doc.m_strDataTitle, "Run Unsaved");
    EXPECT_EQ(doc.m_bDataSaved, 0);
    EXPECT_EQ(doc.m_nDataTechnique, TECH_CV);
    // The first points climb from Init E in 1 mV steps.
    EXPECT_NEAR(doc.m_pfX[0], 0.0f, 0.0015f);
    EXPECT_NEAR(doc.m_pfX[10] - doc.m_pfX[0], 0.010f, 0.0015f);

    // The idle pass titles the window and restores the commands.
    s.Frame().Router().UpdateAll();
    EXPECT_EQ(s.DocumentWindow()->windowTitle().toStdString(), "Run Unsaved");
    for (const CommandState& c : kRunStates) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(during.count(c.id));
        EXPECT_EQ(during[c.id], c.duringRun);
        EXPECT_EQ(s.Enabled(c.id), c.afterRun);
    }

    // The status pane with the port check: the idle hook reopens the live port.
    g_bCheckPortWhileIdle = 1;
    s.Frame().Router().UpdateAll();
    EXPECT_EQ(s.Frame().StatusText().toStdString(),
              doc.m_strTechCode + "       3-Electrode        COM OK");
    EXPECT_EQ(g_bLinkOk, 1);
    g_bCheckPortWhileIdle = 0;
    s.Frame().Router().UpdateAll();
    EXPECT_EQ(s.Frame().StatusText().toStdString(), doc.m_strTechCode + "       3-Electrode");
}

} // namespace
