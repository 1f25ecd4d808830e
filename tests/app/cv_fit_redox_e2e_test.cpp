// A CV run on vnk-instrument's redox couple, fitted by Sim > CV Fitting: the fitted formal
// potential and diffusion coefficient are the emulator's, and where the data do not determine
// a constant, the fit says so.
#include "GuiSession.h"
#include "ModalScript.h"

#include "document/CRoDoc.h"
#include "platform/Ticks.h"
#include "platform/ui/CTableDialog.h"
#include "support/EmulatedCouple.h"
#include "support/Plot3DFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

namespace {

// A CV of the couple run through the menus.
void RunCv(GuiSession& s)
{
    CvSettings cv;
    cv.initE = "-0.1", cv.highE = "0.5", cv.lowE = "-0.1";
    cv.polarity = 1;
    ASSERT_EQ(s.ChooseCv(cv), "");
    ASSERT_TRUE(s.RunExperiment([] {}, 60000));
    ASSERT_GT(s.Doc().m_nPoints, 1000);
}

// The couple's reduced form at 1 mM, diffusing with D; the constants start from what the
// curve suggests.
void TypeCoupleSetUp(CRoDoc& d, float diffusion)
{
    d.m_strMechanism = "A - e = B";
    d.m_afSpeciesConc[1] = 1e-3f;
    d.m_afSpeciesConc[2] = 0.0f;
    d.m_afSpeciesDiff[1] = d.m_afSpeciesDiff[2] = diffusion;
    d.m_afReactionK1[1] = 1.0f; // reversible at this scan rate
    d.m_afReactionK2[1] = 0.0f;
    d.m_afReactionAlpha[1] = 0.5f;
    d.m_fSimCapacitance = 0.0f;
}

// Sim > CV Fitting of the window's curve with the mechanism confirmed and the parameter
// dialog given the tolerance (0.01 unless told) and the capacitance held (and ko when asked).
void Fit(GuiSession& s, bool holdKo, const char* tolerance = "0.01")
{
    CRoDoc& d = s.Doc();
    ModalScript script;
    script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"),
                  [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"), [&](QWidget& w) {
        Control<QLineEdit>(w, 1463)->setText(tolerance);
        Control<QLineEdit>(w, 352)->setText("0");
        Control<QCheckBox>(w, 1593)->setChecked(true);
        Control<QCheckBox>(w, 1466)->setChecked(holdKo);
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    s.Boxes().Clear();
    ASSERT_TRUE(s.ChooseMenu("Sim", "CV Fitting"));
    QElapsedTimer t;
    t.start();
    while ((d.m_bFitPending || d.m_cvFitter.m_bFitting) && t.elapsed() < 120000) {
        QApplication::processEvents();
        vnk::Sleep(1);
    }
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(d.m_bHasFitCurve, 1);
    std::printf("redox fit: ko %.4g, E0 %.4f V, alpha %.3f, D %.4g cm2/s, error %.3g, %d "
                "simulations\n",
                d.m_afReactionK1[1], d.m_afReactionK2[1], d.m_afReactionAlpha[1],
                d.m_afSpeciesDiff[1], d.m_dFitError, d.m_cvFitter.m_nSimulations);
}

// A run fitted in its own window, the set-up given the emulator's electrode area and a D
// three times too large.
void RunAndFit(GuiSession& s, bool holdKo)
{
    RunCv(s);
    CRoDoc& d = s.Doc();
    TypeCoupleSetUp(d, 3e-5f); // the emulator's is 1e-5
    d.m_fSimArea = float(couple::kArea);
    Fit(s, holdKo);
}

} // namespace

// ko held: only Eo and alpha move.
TEST(CvFitOnInstrument, RedoxCoupleRunGivesBackItsFormalPotentialAndDiffusionCoefficient)
{
    GuiSession s({"--redox", "--cdl", "0", "--e0", "0.2", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    RunAndFit(s, true);
    CRoDoc& d = s.Doc();
    EXPECT_NEAR(d.m_afReactionK2[1], 0.2f, 0.003f);
    EXPECT_NEAR(d.m_afSpeciesDiff[1] / 1e-5, 1.0, 0.05);
}

// The emulator's couple is Nernstian (its ko far above what 0.1 V/s can tell): with ko free
// the fit still gives a formal potential, and says that the data determine neither ko, which
// any larger value fits as well, nor alpha, which a reversible wave does not show.
TEST(CvFitOnInstrument, AReversibleRunSaysItsKoAndAlphaAreNotDetermined)
{
    GuiSession s({"--redox", "--cdl", "0", "--e0", "0.2", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    RunAndFit(s, false);
    CRoDoc& d = s.Doc();
    EXPECT_NEAR(d.m_afReactionK2[1], 0.2f, 0.003f);
    const std::vector<std::string>& texts = s.Boxes().Texts();
    ASSERT_EQ(texts.size(), 1u) << testing::PrintToString(texts);
    const std::string& told = texts[0];
    std::printf("%s\n", told.c_str());
    EXPECT_EQ(told.rfind("The data do not determine these constants:", 0), 0u) << told;
    // The ko named is the one the document shows, and only a larger one fits as well.
    char ko[80];
    std::snprintf(ko, sizeof ko, "\nko of line 1 = %.3g: %.3g fits as well\n",
                  double(d.m_afReactionK1[1]), 10.0 * double(d.m_afReactionK1[1]));
    EXPECT_NE(told.find(ko), std::string::npos) << told;
    EXPECT_NE(told.find("\nalpha of line 1 = "), std::string::npos) << told;
    EXPECT_EQ(told.find("Eo of line 1"), std::string::npos) << told;
}

// The set-up is made in one window (the couple's mechanism, its D and its 0.0707 cm2
// electrode) after a run saved with the Electrode Area of 1 cm2 it was made with. File > Open
// shows that file in a window of its own: its current density keeps the file's area, and its
// CV Fitting works with the set-up's, so the D typed (the emulator's) is the D fitted.
TEST(CvFitOnInstrument, AFileOpenedInAFreshWindowIsFittedWithTheSetUpsArea)
{
    GuiSession s({"--redox", "--cdl", "0", "--e0", "0.2", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    RunCv(s);
    CRoDoc& run = s.Doc();
    ASSERT_EQ(run.m_fElectrodeArea, 1.0f);
    const std::string file = VNK_TEST_OUTPUT_DIR "/cv-fit-fresh-window.bin";
    ASSERT_TRUE(vnk::test::SaveDataFile(run, file));

    TypeCoupleSetUp(run, 1e-5f);
    {
        ModalScript script;
        script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"), [](QWidget& w) {
            vnk::ui::CTableDialog& dlg = static_cast<vnk::ui::CTableDialog&>(w);
            // Simulation Variables: the electrode's area.
            ModalScript variables; // a script's own timer does not fire inside its step
            variables.Ignore(&w);
            variables.Expect("variables", ModalScript::TitleIs("Simulation Variables"),
                             [](QWidget& v) {
                                 Control<QLineEdit>(v, 437)->setText("0.0707");
                                 static_cast<vnk::ui::CTableDialog&>(v).OnOK();
                             });
            Control<QPushButton>(w, 442)->click();
            EXPECT_TRUE(variables.Done()) << variables.Report();
            dlg.OnOK();
        });
        ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_FLOAT_EQ(run.m_fSimArea, float(couple::kArea));
    ASSERT_EQ(s.OpenFile(file), "");
    CRoDoc& opened = s.Doc();
    ASSERT_NE(&opened, &run);
    EXPECT_EQ(opened.m_fElectrodeArea, 1.0f); // the file's, for its current density
    Fit(s, false);
    EXPECT_NEAR(opened.m_afSpeciesDiff[1] / 1e-5, 1.0, 0.05);
    EXPECT_NEAR(opened.m_afSpeciesDiff[2] / 1e-5, 1.0, 0.05);
    EXPECT_NEAR(opened.m_afReactionK2[1], 0.2f, 0.003f);
    EXPECT_GE(opened.m_afReactionK1[1], 0.05f); // reversible at 0.1 V/s
}

// A run's first reading is taken at Init E; the fitter's curve starts a sample interval on.
// Fitted point for point, the Nernstian couple's run fits to within 0.1 % of its peak, ko is
// named as not determined, and the fitted curve kept beside the run lies on it.
TEST(CvFitOnInstrument, ANernstianRunFitsToItsNoiseAndLeavesKoOpen)
{
    GuiSession s({"--redox", "--cdl", "0", "--e0", "0.2", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    RunCv(s);
    CRoDoc& d = s.Doc();
    ASSERT_FLOAT_EQ(d.m_pfX[0], d.m_fInitE);
    TypeCoupleSetUp(d, 1e-5f);
    d.m_fSimArea = float(couple::kArea);
    Fit(s, false, "1e-3");
    EXPECT_LT(d.m_dFitError, 1e-3);
    EXPECT_NEAR(d.m_afReactionK2[1], 0.2f, 0.001f);
    EXPECT_NEAR(d.m_afSpeciesDiff[1] / 1e-5, 1.0, 0.02);
    EXPECT_GE(d.m_afReactionK1[1], 1.0f);
    const std::vector<std::string>& texts = s.Boxes().Texts();
    ASSERT_EQ(texts.size(), 1u) << testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind("The data do not determine these constants:", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("\nko of line 1 = "), std::string::npos) << texts[0];

    // The fitted curve after the run's points: each at a potential of the run, within 1 % of
    // the peak of the run's current there.
    const int n = d.m_nPoints;
    const auto [lo, hi] = std::minmax_element(d.m_pfY, d.m_pfY + n);
    const double peak = std::max(std::fabs(*lo), std::fabs(*hi));
    double worst = 0;
    for (int i = 1; i < n; ++i) {
        ASSERT_EQ(d.m_pfX[n + i], d.m_pfX[i]) << i;
        worst = std::max(worst, std::fabs(double(d.m_pfY[n + i]) - d.m_pfY[i]) / peak);
    }
    EXPECT_LT(worst, 0.01);
}
