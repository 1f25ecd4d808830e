// The circuit editor as a person uses it on an impedance document: Sim > Mechanism shows the
// circuit toolbar, R0-(R1||C1) is put together with its buttons and mouse clicks on the
// view, Undo and Redo step through the edits, Simulate gives the analytic spectrum, and
// Fitting on a spectrum measured on vnk-instrument's Randles cell returns the cell's values.
#include "CircuitEditor.h"
#include "DialogInput.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "settings/ProcessGlobals.h"
#include "sim/CircuitFit.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <complex>
#include <memory>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Type;

constexpr unsigned kUndo = vnk::test::CircuitEditor::kUndo, kRedo = vnk::test::CircuitEditor::kRedo,
                   kResistance = vnk::test::CircuitEditor::kResistance,
                   kSimulate = vnk::test::CircuitEditor::kSimulate,
                   kFitting = vnk::test::CircuitEditor::kFitting,
                   kRank = vnk::test::CircuitEditor::kRank;

void ChooseImpedance(GuiSession& s) { vnk::test::ChooseSingleFreqImpedance(s); }

using Editor = vnk::test::CircuitEditor;

TEST(GuiCircuitEditor, MechanismToolbarClicksUndoRedoAndSimulate)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ChooseImpedance(s);
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_IMP);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    QApplication::processEvents();
    Editor e(s);
    ASSERT_NE(e.Bar(), nullptr);
    EXPECT_TRUE(e.Bar()->isVisible());
    EXPECT_EQ(e.Bar()->windowTitle(), "Simulation Toolbar");
    EXPECT_TRUE(doc.m_bCircuitMode);
    EXPECT_FALSE(s.Enabled(kSimulate)); // nothing to simulate yet
    EXPECT_FALSE(s.Enabled(kUndo));

    e.BuildRandles();
    CImpSim& c = doc.m_impSim;
    ASSERT_EQ(c.m_nNodes, 5);
    ASSERT_EQ(c.m_nWires, 5) << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts().front());
    EXPECT_TRUE(c.IsComplete());
    const std::vector<uint8_t> built(reinterpret_cast<const uint8_t*>(c.m_wires),
                                     reinterpret_cast<const uint8_t*>(c.m_wires) +
                                         sizeof c.m_wires);

    // Undo steps back through the edits to the empty circuit, Redo forward again.
    int undos = 0;
    while (e.Button(kUndo) && undos < 60) ++undos;
    EXPECT_GE(undos, 7);
    EXPECT_LE(c.m_nWires, 1);
    int redos = 0;
    while (e.Button(kRedo) && redos < 60) ++redos;
    EXPECT_EQ(redos, undos);
    EXPECT_EQ(c.m_nNodes, 5);
    EXPECT_EQ(c.m_nWires, 5);
    EXPECT_TRUE(
        std::equal(built.begin(), built.end(), reinterpret_cast<const uint8_t*>(c.m_wires)));

    // A double click on R0 opens its dialog; Param sets the grid.
    {
        ModalScript script;
        script.Expect("resistor", ModalScript::TitleIs("Resistor"), [](QWidget& w) {
            Type(w, 350, "10");
            Control<QPushButton>(w, 1)->click();
        });
        QMouseEvent dbl(QEvent::MouseButtonDblClick, e.At(2200, 5000), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.View(), &dbl);
        ASSERT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(c.m_elements[3].fParam[0], 10.0f);
    }
    ASSERT_EQ(e.Grid("1000", "1", "10"), "");

    // Simulate: the analytic spectrum of 10 ohm + (1 ohm || 1 uF) becomes the present data.
    ASSERT_TRUE(e.Button(kSimulate));
    EXPECT_FALSE(doc.m_bCircuitMode);
    EXPECT_FALSE(e.Bar()->isVisible());
    const int n = doc.m_nPoints;
    ASSERT_EQ(n, 30); // the 31st float product lies just above 1000 Hz
    EXPECT_FLOAT_EQ(doc.m_pfX[n - 1], 1.0f);
    for (int k = 0; k < n; ++k) {
        const double w = 2 * 3.14159265358979 * doc.m_pfX[k];
        const std::complex<double> z = 10.0 + 1.0 / (1.0 + std::complex<double>(0, w * 1e-6));
        EXPECT_NEAR(doc.m_pfY[k], z.real(), 1e-5 * std::abs(z)) << k;
        EXPECT_NEAR(doc.m_pfY[n + k], z.imag(), 1e-5 * std::abs(z)) << k;
    }
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// A circuit whose right terminal is not wired yet cannot be simulated: Simulate is greyed on
// the toolbar, and the command reached all the same says the circuit is invalid and leaves
// the editor as it was. Once the right terminal is wired, Simulate gives the spectrum.
TEST(GuiCircuitEditor, SimulateWaitsForTheRightTerminalAndSaysWhatIsWrong)
{
    GuiSession s({"--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ChooseImpedance(s);
    CRoDoc& doc = s.Doc();
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    QApplication::processEvents();
    Editor e(s);
    ASSERT_NE(e.Bar(), nullptr);
    e.Place(kResistance, 2000, 5000);
    e.Place(kResistance, 5000, 5000);
    e.Wire(400, 5000, 1900, 5000);  // left terminal - R0
    e.Wire(2450, 5000, 4900, 5000); // R0 - R1
    CImpSim& c = doc.m_impSim;
    ASSERT_EQ(c.m_nNodes, 4);
    ASSERT_EQ(c.m_nWires, 2);
    const int points = doc.m_nPoints;
    s.Boxes().Clear();
    EXPECT_FALSE(e.Button(kSimulate)) << "Simulate is offered for an open circuit";
    // The command reached without the toolbar (the router's own path).
    s.Frame().Router().Dispatch(kSimulate);
    QApplication::processEvents();
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Invalid circuit!"});
    EXPECT_TRUE(doc.m_bCircuitMode);
    EXPECT_EQ(doc.m_nPoints, points);

    e.Wire(5450, 5000, 9500, 5000); // R1 - right terminal
    ASSERT_TRUE(c.IsComplete());
    ASSERT_TRUE(e.Button(kSimulate));
    EXPECT_FALSE(doc.m_bCircuitMode);
    EXPECT_GT(doc.m_nPoints, 0);
}

TEST(GuiCircuitEditor, FittingAMeasuredRandlesSpectrum)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ChooseImpedance(s);
    ASSERT_TRUE(s.RunExperiment([] {}, 60000));
    CRoDoc& doc = s.Doc();
    const int n = doc.m_nPoints;
    ASSERT_GE(n, 10);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Editor e(s);
    e.BuildRandles();
    ASSERT_TRUE(doc.m_impSim.IsComplete());
    ASSERT_TRUE(e.Button(kFitting));
    QElapsedTimer t;
    t.start();
    while (doc.m_impSim.IsFitRunning() && t.elapsed() < 30000) {
        s.Frame().Router().UpdateAll();
        QApplication::processEvents();
        QTest::qWait(10);
    }
    ASSERT_FALSE(doc.m_impSim.IsFitRunning());
    EXPECT_TRUE(doc.m_bCircuitMode);
    EXPECT_EQ(doc.m_nPoints, n);
    const CImpSim::Element* el = doc.m_impSim.m_elements;
    EXPECT_NEAR(el[3].fParam[0] / 100.0, 1, 0.02);
    EXPECT_NEAR(el[4].fParam[0] / 1000.0, 1, 0.02);
    EXPECT_NEAR(el[5].fParam[0] / 1e-6, 1, 0.02);
    // The fitted curve lies behind the measured points.
    EXPECT_NEAR(doc.m_pfY[2 * n] / doc.m_pfY[0], 1, 0.05);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// An impedance document in circuit mode, reached by Sim > Mechanism.
bool EnterCircuitMode(GuiSession& s)
{
    if (!s.Started()) return false;
    ChooseImpedance(s);
    if (!s.ChooseMenu("Sim", "Mechanism...")) return false;
    QApplication::processEvents();
    return true;
}

// Two wires leave the left terminal along the same line; the picture of the view shows a
// junction dot where the shorter one turns off the longer one, and nowhere else.
TEST(GuiCircuitEditor, JunctionDotWhereTwoWiresFromOneConnectorMeet)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(EnterCircuitMode(s)) << s.Error();
    Editor e(s);
    e.Place(kResistance, 3000, 6000);
    e.Place(kResistance, 3000, 7000);
    e.Wire(400, 5000, 2900, 6000);
    e.Wire(400, 5000, 2900, 7000);
    CImpSim& c = s.Doc().m_impSim;
    ASSERT_EQ(c.m_nWires, 2) << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts().front());

    auto* view = static_cast<CRoView*>(e.View());
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    dc.Clear();
    view->OnDraw(&dc);
    const int d = int(1.5 * 10000.0 / view->width()), h = int(1.5 * 10000.0 / view->height());
    const int x = c.m_elements[1].x + 150; // the stubs leave the terminal to the right
    ASSERT_EQ(c.m_wires[1].pt[2].x, x);
    int dots = 0;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Ellipse)) {
        if (op.pts[1].x - op.pts[0].x != 2 * d) continue;
        ++dots;
        EXPECT_EQ(op.pts[0].x, x - d);
        EXPECT_EQ(op.pts[0].y, c.m_elements[3].y + h); // on the level of the lower element
        EXPECT_EQ(op.pts[1].y, c.m_elements[3].y - h);
    }
    EXPECT_EQ(dots, 1);
}

// Where the picture shows an element: the start of its symbol's lead at the left connector.
bool DrawnAt(const vnk::RecordingSurface& dc, int x, int y)
{
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Line))
        if (op.pts.size() == 2 && op.pts[0].x == x && op.pts[0].y == y && op.pts[1].y == y)
            return true;
    return false;
}

// Rank on the toolbar lays R0-(R1||C1) out in mode 4, an entry of its drop-down menu in
// mode 3, and the view's picture shows the elements at their new places.
TEST(GuiCircuitEditor, RankAndItsModesLayTheCircuitOut)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(EnterCircuitMode(s)) << s.Error();
    Editor e(s);
    e.BuildRandles();
    CImpSim& c = s.Doc().m_impSim;
    ASSERT_TRUE(c.IsComplete());
    auto* view = static_cast<CRoView*>(e.View());
    auto picture = [&] {
        auto dc = std::make_unique<vnk::RecordingSurface>(view->width(), view->height());
        view->OnDraw(dc.get());
        dc->Clear();
        view->OnDraw(dc.get());
        return dc;
    };
    ASSERT_TRUE(e.Button(kRank));
    EXPECT_EQ(c.m_nArrangeMode, 4);
    {
        const auto dc = picture();
        EXPECT_TRUE(DrawnAt(*dc, 3000, 5000)); // R0 on the main line
        EXPECT_TRUE(DrawnAt(*dc, 5000, 7500)); // R1, row 2
        EXPECT_TRUE(DrawnAt(*dc, 5000, 5000)); // C1, row 1
    }
    auto* menu = e.Bar()->findChild<QMenu*>("menu_32944");
    ASSERT_NE(menu, nullptr);
    QAction* mode3 = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Mode&3") mode3 = a;
    ASSERT_NE(mode3, nullptr);
    mode3->trigger();
    QApplication::processEvents();
    EXPECT_EQ(c.m_nArrangeMode, 3);
    {
        const auto dc = picture();
        EXPECT_TRUE(DrawnAt(*dc, 3000, 5000));
        EXPECT_TRUE(DrawnAt(*dc, 5000, 6250)); // the rows centred round the main line
        EXPECT_TRUE(DrawnAt(*dc, 5000, 3750));
    }
}

// Printing the circuit: it fills the page width at the page's proportions, so the terminals,
// the text and the label offset follow the page and not the window.
TEST(GuiCircuitEditor, PrintingScalesTheCircuitToThePage)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(EnterCircuitMode(s)) << s.Error();
    Editor e(s);
    e.Place(kResistance, 4000, 5000);
    auto* view = static_cast<CRoView*>(e.View());
    vnk::RecordingSurface screen(view->width(), view->height());
    view->OnDraw(&screen);
    // A landscape page 280 x 216 mm of 3300 pixels across.
    vnk::RecordingSurface dc(3300, 2546);
    dc.SetPrinting(true);
    view->PrintPage(&dc, 3300, 2546, 280, 216);
    CImpSim& c = s.Doc().m_impSim;
    EXPECT_EQ(c.m_rcWindow.right, 3300);
    EXPECT_EQ(c.m_rcWindow.bottom, 3300 * 216 / 280);
    const double asp = 3300.0 / (3300 * 216 / 280);
    EXPECT_FLOAT_EQ(c.m_fAspect, float(asp));
    const std::vector<vnk::DrawOp> ellipses = dc.OpsOf(vnk::DrawOp::Ellipse);
    ASSERT_FALSE(ellipses.empty());
    EXPECT_EQ(ellipses[0].pts[0].x, 250);
    EXPECT_EQ(ellipses[0].pts[0].y, 5000 + int(50 * asp));
    EXPECT_EQ(ellipses[0].pts[1].y, 5000 - int(50 * asp));
    // The element's label: its line lies 0.2 of a line higher on paper than on the screen's 0.05.
    const int line = c.m_nLineHeight;
    const int labelY = c.m_elements[3].y + line + int(asp * (line * 0.2));
    int labels = 0;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) {
        if (op.pts[0].y != labelY) continue;
        ++labels;
        EXPECT_EQ(op.font.lf.lfHeight, -10 * int(asp * 10));
    }
    EXPECT_GE(labels, 2); // the name and the value
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// Clicks a document window's caption, as a person brings it to the front.
void ClickWindow(GuiSession& s, CRoDoc* doc)
{
    CChildFrame* w = s.Frame().FindChildFrame(doc);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, 6));
    QApplication::processEvents();
    s.Frame().Router().UpdateAll(); // the idle pass
    QApplication::processEvents();
}

// File > New is refused while the circuit editor shows, so the editor's document stays the
// active one. Another document's window brought to the front leaves the circuit view for the
// main toolbar, and that document's commands work again; the circuit document's window
// brought back shows its circuit toolbar again.
TEST(GuiCircuitEditor, AnotherDocumentWindowLeavesTheCircuitView)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CRoDoc* circuitDoc = &s.Doc();
    ASSERT_TRUE(s.ChooseMenu("File", "New"));
    CRoDoc* other = &s.Doc();
    ASSERT_NE(other, circuitDoc);
    ASSERT_TRUE(s.ChooseMenu("Window", "Tile"));
    ClickWindow(s, circuitDoc);
    ASSERT_EQ(&s.Doc(), circuitDoc);
    ASSERT_TRUE(EnterCircuitMode(s));
    Editor e(s);
    QToolBar* mainBar = s.Frame().MainToolBar();
    ASSERT_TRUE(e.Bar()->isVisible());
    ASSERT_FALSE(mainBar->isVisible());

    s.ChooseMenu("File", "New");
    QApplication::processEvents();
    EXPECT_EQ(s.App().Documents().size(), 2u);
    EXPECT_EQ(&s.Doc(), circuitDoc);
    EXPECT_TRUE(e.Bar()->isVisible());

    ASSERT_TRUE(s.ChooseMenu("Window", "Tile"));
    ClickWindow(s, other);
    ASSERT_EQ(&s.Doc(), other);
    EXPECT_FALSE(e.Bar()->isVisible());
    EXPECT_TRUE(mainBar->isVisible());
    EXPECT_FALSE(g_bSpecialViewMode);
    EXPECT_TRUE(circuitDoc->m_bCircuitMode);  // its circuit waits in its own window
    ASSERT_TRUE(s.ChooseMenu("File", "New")); // the other document's commands work again
    EXPECT_EQ(s.App().Documents().size(), 3u);

    ASSERT_TRUE(s.ChooseMenu("Window", "Tile"));
    ClickWindow(s, circuitDoc);
    ASSERT_EQ(&s.Doc(), circuitDoc);
    EXPECT_TRUE(e.Bar()->isVisible());
    EXPECT_FALSE(mainBar->isVisible());
    EXPECT_TRUE(g_bSpecialViewMode);
    // Leaving the view replots the present data: the new, empty documents have none.
    for (const std::string& text : s.Boxes().Texts()) EXPECT_EQ(text, "No data available.");
}

// While a fit runs the circuit holds still: a drag off the canvas, the Delete key and a
// double click on an element reach nothing, the cursor says the fit runs, and Esc stops it.
// The fitted values land on the elements they were fitted for.
TEST(GuiCircuitEditor, EditsDuringAFitLeaveTheCircuitWhole)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(EnterCircuitMode(s)) << s.Error();
    CRoDoc& doc = s.Doc();
    CImpSim& c = doc.m_impSim;
    Editor e(s);
    e.BuildRandles();
    ASSERT_TRUE(c.IsComplete());
    // A long spectrum to fit: the circuit's own, 200 points a decade over seven decades.
    ASSERT_EQ(e.Grid("100000", "0.01", "200"), "");
    ASSERT_TRUE(e.Button(kSimulate));
    ASSERT_GT(doc.m_nPoints, 1000);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    ASSERT_EQ(e.EditValue(5200, 6000, "Resistor", "50"), "");
    const CImpSim::Element before[6] = {c.m_elements[0], c.m_elements[1], c.m_elements[2],
                                        c.m_elements[3], c.m_elements[4], c.m_elements[5]};

    // The fit holds its end until Esc stops it, however fast the machine finishes the search.
    circuit::FitEndHold holdFit;
    ASSERT_TRUE(e.Button(kFitting));
    ASSERT_TRUE(c.IsFitRunning());
    bool dialogShown = false;
    {
        ModalScript edit;
        edit.Expect(
            "an element dialog", [](QWidget&) { return true; },
            [&dialogShown](QWidget& w) {
                dialogShown = true;
                Type(w, 350, "777");
                Control<QPushButton>(w, 1)->click();
            });
        e.Move(2200, 5000);
        EXPECT_EQ(e.View()->cursor().shape(), Qt::WaitCursor);
        e.Press(2200, 5000); // R0 dragged off the canvas
        e.Move(1000, 5000, true);
        e.Move(20, 5000, true);
        e.Release(20, 5000);
        e.Press(5200, 4000); // C1 selected and deleted
        e.Release(5200, 4000);
        QTest::keyClick(e.View(), Qt::Key_Delete);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, e.At(5200, 6000), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e.View(), &dbl);
        QApplication::processEvents();
    }
    EXPECT_FALSE(dialogShown);
    ASSERT_TRUE(c.IsFitRunning());
    EXPECT_EQ(c.m_nNodes, 5);
    EXPECT_EQ(c.m_nWires, 5);
    QTest::keyClick(e.View(), Qt::Key_Escape);
    QElapsedTimer t;
    t.start();
    while (c.IsFitRunning() && t.elapsed() < 60000) {
        s.Frame().Router().UpdateAll();
        QTest::qWait(10);
    }
    ASSERT_FALSE(c.IsFitRunning()) << "the fit did not end within 60 s of Esc";
    ASSERT_EQ(c.m_nNodes, 5);
    EXPECT_EQ(c.m_nWires, 5);
    EXPECT_TRUE(c.IsComplete());
    for (int k = 3; k <= 5; ++k) {
        EXPECT_EQ(c.m_elements[k].nType, before[k].nType) << k;
        EXPECT_EQ(c.m_elements[k].x, before[k].x) << k;
        EXPECT_NE(c.m_elements[k].fParam[0], 777.0f) << k;
    }
    // The fit's values, each on its own element: a capacitance, not one of the circuit's
    // resistances (50 to 1000 ohm). How far the search has moved it from 1 uF when Esc stops
    // it depends on the machine's speed, so the bounds leave it decades on either side.
    EXPECT_GT(c.m_elements[5].fParam[0], 1e-9f);
    EXPECT_LT(c.m_elements[5].fParam[0], 1e-2f);
    EXPECT_EQ(doc.m_bFitAppended, 1);
    for (const std::string& text : s.Boxes().Texts()) ADD_FAILURE() << text;
}

} // namespace
