// The positioner-stage probe panel over vnk-instrument: the piezo calibration against the
// boundary contacts on the drive path and under the closed loop (stored with the other piezo
// calibrations, never on the converter board's record), the calibration files, the jog bars
// and the typed piezo moves of both piezo models.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "link/InstrumentProtocol.h"
#include "platform/LittleEndian.h"
#include "settings/SecmGlobals.h"
#include "stage/CStageSender.h"
#include "stage/PiezoCalibration.h"
#include "stage/PiezoFile.h"
#include "stage/StageGlobals.h"
#include "stage/ui/CProbeControlDlg549.h"
#include "support/ScriptedFileDialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using vnk::protocol::kModelPiezoProbe;
using vnk::protocol::kModelStepperProbe;
using vnk::test::Click;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::ScriptedFileDialogs;
using vnk::test::Select;
using vnk::test::Text;
using vnk::test::TraceEntry;

// Opens the panel the way its opener does, runs act inside it and closes it with OK.
bool WithPanel(GuiSession& s, int32_t model, const std::function<void(CProbeControlDlg549&)>& act)
{
    ModalScript script;
    script.Expect("549", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        auto& dlg = static_cast<CProbeControlDlg549&>(w);
        act(dlg);
        dlg.OnOK();
    });
    OpenProbeControlPanel549(&s.Frame(), model);
    EXPECT_TRUE(script.Done()) << script.Report();
    return script.Done();
}

std::vector<TraceEntry> Since(GuiSession& s, size_t from)
{
    const auto trace = s.Instrument().Trace();
    return std::vector<TraceEntry>(trace.begin() + long(std::min(from, trace.size())), trace.end());
}

std::vector<uint8_t> InstrumentBlock(int32_t model, int address)
{
    CSerialLink link;
    CStageSender sender(link);
    double v = 0;
    if (!sender.Send(model, 112, {address, 8}) || !sender.ReadReply(8, 30000, v)) return {};
    return std::vector<uint8_t>(sender.m_anReply, sender.m_anReply + 8);
}

// Commands that take no reply reach the instrument's trace a little after they were sent:
// waits (bounded) until done says the trace holds what the test reads.
bool WaitForTrace(GuiSession& s, const std::function<bool(const std::vector<TraceEntry>&)>& done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done(s.Instrument().Trace())) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool EndsWithWord(const std::vector<TraceEntry>& trace, int code, int word)
{
    const auto frames = Select(trace, "CMD", code);
    return !frames.empty() && frames.back().Words() == std::vector<int>{word};
}

// The closed-loop frames (command 90) of a sub-command range in a trace.
size_t ClosedLoopFrames(const std::vector<TraceEntry>& trace, int subFrom, int subTo)
{
    size_t n = 0;
    for (const TraceEntry& e : Select(trace, "CMD", 90)) {
        const int sub = e.Words().empty() ? -1 : e.Words()[0];
        if (sub >= subFrom && sub <= subTo) ++n;
    }
    return n;
}

TEST(ProbePanel549, CalibrationMeasuresTheFullRangeOnBothPiezoPaths)
{
    struct Case {
        const char* name;
        int32_t model;
        int axis;
        int button;
    };
    const Case cases[] = {
        {"stepper model, drive path, X", kModelStepperProbe, 0, CProbeControlDlg549::kCalibrateX},
        {"piezo model, closed loop, Z (mirrored)", kModelPiezoProbe, 2,
         CProbeControlDlg549::kCalibrateZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool closedLoop = c.model == kModelPiezoProbe;
        GuiSession s({"--speed", "50", "--ack-any", "--piezo-travel", "80", "--model",
                      std::to_string(c.model)});
        ASSERT_TRUE(s.Started()) << s.Error();
        g_bPiezoStage = closedLoop ? 1 : 0;
        std::string range;
        size_t before = 0;
        ASSERT_TRUE(WithPanel(s, c.model, [&](CProbeControlDlg549& w) {
            s.Boxes().Clear();
            before = s.Instrument().Trace().size();
            Click(w, c.button);
            range = Text(w, 1339 + c.axis);
        }));
        g_bPiezoStage = 0;
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
        // The travel between the contact with the piezo pushed out and drawn in, to a microstep.
        EXPECT_NEAR(std::stod(range), 80.0, 0.11);
        const auto after = Since(s, before);
        const auto approaches = Select(after, "CMD", 79);
        ASSERT_EQ(approaches.size(), 3u);
        EXPECT_EQ(approaches[0].Words()[0], 5000);
        EXPECT_EQ(Select(after, "CMD", 2).size(), 1u); // cell on for the approaches
        EXPECT_EQ(Select(after, "CMD", 1).size(), 1u); // and off after
        const auto writes = Select(after, "WRITE");
        if (!closedLoop) {
            // The drive path has no sensors: nothing is stored, the 500-step ramp goes by 63.
            EXPECT_TRUE(writes.empty());
            EXPECT_GE(Select(after, "CMD", 63).size(), 500u);
            continue;
        }
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].Int("address"), 96);
        const std::vector<uint8_t> block = InstrumentBlock(c.model, 96);
        ASSERT_EQ(block.size(), 8u);
        EXPECT_EQ(vnk::stage::BlockLo(block.data()), 200000u);
        EXPECT_EQ(vnk::stage::BlockHi(block.data()), 1050000u);
        EXPECT_NEAR(double(vnk::stage::BlockRange(block.data())), 8000, 11);
        // The converter board's record at 244 is left alone.
        EXPECT_EQ(InstrumentBlock(c.model, 244), std::vector<uint8_t>(8, 255));
    }
}

TEST(ProbePanel549, ApproachWithoutContactEndsWithItsBoxAndTheClosingSteps)
{
    GuiSession s({"--speed", "50", "--ack-any", "--model", std::to_string(kModelStepperProbe),
                  "--stage-fault", "no-boundary"});
    ASSERT_TRUE(s.Started()) << s.Error();
    size_t before = 0;
    ASSERT_TRUE(WithPanel(s, kModelStepperProbe, [&](CProbeControlDlg549& w) {
        s.Boxes().Clear();
        before = s.Instrument().Trace().size();
        Click(w, CProbeControlDlg549::kCalibrateY);
    }));
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{"Travel exceeds 5 mm but not hit the boundary."}));
    const auto after = Since(s, before);
    EXPECT_EQ(Select(after, "CMD", 79).size(), 1u);
    EXPECT_EQ(Select(after, "CMD", 1).size(), 1u); // cell off
    // The closing steps: the drive back to 0.5 V on Y and the positioner's mode word cleared.
    const auto drives = Select(after, "CMD", 64);
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.back().Words(), (std::vector<int>{PiezoDriveWord(0.5)}));
}

TEST(ProbePanel549, CalibrationFilesRoundTripThroughTheClosedLoopStore)
{
    GuiSession s({"--speed", "50", "--ack-any", "--model", std::to_string(kModelPiezoProbe)});
    ASSERT_TRUE(s.Started()) << s.Error();
    const std::string folder = s.Instrument().Folder();
    ScriptedFileDialogs files;
    files.answers = {{folder + "/stage549"}};
    g_bPiezoStage = 1;
    ASSERT_TRUE(WithPanel(s, kModelPiezoProbe, [&](CProbeControlDlg549& w) {
        Control<QLineEdit>(w, 1341)->setText("123.5");
        Click(w, CProbeControlDlg549::kSaveToDisk);
    }));
    std::vector<uint8_t> saved;
    ASSERT_TRUE(vnk::ReadFileBytes(folder + "/stage549.pz", saved));
    uint8_t blocks[3][8];
    ASSERT_TRUE(vnk::stage::DecodePiezoFile(saved, blocks));
    EXPECT_EQ(vnk::stage::BlockRange(blocks[2]), 12350u);

    std::vector<uint8_t> flat = saved; // Hi = Lo in the X block
    std::copy(saved.begin() + 8, saved.begin() + 11, flat.begin() + 11);
    vnk::WriteFileBytes(folder + "/flat.pz", flat);
    files.answers = {{folder + "/flat.pz"}, {folder + "/stage549.pz"}};
    size_t before = 0;
    std::string zRange;
    ASSERT_TRUE(WithPanel(s, kModelPiezoProbe, [&](CProbeControlDlg549& w) {
        s.Boxes().Clear();
        before = s.Instrument().Trace().size();
        Click(w, CProbeControlDlg549::kLoadFromDisk);
        EXPECT_TRUE(Select(Since(s, before), "WRITE").empty());
        Click(w, CProbeControlDlg549::kLoadFromDisk);
        zRange = Text(w, 1341);
    }));
    g_bPiezoStage = 0;
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{"Not a piezo file.",
                                        "Load from disk and save to FLASH successful."}));
    EXPECT_EQ(zRange, "123.5");
    const auto writes = Select(Since(s, before), "WRITE");
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].Int("address"), 80);
    EXPECT_EQ(writes[2].Int("address"), 96);
    EXPECT_EQ(InstrumentBlock(kModelPiezoProbe, 96),
              std::vector<uint8_t>(saved.begin() + 24, saved.end()));
}

TEST(ProbePanel549, JogBarsMoveThePositionerAndDriveThePiezo)
{
    GuiSession s({"--speed", "50", "--ack-any", "--model", std::to_string(kModelStepperProbe)});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string x, z;
    size_t before = 0;
    ASSERT_TRUE(WithPanel(s, kModelStepperProbe, [&](CProbeControlDlg549& w) {
        auto* barX = Control<QScrollBar>(w, CProbeControlDlg549::kStepperBarX);
        auto* barZ = Control<QScrollBar>(w, CProbeControlDlg549::kStepperBarX + 2);
        EXPECT_EQ(barX->value(), 12499); // 13999.96 um of 28000
        before = s.Instrument().Trace().size();
        barX->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        barZ->triggerAction(QAbstractSlider::SliderSingleStepAdd); // Z up: the positioner goes back
        x = Text(w, 1004);
        z = Text(w, 353);
        w.SetItemText(1339, "100");
        Control<QScrollBar>(w, CProbeControlDlg549::kPiezoBarX)->setValue(2500); // 10 um of 100
    }));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_TRUE(WaitForTrace(
        s, [](const std::vector<TraceEntry>& t) { return EndsWithWord(t, 63, 9174); }));
    // X: 12749 / 25000 x 28000 um, shown against the 17000 um reset offset.
    EXPECT_NEAR(std::stod(x), 12749.0 / 25000 * 28000 - 17000, 0.1);
    EXPECT_NEAR(StepperPosition(3), 28000 - 12750.0 / 25000 * 28000, 0.1); // Z bar 12500 + 250
    EXPECT_NEAR(std::stod(z), 17000 - StepperPosition(3), 0.051);
    const auto drives = Select(Since(s, before), "CMD", 63);
    ASSERT_FALSE(drives.empty());
    EXPECT_EQ(drives.back().Words(), (std::vector<int>{9174})); // (10 / 100 x 9 + 0.5) V
}

TEST(ProbePanel549, TypedPiezoMoveTakesThePathOfTheModel)
{
    // The drive path: twenty drive words from 0.5 um to 10 um of a 100 um range.
    {
        GuiSession s({"--speed", "50", "--ack-any", "--model", std::to_string(kModelStepperProbe)});
        ASSERT_TRUE(s.Started()) << s.Error();
        size_t before = 0;
        ASSERT_TRUE(WithPanel(s, kModelStepperProbe, [&](CProbeControlDlg549& w) {
            for (int a = 0; a < 3; ++a) PiezoPosition(a) = 0;
            w.SetItemText(1339, "100");
            w.SetItemText(1022, "10");
            before = s.Instrument().Trace().size();
            Click(w, CProbeControlDlg549::kPiezoMoveX);
        }));
        EXPECT_TRUE(WaitForTrace(
            s, [](const std::vector<TraceEntry>& t) { return EndsWithWord(t, 63, 9174); }));
        const auto words = Select(Since(s, before), "CMD", 63);
        ASSERT_EQ(words.size(), 20u);
        EXPECT_EQ(words.front().Words(), (std::vector<int>{3571}));
        EXPECT_EQ(words.back().Words(), (std::vector<int>{9174}));
    }
    // The closed loop: the stored calibrations read at opening, then twenty target frames and
    // the loop started.
    {
        GuiSession s({"--speed", "50", "--ack-any", "--model", std::to_string(kModelPiezoProbe)});
        ASSERT_TRUE(s.Started()) << s.Error();
        g_bPiezoStage = 1;
        size_t before = 0;
        std::string shown;
        double start = 0;
        ASSERT_TRUE(WithPanel(s, kModelPiezoProbe, [&](CProbeControlDlg549& w) {
            EXPECT_TRUE(Control<QCheckBox>(w, CProbeControlDlg549::kClosedLoop)->isChecked());
            EXPECT_EQ(ClosedLoopFrames(s.Instrument().Trace(), 10, 11), 2u); // gains, then the loop
            before = s.Instrument().Trace().size();
            start = PiezoPosition(1);
            w.SetItemText(1023, "5");
            Click(w, CProbeControlDlg549::kPiezoMoveX + 1);
            shown = Text(w, 355);
        }));
        g_bPiezoStage = 0;
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
        EXPECT_TRUE(WaitForTrace(s, [&](const std::vector<TraceEntry>&) {
            return ClosedLoopFrames(Since(s, before), 10, 10) >= 1;
        }));
        const auto after = Since(s, before);
        EXPECT_EQ(ClosedLoopFrames(after, 2, 2), 20u);
        EXPECT_EQ(ClosedLoopFrames(after, 10, 10), 1u);
        EXPECT_NEAR(std::stod(shown), start + 5, 0.0011);
    }
}

} // namespace
