// The height-regulated probe runs as a person starts them on vnk-instrument's probe above an
// insulating plane with a terrace: the probe scan curve's dialog switched to "Constant
// Current" and run from Control > Run Experiment follows the terrace; Z-probe constant
// current control, chosen in the technique chooser, holds the current for its run time.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"

#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "stage/StageGlobals.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;
using vnk::test::Select;

// Runs both regulated techniques in one session on the same document. The scan is judged by the
// height change it records, the control run by the current it ends on, so m_pfY holds a different
// quantity in each half.
TEST(ProbeRunsByMenu, ConstantCurrentScanFromItsDialogThenZProbeControl)
{
    GuiSession s(
        {"--probe", "insulator", "--probe-gap", "5", "--probe-step", "2", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(s.ChooseTechnique("PSC - "));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_PSC);
    // These values go straight into the document before the dialog opens; the script below changes
    // only the mode and confirms.
    vnk::test::ProbeAt(doc, 1e-8f, 7, 0);
    doc.m_fIncrTime = 0.01f;
    doc.m_fIncrDist = 1;
    doc.m_fXDist = 30;
    doc.m_nPositioner = 0;
    doc.m_nScanDirection = 0;
    doc.m_fCurrent = 0.5e-9f;
    doc.m_fTotalPoints = 2; // Tolerance (%)
    doc.m_fMaxIncr = 0.5f;
    {
        // The expectation is set up before the menu call, because the dialog is answered while
        // ChooseMenu is still running.
        ModalScript script;
        script.Expect("scan curve parameters", ModalScript::TitleIs("Probe Scan Curve Parameters"),
                      [](QWidget& w) {
                          Control<QRadioButton>(w, 1223)->click(); // Constant Current
                          Control<QPushButton>(w, 1)->click();
                      });
        ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_EQ(doc.m_nProbeMode, 2);
    ASSERT_TRUE(s.RunExperiment(nullptr, 120000));
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    // 30 um in steps of 1 um gives 30 points; the averages below index up to 29 and rely on this
    // count.
    ASSERT_EQ(doc.m_nPoints, 30);
    double before = 0, after = 0;
    // Averaging points 0 to 7 and 22 to 29 evens out noise and leaves out the transition between
    // them. The difference must match the 2 um given as --probe-step, with a negative sign.
    for (int k = 0; k < 8; ++k) before += doc.m_pfY[k] / 8, after += doc.m_pfY[22 + k] / 8;
    EXPECT_NEAR(after - before, -2.0, 0.3);
    EXPECT_GT(InkedPixels(s.ViewImage()), 0);
    EXPECT_GE(Select(s.Instrument().Trace(), "CMD", 89).size(), 31u);

    // Confirming the chooser leads on to the technique's own parameter dialog, so both answers are
    // queued before the menu is opened.
    ModalScript chooser;
    chooser.Expect(
        "technique chooser", [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
        [](QWidget& w) {
            QListWidget* list = Control<QListWidget>(w, 1120);
            const auto rows =
                list->findItems("Z Probe Constant Current Control", Qt::MatchContains);
            // A failed ASSERT leaves only this lambda, not the test; the technique check further
            // down stops the test itself.
            ASSERT_FALSE(rows.isEmpty());
            list->setCurrentItem(rows.front());
            Control<QPushButton>(w, 1)->click();
        });
    chooser.Expect("its parameters",
                   ModalScript::TitleIs("Z Probe Constant Current Control Parameters"),
                   [](QWidget& w) { Control<QPushButton>(w, 1)->click(); });
    ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
    EXPECT_TRUE(chooser.Done()) << chooser.Report();
    ASSERT_EQ(doc.m_nTechnique, TECH_ZCCC);
    // Set after the parameter dialog has closed, so the run uses these values whatever the dialog
    // stored.
    vnk::test::ProbeAt(doc, 1e-8f, 7, 0.2f);
    doc.m_fSampleInterval = 0.1f;
    doc.m_fRunTime = 10;
    doc.m_fCurrent = 0.5e-9f;
    doc.m_nScanDirection = 0; // Insulator
    ASSERT_TRUE(s.Enabled(ID_RUN_EXPERIMENT));
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    const int n = doc.m_nPoints;
    // 10 s at 0.1 s makes 100 intervals, so more than 100 points shows the run lasted its full
    // time.
    ASSERT_GT(n, 100);
    // Only the final point is held to within 10 % of the set current; earlier ones may still be
    // settling.
    EXPECT_NEAR(doc.m_pfY[n - 1], 0.5e-9, 0.05e-9);
}

} // namespace
