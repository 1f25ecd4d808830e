// The live display of a two-channel chronoamperometry against vnk-instrument on the X
// server's screen, in a small document window: when the second channel's current outgrows
// the right plot's axis, the right plot's new current title stands alone between the two
// plots, as a full repaint draws it, not over the title of the old range.
#include "DialogInput.h"
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "view/ui/CRoView.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using vnk::test::EngineWatch;
using vnk::test::GuiSession;

// The strip of the picture from the middle to the right plot's frame, where the right plot's
// current title and tick labels stand (its area leaves a twentieth of the width on its
// left), at the height of the title's middle.
QImage TitleStrip(const QImage& view)
{
    const int w = view.width(), h = view.height();
    return view.copy(w / 2, h / 4, w / 10, h / 2);
}

class TwoPlotLiveOnScreen : public vnk::test::ScreenTest {};

TEST_F(TwoPlotLiveOnScreen, RightPlotShowsOneCurrentTitleAfterItsAxisGrows)
{
    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    CChildFrame& child = *s.DocumentWindow();
    child.showNormal();
    child.resize(640, 480);
    vnk::test::Settle(300);
    // Two steps of 3 s from 0 V to -0.5 V and 0.5 V, both electrodes at 1e-6 A/V.
    ASSERT_EQ(s.ChooseTechniqueWith("CA - ",
                                    [](QWidget& w) {
                                        vnk::test::Type(w, 149, "0.5");
                                        vnk::test::Type(w, 134, "0");
                                        vnk::test::Type(w, 150, "-0.5");
                                        vnk::test::Type(w, 152, "3");
                                        vnk::test::Type(w, 139, "0");
                                        vnk::test::Type(w, 138, "0.01");
                                        vnk::test::SetCheck(w, 521, true);
                                    }),
              "");
    ASSERT_EQ(s.Doc().m_nTechnique, TECH_CA);
    ASSERT_TRUE(s.Doc().m_bE2On);
    // What every paint of the view shows: the picture the run draws into.
    auto& view = dynamic_cast<CRoView&>(*child.View());

    EngineWatch watch;
    float startRange = 0;
    int phase = 0;
    QImage grown, repainted;
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || e->m_nPoints < 1 || phase >= 3) return;
            if (phase == 0) {
                startRange = e->m_fYRange2;
                phase = 1;
            } else if (phase == 1 && e->m_fYRange2 > 1.5f * startRange) {
                grown = TitleStrip(view.ClientImage());
                view.repaint(); // as the window system's expose asks for it
                phase = g_bRepaintWanted ? 2 : 4;
            } else if (phase == 2 && !g_bRepaintWanted) {
                repainted = TitleStrip(view.ClientImage());
                phase = 3;
                s.Command(ID_STOP_RUN);
            }
        },
        60000);
    ASSERT_GE(phase, 2) << "the right plot's axis never grew (from " << startRange << " A)";
    ASSERT_NE(phase, 4) << "a paint of the view during the run asked for no repaint";
    ASSERT_EQ(phase, 3) << "the run never repainted its plot";
    EXPECT_GT(vnk::test::InkedPixels(repainted), 50) << "no title between the plots";
    EXPECT_LT(vnk::test::DifferingPixels(grown, repainted), 5)
        << "the new title was drawn over the old one";
}

} // namespace
