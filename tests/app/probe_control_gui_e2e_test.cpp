// Control > SECM Probe on vnk-instrument's stage: the panel opens with the steppers' positions,
// a typed stepper move lands where the instrument's motor reports it, and a motor that has no
// position or a stage without its closed-loop controller gives its box.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"

#include "link/InstrumentProtocol.h"
#include "settings/ProcessGlobals.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"
#include "stage/ui/CProbeControlDlg730.h"
#include "support/StepperTopSpeeds.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Text;

TEST(ProbeControlByMenu, TypedStepperMoveShowsThePositionTheMotorReports)
{
    GuiSession s({"--probe", "insulator", "--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string opened, moved, relative;
    ModalScript script;
    script.Expect("730", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        opened = Text(w, 1004);
        EXPECT_FALSE(Control<QLineEdit>(w, 1004)->isEnabled());
        Control<QPushButton>(w, CProbeControlDlg730::kZeroX)->click();
        Control<QLineEdit>(w, 1019)->setText("100");
        Control<QPushButton>(w, CProbeControlDlg730::kMoveX)->click();
        moved = Text(w, 1004);
        relative = Text(w, 1005);
        static_cast<CProbeControlDlg730&>(w).OnOK();
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_EQ(opened, "25000.000");

    CStageDriverDlg703 motor;
    motor.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    motor.ReadStepperPosition(1);
    char reported[32];
    std::snprintf(reported, sizeof reported, "%.3f", motor.m_dPosition);
    EXPECT_EQ(moved, reported);
    EXPECT_NEAR(motor.m_dPosition, 25100, 0.01);
    EXPECT_EQ(relative.substr(0, 5), "99.99");
}

TEST(ProbeControlByMenu, GotoRaisesZFirstAndReturnsToTheStoredPosition)
{
    GuiSession s({"--probe", "insulator", "--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string back;
    size_t before = 0;
    ModalScript script;
    script.Expect("730", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        auto click = [&](int id) { Control<QPushButton>(w, id)->click(); };
        click(1483); // Set 1: here
        Control<QLineEdit>(w, 1019)->setText("100");
        Control<QLineEdit>(w, 1021)->setText("50");
        click(CProbeControlDlg730::kMoveX);
        click(CProbeControlDlg730::kMoveZ); // down, below the stored Z
        before = s.Instrument().Trace().size();
        click(1484); // Goto 1
        back = Text(w, 1004) + " " + Text(w, 353);
        static_cast<CProbeControlDlg730&>(w).OnOK();
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(
        s.Boxes().Texts(),
        (std::vector<std::string>{"Current position will be overridden. Do you want to proceed?"}));
    EXPECT_NEAR(std::stod(back.substr(0, back.find(' '))), 25000, 0.01);
    EXPECT_NEAR(std::stod(back.substr(back.find(' ') + 1)), 25000, 0.01);
    // The three positions read first, then Z raised before X comes back (Y has not moved).
    const auto trace = s.Instrument().Trace();
    const auto moves = vnk::test::Select(
        std::vector<vnk::test::TraceEntry>(trace.begin() + long(before), trace.end()), "CMD", 133);
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves[0].Words()[0], 3);
    EXPECT_EQ(moves[1].Words()[0], 1);
}

// The stepper speed goes up to the motor type's top speed (3200 um/s for a type the panel
// does not know): one above it gives the range box and moves nothing; the top itself moves X
// with a speed word no larger than the motor takes (type 2 counts speeds doubled).
TEST(ProbeControlByMenu, StepperSpeedStopsAtTheMotorTypesTopSpeed)
{
    GuiSession s({"--probe", "insulator", "--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    for (const vnk::test::StepperTopSpeed& c : vnk::test::kStepperTopSpeeds) {
        SCOPED_TRACE(c.type);
        g_nStepperType = c.type;
        g_dStepperScale = 10000;
        s.Boxes().Clear();
        size_t refusedMoves = 0, before = 0;
        ModalScript script;
        script.Expect("730", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
            vnk::test::WhenProbePanelIdle(w, [&](CProbeControlDlg730& panel) {
                before = vnk::test::Select(s.Instrument().Trace(), "CMD", 133).size();
                Control<QCheckBox>(panel, 1470)->setChecked(false);
                Control<QLineEdit>(panel, 1019)->setText("2000");
                Control<QLineEdit>(panel, 1464)->setText(c.above);
                Control<QPushButton>(panel, CProbeControlDlg730::kMoveX)->click();
                refusedMoves =
                    vnk::test::Select(s.Instrument().Trace(), "CMD", 133).size() - before;
                Control<QLineEdit>(panel, 1464)->setText(c.top);
                Control<QPushButton>(panel, CProbeControlDlg730::kMoveX)->click();
                panel.OnOK();
            });
        });
        ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(s.Boxes().Texts(),
                  (std::vector<std::string>{
                      std::string("Please enter a number between 0.001 and ") + c.top + "."}));
        EXPECT_EQ(refusedMoves, 0u);
        const auto moves = vnk::test::Select(s.Instrument().Trace(), "CMD", 133);
        ASSERT_EQ(moves.size(), before + 1);
        const int64_t speed = vnk::test::MoveSpeedWord(moves.back().Words());
        EXPECT_LE(speed, c.maxWord);
        EXPECT_GE(speed, c.maxWord - 2);
    }
    g_nStepperType = 1;
    g_dStepperScale = 10000;
}

TEST(ProbeControlByMenu, StageFaultsGiveTheirBoxAtOpening)
{
    struct Case {
        const char* fault;
        const char* box;
    };
    const Case cases[] = {
        {"no-position", "No position data is available. Please reset the motor."},
        {"no-controller", "Closed loop controller does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        GuiSession s({"--probe", "insulator", "--stage-fault", c.fault});
        ASSERT_TRUE(s.Started()) << s.Error();
        ModalScript script;
        script.Expect("730", ModalScript::TitleIs("SECM Probe Control"),
                      [](QWidget& w) { static_cast<CProbeControlDlg730&>(w).OnCancel(); });
        ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        ASSERT_EQ(s.Boxes().Texts().size(), 1u);
        EXPECT_EQ(s.Boxes().Texts()[0], c.box);
    }
}

TEST(ProbeControlByMenu, ResetStoppedWhileHomingKeepsPositionsUnknown)
{
    // The steppers report 60 mm, past their travel: the panel asks for a reset at opening.
    GuiSession s({"--probe", "insulator", "--stage-fault", "far", "--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    g_bStepperReset = 0;
    for (int axis = 1; axis <= 3; ++axis) StepperZero(axis) = 0;
    // Stop pressed again and again while the panel is busy: every homing ends early.
    QTimer stopper;
    stopper.setInterval(50);
    QObject::connect(&stopper, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* panel = dynamic_cast<CProbeControlDlg730*>(w))
                Control<QPushButton>(*panel, CProbeControlDlg730::kStop)->click();
    });
    stopper.start();
    std::string absolute, relative;
    ModalScript script;
    script.Expect("730", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        vnk::test::WhenProbePanelIdle(w, [&](CProbeControlDlg730& panel) {
            absolute = Text(panel, 1004);
            relative = Text(panel, 1005);
            panel.OnCancel();
        });
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ..."));
    stopper.stop();
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_GE(s.Boxes().Texts().size(), 2u);
    EXPECT_EQ(s.Boxes().Texts()[0], "Stage needs reset. Do you want to proceed?");
    EXPECT_EQ(s.Boxes().Texts()[1].rfind("Stepper motor will reset.", 0), 0u);
    EXPECT_FALSE(vnk::test::Select(s.Instrument().Trace(), "CMD", 131).empty());
    // No back-out ran: no axis took a new zero, and the positions are still not valid.
    for (int axis = 1; axis <= 3; ++axis) EXPECT_EQ(StepperZero(axis), 0) << axis;
    EXPECT_EQ(g_bStepperReset, 0);
    EXPECT_EQ(relative, absolute);
}

} // namespace
