// The stage service panels over the emulated instrument in-process: the positioner relay test
// panel, the motor and piezo test panel and the stepper motor panels, each driven by its
// controls, with the words on the wire and the boxes they give.
#include "stage/ui/CInchwormProbeDlg302.h"
#include "stage/ui/CMotorPiezoTestDlg699.h"
#include "stage/ui/CProbeControlDlg549.h"
#include "stage/ui/CStageDriverPanel703.h"
#include "stage/ui/CStepperMotorDlg702.h"
#include "stage/ui/CZaberTestDlg.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/AdcCalibration.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "stage/InchwormMotion.h"
#include "stage/StageGlobals.h"
#include "support/LoopbackInstrument.h"
#include "support/PromptRecorder.h"
#include "support/StepperTopSpeeds.h"

#include "InstrumentState.h"
#include "ServiceStage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace vnk::test;

template <class W> W* Ctl(QWidget& dlg, int id)
{
    return dlg.findChild<W*>(QString("ctl_%1").arg(id));
}
void Type(QWidget& dlg, int id, const char* text) { Ctl<QLineEdit>(dlg, id)->setText(text); }
std::string Text(QWidget& dlg, int id) { return Ctl<QLineEdit>(dlg, id)->text().toStdString(); }
void Click(QWidget& dlg, int id) { Ctl<QPushButton>(dlg, id)->click(); }

// The frames of a code. A frame without a reply may still be on its way: the instrument
// takes every byte the panel wrote before it takes the settle line, so its frames are all in
// the trace first.
std::vector<std::vector<int>> Words(LoopbackInstrument& inst, int code)
{
    EXPECT_TRUE(inst.Control("settle")) << "the instrument took no control line within 30 s";
    std::vector<std::vector<int>> out;
    for (const TraceEntry& e : Select(inst.Trace(), "CMD", code)) out.push_back(e.Words());
    return out;
}

InstrumentState FastState(int32_t model)
{
    InstrumentState s;
    s.model = model;
    s.speed = 50;
    return s;
}

TEST(PositionerRelayPanel, MoveRelativeSendsTheInstructionAndDecodesTheReply)
{
    LoopbackInstrument inst(FastState(vnk::protocol::kModelClosedLoopProbe));
    PromptRecorder boxes;
    CZaberTestDlg dlg;
    dlg.InitDialog();
    Type(dlg, CZaberTestDlg::kData, "-10");
    Click(dlg, CZaberTestDlg::kSend);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_EQ(Words(inst, 73), (std::vector<std::vector<int>>{{5377, 65436, 65535}}));
    const char* sent[6] = {"1", "21", "156", "255", "255", "255"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Text(dlg, CZaberTestDlg::kSentIds[k]), sent[k]);
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kReplyIds[1]), "21");
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kReplyCount), "141002"); // 141102 microsteps, 100 back
    char um[32];
    std::snprintf(um, sizeof um, "%.2f", 141002 * 0.09921875);
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kReplyMicrons), um);

    // Move Absolute with a negative distance turns the field positive; Home shows one byte.
    Ctl<QComboBox>(dlg, CZaberTestDlg::kCommand)->setCurrentIndex(3);
    Type(dlg, CZaberTestDlg::kData, "-100");
    Click(dlg, CZaberTestDlg::kSend);
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kData), "100");
    EXPECT_EQ(Words(inst, 73).back(), (std::vector<int>{20 * 256 + 1, 0x03EF, 0}));
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kReplyCount), "1007");
    Ctl<QComboBox>(dlg, CZaberTestDlg::kCommand)->setCurrentIndex(1);
    Click(dlg, CZaberTestDlg::kSend);
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kReplyIds[0]), "1");
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kReplyIds[1]), "");
    EXPECT_EQ(Text(dlg, CZaberTestDlg::kSentIds[2]), "");

    // Set Max Extension is refused before anything goes out; a silent positioner gives box 4.
    const size_t frames = Words(inst, 73).size();
    Ctl<QComboBox>(dlg, CZaberTestDlg::kCommand)->setCurrentIndex(12);
    Click(dlg, CZaberTestDlg::kSend);
    EXPECT_EQ(Words(inst, 73).size(), frames);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Change maximum extention limit is not allowed."}));
}

TEST(MotorPiezoTestPanel, PiezoVoltagesAndGuardedMoves)
{
    LoopbackInstrument inst(FastState(vnk::protocol::kModelStepperProbe));
    PromptRecorder boxes;
    CMotorPiezoTestDlg699 dlg;
    dlg.InitDialog();
    EXPECT_EQ(Text(dlg, CMotorPiezoTestDlg699::kPosition), "14000.0");
    Type(dlg, 1243, "75");
    Type(dlg, 1239, "150");
    Type(dlg, 1454, "0");
    Click(dlg, CMotorPiezoTestDlg699::kSetPiezo);
    EXPECT_EQ(Words(inst, 63), (std::vector<std::vector<int>>{{32767}}));
    EXPECT_EQ(Words(inst, 64), (std::vector<std::vector<int>>{{65535}}));
    EXPECT_EQ(Words(inst, 65), (std::vector<std::vector<int>>{{0}}));

    Type(dlg, 1456, "-10");
    Click(dlg, CMotorPiezoTestDlg699::kRelativeMove);
    EXPECT_EQ(Words(inst, 73).back(), (std::vector<int>{5377, 65436, 65535}));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.1f", double(float(141002 * 0.09921875)));
    EXPECT_EQ(Text(dlg, CMotorPiezoTestDlg699::kPosition), shown);

    // From 27500 um a further 1000 um would leave the travel: box 5 and no move.
    Type(dlg, 1457, "27500");
    Click(dlg, CMotorPiezoTestDlg699::kAbsoluteMove);
    Type(dlg, 1456, "1000");
    const size_t frames = Words(inst, 73).size();
    Click(dlg, CMotorPiezoTestDlg699::kRelativeMove);
    EXPECT_EQ(Words(inst, 73).size(), frames + 1); // the position read only
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "Stepper motor would exceed its position limit.\nPlease enter a new value."}));
}

struct StepperPanel : ::testing::Test {
    void SetUp() override
    {
        g_nStepperType = 1;
        g_dStepperScale = 10000;
        g_bFastBaud = 0;
    }
    LoopbackInstrument inst{FastState(vnk::protocol::kModelStepperProbe)};
    PromptRecorder boxes;
};

TEST_F(StepperPanel, DacWordsCoefficientsAndTheirChecks)
{
    CStepperMotorDlg702 dlg;
    dlg.InitDialog();
    Type(dlg, 1494, "5");
    Type(dlg, 1495, "0");
    Click(dlg, CStepperMotorDlg702::kSet);
    EXPECT_EQ(Words(inst, 140), (std::vector<std::vector<int>>{
                                    {32767, 65535, 0, 32767, 32767, 32767, 44236, 22937}}));

    Click(dlg, CStepperMotorDlg702::kReadCal);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No DAC calibration data is stored."}));
    boxes.Clear();
    Type(dlg, 1502, "1.11");
    Click(dlg, CStepperMotorDlg702::kWriteCal);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Gain should not be greater than 1.1 or smaller than 0.9."}));
    EXPECT_TRUE(Words(inst, 136).empty());
    boxes.Clear();
    Type(dlg, 1502, "1.1");
    Type(dlg, 351, "-0.1");
    Type(dlg, 352, "0.1");
    Click(dlg, CStepperMotorDlg702::kWriteCal);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"DAC gain and offset coefficients saved successfully."}));
    EXPECT_EQ(Words(inst, 136), (std::vector<std::vector<int>>{{48}}));
    const std::vector<uint16_t> stored = ServiceStageOf(inst.State()).coefficients;
    ASSERT_EQ(stored.size(), 24u);
    EXPECT_EQ(stored[3], 36044); // 1.1 x 32768
    EXPECT_EQ(stored[4], 64225); // -0.1 V
    EXPECT_EQ(stored[7], 1310);  // +0.1 V

    Type(dlg, 1502, "1");
    Click(dlg, CStepperMotorDlg702::kReadCal);
    EXPECT_EQ(Text(dlg, 1502), "1.099976");
    EXPECT_EQ(Text(dlg, 351), "-0.10002");

    // A write the controller never confirms is no success.
    boxes.Clear();
    inst.Control("stage motor-no-ack on");
    Type(dlg, 351, "-0.1");
    Click(dlg, CStepperMotorDlg702::kWriteCal);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Error 6.",
                                        "Can not open the specified com port. It may be in use."}));
}

TEST_F(StepperPanel, MovesSendTheirCountsAndControlWords)
{
    CStepperMotorDlg702 dlg;
    dlg.InitDialog();
    Type(dlg, 1019, "-800");
    Click(dlg, CStepperMotorDlg702::kMove);
    EXPECT_EQ(Words(inst, 133),
              (std::vector<std::vector<int>>{
                  {1, 799999 % 65536, 799999 / 65536, 199999 % 65536, 199999 / 65536, 10}}));
    Ctl<QRadioButton>(dlg, 201)->setChecked(true); // Use Increment
    Type(dlg, 1019, "800");
    Click(dlg, CStepperMotorDlg702::kMove);
    EXPECT_EQ(Words(inst, 132),
              (std::vector<std::vector<int>>{{1, 55536, 0, 0, 0, 40000, 0, 20, 11}}));
    // Motor type 1 moves at most 1500 um/s.
    Type(dlg, 1464, "2000");
    Click(dlg, CStepperMotorDlg702::kMove);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Please enter a number between 1 and 1500."}));
    EXPECT_EQ(Words(inst, 132).size(), 1u);
    Type(dlg, 1464, "200");
    Click(dlg, CStepperMotorDlg702::kHome);
    EXPECT_EQ(Words(inst, 131),
              (std::vector<std::vector<int>>{
                  {1, 28999998 % 65536, 28999998 / 65536, 1499999 % 65536, 1499999 / 65536, 10}}));
    EXPECT_EQ(boxes.Texts().back(), "Zero position reached.");
}

TEST_F(StepperPanel, WaveformDownloadAndTheBaudItRestores)
{
    CStepperMotorDlg702 dlg;
    dlg.InitDialog();
    Click(dlg, CStepperMotorDlg702::kGenerate);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Waveform table generated successfully."}));
    EXPECT_EQ(Words(inst, 130), (std::vector<std::vector<int>>{{20004}}));
    const std::vector<uint16_t> table = ServiceStageOf(inst.State()).waveform;
    ASSERT_EQ(table.size(), 10002u);
    EXPECT_EQ(table[0], 32768);
    EXPECT_EQ(table[2500], 63569);
    EXPECT_EQ(table[10000], 44236);
    EXPECT_EQ(table[10001], 22937);

    // The 5.6 V panel refuses an increment that is not its adjusting factor, after the switch
    // to 115200 baud, and the port is back at 19200 baud at once.
    boxes.Clear();
    CStepperMotorDlg822 low;
    low.InitDialog();
    Click(low, CStepperMotorDlg702::kGenerate);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Improper adjusting factor."}));
    EXPECT_EQ(Words(inst, 130).size(), 1u);
    EXPECT_EQ(g_hComPort->Baud(), 19200);
}

// The moving speed goes up to the motor type's top speed, no further: one above it gives the
// range box and sends nothing, the top itself moves the axis at no more than the motor takes.
TEST_F(StepperPanel, MovingSpeedStopsAtTheMotorTypesTopSpeed)
{
    // The last move went at the top speed, no faster.
    const auto movedAtTop = [&](size_t before, int64_t maxWord) {
        const auto moves = Words(inst, 133);
        ASSERT_EQ(moves.size(), before + 1);
        EXPECT_LE(MoveSpeedWord(moves.back()), maxWord);
        EXPECT_GE(MoveSpeedWord(moves.back()), maxWord - 2);
    };
    for (const StepperTopSpeed& t : kStepperTopSpeeds) {
        SCOPED_TRACE(t.type);
        g_nStepperType = t.type;
        g_dStepperScale = 10000;
        boxes.Clear();
        const size_t before = Words(inst, 133).size();
        if (t.type <= 2) {
            CStepperMotorDlg702 dlg;
            dlg.InitDialog();
            const std::string range =
                std::string("Please enter a number between 1 and ") + t.top + ".";
            Type(dlg, 1464, t.above);
            Click(dlg, CStepperMotorDlg702::kMove);
            Type(dlg, 1464, t.top);
            Type(dlg, 1602, t.above);
            Click(dlg, CStepperMotorDlg702::kMove);
            EXPECT_EQ(
                boxes.Texts(),
                (std::vector<std::string>{
                    range, std::string("Please enter a number between 200 and ") + t.top + "."}));
            EXPECT_EQ(Words(inst, 133).size(), before);
            Type(dlg, 1602, t.top);
            Click(dlg, CStepperMotorDlg702::kMove);
            movedAtTop(before, t.maxWord);
        }
        boxes.Clear();
        CStageDriverPanel703 panel;
        panel.m_driver.m_nModel = vnk::protocol::kModelStepperProbe;
        panel.InitDialog();
        const size_t sent = Words(inst, 133).size();
        Ctl<QCheckBox>(panel, 1470)->setChecked(false);
        Type(panel, 1019, "2000"); // 0.6 s at the fastest top speed: the set speed is used
        Type(panel, 1464, t.above);
        Click(panel, CStageDriverPanel703::kMoveX);
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{
                      std::string("Please enter a number between 0.001 and ") + t.top + "."}));
        EXPECT_EQ(Words(inst, 133).size(), sent);
        Type(panel, 1464, t.top);
        Click(panel, CStageDriverPanel703::kMoveX);
        movedAtTop(sent, t.maxWord);
        EXPECT_EQ(boxes.Texts().size(), 1u);
    }
    g_nStepperType = 1;
    g_dStepperScale = 10000;
}

struct InchwormPanel : ::testing::Test {
    void SetUp() override
    {
        for (int a = 0; a < 3; ++a) {
            g_afPiezoRange[a] = 10000; // 1 um per click
            g_afInchwormClicks[a] = 10000;
            g_anInchwormCount[a] = 3000;
            g_abInchwormRising[a] = 1;
            g_anInchwormClickCount[a] = 0;
            v.calDistance[a] = 10000;
            v.calClicks[a] = 10000;
        }
        v.ratio[0] = v.ratio[1] = 1;
        v.radius = 5;
        g_fAdcOffset[0] = 0;
    }
    static InstrumentState InchwormState()
    {
        InstrumentState s = FastState(vnk::protocol::kModelStepperProbe);
        s.inchworm = true;
        return s;
    }
    LoopbackInstrument inst{InchwormState()};
    PromptRecorder boxes;
    SInchwormValues v;
};

TEST_F(InchwormPanel, MoveFollowsTheUpdatesAndTheOffsetTestRunsFirst)
{
    CInchwormProbeDlg302 dlg(v);
    dlg.InitDialog();
    Ctl<QCheckBox>(dlg, 1012)->setChecked(true); // probe on
    Type(dlg, 1019, "2");
    Type(dlg, 1022, "1");
    Click(dlg, CInchwormProbeDlg302::kMoveX);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    const auto moves = Words(inst, 70);
    ASSERT_EQ(moves.size(), 1u);
    // 1 click per second: 47 counts per update, 2000 updates for two sweeps of 47000 counts.
    EXPECT_EQ(moves[0], (std::vector<int>{54, 25, 118, 40, 180, 10, 47, 1, 1, 2000, 0, 50000}));
    EXPECT_EQ(g_anInchwormClickCount[0], 1); // one turn, and falling at the bottom
    EXPECT_NEAR(std::stod(Text(dlg, 1004)), 2.0, 0.01);
    EXPECT_EQ(Words(inst, 49), (std::vector<std::vector<int>>{{8}}));
    EXPECT_EQ(Words(inst, 91), (std::vector<std::vector<int>>{{1}}));
    EXPECT_NEAR(g_fAdcOffset[0], 0.0001, 1e-5);
    dlg.UpdatePositionDisplay();                                   // the display timer's next tick
    EXPECT_EQ(Text(dlg, CInchwormProbeDlg302::kProbeI), "      "); // off again after the move
    EXPECT_NE(g_fProbeCurrent, 0.f);
}

TEST_F(InchwormPanel, AnOffsetOutOfLimitsIsReportedAndForgotten)
{
    inst.Control("stage inchworm-offset on");
    CInchwormProbeDlg302 dlg(v);
    dlg.InitDialog();
    dlg.TestAdcOffsets();
    EXPECT_EQ(Words(inst, 49), (std::vector<std::vector<int>>{{9}}));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "ADC offset test error!\n Turn off the instrument and turn on again."}));
    EXPECT_EQ(g_fAdcOffset[0], 0.f);
    EXPECT_EQ(g_fAdcGain[0], 1.f);
}

TEST_F(InchwormPanel, CalibrationBacksToTheLimitThenCountsTheClicks)
{
    g_afInchwormClicks[1] = 1000;
    CInchwormProbeDlg302 dlg(v);
    dlg.InitDialog();
    Click(dlg, CInchwormProbeDlg302::kCalibIds[1]);
    EXPECT_EQ(
        boxes.Texts(),
        (std::vector<std::string>{
            "Please measure the Y motor position 1.",
            "Please measure the Y motor position 2.\nEnter the motor moving distance to the Y edit box on the left."}));
    EXPECT_EQ(g_anInchwormClickCount[1], 1000);
    const auto cal = Words(inst, 77);
    ASSERT_EQ(cal.size(), 2u);
    EXPECT_EQ(cal[1], (std::vector<int>{47000, 0, 1, 1000, 50000}));
}

TEST(PositionerProbePanel, OpensMovesResetsAndDrivesThePiezoDirectly)
{
    LoopbackInstrument inst(FastState(vnk::protocol::kModelStepperProbe));
    ServiceStageOf(inst.State()).positionerMax = 600000; // 50 mm positioners
    PromptRecorder boxes;
    for (int a = 0; a < 3; ++a) PiezoPosition(a) = 0;
    SProbeControl549Values v;
    v.range[0] = v.range[1] = v.range[2] = 100;
    CProbeControlDlg549 dlg(v);
    dlg.InitDialog();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    const auto relay = Words(inst, 73);
    ASSERT_GE(relay.size(), 5u);
    EXPECT_EQ(relay[0][0], 2 * 256); // renumber to every device
    EXPECT_EQ(relay[1][0], 60 * 256 + 1);
    EXPECT_EQ(relay[4][0], 40 * 256);                                    // mode 0 to every device
    EXPECT_EQ(Words(inst, 63), (std::vector<std::vector<int>>{{3276}})); // 0 um: 0.5 V
    EXPECT_EQ(Text(dlg, 1004), "-3000.0"); // 14 mm in, reset offset 17 mm
    EXPECT_EQ(Text(dlg, 353), "3000.0");   // Z counts the other way

    // A piezo move of 10 um from 0 on a 100 um range: 20 drive words, 3571 .. 9174.
    Type(dlg, 1022, "10");
    Click(dlg, CProbeControlDlg549::kPiezoMoveX);
    const auto drive = Words(inst, 63);
    ASSERT_EQ(drive.size(), 21u);
    EXPECT_EQ(drive[1][0], 3571);
    EXPECT_EQ(drive[20][0], 9174);

    // With the 50 mm length a reset of X lands at 33000 um, which becomes its zero.
    dlg.SetMotorLength(1);
    v.resetAxis = 0;
    dlg.UpdateData(false);
    Click(dlg, CProbeControlDlg549::kReset);
    const auto reset = Words(inst, 73);
    EXPECT_EQ(reset.back(), (std::vector<int>{20 * 256 + 1, 0x1336, 0x0005}));
    EXPECT_EQ(Text(dlg, 1005), "0.0");
    EXPECT_EQ(Text(dlg, 1004), "-0.0");

    // Instruction 44 is no positioner instruction here: refused, nothing sent.
    const size_t frames = Words(inst, 73).size();
    boxes.Clear();
    EXPECT_FALSE(dlg.SendZaberInstruction(1, 44, 0));
    EXPECT_EQ(Words(inst, 73).size(), frames);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Not a valid Command."}));
}

} // namespace
