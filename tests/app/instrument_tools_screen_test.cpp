// The instrument tools of an idle window while another window's run has the port: greyed in
// their menus on the screen, and chosen anyway (a shortcut, a stale menu) they open nothing;
// a run started there (F5, Repetitive Runs...) never takes the port from the one under way;
// the run of a series or macro refused for another window's run says so.
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::ModalScript;

class InstrumentToolsOnScreen : public vnk::test::ScreenTest {};

TEST_F(InstrumentToolsOnScreen, GreyedInAnIdleWindowWhileAnotherWindowRuns)
{
    GuiSession s({"--redox", "--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(s.ChooseCv(vnk::test::CvSettings()), "");
    CRoDoc& running = s.Doc();
    s.Command(ID_FILE_NEW);
    CRoDoc& other = s.Doc();
    ASSERT_NE(&running, &other);
    auto* area = s.Frame().findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    auto activate = [&](CRoDoc& doc) {
        area->setActiveSubWindow(s.Frame().FindChildFrame(&doc));
        QCoreApplication::processEvents();
    };
    activate(running);
    ASSERT_EQ(&s.Doc(), &running);
    const unsigned tools[] = {
        ID_SECM_PROBE, ID_HARDWARE_TEST_PANEL, ID_OPEN_CIRCUIT_POTENTIAL, ID_IR_COMPENSATION,
        ID_CELL,       ID_STEP_FUNCTIONS,      ID_HARDWARE_TEST,          ID_MULTIPLEXER,
        ID_MACRO,      ID_RUN_EXPERIMENT,      ID_REPETITIVE_RUNS,        ID_UPDATE_PROGRAM,
        ID_RUN_STATUS};
    // The same as the idle window's menus show them when they drop down.
    const std::pair<const char*, const char*> items[] = {{"Control", "Multiplexer..."},
                                                         {"Control", "Macro Command..."},
                                                         {"Setup", "Hardware Test"},
                                                         {"Control", "Open Circuit Potential"},
                                                         {"Control", "Run Experiment"},
                                                         {"Control", "Repetitive Runs..."},
                                                         {"File", "Update Instrument Program"},
                                                         {"Control", "Run Status..."}};
    std::vector<std::string> chosen;
    std::vector<unsigned> enabled;
    bool looked = false;
    ModalScript none;             // a panel that opened anyway would be reported
    vnk::test::EngineWatch watch; // the run is under way once its engine runs
    s.RunExperiment(
        [&] {
            if (looked || !watch.Engine()) return;
            looked = true;
            activate(other);
            for (unsigned id : tools)
                if (s.Enabled(id)) enabled.push_back(id);
            for (const auto& [menu, item] : items)
                if (s.ChooseMenu(menu, item)) chosen.push_back(std::string(menu) + " > " + item);
            // Chosen anyway (a shortcut, a stale menu): nothing opens, nothing is sent.
            for (unsigned id : tools) s.Frame().Router().Action(id)->trigger();
            EXPECT_EQ(&s.Doc(), &other);
            EXPECT_TRUE(running.m_bRunning);
            // The idle window's F5 started no run of its own on the port.
            EXPECT_FALSE(other.m_bRunning);
            EXPECT_FALSE(other.m_bRunStarted);
            activate(running);
            s.Command(ID_STOP_RUN);
        },
        60000);
    EXPECT_TRUE(looked);
    // Nor one queued for when the port is free again.
    vnk::test::Settle(500);
    EXPECT_FALSE(other.m_bRunning);
    EXPECT_TRUE(other.IsDataEmpty()) << other.m_nPoints << " points in the idle window";
    EXPECT_TRUE(enabled.empty()) << enabled.size() << " tools enabled, the first " << enabled[0];
    EXPECT_TRUE(chosen.empty()) << chosen.size() << " menu items taken, the first " << chosen[0];
    EXPECT_TRUE(none.Done()) << none.Report();
}

// The idle port check (Setup > System...) closes and reopens the port with a handshake: while
// a run streams on it, the idle passes its message pump makes leave the port alone, so the
// run keeps every reading; once the run is over the check goes on.
TEST_F(InstrumentToolsOnScreen, TheIdlePortCheckLeavesARunningPortAlone)
{
    GuiSession s({"--redox", "--speed", "4"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    vnk::test::CvSettings cv;
    cv.segments = "1"; // 0 -> 0.5 V at 0.1 V/s: 500 readings over about 1.3 s
    ASSERT_EQ(s.ChooseCv(cv), "");
    g_bCheckPortWhileIdle = 1;
    int idlePasses = 0;
    vnk::test::EngineWatch watch;
    const bool ended = s.RunExperiment(
        [&] {
            if (watch.Engine()) ++idlePasses, s.Frame().Router().UpdateAll();
        },
        60000);
    g_bCheckPortWhileIdle = 0;
    ASSERT_TRUE(ended);
    EXPECT_GT(idlePasses, 5);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_EQ(s.Doc().m_nPoints, 500);
    EXPECT_EQ(g_bLinkOk, 1);
}

// A repetitive series, a multiplexer set or a macro in one window asks for its next run just
// as another window's Run Experiment has taken the instrument: the run is refused, and with a
// word, so the user knows why the series ended early. The other window's run goes on.
TEST_F(InstrumentToolsOnScreen, ASeriesRunRefusedForAnotherWindowsRunSaysWhy)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    vnk::test::CvSettings cv;
    cv.segments = "1";
    ASSERT_EQ(s.ChooseCv(cv), "");
    CRoDoc& other = s.Doc();
    s.Command(ID_FILE_NEW);
    CRoDoc& series = s.Doc();
    ASSERT_NE(&series, &other);
    ASSERT_EQ(s.ChooseCv(cv), "");
    s.Boxes().Clear();
    // The other window's F5: its run is pending, the program's run flag set.
    auto* area = s.Frame().findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    area->setActiveSubWindow(s.Frame().FindChildFrame(&other));
    QCoreApplication::processEvents();
    ASSERT_EQ(&s.Doc(), &other);
    other.OnRunExperiment();
    ASSERT_TRUE(other.m_bRunning);
    // The series' next run.
    EXPECT_FALSE(series.RunSeriesStep(false));
    EXPECT_EQ(series.m_bRunFailed, 1);
    EXPECT_FALSE(series.m_bRunning);
    EXPECT_EQ(
        s.Boxes().Texts(),
        (std::vector<std::string>{"Another window's run or simulation is using the instrument."}));
    // The other window's run is the one that goes out, and ends.
    QElapsedTimer t;
    t.start();
    while (other.m_bRunning && t.elapsed() < 60000) vnk::test::Settle(30);
    EXPECT_FALSE(other.m_bRunning);
    EXPECT_GT(other.m_nPoints, 100);
    EXPECT_TRUE(series.IsDataEmpty());
}

} // namespace
