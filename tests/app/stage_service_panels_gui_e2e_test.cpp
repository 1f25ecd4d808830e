// The stage service panels as their openers show them, over vnk-instrument: each comes up
// modally with its title, answers its controls and closes.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "stage/InchwormMotion.h"
#include "stage/StageGlobals.h"
#include "stage/ui/CInchwormProbeDlg302.h"
#include "stage/ui/CMotorPiezoTestDlg699.h"
#include "stage/ui/CProbeControlDlg549.h"
#include "stage/ui/CStageDriverPanel703.h"
#include "stage/ui/CStageMacroDlg855.h"
#include "stage/ui/CStepperMotorDlg702.h"
#include "stage/ui/CZaberTestDlg.h"
#include "support/ScriptedFileDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Text;

TEST(StageServicePanels, RelayTestPanelSendsAndShowsTheReply)
{
    GuiSession s({"--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string count;
    ModalScript script;
    script.Expect("540", ModalScript::TitleIs("Zaber Motor Test Panel"), [&](QWidget& w) {
        Control<QLineEdit>(w, CZaberTestDlg::kData)->setText("10");
        Control<QPushButton>(w, CZaberTestDlg::kSend)->click();
        count = Text(w, CZaberTestDlg::kReplyCount);
        static_cast<CZaberTestDlg&>(w).OnCancel();
    });
    OpenZaberTestPanel(&s.Frame());
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty());
    EXPECT_EQ(count, "141202");
}

TEST(StageServicePanels, MotorPiezoTestPanelReadsThePositionAndMoves)
{
    GuiSession s({"--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string opened, moved;
    ModalScript script;
    script.Expect("699", ModalScript::TitleIs("Motor and Piezo Test"), [&](QWidget& w) {
        opened = Text(w, CMotorPiezoTestDlg699::kPosition);
        Control<QLineEdit>(w, 1457)->setText("20000");
        Control<QPushButton>(w, CMotorPiezoTestDlg699::kAbsoluteMove)->click();
        moved = Text(w, CMotorPiezoTestDlg699::kPosition);
        static_cast<CMotorPiezoTestDlg699&>(w).OnOK();
    });
    OpenMotorPiezoTestPanel(&s.Frame(), s.Doc().m_nModel);
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty());
    EXPECT_EQ(opened, "14000.0");
    EXPECT_EQ(moved, "19999.9"); // 201574 microsteps
}

TEST(StageServicePanels, StepperMotorPanelSetsItsDacs)
{
    GuiSession s({"--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ModalScript script;
    script.Expect("702", ModalScript::TitleIs("8.5V Stepper Motor Control"), [&](QWidget& w) {
        Control<QLineEdit>(w, 1493)->setText("5");
        Control<QPushButton>(w, CStepperMotorDlg702::kSet)->click();
        static_cast<CStepperMotorDlg702&>(w).OnOK();
    });
    OpenStepperMotorPanel(&s.Frame(), false, s.Doc().m_nModel);
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty());
    EXPECT_TRUE(s.Instrument().WaitFor(
        [](const vnk::test::TraceEntry& e) { return e.kind == "CMD" && e.Int("code") == 140; },
        30000))
        << "no frame 140 reached the instrument within 30 s";
    const auto frames = vnk::test::Select(s.Instrument().Trace(), "CMD", 140);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].Words(),
              (std::vector<int>{65535, 32767, 32767, 32767, 32767, 32767, 44236, 22937}));
}

TEST(StageServicePanels, StageMacroPanelRunsASavedMacro)
{
    GuiSession s({"--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::ScriptedFileDialogs files;
    const std::string path = s.Instrument().Folder() + "/stage";
    files.answers = {{path}, {path + ".mcr"}};
    ModalScript script;
    std::string loop;
    script.Expect("855", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
        auto* editor = Control<QPlainTextEdit>(w, CStageMacroDlg855::kEditor);
        editor->setPlainText("speed:400\nfor:2\nx:500\nnext");
        Control<QPushButton>(w, CStageMacroDlg855::kSave)->click();
        editor->setPlainText("");
        Control<QPushButton>(w, CStageMacroDlg855::kRead)->click();
        Control<QPushButton>(w, CStageMacroDlg855::kRun)->click();
        loop = Text(w, CStageMacroDlg855::kLoopLeft);
        static_cast<CStageMacroDlg855&>(w).OnOK();
    });
    OpenStageMacroPanel(&s.Frame(), s.Doc().m_nModel);
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{"Macro command ends."}));
    EXPECT_EQ(loop, "         ");
    EXPECT_NEAR(StepperPosition(1), 26000, 0.01);
    const auto moves = vnk::test::Select(s.Instrument().Trace(), "CMD", 133);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].Words()[3], 399999 % 65536) << moves[0].line;
}

TEST(StageServicePanels, StageDriverPanelMovesStoresAndReturns)
{
    GuiSession s({"--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string opened, moved, relative, back;
    ModalScript script;
    script.Expect("703", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        auto click = [&](int id) { Control<QPushButton>(w, id)->click(); };
        opened = Text(w, 1004);
        click(CStageDriverPanel703::kZeroX);
        click(CStageDriverPanel703::kSetIds[0]); // position 1 = here
        Control<QLineEdit>(w, 1019)->setText("100");
        click(CStageDriverPanel703::kMoveX);
        moved = Text(w, 1004);
        relative = Text(w, 1005);
        click(CStageDriverPanel703::kGotoIds[0]);
        back = Text(w, 1004);
        static_cast<CStageDriverPanel703&>(w).OnOK();
    });
    OpenStageDriverPanel(&s.Frame(), s.Doc().m_nModel);
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(
        s.Boxes().Texts(),
        (std::vector<std::string>{"Current position will be overridden. Do you want to proceed?"}));
    EXPECT_EQ(opened, "25000.000");
    EXPECT_NEAR(std::stod(moved), 25100, 0.01);
    EXPECT_NEAR(std::stod(relative), 100, 0.01);
    EXPECT_NEAR(std::stod(back), 25000, 0.01);
}

// The jog bars: an arrow click moves the bar a hundredth of its range and the axis to the
// place along its 50 mm travel that the bar then shows; a bar set by its thumb sends its axis
// there; a page click leaves bar and axis alone. Help names the help file it looks for.
TEST(StageServicePanels, StageDriverPanelJogsEachAxisToWhereItsBarStands)
{
    GuiSession s({"--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    struct Seen {
        std::string x, y, z;
        int barX = -1, barZ = -1;
    } opened, arrow, page, thumb;
    ModalScript script;
    script.Expect("703", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        auto* barX = Control<QScrollBar>(w, CStageDriverPanel703::kJogBarX);
        auto* barZ = Control<QScrollBar>(w, CStageDriverPanel703::kJogBarX + 2);
        ASSERT_NE(barX, nullptr);
        ASSERT_NE(barZ, nullptr);
        const auto seen = [&] {
            return Seen{Text(w, 1004), Text(w, 351), Text(w, 353), barX->value(), barZ->value()};
        };
        opened = seen();
        barX->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QApplication::processEvents();
        arrow = seen();
        barX->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QApplication::processEvents();
        page = seen();
        barZ->setSliderDown(true);
        barZ->setSliderPosition(5000);
        barZ->setSliderDown(false);
        QApplication::processEvents();
        thumb = seen();
        Control<QPushButton>(w, 57670)->click();
        static_cast<CStageDriverPanel703&>(w).OnOK();
    });
    OpenStageDriverPanel(&s.Frame(), s.Doc().m_nModel);
    ASSERT_TRUE(script.Done()) << script.Report();
    // The stage stands at 25 mm on each axis: the bars at the middle of 0 .. 25000.
    EXPECT_EQ(opened.x, "25000.000");
    EXPECT_EQ(opened.barX, 12500);
    EXPECT_EQ(opened.barZ, 12500);
    // 12750 of 25000 is 25.5 mm; the bar then shows where the axis stopped, truncated.
    EXPECT_NEAR(std::stod(arrow.x), 25500, 0.01);
    EXPECT_EQ(arrow.barX, int(std::stod(arrow.x) / 50000 * 25000));
    EXPECT_EQ(arrow.y, opened.y);
    EXPECT_EQ(arrow.z, opened.z);
    EXPECT_EQ(page.barX, arrow.barX);
    EXPECT_EQ(page.x, arrow.x);
    // 5000 of 25000 is 10 mm.
    EXPECT_NEAR(std::stod(thumb.z), 10000, 0.01);
    EXPECT_EQ(thumb.barZ, int(std::stod(thumb.z) / 50000 * 25000));
    EXPECT_EQ(thumb.x, arrow.x);
    EXPECT_NEAR(StepperPosition(1), 25500, 0.01);
    EXPECT_NEAR(StepperPosition(3), 10000, 0.01);
    EXPECT_EQ(vnk::test::Select(s.Instrument().Trace(), "CMD", 133).size(), 2u);
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    EXPECT_EQ(s.Boxes().Texts()[0].rfind("Cannot find the ", 0), 0u) << s.Boxes().Texts()[0];
}

TEST(StageServicePanels, InchwormPanelMovesTheMotorItCalibrated)
{
    // An instrument of the stepper scanning-probe model that also answers this build's model.
    GuiSession s({"--speed", "50", "--model", "4", "--ack-any", "--inchworm"});
    ASSERT_TRUE(s.Started()) << s.Error();
    g_anInchwormClickCount[2] = 0;
    g_anInchwormCount[2] = 3000;
    g_abInchwormRising[2] = 1;
    std::string position;
    {
        ModalScript script;
        script.Expect("302", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
            Control<QLineEdit>(w, 1039)->setText("20000"); // Z: 2 um per click
            Control<QLineEdit>(w, 1055)->setText("10000");
            static_cast<CInchwormProbeDlg302&>(w).OnOK();
        });
        OpenInchwormProbePanel(&s.Frame(), vnk::protocol::kModelStepperProbe);
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ModalScript again;
    again.Expect("302", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        Control<QLineEdit>(w, 1021)->setText("4");
        Control<QLineEdit>(w, 1024)->setText("2");
        Control<QPushButton>(w, CInchwormProbeDlg302::kMoveX + 2)->click();
        position = Text(w, 353);
        static_cast<CInchwormProbeDlg302&>(w).OnCancel();
    });
    OpenInchwormProbePanel(&s.Frame(), vnk::protocol::kModelStepperProbe);
    EXPECT_TRUE(again.Done()) << again.Report();
    ASSERT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_NEAR(std::stod(position), 4.0, 0.01);
    EXPECT_EQ(vnk::test::Select(s.Instrument().Trace(), "CMD", 72).size(), 1u);
}

// SECM Probe Control on the positioner probe, then its Motor Test (after `beforeClick`; the
// test panel closed after `beforeClose`), both closed with OK and no message box: the panel's Z
// field and the test panel's position.
struct MotorTestSeen {
    std::string opened, tested;
};
MotorTestSeen RunMotorTest(GuiSession& s, const std::function<void()>& beforeClick,
                           const std::function<void()>& beforeClose)
{
    MotorTestSeen seen;
    ModalScript script;
    script.Expect("549", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        seen.opened = Text(w, 1004);
        EXPECT_TRUE(Control<QWidget>(w, CProbeControlDlg549::kClosedLoop)->isHidden());
        ModalScript inner; // the test panel comes up inside this step
        // The panel itself stays up while the test's read-back waits between handshakes.
        inner.Ignore(&w);
        inner.Expect("699", ModalScript::TitleIs("Motor and Piezo Test"), [&](QWidget& t) {
            seen.tested = Text(t, CMotorPiezoTestDlg699::kPosition);
            beforeClose();
            static_cast<CMotorPiezoTestDlg699&>(t).OnOK();
        });
        beforeClick();
        Control<QPushButton>(w, CProbeControlDlg549::kMotorTest)->click();
        EXPECT_TRUE(inner.Done()) << inner.Report();
        static_cast<CProbeControlDlg549&>(w).OnOK();
    });
    OpenProbeControlPanel549(&s.Frame(), vnk::protocol::kModelStepperProbe);
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    return seen;
}

TEST(StageServicePanels, PositionerProbePanelOpensTheMotorTestAndSetsThePiezosBack)
{
    GuiSession s({"--speed", "50", "--ack-any"});
    ASSERT_TRUE(s.Started()) << s.Error();
    const MotorTestSeen seen = RunMotorTest(
        s, [] {}, [] {});
    EXPECT_EQ(seen.opened, "-3000.0");
    EXPECT_EQ(seen.tested, "14000.0");
    // After the test panel the three piezo drives go to 0 V.
    EXPECT_TRUE(s.Instrument().WaitFor(
        [](const vnk::test::TraceEntry& e) {
            return e.kind == "CMD" && e.Int("code") == 65 && e.Words() == std::vector<int>{0};
        },
        30000))
        << "no 0 V drive reached the instrument within 30 s";
    const auto z = vnk::test::Select(s.Instrument().Trace(), "CMD", 65);
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.back().Words(), (std::vector<int>{0}));
}

TEST(StageServicePanels, PositionerProbePanelMotorTestOutlastsALateEcho)
{
    // A computer busy elsewhere hands the instrument the Motor Test's sync byte only after the
    // handshake stopped waiting for its echo: the instrument that answers still gets its panel,
    // and the positions read back after it ride out a late answer as well.
    GuiSession s({"--speed", "50", "--ack-any"});
    ASSERT_TRUE(s.Started()) << s.Error();
    const auto lag = [&] { ASSERT_TRUE(s.Instrument().Control("lag 150")); };
    const MotorTestSeen seen = RunMotorTest(s, lag, lag);
    EXPECT_EQ(seen.tested, "14000.0");
    // Both lags did reach a handshake: each given-up attempt wrote the ID no instrument takes.
    int gaveUp = 0;
    for (const vnk::test::TraceEntry& e : s.Instrument().Trace())
        gaveUp += e.kind == "HANDSHAKE" && e.line.find("id=0 noack") != std::string::npos;
    EXPECT_GE(gaveUp, 2);
}

} // namespace
