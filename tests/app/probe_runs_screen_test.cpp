// Probe runs as a person starts them on the X server's screen, through Setup and Control >
// Run Experiment against vnk-instrument: an imaging run on an instrument that cannot carry
// it says why it ends; an approach set up in its dialog with the largest increment stops at
// its stop level above the sample; the live approach curve, scan curve and image keep their
// axes and colour scale on the data they show; and a run never shows the image of the run
// before.
#include "DialogInput.h"
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ProbeSetup.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "run/CRunEngine.h"
#include "stage/StageGlobals.h"
#include "view/ui/CRoView.h"

#include <QComboBox>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using vnk::test::EngineWatch;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::OnScreen;

TEST(ProbeRunsOnScreen, ImagingThatCannotStartSaysWhy)
{
    ASSERT_TRUE(OnScreen());
    // The instrument's default cell, no probe model; the image fits the piezo travel, so the
    // steppers take no part, yet their positions were never read.
    GuiSession s({"--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecmAsStarted(s, vnk::test::DiskImage));
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{"Stepper motor needs reset.\nPlease use the SECM Probe "
                                       "command under the Control menu to reset the motors."});
    EXPECT_TRUE(vnk::test::Select(s.Instrument().Trace(), "CMD", 76).empty());
}

// The live curve's Y range and the value shown for the newest point, while the run draws.
struct LiveCurve {
    float yMin = 0, yMax = 0, shown = 0, largest = 0;
    int points = 0;
    void Sample(const CRunEngine& e)
    {
        if (e.m_nPoints < 2) return;
        points = e.m_nPoints;
        yMin = e.m_graph.m_fYMin;
        yMax = e.m_graph.m_fYMax;
        // The currents are shown upright: times the sign of the current at the start.
        const float sign = e.m_pfY[0] < 0 ? -1.0f : 1.0f;
        shown = e.m_pfY[points - 1] * sign;
        largest = 0;
        for (int k = 0; k < points; ++k) largest = std::max(largest, e.m_pfY[k] * sign);
    }
};

void ExpectAxisHolds(const LiveCurve& c)
{
    ASSERT_GT(c.points, 2);
    EXPECT_GT(c.shown, 0);
    EXPECT_LE(c.yMin, c.shown);
    EXPECT_GE(c.yMax, c.largest) << "the axis did not grow to the current";
    EXPECT_LE(c.yMax, 10 * c.largest) << "the axis is far above the current";
}

TEST(ProbeRunsOnScreen, ApproachAndScanCurveAxesFollowTheCurrent)
{
    ASSERT_TRUE(OnScreen());
    GuiSession s({"--probe", "insulator", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::StageAtMidTravel();
    EngineWatch watch;
    LiveCurve curve;
    auto sample = [&] {
        if (watch.Engine()) curve.Sample(*watch.Engine());
    };

    ASSERT_TRUE(s.ChooseTechnique("PAC - "));
    CRoDoc& doc = s.Doc();
    vnk::test::ProbeAt(doc, 1e-9f, 8, 0.2f);
    doc.m_fIncrTime = 0.02f;
    doc.m_fMaxIncr = 2;
    doc.m_fWithdrawDist = 50;
    doc.m_fEndCurrentRatio = 50;
    doc.m_nCurrentLimitMode = 0;
    doc.m_nPositioner = 0;
    ASSERT_TRUE(s.RunExperiment(sample, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty());
    {
        SCOPED_TRACE("approach curve");
        ExpectAxisHolds(curve);
    }
    s.ViewImage().save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/approach_live_axis.png"));

    curve = LiveCurve();
    ASSERT_TRUE(s.ChooseTechnique("PSC - "));
    vnk::test::ProbeAt(doc, 1e-9f, 8, 0.1f);
    doc.m_fIncrTime = 0.01f;
    doc.m_fIncrDist = 1;
    doc.m_fXDist = 20;
    doc.m_nPositioner = 0;
    doc.m_nProbeMode = 0;
    ASSERT_TRUE(s.RunExperiment(sample, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty());
    {
        SCOPED_TRACE("scan curve");
        ExpectAxisHolds(curve);
    }
}

// Setup > Technique... "PAC" and Setup > Parameters... with the probe at 0.5 V on 1e-9 A/V,
// the stepper withdrawn 50 um, a stop at `ratio` % and steps up to `maxIncr` um; confirmed.
void ChooseApproach(GuiSession& s, const char* ratio, const char* maxIncr)
{
    vnk::test::StageAtMidTravel();
    ASSERT_TRUE(s.ChooseTechnique("PAC - "));
    vnk::test::ModalScript script;
    script.Expect("approach parameters",
                  vnk::test::ModalScript::TitleIs("Probe Approach Curve Parameters"),
                  [&](QWidget& w) {
                      vnk::test::Type(w, 1006, "0.5");
                      vnk::test::Type(w, 477, ratio);
                      vnk::test::Type(w, 1043, maxIncr);
                      vnk::test::Type(w, 1056, "50");
                      vnk::test::Type(w, 1014, "0.02");
                      vnk::test::Type(w, 139, "1");
                      if (auto* sens = vnk::test::Control<QComboBox>(w, 321))
                          sens->setCurrentIndex(8); // 1e-9 A/V
                      vnk::test::Click(w, 201);     // stop at a ratio
                      vnk::test::Click(w, 204);     // the stepper
                      vnk::test::Click(w, 1);
                  });
    ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
    ASSERT_TRUE(script.Done()) << script.Report();
}

TEST(ProbeRunsOnScreen, ApproachWithTheLargestIncrementStopsAboveTheSample)
{
    // The dialog's largest Max. Incr (10 um) and a 10 % stop over the insulator, then Run
    // Experiment: the probe, 60 um above the sample at the start, ends at its stop level,
    // between half and all of the gap where the current falls to a tenth.
    ASSERT_TRUE(OnScreen());
    GuiSession s({"--probe", "insulator", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(ChooseApproach(s, "10", "10"));
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    ASSERT_GT(s.Doc().m_nPoints, 2);
    // Where the instrument's stepper stands, as its last move (1 nm back) read it: the sample
    // lies 60 um past its start at 25000 um, the piezo at mid-travel.
    const double gap = 25060 - (StepperPosition(3) + 0.001);
    // The model's tip of 5 um radius, RG 10, i0 taken 110 um away: a tenth of it at 0.757 um.
    EXPECT_GT(gap, 0.5 * 0.757) << "the probe ended " << gap << " um from the sample";
    EXPECT_LT(gap, 0.757 + 0.01) << "the probe stopped short of its stop level";
}

TEST(ProbeRunsOnScreen, ApproachFitNamesTheDataAndTheFitInItsLegend)
{
    // A measured approach, then Sim > CV Fitting with the model's tip (5 um, RG 10) over an
    // insulator: the plot shows the scaled data and the fitted theory after them, and its
    // legend names both curves.
    ASSERT_TRUE(OnScreen());
    GuiSession s({"--probe", "insulator", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_NO_FATAL_FAILURE(ChooseApproach(s, "20", "2"));
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    ASSERT_GT(s.Doc().m_nPoints, 10);
    vnk::test::ModalScript script;
    script.Expect("fit",
                  vnk::test::ModalScript::TitleIs("Probe Approach Curve Simulation and Fitting"),
                  [](QWidget& w) {
                      vnk::test::Type(w, 1046, "5");
                      vnk::test::Type(w, 1047, "10");
                      vnk::test::Click(w, 201); // insulator
                      vnk::test::Click(w, 1);
                  });
    ASSERT_TRUE(vnk::test::ChooseSimAndWait(s, "CV Fitting", 60000));
    ASSERT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    ASSERT_EQ(s.Doc().m_anDataInfo[5], 1); // the fitted theory follows the data
    const std::vector<std::string> texts = vnk::test::DrawnTexts(s);
    for (const char* name : {"Data", "Fit"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end())
            << "no legend row \"" << name << "\"";
    s.ViewImage().save(QStringLiteral(VNK_TEST_OUTPUT_DIR "/approach_fit_legend.png"));
}

// The sign of the first colour-bar label an image display drew (" A" labels).
int LabelSign(const std::vector<std::string>& texts)
{
    for (const std::string& t : texts)
        if (t.size() > 2 && t.compare(t.size() - 2, 2, " A") == 0) return t[0] == '-' ? -1 : 1;
    return 0;
}

TEST(ProbeRunsOnScreen, ImageColourScaleKeepsItsSignAfterTheRun)
{
    ASSERT_TRUE(OnScreen());
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    // The disk image's settings over a 10 x 6 um corner of it.
    ASSERT_NO_FATAL_FAILURE(vnk::test::ChooseSecm(s, [](QWidget& w) {
        vnk::test::Type(w, 1006, "0.5");
        vnk::test::Type(w, 1007, "0");
        vnk::test::Type(w, 1010, "10");
        vnk::test::Type(w, 1011, "6");
        vnk::test::Type(w, 1013, "1");
        vnk::test::Type(w, 1014, "0.004");
        vnk::test::Type(w, 139, "1");
        if (auto* sens = vnk::test::Control<QComboBox>(w, 321)) sens->setCurrentIndex(8);
        vnk::test::Click(w, 1);
    }));
    EngineWatch watch;
    int liveSign = 0;
    ASSERT_TRUE(s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || e->m_nRowsDone < 1) return;
            const float top = e->m_graph.m_fZMax;
            liveSign = (e->m_graph.m_bNegateCurrent ? -top : top) < 0 ? -1 : 1;
        },
        60000));
    ASSERT_NE(liveSign, 0) << "no line was drawn";
    auto* view = s.DocumentWindow() ? dynamic_cast<CRoView*>(s.DocumentWindow()->View()) : nullptr;
    ASSERT_NE(view, nullptr);
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    EXPECT_EQ(LabelSign(dc.Texts()), liveSign);
}

} // namespace
