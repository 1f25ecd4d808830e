// CV Simulate the way a person reaches it: the Sim menu of the main window, the simulation
// run by the view's paint and drawn live, its curve the present data "Sim Unsaved".
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CColorSelectionDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/Ticks.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

using vnk::test::Control;
using vnk::test::FreshSettings;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::PromptRecorder;

namespace {

// Each test starts from the same one-electron couple set up directly in the document, so a test
// has only to supply the mechanism text, by assignment or through the dialog, and choose a menu
// item. The outcome is read back from the document's fields, the recorded message boxes or the
// drawing operations.
class SimMenu : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { g_nDataLengthSetting = 0; }, 800, 600);
        CRoDoc& d = *doc;
        // The sweep runs from 0.5 V to -0.5 V and back: two segments of 1 V at 0.001 V a point, so
        // 1000 points a segment and 2000 in all. The tests' point counts and the range searched
        // for the peak depend on these values.
        d.m_nTechnique = TECH_CV;
        d.m_fInitE = 0.5f, d.m_fHighE = 0.5f, d.m_fLowE = -0.5f, d.m_fInitPN = 0;
        d.m_fScanRate = 0.1f;
        d.m_fSweepSegments = 2;
        d.m_fSampleInterval2 = 0.001f;
        d.m_fSimArea = 1.0f;
        d.m_fSimCapacitance = 0.0f;
        d.m_afSpeciesConc[1] = 1e-3f;
        d.m_afSpeciesDiff[1] = d.m_afSpeciesDiff[2] = 1e-5f;
        d.m_afReactionK1[1] = 1000.0f;
        d.m_afReactionK2[1] = 0.0f;
        d.m_afReactionAlpha[1] = 0.5f;
        // Whatever was recorded while the window opened is dropped, so a test that expects no
        // boxes, or exactly one, sees just its own.
        boxes.Clear();
    }

    // Chooses a menu item and waits until no simulation is pending or running. False means the
    // item is missing or disabled. True does not prove that the simulation ended, since the wait
    // gives up after 60 s, so tests check the document's state as well.
    bool Trigger(const char* menu, const char* item)
    {
        // The enabled state is brought up to date first, because it decides below whether the item
        // can be chosen at all.
        frame.Router().UpdateAll();
        QAction* a = MenuAction(frame, menu, item);
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QElapsedTimer t;
        t.start();
        // Events are processed at least once, even when nothing is pending yet, so that work the
        // command left to the event loop gets its turn. The simulation itself runs inside this
        // call, from the view's paint.
        do QApplication::processEvents();
        while ((doc->m_bSimPending || doc->m_bRunning) && t.elapsed() < 60000);
        return true;
    }
};

} // namespace

TEST_F(SimMenu, CvSimulateMakesTheSimulatedCurveThePresentData)
{
    doc->m_strMechanism = "A + e = B\r\n";
    ASSERT_TRUE(Trigger("S&im", "CV &Simulate"));
    EXPECT_FALSE(doc->m_bSimPending);
    EXPECT_EQ(doc->m_strDataTitle, "Sim Unsaved");
    ASSERT_EQ(doc->m_nPoints, 2000);
    // The first point lies one interval past the initial potential, 0.5 - 0.001 = 0.499 V; the
    // starting potential itself is not stored.
    EXPECT_FLOAT_EQ(doc->m_pfX[0], 0.499f);
    EXPECT_EQ(doc->m_anDataInfo[4], 1);
    // Just the first 1000 points, the forward sweep, are searched. The reduction current counts as
    // positive here, so the peak is a maximum.
    const float peak = *std::max_element(doc->m_pfY, doc->m_pfY + 1000);
    // The Randles-Sevcik peak current for one electron at 298.15 K. An area of 1 and a
    // concentration of 1e-3 mol/L, which is 1e-6 mol/cm3, give about 2.69e-4 A; the simulated peak
    // must agree within 1 %.
    const double ip =
        0.4463 * 96485.3 * 1e-6 * std::sqrt(96485.3 / (8.31451 * 298.15) * 0.1 * 1e-5);
    EXPECT_NEAR(peak / ip, 1.0, 0.01);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(SimMenu, CvSimulateWithAnInvalidMechanismShowsTheParserErrorAndKeepsTheData)
{
    // A purely chemical step has no electron transfer, so the parser refuses it. The command still
    // counts as chosen, and the refusal shows in the message box and in the title set below
    // staying as it was.
    doc->m_strMechanism = "A = B";
    doc->m_strDataTitle = "Empty";
    ASSERT_TRUE(Trigger("S&im", "CV &Simulate"));
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"At least one electron transfer is required."});
    EXPECT_FALSE(doc->m_bSimPending);
    EXPECT_EQ(doc->m_strDataTitle, "Empty");
}

TEST_F(SimMenu, StopDuringTheSimulationKeepsThePointsSoFar)
{
    doc->m_strMechanism = "A + e = B";
    doc->m_nSimSystem = 0;
    doc->m_fSweepSegments = 200; // long enough to be stopped
    // Stop arrives through the message pump of the running simulation (the program's pump).
    auto oldPump = vnk::SetMessagePump([] { QCoreApplication::processEvents(); });
    bool stopped = false;
    int ticksRunning = 0;
    QTimer poke;
    // The timer fires from inside the running simulation, through the pump installed above. Ticks
    // are counted only while the document runs, and Stop is chosen no earlier than the fifth, so
    // that some points exist by then. Once it has been chosen, later ticks do nothing.
    QObject::connect(&poke, &QTimer::timeout, &frame, [&] {
        if (!doc->m_bRunning || stopped || ++ticksRunning < 5) return;
        // Stop Run was last updated before the run began, so its enabled state has to be refreshed
        // before it is tested.
        frame.Router().UpdateAll();
        QAction* stop = MenuAction(frame, "&Control", "&Stop Run");
        if (stop && stop->isEnabled()) {
            stop->trigger();
            stopped = true;
        }
    });
    poke.start(10);
    ASSERT_TRUE(Trigger("S&im", "CV &Simulate"));
    vnk::SetMessagePump(oldPump);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(doc->m_bRunning);
    EXPECT_EQ(doc->m_strDataTitle, "Sim Unsaved");
    EXPECT_GT(doc->m_nPoints, 0);
    // Fewer segments than the 200 asked for shows that the run was cut short and did not simply
    // finish.
    EXPECT_LT(doc->m_fSegments, 200.0f);
}

TEST_F(SimMenu, MechanismTypedInTheDialogIsSimulatedSavedAsSimAndReadBack)
{
    const std::string path = folder.Path() + "/ecoup";
    // The answers to the two file dialogs in order: the name without extension for Save, then the
    // full name for reading back. Each request takes one from the front.
    std::vector<std::string> files = {path, path + ".sim"};
    auto old = DataFileDialogs::SetResponder([&](const SFileDialogRequest& r) {
        SFileDialogResult res;
        EXPECT_EQ(r.filter, "Data Files (*.sim) |*.sim||");
        if (files.empty()) return res;
        res.bOk = true;
        res.paths = {files.front()};
        files.erase(files.begin());
        return res;
    });
    // Two recognisable values, looked for later in the bytes of the saved file.
    doc->m_fSensitivity = 1e-5f;
    doc->m_nSensitivityIndex = 4;
    ModalScript script;
    script.Expect("type", ModalScript::TitleIs("Digital Simulation"), [](QWidget& w) {
        Control<QPlainTextEdit>(w, 349)->setPlainText("A + e = B");
        Control<QPushButton>(w, 381)->click(); // Save: "ecoup" becomes ecoup.sim
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(Trigger("S&im", "&Mechanism..."));
    QApplication::processEvents();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_strMechanism, "A + e = B");
    EXPECT_EQ(doc->m_nReactions, 1);
    EXPECT_EQ(doc->m_nSpecies, 2);
    std::ifstream saved(path + ".sim", std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the file size: 438 bytes and the nine
    // characters of "A + e = B", 447 in all.
    EXPECT_EQ(int(saved.tellg()), 438 + 9);
    // The set-up carries the document's sensitivity scale: its index is the file's seventh
    // 16-bit word, the sensitivity its twelfth float after them.
    saved.seekg(0);
    std::vector<char> bytes((std::istreambuf_iterator<char>(saved)), {});
    // Seven 16-bit words take 14 bytes and twelve floats 48, so 62 bytes must be there before the
    // two fields are read.
    ASSERT_GE(bytes.size(), 62u);
    // The seventh word starts at byte 6 * 2 = 12, low byte first.
    EXPECT_EQ(uint8_t(bytes[12]) | uint8_t(bytes[13]) << 8, 4);
    float sensitivity = 0;
    // The twelfth float starts at 14 + 11 * 4 = 58. That is not a multiple of four, so it is
    // copied out instead of being read through a float pointer.
    std::memcpy(&sensitivity, bytes.data() + 14 + 11 * 4, 4);
    EXPECT_FLOAT_EQ(sensitivity, 1e-5f);

    ASSERT_TRUE(Trigger("S&im", "CV &Simulate"));
    EXPECT_EQ(doc->m_strDataTitle, "Sim Unsaved");
    EXPECT_EQ(doc->m_nPoints, 2000);

    // Reopen: the editor shows the file's text.
    std::string shown;
    script.Expect("read", ModalScript::TitleIs("Digital Simulation"), [&](QWidget& w) {
        // The text is overwritten before the file is read, so "A + e = B" can come back only from
        // the file and not from what the dialog showed on opening.
        Control<QPlainTextEdit>(w, 349)->setPlainText("B = C");
        Control<QPushButton>(w, 380)->click();
        shown = Control<QPlainTextEdit>(w, 349)->toPlainText().toStdString();
        static_cast<vnk::ui::CTableDialog&>(w).OnCancel();
    });
    ASSERT_TRUE(Trigger("S&im", "&Mechanism..."));
    QApplication::processEvents();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(shown, "A + e = B");
    EXPECT_TRUE(boxes.Texts().empty());
    // The responder refers to this test's local list of files, so it must not stay installed after
    // the test returns.
    DataFileDialogs::SetResponder(old);
}

// The live display as the user sets it up: the profile and its ranges in the Digital
// Simulation dialog, a species colour in Color and Legend, the potential axis in System
// Setup; then CV Simulate, drawn by the view's paint.
TEST_F(SimMenu, LiveDisplayShowsTheProfileTheLegendInTheChosenColoursAndTheAxisDirection)
{
    InstallColorSelectionDialog();
    ModalScript script;
    script.Expect("setup", ModalScript::TitleIs("System Setup"), [](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        dlg.SetItemValue(205, 1); // "Positive &Right"
        dlg.OnOK();
    });
    ASSERT_TRUE(Trigger("&Setup", "&System..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(g_bPotentialPositiveLeft, 0);

    script.Expect("colours", ModalScript::TitleIs("Color Selection"), [](QWidget& w) {
        // The click below opens a modal colour dialog and does not return until that closes. The
        // answer is therefore scheduled beforehand and runs in that dialog's own event loop.
        QTimer::singleShot(50, [] {
            auto* cd = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!cd) return;
            cd->setCurrentColor(QColor(10, 20, 30));
            cd->accept();
        });
        Control<QPushButton>(w, IDC_COLOR_CHANGE + 1)->click(); // species A's curve
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(Trigger("&Graphics", "&Color and Legend"));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(g_crCurve[1], vnk::RGB(10, 20, 30));

    script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"), [](QWidget& w) {
        Control<QPlainTextEdit>(w, 349)->setPlainText("A + e = B");
        Control<QCheckBox>(w, 385)->setChecked(true);
        Control<QLineEdit>(w, 350)->setText("2");
        Control<QLineEdit>(w, 353)->setText("0.5");
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(Trigger("S&im", "&Mechanism..."));
    QApplication::processEvents();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_bSimShowProfile, 1);
    EXPECT_FLOAT_EQ(doc->m_fSimConcRange, 2.0f);
    EXPECT_FLOAT_EQ(doc->m_fSimDistRange, 0.5f);

    // CV Simulate asks the next paint to simulate; that paint draws on a recording surface.
    frame.Router().UpdateAll();
    // Triggered directly and not through the helper, which would process events and let the
    // window's own paint use up the request. The simulation has to be still pending when the view
    // is drawn on the recording surface.
    MenuAction(frame, "S&im", "CV &Simulate")->trigger();
    ASSERT_EQ(doc->m_bSimPending, 1);
    auto* view = static_cast<CRoView*>(frame.FindChildFrame(doc.get())->View());
    vnk::RecordingSurface dc(800, 600);
    // Drawing stops as soon as a paint has taken the request; the limit of four keeps a request
    // that is never taken from looping for ever.
    for (int paint = 0; paint < 4 && doc->m_bSimPending; ++paint) view->OnDraw(&dc);
    ASSERT_EQ(doc->m_bSimPending, 0);
    EXPECT_EQ(doc->m_strDataTitle, "Sim Unsaved");

    std::vector<std::pair<std::string, vnk::COLORREF>> texts;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) texts.emplace_back(op.text, op.color);
    // Text and colour must match in the same drawing operation, so a legend letter in the wrong
    // colour does not count.
    auto shown = [&](const std::string& t, vnk::COLORREF c) {
        return std::count(texts.begin(), texts.end(), std::make_pair(t, c)) > 0;
    };
    EXPECT_TRUE(shown("Species:", g_crCurve[0]));
    EXPECT_TRUE(shown("A", vnk::RGB(10, 20, 30)));
    EXPECT_TRUE(shown("B", g_crCurve[2]));
    bool profileTitle = false, profileLine = false;
    for (const auto& t : texts)
        profileTitle |= t.first.find("Relative Concentration") != std::string::npos;
    // The profile is recognised by its pen: a line or polyline in the colour chosen for species A.
    for (const vnk::DrawOp& op : dc.Ops())
        profileLine |= (op.kind == vnk::DrawOp::Line || op.kind == vnk::DrawOp::Polyline) &&
                       op.pen.color == vnk::RGB(10, 20, 30);
    EXPECT_TRUE(profileTitle);
    EXPECT_TRUE(profileLine);
    // The status line in the text font of the font table, at the display's scale.
    const auto ops = dc.OpsOf(vnk::DrawOp::Text);
    // The status line is drawn repeatedly during the run; searching from the end finds the last
    // one.
    const auto status = std::find_if(ops.rbegin(), ops.rend(), [](const vnk::DrawOp& op) {
        return op.text.rfind("Seg = ", 0) == 0;
    });
    ASSERT_NE(status, ops.rend());
    EXPECT_EQ(status->font.lf.lfHeight, g_aLogFont[2].lfHeight * 25);
    EXPECT_STREQ(status->font.lf.lfFaceName, g_aLogFont[2].lfFaceName);
    // Positive potentials to the right: the scan from 0.5 V starts at the right of the plot.
    std::vector<vnk::DrawOp> points;
    // The pixels keep the order in which they were drawn, so the first in the curve's colour
    // belongs to the start of the scan. With positive potentials on the left it would lie at the
    // other side of the plot.
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Pixel))
        if (op.color == g_crCurve[0]) points.push_back(op);
    ASSERT_GT(points.size(), 1000u);
    EXPECT_GT(points.front().pts[0].x, 9000);
}
