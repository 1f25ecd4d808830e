// The circuit editor on the X server's screen, as a person meets it: Setup > Technique
// "A.C. Impedance", Sim > Mechanism... shows the circuit toolbar and a canvas with the two
// terminals; the element buttons show their symbols and name themselves in a tool tip and the
// status bar; R0-(R1||C1) is drawn with the mouse and every edit shows on the screen at once;
// Window > Tile repaints the canvas at its new size; Simulate gives the circuit's spectrum;
// after an impedance run on vnk-instrument's Randles cell, Fitting finds the cell's values;
// the arrow keys move the whole circuit a step, and a step off the canvas moves nothing.
#include "CircuitEditor.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <utility>
#include <vector>

namespace {

using vnk::test::CircuitEditor;
using vnk::test::GuiSession;
using vnk::test::Settle;

// The view's part of the screen, read back from the X server.
QImage FromScreen(QWidget& view)
{
    const QPoint at = view.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), view.width(), view.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// What the circuit model draws at the view's present size, on a white page.
QImage ModelPicture(CRoView& view) { return vnk::test::OwnPicture(view); }

// Share of the pixels that differ between the screen and the model's picture.
double Mismatch(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return double(n) / (a.width() * a.height());
}

// Dark pixels in the box of circuit units (x0, y0)-(x1, y1) of a view picture.
int DarkIn(const QImage& image, int x0, int y0, int x1, int y1)
{
    const auto px = [&](int x) { return int(double(x) * image.width() / 10000); };
    const auto py = [&](int y) { return int((10000.0 - y) * image.height() / 10000); };
    int n = 0;
    for (int y = std::max(0, py(y1)); y <= std::min(image.height() - 1, py(y0)); ++y)
        for (int x = std::max(0, px(x0)); x <= std::min(image.width() - 1, px(x1)); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

// The screen shows what the circuit model draws: the terminals and each element's symbol.
void ExpectCanvasShowsTheCircuit(CRoView& view, const CImpSim& c, const char* when)
{
    SCOPED_TRACE(when);
    // The repaint reaches the X server when a loaded machine lets it: look until the screen
    // shows the model's picture, up to 30 s.
    QImage screen;
    QElapsedTimer shown;
    shown.start();
    do {
        Settle(30);
        screen = FromScreen(view);
    } while (Mismatch(screen, ModelPicture(view)) >= 0.002 && shown.elapsed() < 30000);
    EXPECT_LT(Mismatch(screen, ModelPicture(view)), 0.002) << "for 30 s";
    EXPECT_GT(DarkIn(screen, 200, 4800, 400, 5200), 0) << "left terminal";
    EXPECT_GT(DarkIn(screen, 9550, 4800, 9750, 5200), 0) << "right terminal";
    for (int i = 3; i <= c.m_nNodes; ++i) {
        const int x = c.m_elements[i].x, y = c.m_elements[i].y;
        EXPECT_GT(DarkIn(screen, x, y - 150, x + 400, y + 150), 3) << "element " << i;
    }
}

} // namespace

TEST(CircuitEditorOnScreen, DrawSimulateAndFitARandlesCircuitWithTheMouse)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    vnk::test::ChooseImpedance(s, 0);
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_IMP);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(150);
    CircuitEditor e(s);
    ASSERT_NE(e.Bar(), nullptr);
    ASSERT_TRUE(e.Bar()->isVisible());
    auto* view = static_cast<CRoView*>(e.View());
    CImpSim& c = doc.m_impSim;
    ExpectCanvasShowsTheCircuit(*view, c, "empty canvas");

    // The element buttons name themselves when the mouse rests on them.
    auto* button = qobject_cast<QToolButton*>(
        e.Bar()->widgetForAction(frame.Router().Action(CircuitEditor::kCapacitance)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), "Capacitance");
    QTest::mouseMove(button);
    Settle(150);
    EXPECT_EQ(frame.statusBar()->currentMessage(), "Capacitance");

    // Each edit shows on the screen as soon as it is made.
    e.Place(CircuitEditor::kResistance, 7000, 8000);
    ASSERT_EQ(c.m_nNodes, 3);
    ExpectCanvasShowsTheCircuit(*view, c, "one resistor");
    e.BuildRandles();
    ASSERT_EQ(c.m_nNodes, 6);
    e.Press(7200, 8000); // the first resistor selected and cut
    e.Release(7200, 8000);
    ASSERT_TRUE(e.Button(CircuitEditor::kCut));
    ASSERT_EQ(c.m_nNodes, 5);
    ASSERT_TRUE(c.IsComplete()) << c.m_nWires;
    ExpectCanvasShowsTheCircuit(*view, c, "R0-(R1||C1)");

    // Window > Tile gives the view another size: the canvas is drawn afresh for it.
    const QSize before = view->size();
    ASSERT_TRUE(s.ChooseMenu("Window", "Tile"));
    Settle(300);
    EXPECT_NE(view->size(), before);
    ExpectCanvasShowsTheCircuit(*view, c, "after Window > Tile");

    // The values of the cell go into the elements' dialogs; Param sets 1 Hz to 10 kHz.
    const auto setValues = [&](const char* r0, const char* r1, const char* c1) {
        const struct {
            int x, y;
            const char* title;
            const char* value;
        } values[] = {{2200, 5000, "Resistor", r0},
                      {5200, 6000, "Resistor", r1},
                      {5200, 4000, "Capacitor", c1}};
        for (const auto& v : values) ASSERT_EQ(e.EditValue(v.x, v.y, v.title, v.value), "");
    };
    setValues("100", "1000", "1e-6");
    EXPECT_EQ(c.m_elements[4].fParam[0], 1000.0f);
    ASSERT_EQ(e.Grid("10000", "1", "10"), "");

    // Simulate: the spectrum of 100 ohm + (1000 ohm || 1 uF) becomes the present data.
    ASSERT_TRUE(e.Button(CircuitEditor::kSimulate));
    EXPECT_FALSE(doc.m_bCircuitMode);
    const int n = doc.m_nPoints;
    ASSERT_GE(n, 40);
    for (int k = 0; k < n; ++k) {
        const double w = 2 * 3.14159265358979 * doc.m_pfX[k];
        const std::complex<double> z =
            100.0 + 1000.0 / (1.0 + std::complex<double>(0, w * 1000.0 * 1e-6));
        EXPECT_NEAR(doc.m_pfY[k], z.real(), 1e-5 * std::abs(z)) << k;
        EXPECT_NEAR(doc.m_pfY[n + k], z.imag(), 1e-5 * std::abs(z)) << k;
    }

    // A run of the cell, and a fit that starts from values far off finds the cell's.
    ASSERT_TRUE(s.RunExperiment([] {}, 90000));
    ASSERT_GE(doc.m_nPoints, 10);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(150);
    setValues("10", "300", "1e-5");
    ExpectCanvasShowsTheCircuit(*view, c, "back in the editor");
    ASSERT_TRUE(e.Button(CircuitEditor::kFitting));
    QElapsedTimer t;
    t.start();
    while (c.IsFitRunning() && t.elapsed() < 60000) Settle(30);
    ASSERT_FALSE(c.IsFitRunning());
    EXPECT_TRUE(doc.m_bCircuitMode);
    EXPECT_NEAR(c.m_elements[3].fParam[0] / 100.0, 1, 0.01);
    EXPECT_NEAR(c.m_elements[4].fParam[0] / 1000.0, 1, 0.01);
    EXPECT_NEAR(c.m_elements[5].fParam[0] / 1e-6, 1, 0.01);
    // The canvas shows the fitted values and the fit's status lines.
    ExpectCanvasShowsTheCircuit(*view, c, "after the fit");
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    bool errorLine = false;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        errorLine |= op.text.rfind("Error = ", 0) == 0;
    EXPECT_TRUE(errorLine);
    for (const std::string& text : s.Boxes().Texts()) ADD_FAILURE() << text;

    const QString out = QString::fromUtf8(VNK_TEST_OUTPUT_DIR);
    QDir().mkpath(out);
    EXPECT_TRUE(frame.grab().save(out + "/circuit-editor-fitted.png"));
}

TEST(CircuitEditorOnScreen, TheArrowKeysMoveTheCircuitAStepAndNotOffTheCanvas)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    GuiSession s({"--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Frame()));
    vnk::test::ChooseImpedance(s, 0);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(150);
    CircuitEditor e(s);
    auto* view = static_cast<CRoView*>(e.View());
    CImpSim& c = s.Doc().m_impSim;
    e.BuildRandles();
    ASSERT_EQ(c.m_nNodes, 5);
    ASSERT_TRUE(c.IsComplete());
    const auto positions = [&] {
        std::vector<std::pair<int, int>> p;
        for (int i = 3; i <= c.m_nNodes; ++i) p.emplace_back(c.m_elements[i].x, c.m_elements[i].y);
        return p;
    };
    // A step is 1000 circuit units; a step that would take any element out of x 1000..8500
    // or y 1000..9500 moves none of them.
    const auto step = [](std::vector<std::pair<int, int>> p, int dx, int dy) {
        bool outside = false;
        for (auto& q : p) {
            q.first = std::clamp(q.first, 1000, 8500), q.second = std::clamp(q.second, 1000, 9500);
            const int x = q.first + dx, y = q.second + dy;
            outside |= x < 1000 || x > 8500 || y < 1000 || y > 9500;
        }
        if (!outside)
            for (auto& q : p) q.first += dx, q.second += dy;
        return p;
    };
    const struct {
        Qt::Key key;
        int dx, dy;
    } keys[] = {{Qt::Key_Right, 1000, 0}, {Qt::Key_Up, 0, 1000},    {Qt::Key_Left, -1000, 0},
                {Qt::Key_Down, 0, -1000}, {Qt::Key_Down, 0, -1000}, {Qt::Key_Down, 0, -1000},
                {Qt::Key_Down, 0, -1000}, {Qt::Key_Down, 0, -1000}};
    auto expected = positions();
    int moved = 0, refused = 0;
    for (const auto& k : keys) {
        SCOPED_TRACE(QTest::toString(k.key));
        const auto before = expected;
        expected = step(expected, k.dx, k.dy);
        (expected == before ? refused : moved) += 1;
        QTest::keyClick(view, k.key);
        Settle(150);
        EXPECT_EQ(positions(), expected);
        EXPECT_EQ(c.m_nNodes, 5);
        EXPECT_TRUE(c.IsComplete());
        ExpectCanvasShowsTheCircuit(*view, c, "after an arrow key");
    }
    // C1 starts at y 4000: the fourth step down would take it off the canvas.
    EXPECT_GE(moved, 6);
    EXPECT_GE(refused, 1);
    for (const std::string& text : s.Boxes().Texts()) ADD_FAILURE() << text;
}
