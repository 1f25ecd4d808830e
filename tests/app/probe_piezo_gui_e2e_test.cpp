// Control > SECM Probe on vnk-instrument's closed-loop piezo stage: the stored calibrations
// read at opening, a typed piezo move in twenty closed-loop steps that the status panel
// follows, an erased calibration block, a calibration measured against the boundary contact,
// and the calibration files.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "platform/LittleEndian.h"
#include "run/CRunEngine.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"
#include "stage/CStageSender.h"
#include "stage/PiezoCalibration.h"
#include "stage/PiezoFile.h"
#include "stage/StageGlobals.h"
#include "stage/ui/CProbeControlDlg730.h"
#include "support/RunHost.h"
#include "support/ScriptedFileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Pump;
using vnk::test::ScriptedFileDialogs;
using vnk::test::Select;
using vnk::test::ShownTopLevel;
using vnk::test::Text;
using vnk::test::TraceEntry;

constexpr const char* kNoX = "No X piezo calibration data is stored. \nPlease calibrate.";

// Opens the panel from the menu, runs act inside it and closes it with OK.
bool WithPanel(GuiSession& s, const std::function<void(CProbeControlDlg730&)>& act)
{
    ModalScript script;
    script.Expect("730", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        auto& dlg = static_cast<CProbeControlDlg730&>(w);
        act(dlg);
        dlg.OnOK();
    });
    if (!s.ChooseMenu("Control", "SECM Probe ...")) return false;
    EXPECT_TRUE(script.Done()) << script.Report();
    return script.Done();
}

// The closed-loop frames (command 90) the instrument took after the first `from` entries.
std::vector<std::vector<int>> ClosedLoopFrames(const std::vector<TraceEntry>& trace, size_t from)
{
    std::vector<std::vector<int>> frames;
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i].kind == "CMD" && trace[i].Int("code") == 90)
            frames.push_back(trace[i].Words());
    return frames;
}

// The 8 bytes the instrument holds at address.
std::vector<uint8_t> InstrumentBlock(int address)
{
    CSerialLink link;
    CStageSender sender(link);
    double v = 0;
    if (!sender.Send(vnk::protocol::kModelClosedLoopProbe, 112, {address, 8}) ||
        !sender.ReadReply(8, 2000, v))
        return {};
    return std::vector<uint8_t>(sender.m_anReply, sender.m_anReply + 8);
}

TEST(ProbePiezoByMenu, ClosedLoopMoveGoesInTwentyStepsAndTheStatusPanelFollows)
{
    GuiSession s({"--probe", "insulator"});
    ASSERT_TRUE(s.Started()) << s.Error();
    g_bPiezoStage = 0;
    // The user turns the closed loop on once; the next opening checks the piezo axes.
    ASSERT_TRUE(WithPanel(s, [](CProbeControlDlg730& w) {
        EXPECT_FALSE(Control<QPushButton>(w, CProbeControlDlg730::kPiezoMoveX)->isEnabled());
        Control<QCheckBox>(w, CProbeControlDlg730::kClosedLoop)->click();
        EXPECT_TRUE(Control<QPushButton>(w, CProbeControlDlg730::kPiezoMoveX)->isEnabled());
    }));
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    ASSERT_TRUE(ShownTopLevel("ProbeStatusPanel"));
    const size_t before = s.Instrument().Trace().size();
    std::string shownAtOpening, panelAfter, relative;
    size_t beforeMove = 0;
    ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
        shownAtOpening = Text(w, 1009);
        beforeMove = s.Instrument().Trace().size();
        Control<QLineEdit>(w, 1022)->setText("10");
        Click(w, CProbeControlDlg730::kPiezoMoveX);
        Pump(300);
        panelAfter = Text(*ShownTopLevel("ProbeStatusPanel"), 1009);
    }));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_EQ(shownAtOpening, "42.500");
    EXPECT_EQ(panelAfter, "52.500");

    // Opening: presence, the three positions, the loop gains (0.99 x the loop-gain word of the
    // stored span 850000), then each axis re-sent and read until it follows, then sub-command 10.
    const auto trace = s.Instrument().Trace();
    const auto opening = ClosedLoopFrames(
        std::vector<TraceEntry>(trace.begin(), trace.begin() + long(beforeMove)), before);
    uint32_t gain = 0;
    ASSERT_TRUE(vnk::stage::LoopGainWord(200000, 1050000, gain));
    bool gains = false, started = false;
    for (const auto& f : opening) {
        if (f[0] == 11) gains = f[1] == 3 && f[2] == int(gain * 0.99) && f[3] == int(gain * 0.99);
        if (f[0] == 10) started = gains;
    }
    EXPECT_TRUE(gains);
    EXPECT_TRUE(started);

    const auto moves = ClosedLoopFrames(trace, beforeMove);
    ASSERT_EQ(moves.size(), 21u);
    int last = 625000; // the sensor reading of 42.5 um
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(moves[i][0], 1);
        EXPECT_EQ(moves[i][1], 3);
        EXPECT_EQ(moves[i][4], i < 19 ? 4 * 256 + 16 : 6 * 256 + 64);
        const int target = moves[i][2] + 65536 * moves[i][3];
        EXPECT_NEAR(target - last, 5000, 1);
        last = target;
    }
    EXPECT_NEAR(last, 725000, 1);
    EXPECT_EQ(moves[20][0], 10);
    g_bPiezoStage = 0;
}

TEST(ProbePiezoByMenu, ErasedOrFlatBlocksAreReportedAndRefuseMoves)
{
    GuiSession s({"--probe", "insulator", "--stage-fault", "empty-x"});
    ASSERT_TRUE(s.Started()) << s.Error();
    g_bPiezoStage = 1;
    // A Y block whose high reading equals its low one maps nothing.
    {
        CSerialLink link;
        CStageSender sender(link);
        uint8_t flat[8];
        vnk::stage::EncodeBlock(500000, 500000, 85, flat);
        ASSERT_EQ(sender.WriteMemory(vnk::protocol::kModelClosedLoopProbe, 88,
                                     std::vector<uint8_t>(flat, flat + 8)),
                  0);
    }
    size_t beforeMove = 0;
    ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
        beforeMove = s.Instrument().Trace().size();
        Control<QLineEdit>(w, 1022)->setText("5");
        Click(w, CProbeControlDlg730::kPiezoMoveX);
    }));
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{
                  kNoX, "No Y piezo calibration data is stored. \nPlease calibrate.",
                  "X piezo is not calibrated, please calibrate."}));
    EXPECT_TRUE(ClosedLoopFrames(s.Instrument().Trace(), beforeMove).empty());
    g_bPiezoStage = 0;
}

TEST(ProbePiezoByMenu, CalibrationOfAnEightyMicrometreAxisStoresItsBlock)
{
    GuiSession s({"--probe", "insulator", "--piezo-travel", "80", "--stage-fault", "empty-x",
                  "--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string range;
    size_t beforeCal = 0;
    ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
        s.Boxes().Clear();
        beforeCal = s.Instrument().Trace().size();
        Click(w, CProbeControlDlg730::kCalibrateX);
        range = Text(w, 1339);
    }));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_EQ(range, "80.0");
    const uint32_t lo = 200000, hi = 1050000;
    EXPECT_EQ(InstrumentBlock(80),
              (std::vector<uint8_t>{uint8_t(lo), uint8_t(lo >> 8), uint8_t(lo >> 16), uint8_t(hi),
                                    uint8_t(hi >> 8), uint8_t(hi >> 16), 8000 % 256, 8000 / 256}));
    // Three approaches, the cell on for them and off after, the stepper retracted 200 um; the
    // cell also goes off before the scan converter is zeroed, as the program just started does
    // not know its switch.
    const auto trace = s.Instrument().Trace();
    const std::vector<TraceEntry> after(trace.begin() + long(beforeCal), trace.end());
    EXPECT_EQ(Select(after, "CMD", 79).size(), 3u);
    EXPECT_EQ(Select(after, "CMD", 2).size(), 1u);
    EXPECT_EQ(Select(after, "CMD", 1).size(), 2u);
    EXPECT_EQ(Select(after, "WRITE").size(), 1u);
    EXPECT_NEAR(StepperPosition(1), 27000 - 200, 0.01);
    // The closed loop takes the new calibration at once: full range 80 in the panel after OK.
    EXPECT_FLOAT_EQ(g_afPiezoRange[0], 80.0f);
}

// A CV of one segment from `e` down 50 mV and back, kept on between runs or not: it leaves its
// start on the scan converter.
RunResult CvEndingAt(float e, bool keptOn)
{
    RunHost host;
    return host.Run([&](CRunEngine& r) {
        vnk::test::RedoxCvParameters(r);
        r.m_fInitE = r.m_fFinalE = r.m_fHighE = e;
        r.m_fLowE = e - 0.05f;
        r.m_fScanRate = 1;
        r.m_fSegments = r.m_fCycles = 1;
        r.m_bCheckConnection = 0;
        r.m_bCellOnBetweenRuns = keptOn;
        r.m_link.OpenPort();
    });
}

// A CV kept on between runs leaves its start on the scan converter (0.5 V or -2 V); the
// calibration then puts 3 V on the bias converter and connects the cell for its approaches.
// The scan word goes to 0 V first, the connected cell on the internal dummy meanwhile: it
// carries the CV's start, then 3 V, and never their sum (3.5 V or 1 V). So also after a
// restart, when the program no longer knows the words the CV left. Kept off, the cell is
// first connected at the bias.
TEST(ProbePiezoByMenu, CalibrationAfterARunKeptOnPutsTheCellAtItsBiasAlone)
{
    // `keptOnAfter`: the program started again with the cell no longer kept on between runs.
    const struct {
        float held;
        bool keptOn, restart, keptOnAfter;
    } cases[] = {{0.5f, true, false, true},
                 {0.5f, true, true, true},
                 {-2.0f, true, true, true},
                 {0.5f, false, true, false},
                 {0.5f, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("after a CV at ") + std::to_string(c.held) + " V" +
                     (c.keptOn ? ", kept on" : ", kept off") + (c.restart ? ", restarted" : "") +
                     (c.keptOn && !c.keptOnAfter ? ", no longer kept on" : ""));
        GuiSession s({"--probe", "insulator", "--piezo-travel", "80", "--stage-fault", "empty-x",
                      "--speed", "50"});
        ASSERT_TRUE(s.Started()) << s.Error();
        g_bCellOnBetweenRuns = c.keptOn;
        ASSERT_EQ(CvEndingAt(c.held, c.keptOn).runError, 0);
        const auto left = vnk::test::CellPoints(s.Instrument().Trace());
        ASSERT_FALSE(left.empty());
        ASSERT_EQ(left.back().on, c.keptOn);
        if (c.keptOn) {
            ASSERT_NEAR(left.back().e, c.held, 1e-3);
        }
        if (c.restart) ForgetHeldCell(); // what a new start of the program knows of the cell
        g_bCellOnBetweenRuns = c.keptOnAfter;
        const size_t beforeCal = s.Instrument().Trace().size();
        ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
            s.Boxes().Clear();
            Click(w, CProbeControlDlg730::kCalibrateX);
        }));
        g_bCellOnBetweenRuns = 0;
        // Connected: where the CV left it, then the bias alone.
        const auto cell = vnk::test::CellPoints(s.Instrument().Trace(), beforeCal);
        int atBias = 0;
        for (const auto& p : cell) {
            if (!p.on || (c.keptOn && std::fabs(p.e - c.held) <= 1e-3)) continue;
            EXPECT_NEAR(p.e, 3.0, 1e-3) << "connected at " << p.e << " V at " << p.ms << " ms";
            atBias += std::fabs(p.e - 3.0) <= 1e-3;
        }
        EXPECT_GT(atBias, 0) << "the cell never carried the 3 V bias";
    }
}

TEST(ProbePiezoByMenu, CalibrationFaultsEndWithTheirBoxAndTheClosingSteps)
{
    struct Case {
        std::vector<std::string> args;
        std::string box;
    };
    const Case cases[] = {
        {{"--stage-fault", "no-boundary"}, "Travel exceeds 5 mm but not hit the boundary."},
        {{"--piezo-travel", "30"},
         "X piezo calibration failed: the measured full range of 30.0 um lies outside 50 to 200 um."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        std::vector<std::string> args = {"--probe", "insulator", "--speed", "50"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GuiSession s(args);
        ASSERT_TRUE(s.Started()) << s.Error();
        size_t beforeCal = 0;
        ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
            s.Boxes().Clear();
            beforeCal = s.Instrument().Trace().size();
            Click(w, CProbeControlDlg730::kCalibrateX);
        }));
        EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{c.box}));
        const auto trace = s.Instrument().Trace();
        const std::vector<TraceEntry> after(trace.begin() + long(beforeCal), trace.end());
        EXPECT_TRUE(Select(after, "WRITE").empty());
        ASSERT_FALSE(Select(after, "CMD", 1).empty()); // the cell off
        const auto moves = Select(after, "CMD", 133);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back().Words()[5] & 1, 0); // the stepper retracted last
    }
}

TEST(ProbePiezoByMenu, CalibrationFileRoundTripAndDamagedFilesRefused)
{
    GuiSession s({"--probe", "insulator"});
    ASSERT_TRUE(s.Started()) << s.Error();
    const std::string folder = s.Instrument().Folder();
    ScriptedFileDialogs files;
    files.answers = {{folder + "/stage"}};
    ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
        Control<QLineEdit>(w, 1340)->setText("123.5");
        Click(w, CProbeControlDlg730::kSaveToDisk);
    }));
    std::vector<uint8_t> saved;
    ASSERT_TRUE(vnk::ReadFileBytes(folder + "/stage.pz", saved));
    ASSERT_EQ(saved.size(), 32u);
    uint8_t blocks[3][8];
    ASSERT_TRUE(vnk::stage::DecodePiezoFile(saved, blocks));
    EXPECT_EQ(vnk::stage::BlockRange(blocks[0]), 8500u);
    EXPECT_EQ(vnk::stage::BlockRange(blocks[1]), 12350u);

    // Damaged copies are refused before anything reaches the instrument.
    auto damaged = [&](const char* name, std::vector<uint8_t> bytes) {
        vnk::WriteFileBytes(folder + "/" + name, bytes);
        return folder + "/" + name;
    };
    std::vector<uint8_t> wrongId = saved, shortRange = saved, flat = saved;
    wrongId[4] = 121;
    shortRange[8 + 6] = 4000 % 256, shortRange[8 + 7] = 4000 / 256;
    std::copy(saved.begin() + 8, saved.begin() + 11, flat.begin() + 11); // Hi = Lo
    files.answers = {{damaged("id.pz", wrongId)},
                     {damaged("range.pz", shortRange)},
                     {damaged("flat.pz", flat)},
                     {damaged("short.pz", std::vector<uint8_t>(saved.begin(), saved.begin() + 20))},
                     {damaged("text.txt", saved)},
                     {folder + "/stage.pz"}};
    size_t beforeLoads = 0;
    std::string ranges;
    ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
        s.Boxes().Clear();
        beforeLoads = s.Instrument().Trace().size();
        for (int i = 0; i < 5; ++i) Click(w, CProbeControlDlg730::kLoadFromDisk);
        EXPECT_TRUE(Select(s.Instrument().Trace(), "WRITE").empty());
        Click(w, CProbeControlDlg730::kLoadFromDisk);
        ranges = Text(w, 1339) + " " + Text(w, 1340) + " " + Text(w, 1341);
    }));
    std::vector<std::string> boxes(5, "Not a piezo file.");
    boxes.push_back("Load from disk and save to FLASH successful.");
    EXPECT_EQ(s.Boxes().Texts(), boxes);
    EXPECT_EQ(ranges, "85.0 123.5 85.0");
    const auto trace = s.Instrument().Trace();
    const auto writes =
        Select(std::vector<TraceEntry>(trace.begin() + long(beforeLoads), trace.end()), "WRITE");
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].Int("address"), 88);
    EXPECT_EQ(InstrumentBlock(88), std::vector<uint8_t>(saved.begin() + 16, saved.begin() + 24));
}

TEST(ProbePiezoByMenu, JogBarArrowMovesTheStepperAHundredthOfItsTravel)
{
    GuiSession s({"--probe", "insulator", "--speed", "50"});
    ASSERT_TRUE(s.Started()) << s.Error();
    std::string shown;
    ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
        auto* bar = Control<QScrollBar>(w, CProbeControlDlg730::kStepperBarX);
        EXPECT_EQ(bar->value(), 12500);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        shown = Text(w, 1004);
        EXPECT_EQ(Text(w, CProbeControlDlg730::kTimeLeft), "0.0");
    }));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    EXPECT_NEAR(std::stod(shown), 25500, 0.002);
}

} // namespace

namespace {

TEST(ProbePiezoByMenu, VoltageScanDrivesEveryAxisUpAndDownOnceConfirmed)
{
    GuiSession s({"--probe", "insulator"});
    ASSERT_TRUE(s.Started()) << s.Error();
    size_t before = 0;
    ASSERT_TRUE(WithPanel(s, [&](CProbeControlDlg730& w) {
        s.Boxes().Clear();
        before = s.Instrument().Trace().size();
        s.Boxes().Answer(vnk::IDCANCEL);
        Click(w, CProbeControlDlg730::kScanPiezo);
        EXPECT_TRUE(ClosedLoopFrames(s.Instrument().Trace(), before).empty());
        Click(w, CProbeControlDlg730::kScanPiezo);
    }));
    const char* ask = "The voltage scan for piezo devices will take 100 seconds, Please wait.";
    EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{ask, ask, "Scan Done."}));
    const auto drives = ClosedLoopFrames(s.Instrument().Trace(), before);
    ASSERT_EQ(drives.size(), 3000u);
    int peak = 0;
    for (size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i][0], 4 + int(i % 3));
        peak = std::max(peak, drives[i][2]);
    }
    EXPECT_EQ(drives.front()[2], 0);
    EXPECT_EQ(peak, int(9.5 * 65535 / 10));
    EXPECT_EQ(drives.back()[2], int(9.5 / 500 * 65535 / 10));
}

} // namespace
