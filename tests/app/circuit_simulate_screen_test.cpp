// Simulate in the circuit editor on the X server's screen: greyed while no element is wired
// to both terminals; refused with a word when the wired elements do not lead from one
// terminal to the other (no spectrum to show, and the measured data stay); and a spectrum
// whose points all lie on one spot, a pure resistance, shows that spot in the Nyquist plot.
// Fitting refuses such a circuit as Simulate does, keeping the measured spectrum.
#include "CircuitEditor.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "view/ui/CRoView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::CircuitEditor;
using vnk::test::GuiSession;
using vnk::test::Settle;

// Pixels of the colour c in the picture.
int PixelsOf(const QImage& image, QRgb c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
    return n;
}

// Each terminal wired to a resistor of its own, the two resistors (of 1 ohm) not joined.
void PlaceUnjoinedResistors(CircuitEditor& e)
{
    e.Place(CircuitEditor::kResistance, 3000, 5000);
    e.Place(CircuitEditor::kResistance, 6000, 5000);
    e.Wire(400, 5000, 2900, 5000);
    e.Wire(6450, 5000, 9500, 5000);
}

} // namespace

TEST(CircuitSimulateOnScreen, SimulateNeedsAPathBetweenTheTerminalsAndAResistanceShowsItsPoint)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    GuiSession s({"--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Frame()));
    vnk::test::ChooseImpedance(s, 0);
    CRoDoc& doc = s.Doc();
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(150);
    CircuitEditor e(s);
    CImpSim& c = doc.m_impSim;
    EXPECT_FALSE(e.Button(CircuitEditor::kSimulate)) << "offered for an empty circuit";

    PlaceUnjoinedResistors(e);
    ASSERT_EQ(c.m_nNodes, 4);
    ASSERT_EQ(c.m_nWires, 2);
    ASSERT_EQ(e.Grid("100000", "1", "10"), "");
    const int points = doc.m_nPoints;
    s.Boxes().Clear();
    ASSERT_TRUE(e.Button(CircuitEditor::kSimulate));
    Settle(100);
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    EXPECT_EQ(s.Boxes().Texts()[0].rfind("Invalid circuit!", 0), 0u) << s.Boxes().Texts()[0];
    EXPECT_NE(s.Boxes().Texts()[0].find("left terminal to the right one"), std::string::npos);
    EXPECT_TRUE(doc.m_bCircuitMode) << "the editor was left";
    EXPECT_EQ(doc.m_nPoints, points) << "the present data were replaced";

    // Joined: 1 ohm + 1 ohm, the same 2 ohm at every frequency.
    s.Boxes().Clear();
    e.Wire(3450, 5000, 5900, 5000);
    ASSERT_TRUE(e.Button(CircuitEditor::kSimulate));
    Settle(300);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    ASSERT_FALSE(doc.m_bCircuitMode);
    const int n = doc.m_nPoints;
    ASSERT_GT(n, 40);
    for (int k = 0; k < n; ++k) {
        ASSERT_NEAR(doc.m_pfY[k], 2.0, 1e-5) << k;
        ASSERT_NEAR(doc.m_pfY[n + k], 0.0, 1e-5) << k;
    }
    // The Nyquist plot shows the spot in the curve's colour.
    auto* view = static_cast<CRoView*>(e.View());
    const vnk::COLORREF cr = g_crCurve[0];
    const QRgb curve = qRgb(cr & 0xFF, (cr >> 8) & 0xFF, (cr >> 16) & 0xFF);
    QImage screen;
    for (int waited = 0; waited < 30000 && PixelsOf(screen, curve) < 9; waited += 100) {
        Settle(100);
        screen = vnk::test::GrabFromScreen(*view);
    }
    EXPECT_GE(PixelsOf(screen, curve), 9) << "no point of the spectrum on the screen for 30 s";
    screen.save(QString::fromUtf8(VNK_TEST_OUTPUT_DIR) + "/circuit-pure-resistance.png");
}

TEST(CircuitSimulateOnScreen, FittingNeedsAPathBetweenTheTerminalsAndKeepsTheMeasuredSpectrum)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Frame()));
    vnk::test::ChooseImpedance(s, 0);
    CRoDoc& doc = s.Doc();
    ASSERT_TRUE(s.RunExperiment([] {}, 90000));
    const int n = doc.m_nPoints;
    ASSERT_GE(n, 10);
    const std::vector<float> measured(doc.m_pfY, doc.m_pfY + 2 * n);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(150);
    CircuitEditor e(s);
    CImpSim& c = doc.m_impSim;
    PlaceUnjoinedResistors(e);
    ASSERT_EQ(c.m_nNodes, 4);
    ASSERT_EQ(c.m_nWires, 2);
    s.Boxes().Clear();
    ASSERT_TRUE(e.Button(CircuitEditor::kFitting));
    Settle(100);
    EXPECT_FALSE(c.IsFitRunning());
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    EXPECT_EQ(s.Boxes().Texts()[0], "Invalid circuit!\nThe elements and wires do not lead from "
                                    "the left terminal to the right one.");
    EXPECT_TRUE(doc.m_bCircuitMode) << "the editor was left";
    EXPECT_EQ(c.m_nNodes, 4);
    EXPECT_EQ(c.m_nWires, 2);
    for (int r = 3; r <= 4; ++r) EXPECT_EQ(c.m_elements[r].fParam[0], 1.0f) << r;
    EXPECT_EQ(doc.m_bFitAppended, 0) << "a fitted curve was appended";
    ASSERT_EQ(doc.m_nPoints, n);
    for (int k = 0; k < 2 * n; ++k) ASSERT_EQ(doc.m_pfY[k], measured[size_t(k)]) << k;
}
