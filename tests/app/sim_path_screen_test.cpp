// The simulation menu on the X server's screen, the way a person goes through it: Sim >
// Mechanism... takes a typed mechanism, Sim > CV Simulate draws the simulated CV in the view,
// Sim > CV Fitting fits the mechanism back to that curve and shows the fitted constants.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/Ticks.h"
#include "platform/ui/CTableDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::DifferingPixels;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;

// Chooses the item, then runs the event loop until the document is idle again.
bool ChooseAndWait(GuiSession& s, const char* item, int limitMs)
{
    if (!s.ChooseMenu("Sim", item)) return false;
    CRoDoc& d = s.Doc();
    QElapsedTimer t;
    t.start();
    do {
        QApplication::processEvents();
        vnk::Sleep(1);
    } while ((d.m_bSimPending || d.m_bRunning || d.m_bFitPending || d.m_cvFitter.m_bFitting) &&
             t.elapsed() < limitMs);
    return t.elapsed() < limitMs;
}

} // namespace

class SimPathOnScreen : public vnk::test::ScreenTest {};

TEST_F(SimPathOnScreen, MechanismSimulateAndFitThroughTheSimMenu)
{
    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CvSettings cv;
    cv.initE = cv.highE = "0.4";
    cv.lowE = "-0.4";
    cv.polarity = 0;
    ASSERT_EQ(s.ChooseCv(cv), "");
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_CV);
    QWidget& view = *s.DocumentWindow()->View();
    // The ink to compare with is what the view shows once its first paint has reached the
    // screen: before that (a loaded machine takes its time) the window's area holds no
    // picture yet and counts as inked all over.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QImage onScreen = GrabFromScreen(view);
    QElapsedTimer painted;
    painted.start();
    while (DifferingPixels(onScreen, view.grab().toImage().convertToFormat(QImage::Format_RGB32)) >
               view.width() * view.height() / 100 &&
           painted.elapsed() < 10000) {
        vnk::test::Settle(20);
        onScreen = GrabFromScreen(view);
    }
    const int inkBefore = InkedPixels(onScreen);

    d.m_fSimCapacitance = 0.0f; // a curve without charging current, as the fit below holds it
    ModalScript script;
    // The species and rate values the Conc and Kinetics dialogs would hold (their own tests
    // type them): 1 mM of A, D 1e-5 cm2/s, a fast electron transfer. The mechanism is typed.
    d.m_afSpeciesConc[1] = 1e-3f;
    d.m_afSpeciesDiff[1] = d.m_afSpeciesDiff[2] = 1e-5f;
    d.m_afReactionK1[1] = 1.0f;
    d.m_afReactionK2[1] = 0.0f;
    d.m_afReactionAlpha[1] = 0.5f;
    script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"), [](QWidget& w) {
        Control<QPlainTextEdit>(w, 349)->setPlainText("A + e = B");
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(ChooseAndWait(s, "Mechanism...", 30000));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(d.m_nReactions, 1);
    const float eo = d.m_afReactionK2[1];

    ASSERT_TRUE(ChooseAndWait(s, "CV Simulate", 60000));
    ASSERT_EQ(d.m_strDataTitle, "Sim Unsaved");
    ASSERT_GT(d.m_nPoints, 1000);
    // A reduction peak on the way down (of either sign, as the current polarity setting has
    // it): the Randles-Sevcik current of 1 mM, within 2 %.
    float peak = 0;
    for (int k = 0; k < d.m_nPoints / 2; ++k) peak = std::max(peak, std::fabs(d.m_pfY[k]));
    const double ip = 0.4463 * 96485.3 * d.m_fElectrodeArea * 1e-6 *
                      std::sqrt(96485.3 / (8.31451 * 298.15) * d.m_fScanRate * 1e-5);
    EXPECT_NEAR(peak / ip, 1.0, 0.02);
    // The voltammogram reaches the screen once the view has been repainted from its image.
    int ink = 0;
    QElapsedTimer shown;
    shown.start();
    do {
        QApplication::processEvents();
        vnk::Sleep(20);
        ink = InkedPixels(GrabFromScreen(view));
    } while (ink <= inkBefore + 500 && shown.elapsed() < 10000);
    EXPECT_GT(ink, inkBefore + 500) << "no voltammogram on screen";

    // The fit starts from what the curve suggests, to the error the dialog allows; the
    // charging current is held at none.
    script.Expect("confirm", ModalScript::TitleIs("Digital Simulation"),
                  [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"), [](QWidget& w) {
        Control<QLineEdit>(w, 1463)->setText("0.0005");
        Control<QLineEdit>(w, 352)->setText("0");
        Control<QCheckBox>(w, 1593)->setChecked(true);
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(ChooseAndWait(s, "CV Fitting", 240000));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(d.m_bHasFitCurve, 1);
    EXPECT_NEAR(d.m_afFitEoKb[1], eo, 0.001);
    EXPECT_LT(d.m_dFitError, 0.0006);
    std::string said;
    for (const std::string& t : s.Boxes().Texts()) said += "\n  " + t;
    EXPECT_TRUE(s.Boxes().Texts().empty()) << said;
}
