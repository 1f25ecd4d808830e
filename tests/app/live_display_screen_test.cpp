// The live display on the X server's screen against vnk-instrument: the remaining time
// above the plot's frame in a small window, the plot drawn again at the new size when
// Window > Tile resizes the window mid-run; the remaining time
// in the top right corner while a run goes, and gone as soon as the instrument's port
// vanishes (the run ends then with "Link failed.", not after the silence a slow reading
// may take).
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "platform/Prompt.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::EngineWatch;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;

// Drawn pixels in the top right corner of the view, above the plot's frame, where the run
// writes its remaining time.
int CountdownInk(const QImage& view)
{
    const QImage corner =
        view.copy(view.width() * 3 / 4, 0, view.width() / 4, view.height() * 35 / 1000);
    return vnk::test::InkedPixels(corner);
}

// The rows of the remaining-time text in the top right corner of the view, and the top row
// of the plot's frame below it (-1 when not found). Tick marks stand above the frame
// a few pixels apart; a text row has more ink than they do.
struct CornerRows {
    int textTop = -1, textBottom = -1, frameTop = -1;
    int TextHeight() const { return textTop < 0 ? 0 : textBottom - textTop + 1; }
};
CornerRows CountdownAndFrame(const QImage& view)
{
    const QImage corner = view.copy(view.width() * 3 / 4, 0, view.width() / 5, view.height() / 5)
                              .convertToFormat(QImage::Format_RGB32);
    CornerRows rows;
    for (int y = 0; y < corner.height() && rows.frameTop < 0; ++y) {
        int ink = 0;
        for (int x = 0; x < corner.width(); ++x) ink += (corner.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        if (ink > corner.width() * 8 / 10) rows.frameTop = y;
        else if (ink > 8) {
            if (rows.textTop < 0) rows.textTop = y;
            rows.textBottom = y;
        }
    }
    return rows;
}

class LiveDisplayOnScreen : public vnk::test::ScreenTest {};

// A current noise run on the couple: a reading every `interval` s for `runTime` s.
void ChooseNoiseRun(GuiSession& s, float interval, float runTime)
{
    ASSERT_TRUE(s.ChooseTechnique("ECN - "));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_ECN);
    d.m_nNoiseSignal = 0;
    d.m_fSampleInterval = interval;
    d.m_fRunTime = runTime;
    d.m_fQuietTime = 0;
}

TEST_F(LiveDisplayOnScreen, TileDuringARunDrawsTheLivePlotAtTheNewSize)
{
    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.resize(1000, 800);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CChildFrame& child = *s.DocumentWindow();
    child.showNormal();
    child.resize(420, 320); // a small window, as the user left it
    vnk::test::Settle(200);
    ASSERT_NO_FATAL_FAILURE(ChooseNoiseRun(s, 0.05f, 60));
    QWidget& view = *child.View();
    const QSize before = view.size();

    EngineWatch watch;
    int phase = 0, pointsAtTile = 0;
    QImage tiled;
    CornerRows small;
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || e->m_nPoints < 5) return;
            if (phase == 0) {
                small = CountdownAndFrame(GrabFromScreen(view));
                ASSERT_TRUE(s.ChooseMenu("Window", "Tile"));
                pointsAtTile = e->m_nPoints;
                phase = 1;
            } else if (phase == 1 && e->m_nPoints > pointsAtTile + 10) {
                tiled = GrabFromScreen(view);
                phase = 2;
                s.Command(ID_STOP_RUN);
            }
        },
        30000);
    ASSERT_EQ(phase, 2) << "the run ended before the plot could be seen after Tile";
    const QSize after = view.size();
    ASSERT_GT(after.width(), before.width() + 200);
    ASSERT_GT(after.height(), before.height() + 200);
    // The frame, grid and axes reach into the part of the window that Tile added: beyond
    // the old width and below the old height the picture is not blank.
    const QImage right =
        tiled.copy(before.width() + 20, 0, after.width() - before.width() - 20, after.height());
    const QImage below =
        tiled.copy(0, before.height() + 20, after.width(), after.height() - before.height() - 20);
    EXPECT_GT(vnk::test::InkedPixels(right), 200) << "the plot kept its old width";
    EXPECT_GT(vnk::test::InkedPixels(below), 200) << "the plot kept its old height";
    // The remaining time stands above the frame in the small window and in the large one:
    // its font grows and shrinks with the window, as the frame's place does.
    const CornerRows large = CountdownAndFrame(tiled);
    for (const CornerRows& rows : {small, large}) {
        ASSERT_GE(rows.frameTop, 0) << "no frame in the top right corner";
        ASSERT_GT(rows.TextHeight(), 3) << "no remaining time in the top right corner";
        EXPECT_LT(rows.textBottom, rows.frameTop);
    }
    const double grown = double(after.height()) / before.height();
    EXPECT_NEAR(double(large.TextHeight()) / small.TextHeight(), grown, 0.3 * grown)
        << "the remaining time keeps one size in windows of any size, " << small.TextHeight()
        << " and " << large.TextHeight() << " pixels high";
}

TEST_F(LiveDisplayOnScreen, VanishedPortEndsTheRunAndTakesTheCountdownAway)
{
    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // Current noise read every half second for a minute and a half: a silent line would be
    // given 13 s before the run calls the link lost.
    ASSERT_NO_FATAL_FAILURE(ChooseNoiseRun(s, 0.5f, 90));
    QWidget& view = *s.DocumentWindow()->View();

    EngineWatch watch;
    QElapsedTimer sinceGone;
    int shownBefore = -1, shownAtBox = -1;
    qint64 boxAfterMs = -1;
    vnk::Prompt::Responder recorder;
    recorder = vnk::Prompt::SetResponder([&](const vnk::PromptRequest& r) {
        if (sinceGone.isValid() && boxAfterMs < 0) {
            boxAfterMs = sinceGone.elapsed();
            shownAtBox = CountdownInk(s.ViewImage());
        }
        return recorder(r);
    });
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || sinceGone.isValid() || e->m_nPoints < 3) return;
            shownBefore = CountdownInk(GrabFromScreen(view));
            s.Instrument().Stop(); // the port's far end goes away
            sinceGone.start();
        },
        60000);
    vnk::Prompt::SetResponder(recorder);
    ASSERT_TRUE(sinceGone.isValid()) << "the run never reached its third point";
    EXPECT_GT(shownBefore, 20) << "no remaining time on the screen while the run went";
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Link failed."});
    EXPECT_GE(boxAfterMs, 0);
    EXPECT_LT(boxAfterMs, 2000) << "the run waited out the silence of a working line";
    EXPECT_EQ(shownAtBox, 0) << "the remaining time stayed with the link gone";
}

} // namespace
