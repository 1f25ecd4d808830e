// The "Hardware Test" service panel against vnk-instrument: its buttons set the outputs,
// amplifier stages, filters and cell mode with the words the instrument receives, read the
// converter inputs, trim the bias DACs and store the trims, run the CC test (Stop ends it),
// the sine generator, Find Model, the channel-2 test and the port change, and open the
// stepper-motor and closed-loop controller panels.
#include "BoxCursors.h"
#include "DialogInput.h"
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "hardware/CClosedLoopDlg.h"
#include "hardware/CHardwareTestPanel814.h"
#include "link/LinkState.h"
#include "platform/TextFormat.h"
#include "run/AdcCalibration.h"
#include "support/InstrumentProcess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::Frames;
using vnk::test::GuiSession;
using vnk::test::InstrumentProcess;
using vnk::test::ModalScript;
using vnk::test::SetCheck;
using vnk::test::TraceEntry;
using vnk::test::Type;
using P = CHardwareTestPanel814;

// The frames after `mark`, once a frame of `last` has come after it (the program wrote it
// before the call; a loaded machine may keep the instrument from tracing it for a while).
Frames FramesAfter(GuiSession& s, size_t mark, int last)
{
    std::vector<TraceEntry> trace;
    const auto cameAfterMark = [&] {
        trace = s.Instrument().Trace();
        return std::any_of(
            trace.begin() + long(std::min(mark, trace.size())), trace.end(),
            [&](const TraceEntry& e) { return e.kind == "CMD" && e.Int("code") == last; });
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cameAfterMark() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(cameAfterMark()) << "no frame of command " << last << " within 30 s";
    return vnk::test::FramesSince(trace, std::min(mark, trace.size()));
}

size_t Mark(GuiSession& s) { return s.Instrument().Trace().size(); }

std::vector<std::vector<int>> WordsOf(const Frames& frames, int code)
{
    std::vector<std::vector<int>> words;
    for (const auto& f : frames)
        if (f.first == code) words.push_back(f.second);
    return words;
}

void Choose(QWidget& w, int id, int index)
{
    auto* list = Control<QComboBox>(w, id);
    ASSERT_TRUE(list) << id;
    list->setCurrentIndex(index);
}

} // namespace

TEST(HardwareTestPanel, OutputsAmplifiersAndReadouts)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    P dlg(s.Doc().m_nModel);
    dlg.InitDialog();
    s.Boxes().Clear();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Hardware Test");

    // Raw samples of the idle instrument: mid-scale on every input.
    SetCheck(dlg, 1323, false);
    size_t mark = Mark(s);
    Click(dlg, P::kReadAdcs);
    for (int id : {P::kI1, P::kI2, P::kRef, P::kExt}) {
        const std::string shown = vnk::test::Text(dlg, id);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), 'H');
        EXPECT_NEAR(std::stoi(shown, nullptr, 16), 0x8000, 4)
            << shown; // mid-scale and the small true offset
    }
    EXPECT_EQ(WordsOf(FramesAfter(s, mark, 10), 7),
              (std::vector<std::vector<int>>{{0, 1}, {2, 1}, {3, 1}, {4, 1}}));

    // Se&t: range, E1, then the other outputs.
    Type(dlg, 531, "1");
    Type(dlg, 1395, "2");
    Type(dlg, 522, "-1");
    Type(dlg, 1396, "5");
    Type(dlg, 1397, "1");
    mark = Mark(s);
    Click(dlg, P::kSetDacs);
    Frames f = FramesAfter(s, mark, 84);
    EXPECT_EQ(WordsOf(f, 74), (std::vector<std::vector<int>>{{1}}));
    EXPECT_EQ(WordsOf(f, 3), (std::vector<std::vector<int>>{{42768}}));
    EXPECT_EQ(WordsOf(f, 4),
              (std::vector<std::vector<int>>{{32768 + int(2 * 32767 / 10 / 1.02564f)}}));
    EXPECT_EQ(WordsOf(f, 5), (std::vector<std::vector<int>>{
                                 {int(-1.0 * 32767 / 10 / double(1.02564f) + 32768), 0}}));
    EXPECT_EQ(WordsOf(f, 57), (std::vector<std::vector<int>>{{32767}}));
    EXPECT_EQ(WordsOf(f, 84).size(), 1u);

    // Calibrated read-outs in volts: REF reads the applied E1 + E Bias.
    SetCheck(dlg, 1323, true);
    Click(dlg, P::kReadAdcs);
    const std::string ref = vnk::test::Text(dlg, P::kRef);
    ASSERT_EQ(ref.back(), 'V');
    EXPECT_NEAR(std::stod(ref), -3.0, 0.01);
    EXPECT_EQ(ref.size(), std::string("-3.00000V").size());

    // Filters, sensitivities, gain stages and cell mode.
    Choose(dlg, 1522, 3), Choose(dlg, 1425, 2), Choose(dlg, 1426, 4), Choose(dlg, 1427, 1),
        Choose(dlg, 1428, 0);
    Choose(dlg, 321, 5), Choose(dlg, 1378, 1), Choose(dlg, 1525, 1);
    Choose(dlg, 510, 4), Choose(dlg, 1528, 1);
    Choose(dlg, 1532, 1);
    Control<QRadioButton>(dlg, 202)->click(); // bipotentiostat
    mark = Mark(s);
    Click(dlg, P::kSetFilters);
    Click(dlg, P::kSetSens1);
    Click(dlg, P::kSetSens2);
    Click(dlg, P::kSetESens);
    Click(dlg, P::kCellOn);
    Click(dlg, P::kMonostable);
    f = FramesAfter(s, mark, 115);
    EXPECT_EQ(WordsOf(f, 6), (std::vector<std::vector<int>>{{3, 2, 4}}));
    EXPECT_EQ(WordsOf(f, 126), (std::vector<std::vector<int>>{{1, 1}}));
    EXPECT_EQ(WordsOf(f, 0), (std::vector<std::vector<int>>{{5}}));
    EXPECT_EQ(WordsOf(f, 8), (std::vector<std::vector<int>>{{1, 0, 1}}));
    EXPECT_EQ(WordsOf(f, 121), (std::vector<std::vector<int>>{{4}}));
    EXPECT_EQ(WordsOf(f, 122), (std::vector<std::vector<int>>{{0, 1, 0}}));
    EXPECT_EQ(WordsOf(f, 123), (std::vector<std::vector<int>>{{0, 0, 1}}));
    EXPECT_EQ(WordsOf(f, 2).size(), 1u);
    EXPECT_EQ(WordsOf(f, 94),
              (std::vector<std::vector<int>>{{1}})); // bipotentiostat: switch 94 too
    EXPECT_EQ(WordsOf(f, 115), (std::vector<std::vector<int>>{{}}));
    // The monostable's frame carries its count word 0: 73 00, then 00 00.
    const auto monostable = vnk::test::Select(s.Instrument().Trace(), "CMD", 115);
    ASSERT_FALSE(monostable.empty());
    EXPECT_EQ(monostable.back().Int("count"), 0);
    EXPECT_EQ(monostable.back().Field("rx"), "73,00,00,00");

    // Galvanostat's Set sends 40; On without bipotentiostat sends no 94.
    Control<QRadioButton>(dlg, 203)->click();
    mark = Mark(s);
    Click(dlg, P::kSetCellMode);
    Click(dlg, P::kCellOn);
    Click(dlg, P::kMonostable);
    f = FramesAfter(s, mark, 115);
    EXPECT_EQ(WordsOf(f, 40).size(), 1u);
    EXPECT_TRUE(WordsOf(f, 94).empty());

    // An out-of-range edit stops the button with the range message.
    Type(dlg, 1396, "11");
    mark = Mark(s);
    Click(dlg, P::kSetSine);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{"Please enter a number between 0 and 10."});
    Type(dlg, 1396, "0");
    s.Boxes().Clear();
    Type(dlg, 154, "0.05");
    Click(dlg, P::kSetSine);
    EXPECT_EQ(WordsOf(FramesAfter(s, mark, 98), 98),
              (std::vector<std::vector<int>>{{0, 0, 1, 5368, 0, 2047, 0}}));
    EXPECT_TRUE(s.Boxes().Texts().empty());
}

TEST(HardwareTestPanel, DacTrimsAreSentAndStoredWithTheRdeDac)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    P dlg(s.Doc().m_nModel);
    dlg.InitDialog();
    EXPECT_EQ(vnk::test::Text(dlg, P::kRefReading), "5"); // nothing stored: the nominal factor
    s.Boxes().Clear();

    size_t mark = Mark(s);
    Click(dlg, P::kReadDacOffset);
    Type(dlg, 1670, "-0.001");
    Click(dlg, P::kAdjustDacOffset);
    Type(dlg, 1670, "0.00488");
    Click(dlg, P::kAdjustDacOffset);
    Click(dlg, P::kReadDacFs);
    Type(dlg, 1676, "9.999");
    Click(dlg, P::kAdjustDacFs);
    Click(dlg, P::kMonostable);
    Frames f = FramesAfter(s, mark, 115);
    EXPECT_EQ(WordsOf(f, 113),
              (std::vector<std::vector<int>>{
                  {0, 0, 32768}, {0, 1, 26}, {0, 1, 129}, {0, 2, 64715}, {0, 3, 6}}));
    EXPECT_TRUE(WordsOf(f, 111).empty()); // only the RDE DAC's full scale stores the trims
    EXPECT_TRUE(s.Boxes().Texts().empty());

    // The RDE DAC: its trims, then the 12 bytes at 128 with the reference factor.
    Control<QRadioButton>(dlg, 207)->click();
    Type(dlg, 1670, "0");
    Click(dlg, P::kAdjustDacOffset);
    Type(dlg, 1676, "10.001");
    mark = Mark(s);
    Click(dlg, P::kAdjustDacFs);
    f = FramesAfter(s, mark, 111);
    EXPECT_EQ(WordsOf(f, 113).back(), (std::vector<int>{3, 3, 58}));
    EXPECT_EQ(WordsOf(f, 111), (std::vector<std::vector<int>>{{128, 12}}));
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"DAC trims saved successfully."});

    // Reopened, the panel reads the stored factor back (1.0 exactly: the Ref edit stays 5).
    g_fRdeCal = 1.0f;
    P again(s.Doc().m_nModel);
    again.InitDialog();
    EXPECT_EQ(vnk::test::Text(again, P::kRefReading), "5");
    EXPECT_FLOAT_EQ(g_fRdeCal, 1.0f);
}

TEST(HardwareTestPanel, CcTestRunsAndStopEndsItsWait)
{
    GuiSession s({"--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    P dlg(s.Doc().m_nModel);
    dlg.InitDialog();
    s.Boxes().Clear();

    size_t mark = Mark(s);
    Click(dlg, P::kCcTest); // 1 V for 1 ms on the 6.5535 V range: the readings come at once
    Frames f = FramesAfter(s, mark, 3);
    ASSERT_EQ(WordsOf(f, 103).size(), 1u);
    EXPECT_EQ(WordsOf(f, 103)[0], (std::vector<int>{37768, 57203, 1, 0, 0}));
    EXPECT_TRUE(s.Boxes().Texts().empty());
    EXPECT_EQ(s.Boxes().Beeps(), 1);

    // A 20 s charge, held by the instrument until Stop: while it runs the other buttons do
    // nothing; Stop sends the abort byte and E1 goes back to 0 V.
    Type(dlg, 1367, "20");
    SetCheck(dlg, 1513, true);
    ASSERT_TRUE(s.Instrument().Control("hold 0"));
    bool busySeen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
        if (!dlg.m_test.m_bBusy) return; // the commands before the charge still go out
        poll.stop();
        busySeen = true;
        Click(dlg, P::kSetDacs);
        Click(dlg, P::kStop);
    });
    poll.start();
    mark = Mark(s);
    Click(dlg, P::kCcTest);
    poll.stop();
    ASSERT_TRUE(s.Instrument().Control("release"));
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(dlg.m_test.m_bBusy, 0);
    f = FramesAfter(s, mark, 1);
    EXPECT_TRUE(WordsOf(f, 74).empty()); // Se&t did nothing while the test ran
    std::vector<int> codes = vnk::test::Codes(f);
    const auto cc = std::find(codes.begin(), codes.end(), 103);
    ASSERT_NE(cc, codes.end());
    EXPECT_NE(std::find(cc, codes.end(), 3), codes.end());
    EXPECT_EQ(WordsOf(f, 3).back(), std::vector<int>{32768});
    EXPECT_EQ(WordsOf(f, 2).size(), 1u); // the external cell on, then off
    EXPECT_TRUE(s.Instrument().WaitFor(
        [](const TraceEntry& e) { return e.line.find("rx=1B") != std::string::npos; }, 30000))
        << "no abort byte reached the instrument within 30 s";
    EXPECT_TRUE(s.Boxes().Texts().empty());
}

// Stop ends the CC test's charge with the abort, and the closing setting goes out at once. The
// stream's last bytes, 20 ms late (the instrument reads nothing meanwhile) and holding what an
// echo and an acknowledge are, are let pass first: the closing exchange takes the
// instrument's own answers, and none of them is left on the line for a later reply.
TEST(HardwareTestPanel, StopLetsTheStreamsLateTailPassBeforeTheNextExchange)
{
    GuiSession s({"--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    P dlg(s.Doc().m_nModel);
    dlg.InitDialog();
    s.Boxes().Clear();
    Type(dlg, 1367, "20");
    ASSERT_TRUE(s.Instrument().Control("hold 0"));
    ASSERT_TRUE(s.Instrument().Control("tail A5,5A 20"));
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
        if (!dlg.m_test.m_bBusy) return;
        poll.stop();
        Click(dlg, P::kStop);
    });
    poll.start();
    const size_t mark = Mark(s);
    Click(dlg, P::kCcTest);
    poll.stop();
    ASSERT_TRUE(s.Instrument().Control("release"));
    const Frames f = FramesAfter(s, mark, 3);
    ASSERT_FALSE(WordsOf(f, 3).empty());
    EXPECT_EQ(WordsOf(f, 3).back(), std::vector<int>{32768});    // E1 back to 0 V
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // every answer on the line
    const std::vector<TraceEntry> trace = s.Instrument().Trace();
    EXPECT_TRUE(std::any_of(trace.begin() + long(mark), trace.end(), [](const TraceEntry& e) {
        return e.kind == "TAIL";
    })) << "the tail never went out";
    ASSERT_TRUE(g_hComPort);
    EXPECT_EQ(g_hComPort->QueuedCount(), 0u) << "the instrument's answers left on the line";
    EXPECT_TRUE(s.Boxes().Texts().empty());
}

TEST(HardwareTestPanel, FindModelScansTheFamilyWhenAsked)
{
    GuiSession s({"--speed", "20"}); // the instrument answers to model 2 only
    ASSERT_TRUE(s.Started()) << s.Error();
    P dlg(7);
    dlg.InitDialog();
    s.Boxes().Clear();

    // The typed model does not answer and Scan Model is off: nothing said.
    Click(dlg, P::kFindModel);
    EXPECT_TRUE(s.Boxes().Texts().empty());

    SetCheck(dlg, 1694, true);
    Click(dlg, P::kFindModel);
    ASSERT_EQ(s.Boxes().Requests().size(), 1u);
    const std::string box = s.Boxes().Texts()[0];
    EXPECT_EQ(box.rfind("Model No.: 2 \nSerial No.: ", 0), 0u) << box;
    EXPECT_NE(box.find("\nHD Version: "), std::string::npos);
    EXPECT_NE(box.find("\nRevised Date: "), std::string::npos);
    EXPECT_EQ(s.Boxes().Requests()[0].caption, "Inform");
    EXPECT_EQ(vnk::test::Text(dlg, P::kModel), "2");

    // The typed model answering: the box at once.
    s.Boxes().Clear();
    Click(dlg, P::kFindModel);
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    EXPECT_EQ(s.Boxes().Texts()[0].rfind("Model No.: 2 ", 0), 0u);

    // An instrument kept from running for 0.4 s (a loaded computer, a slow adapter) answers
    // late, several handshake limits late: its answer still decides, for the typed model as
    // for the scan.
    for (const bool scan : {false, true}) {
        SCOPED_TRACE(scan ? "scan from model 7" : "model 2 typed");
        Type(dlg, P::kModel, scan ? "7" : "2");
        SetCheck(dlg, 1694, scan);
        s.Boxes().Clear();
        ASSERT_TRUE(s.Instrument().Control("lag 400"));
        Click(dlg, P::kFindModel);
        ASSERT_EQ(s.Boxes().Texts().size(), 1u);
        EXPECT_EQ(s.Boxes().Texts()[0].rfind("Model No.: 2 ", 0), 0u) << s.Boxes().Texts()[0];
    }
}

TEST(HardwareTestPanel, ChannelTwoTestPassesOnTheTestResistor)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    P dlg(s.Doc().m_nModel);
    dlg.InitDialog();

    // Cancel on the question: nothing sent.
    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDCANCEL);
    size_t mark = Mark(s);
    Click(dlg, P::kTestChannel2);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{
                  "2nd channel sensitivity and gain test. Please connect a 1K ohm resistor dummy "
                  "cell.\nDo you want to proceed?"});
    Click(dlg, P::kMonostable);
    EXPECT_EQ(vnk::test::Codes(FramesAfter(s, mark, 115)), std::vector<int>{115});

    s.Boxes().Clear();
    mark = Mark(s);
    Click(dlg, P::kTestChannel2);
    const std::vector<std::string> texts = s.Boxes().Texts();
    ASSERT_EQ(texts.size(), 2u) << (texts.size() > 1 ? texts[1] : "");
    EXPECT_EQ(texts[1], "Channel 2 sens and gain test successful.");
    EXPECT_EQ(s.Boxes().Requests()[1].caption, "CH 2 Test");
    const Frames f = FramesAfter(s, mark, 10);
    EXPECT_EQ(WordsOf(f, 121).size(), 8u); // the zeroing, then the six ranges and the gain step
    EXPECT_EQ(WordsOf(f, 94), (std::vector<std::vector<int>>{{1}}));
}

TEST(HardwareTestPanel, ControlMenuOpensItForTheActiveDocumentsInstrument)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::vector<std::string> texts;
    ModalScript script;
    script.Expect("814", ModalScript::TitleIs("Hardware Test"), [&](QWidget& w) {
        auto& panel = static_cast<P&>(w);
        EXPECT_EQ(panel.m_test.m_nModel, s.Doc().m_nModel);
        // The channel-2 test, which no other command reaches, on the instrument.
        Click(w, P::kTestChannel2);
        texts = s.Boxes().Texts();
        panel.OnCancel();
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "Hardware Test Panel..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1], "Channel 2 sens and gain test successful.");
}

// Self Test with "Diagnose": a box for each reading while the wait cursor shows, the
// galvanostat's two readings last, then the results window under the normal cursor.
TEST(HardwareTestPanel, SelfTestWithDiagnosisShowsEachReadingUnderTheWaitCursor)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Boxes().Clear();
    const vnk::test::BoxCursors cursors;
    bool resultsWaiting = true;
    ModalScript script;
    script.Expect("814", ModalScript::TitleIs("Hardware Test"), [&](QWidget& w) {
        SetCheck(w, 1408, true); // Diagnose
        ModalScript inner;
        inner.Ignore(&w);
        inner.Expect("results", ModalScript::TitleIs("Hardware Test Results"), [&](QWidget& r) {
            resultsWaiting = vnk::test::BoxCursors::Waiting();
            Click(r, 1);
        });
        Click(w, P::kSelfTest);
        EXPECT_TRUE(inner.Done()) << inner.Report();
        static_cast<P&>(w).OnCancel();
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "Hardware Test Panel..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_FALSE(resultsWaiting);
    EXPECT_FALSE(vnk::test::BoxCursors::Waiting());

    const auto& boxes = s.Boxes().Requests();
    // Six offsets of each channel, the potential offset, six sensitivities, three gain stages
    // and the galvanostat.
    ASSERT_EQ(boxes.size(), 23u);
    EXPECT_EQ(cursors.Waits(), std::vector<bool>(23, true));
    EXPECT_EQ(boxes[0].caption, "i Offset");
    EXPECT_EQ(boxes.back().caption, "Galvanostat");
    double read1 = 0, read2 = 0;
    ASSERT_EQ(std::sscanf(boxes.back().text.c_str(), "2V: read1=%lfV  read2=%lfV ", &read1, &read2),
              2)
        << boxes.back().text;
    EXPECT_EQ(boxes.back().text, vnk::FormatText("2V: read1=%.4fV  read2=%.4fV ", read1, read2));
    // 2 V of bias across the galvanostat's test resistor.
    EXPECT_NEAR(read2 - read1, 2.0, 0.05);
}

TEST(HardwareTestPanel, PortChangeAndTheMotorAndControllerPanels)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    P dlg(s.Doc().m_nModel);
    dlg.InitDialog();
    s.Boxes().Clear();

    // Piezo drives through the closed-loop controller: presence first, U not sent.
    Type(dlg, 362, "10");
    Type(dlg, 363, "5");
    Type(dlg, 365, "7");
    size_t mark = Mark(s);
    Click(dlg, P::kSetPiezo);
    Click(dlg, P::kMonostable);
    EXPECT_EQ(WordsOf(FramesAfter(s, mark, 115), 90),
              (std::vector<std::vector<int>>{
                  {0, 0, 0, 0, 0}, {4, 1, 65535, 0, 0}, {5, 1, 32767, 0, 0}, {6, 1, 0, 0, 0}}));

    // The motor buttons open the two stepper panels, "Closed Loop" the controller panel.
    ModalScript script;
    script.Expect("8.5V", ModalScript::TitleIs("8.5V Stepper Motor Control"),
                  [](QWidget& w) { Click(w, 2); });
    script.Expect("5.6V", ModalScript::TitleIs("5.6V Stepper Motor Control"),
                  [](QWidget& w) { Click(w, 2); });
    script.Expect("588", ModalScript::TitleIs("Closed Loop Controller"),
                  [](QWidget& w) { Click(w, 1); });
    Click(dlg, P::kMotor85V);
    Click(dlg, P::kMotor56V);
    Click(dlg, P::kClosedLoop);
    EXPECT_TRUE(script.Done()) << script.Report();

    // "Set ComPort" to a second instrument on COM4.
    s.Boxes().Clear();
    InstrumentProcess second({"--speed", "20"}, 4, false);
    ASSERT_TRUE(second.Started()) << second.Error();
    Choose(dlg, 1526, 3);
    Click(dlg, P::kSetComPort);
    EXPECT_EQ(g_nComPort, 4);
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Serial port change successful."});
    Click(dlg, P::kMonostable);
    EXPECT_TRUE(second.WaitFor(
        [](const TraceEntry& e) { return e.kind == "CMD" && e.Int("code") == 115; }, 30000))
        << "no Monostable frame reached the second instrument within 30 s";

    // Typing a model clears the loaded calibration so it is read again.
    g_fAdcOffset[0] = 0.01f;
    QTest::keyClicks(Control<QLineEdit>(dlg, P::kModel), "2");
    EXPECT_EQ(g_fAdcOffset[0], 0.0f);
    g_nComPort = 3;
}

TEST(ClosedLoopPanel, TrackDriveReadAndConverterSettings)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CClosedLoopDlg dlg;
    dlg.m_nModel = s.Doc().m_nModel;
    dlg.InitDialog();
    s.Boxes().Clear();
    EXPECT_EQ(Control<QComboBox>(dlg, 1377)->currentText().toStdString(), "1,000");
    EXPECT_EQ(Control<QComboBox>(dlg, 1378)->currentText().toStdString(), "16");

    Type(dlg, 349, "100");
    Type(dlg, 350, "50");
    size_t mark = Mark(s);
    Click(dlg, CClosedLoopDlg::kTrack);
    Type(dlg, 362, "10");
    Type(dlg, 363, "5");
    Click(dlg, CClosedLoopDlg::kSetDacs);
    Click(dlg, CClosedLoopDlg::kStop);
    Choose(dlg, 1377, 15);
    Choose(dlg, 1378, 2);
    SetCheck(dlg, 1370, true);
    Click(dlg, CClosedLoopDlg::kSetRateGain);
    const Frames f = FramesAfter(s, mark, 90);
    const std::vector<std::vector<int>> expected{
        {0, 0, 0, 0, 0},  {1, 1, 50000, 0, 0}, {2, 1, 25000, 0, 0}, {3, 1, 0, 0, 0},
        {10, 0, 0, 0, 0}, {4, 1, 65535, 0, 0}, {5, 1, 32767, 0, 0}, {6, 1, 0, 0, 0},
        {11, 0, 0, 0, 0}, {12, 1, 3, 0, 0},    {13, 1, 2, 0, 0},    {14, 1, 1, 0, 0}};
    EXPECT_TRUE(s.Instrument().WaitFor(
        [&](const TraceEntry&) {
            return WordsOf(vnk::test::FramesSince(s.Instrument().Trace(), mark), 90).size() >=
                   expected.size();
        },
        30000))
        << "not all controller frames reached the instrument within 30 s";
    EXPECT_EQ(WordsOf(vnk::test::FramesSince(s.Instrument().Trace(), mark), 90), expected);
    EXPECT_TRUE(s.Boxes().Texts().empty());

    // The three sensors, each within the converter's +-2.
    mark = Mark(s);
    Click(dlg, CClosedLoopDlg::kReadAdc);
    EXPECT_EQ(WordsOf(FramesAfter(s, mark, 90), 90),
              (std::vector<std::vector<int>>{{7, 0, 1, 0, 0}, {8, 0, 1, 0, 0}, {9, 0, 1, 0, 0}}));
    for (float v : dlg.m_v.m_fAdc) {
        EXPECT_GE(v, -2.0f);
        EXPECT_LT(v, 2.0f);
    }
    EXPECT_TRUE(s.Boxes().Texts().empty());
    (void)f;
}

TEST(ClosedLoopPanel, AnAbsentControllerIsReportedAndTheReadingsStay)
{
    GuiSession s({"--speed", "20", "--stage-fault", "no-controller"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CClosedLoopDlg dlg;
    dlg.m_nModel = s.Doc().m_nModel;
    dlg.InitDialog();
    dlg.m_v.m_fAdc[1] = 1.25f;
    s.Boxes().Clear();
    Click(dlg, CClosedLoopDlg::kReadAdc);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{"Closed loop controller does not exist."});
    EXPECT_EQ(dlg.m_v.m_fAdc[1], 1.25f);
    Type(dlg, 362, "11");
    s.Boxes().Clear();
    Click(dlg, CClosedLoopDlg::kSetDacs);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{"Please enter a number between 0 and 10."});
}
