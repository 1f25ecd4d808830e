// File > Exit after a run that kept the cell on between runs, against vnk-instrument: the
// program says at what potential the cell is held and switches it off, unless the user keeps
// it on; nothing is asked when the cell is off.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "platform/Prompt.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentTrace.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using vnk::test::CellPoint;
using vnk::test::CellPoints;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::test::ModalScript;

// Control > Cell..., "Cell On Between Runs" set as given, OK.
std::string CellOnBetweenRuns(GuiSession& s, bool on)
{
    ModalScript script;
    script.Expect("Cell Control", ModalScript::TitleIs("Cell Control"), [&](QWidget& w) {
        vnk::test::SetCheck(w, 333, on);
        vnk::test::Click(w, 1);
    });
    QAction* a = MenuAction(s.Frame(), "&Control", "&Cell...");
    if (!a || !a->isEnabled()) return "no enabled Control > Cell...";
    a->trigger();
    return script.Done() ? std::string() : script.Report();
}

// A short CV from `top` down by 0.5 V and back, run through the menus; the last CELL line of
// the instrument after it.
CellPoint RunCv(GuiSession& s, const std::string& top, const std::string& bottom)
{
    CvSettings cv;
    cv.initE = cv.highE = cv.finalE = top;
    cv.lowE = bottom;
    cv.scanRate = "1";
    cv.sampleInterval = "0.002";
    cv.polarity = 0;
    EXPECT_EQ(s.ChooseCv(cv), "");
    EXPECT_TRUE(s.RunExperiment([] {}, 60000));
    const std::vector<CellPoint> cell = CellPoints(s.Instrument().Trace());
    return cell.empty() ? CellPoint{0, false, 0} : cell.back();
}

std::string HeldAt(double e)
{
    char text[32];
    std::snprintf(text, sizeof text, "held at %.3f V", e);
    return text;
}

TEST(ExitWithTheCellOn, SaysWhereItIsHeldAndSwitchesItOffUnlessKept)
{
    // At 0.3 V the scan converter holds the potential; at -3 V the bias converter holds most.
    const struct {
        int answer;
        const char *top, *bottom;
        double held;
    } cases[] = {{vnk::IDYES, "0.3", "-0.2", 0.3}, {vnk::IDNO, "-3", "-3.5", -3}};
    for (const auto& c : cases) {
        const int answer = c.answer;
        SCOPED_TRACE(answer == vnk::IDYES ? "switched off" : "kept on");
        GuiSession s({"--resistor", "10000", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_EQ(CellOnBetweenRuns(s, true), "");
        const CellPoint before = RunCv(s, c.top, c.bottom);
        ASSERT_TRUE(before.on) << "the run did not keep the cell on";
        // Where the run ended, away from 0 V, so that the text's potential tells.
        EXPECT_NEAR(before.e, c.held, 0.002);

        s.Boxes().Clear();
        s.Boxes().Answer(answer);
        ASSERT_TRUE(s.ChooseMenu("File", "Exit"));
        QApplication::processEvents();
        ASSERT_EQ(s.Boxes().Texts().size(), 1u);
        EXPECT_NE(s.Boxes().Texts()[0].find(HeldAt(before.e)), std::string::npos)
            << s.Boxes().Texts()[0];
        EXPECT_TRUE(s.App().Documents().empty());

        const std::vector<CellPoint> cell = CellPoints(s.Instrument().Trace());
        ASSERT_FALSE(cell.empty());
        EXPECT_EQ(cell.back().on, answer == vnk::IDNO);
        g_bCellOnBetweenRuns = 0;
    }
}

TEST(ExitWithTheCellOn, NothingIsAskedWhenTheRunSwitchedTheCellOff)
{
    GuiSession s({"--resistor", "10000", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_EQ(CellOnBetweenRuns(s, false), "");
    EXPECT_FALSE(RunCv(s, "0.3", "-0.2").on);
    s.Boxes().Clear();
    ASSERT_TRUE(s.ChooseMenu("File", "Exit"));
    QApplication::processEvents();
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_TRUE(s.App().Documents().empty());
}

} // namespace
