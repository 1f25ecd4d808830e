// A bulk electrolysis run on the X server's screen against vnk-instrument's couple: a left
// double-click on the view while it runs turns the live plot from the relative current to
// the charge, and a second one back; the view repaints each time.
#include "EngineWatch.h"
#include "GuiSession.h"

#include "app/CChildFrame.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "view/ui/CRoView.h"

#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using vnk::test::EngineWatch;
using vnk::test::GuiSession;

TEST(BulkElectrolysisOnScreen, DoubleClickDuringTheRunSwitchesChargeAndRelativeCurrent)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
    // A small stirred volume, electrolysed in some ten seconds of the run's clock.
    GuiSession s({"--redox", "--cdl", "0", "--volume", "0.01", "--speed", "4"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(s.ChooseTechnique("BE - "));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_BE);
    doc.m_fInitE = 0.6f;
    doc.m_fSampleInterval = 0.05f;
    doc.m_fRunTime = 1000;
    doc.m_fEndCurrentRatio = 5;
    doc.m_fSensitivity = 1e-5f;
    doc.m_nSensitivityIndex = 4;
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);

    EngineWatch watch;
    int phase = 0;
    float chargeTop = 0, relativeTop = 0;
    QImage relative, charge;
    auto doubleClick = [&] {
        QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, view->rect().center());
    };
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || e->m_nPoints < 4) return;
            // The request is taken at the engine's next wait for data.
            if (phase == 0) {
                relative = s.ViewImage();
                doubleClick();
                phase = 1;
            } else if (phase == 1 && e->m_bAbsolutePlot) {
                chargeTop = e->m_graph.m_fYMax;
                charge = s.ViewImage();
                doubleClick();
                phase = 2;
            } else if (phase == 2 && !e->m_bAbsolutePlot) {
                relativeTop = e->m_graph.m_fYMax;
                phase = 3;
                s.Command(ID_STOP_RUN);
            }
        },
        120000);
    ASSERT_EQ(phase, 3) << "the double-clicks did not switch the view";
    // Charge: 0 .. |Q|, some microcoulombs; relative current: up to 1.1.
    EXPECT_GT(chargeTop, 0);
    EXPECT_LT(chargeTop, 1e-2f);
    EXPECT_GE(relativeTop, 1.1f); // 1.1, or the axis tick just above it
    EXPECT_LE(relativeTop, 1.2f);
    EXPECT_NE(relative, charge) << "the screen kept the old view";
    EXPECT_TRUE(s.Boxes().Texts().empty());
}

} // namespace
