// Control > SECM Probe > Reset on vnk-instrument's stage, on the screen: the reset of all axes
// homes each stepper and backs it out by 25000 um, shows the time left of the whole reset
// counting down across its homings and back-outs, and
// leaves each axis at its back-out position with its zero there; a stage whose controller has
// lost its count (it reports 60 mm, past the travel) has it back after the reset the opening
// asks for, which runs with the panel on the screen.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"
#include "ScreenHelpers.h"

#include "link/InstrumentProtocol.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"
#include "stage/ui/CProbeControlDlg730.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Text;

class StageResetOnScreen : public vnk::test::ScreenTest {
protected:
    // Every axis where the reset put it: 25000 um from its home, as the program holds it and as
    // the instrument reports it, with its zero there.
    void ExpectBackedOut()
    {
        CStageDriverDlg703 motor;
        motor.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        for (int axis = 1; axis <= 3; ++axis) {
            SCOPED_TRACE(axis);
            EXPECT_NEAR(StepperPosition(axis), 25000, 0.01);
            EXPECT_EQ(StepperZero(axis), StepperPosition(axis));
            motor.ReadStepperPosition(axis);
            EXPECT_NEAR(motor.m_dPosition, 25000, 0.01);
        }
    }
};

TEST_F(StageResetOnScreen, ResetButtonShowsTheTimeLeftAndBacksEachAxisOut)
{
    GuiSession s({"--probe", "insulator", "--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    std::vector<double> shown;
    QTimer sampler;
    sampler.setInterval(20);
    ModalScript script;
    script.Expect("730", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            const double left = std::atof(Text(w, CProbeControlDlg730::kTimeLeft).c_str());
            if (left > 0 && (shown.empty() || left != shown.back())) shown.push_back(left);
        });
        sampler.start();
        Control<QPushButton>(w, CProbeControlDlg730::kReset)->click(); // all axes
        sampler.stop();
        static_cast<CProbeControlDlg730&>(w).OnCancel();
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{"Stepper motor will reset. Please make sure there are no "
                                       "electrodes and tip on the cell/sample holder."});
    // The whole reset: Z's homing from 25000 um at 0.9 x 1500 um/s (18.5 s), X's and Y's at
    // 1500 um/s (16.7 s each), a 0.5 s pause after each homing and three back-outs of
    // 25000 um at 1500 um/s (16.7 s each): 103.4 s as it starts. The instrument moves ten
    // times faster, so each step ends early; the time left then falls to what the steps after
    // it take, and never climbs back.
    ASSERT_FALSE(shown.empty()) << "no time left was shown";
    EXPECT_GT(shown.front(), 101.0) << "the first time left seen is not the whole reset's";
    EXPECT_LT(shown.front(), 103.6);
    for (size_t k = 1; k < shown.size(); ++k)
        EXPECT_LE(shown[k], shown[k - 1])
            << "the time left climbed from " << shown[k - 1] << " to " << shown[k];
    ExpectBackedOut();
}

// The reset the opening asks for runs with the panel on the screen: its time left is seen.
TEST_F(StageResetOnScreen, StageThatLostItsCountHasItBackAfterTheResetTheOpeningShows)
{
    GuiSession s({"--probe", "insulator", "--stage-fault", "far", "--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    double mostSeen = 0;
    QTimer sampler;
    sampler.setInterval(20);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* panel = dynamic_cast<CProbeControlDlg730*>(w))
                if (panel->isVisible() && panel->windowHandle() &&
                    panel->windowHandle()->isExposed())
                    mostSeen = std::max(
                        mostSeen, std::atof(Text(*panel, CProbeControlDlg730::kTimeLeft).c_str()));
    });
    sampler.start();
    ModalScript script;
    script.Expect("730", ModalScript::TitleIs("SECM Probe Control"), [](QWidget& w) {
        vnk::test::WhenProbePanelIdle(w, [](CProbeControlDlg730& panel) { panel.OnCancel(); });
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ...")); // asks for the reset, OK
    sampler.stop();
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(s.Boxes().Texts().size(), 2u);
    EXPECT_EQ(s.Boxes().Texts()[0], "Stage needs reset. Do you want to proceed?");
    // 25000 um at 1500 um/s: 16.7 s to go as each back-out starts.
    EXPECT_GT(mostSeen, 15) << "the panel was not on the screen while the stage reset";
    ExpectBackedOut();
    EXPECT_EQ(g_bStepperReset, 1);
}

} // namespace
