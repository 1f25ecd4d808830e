// The live display on the X server's screen against vnk-instrument: the remaining time
// above the plot's frame in a small window, the plot drawn again at the new size when
// Window > Tile resizes the window mid-run; the remaining time
// in the top right corner while a run goes, and gone as soon as the instrument's port
// vanishes (the run ends then with "Link failed.", not after the silence a slow reading
// may take), and within seconds when the instrument dies or hangs before its first point or
// in the middle of the run, keeping the points it sent.
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/TechniqueId.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "support/LinkFailedText.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <ostream>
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

// The first message box after the link went away (Start): how long after it came and the
// remaining time's ink in the view as the box came. The boxes still reach the session's
// recorder.
class FirstBoxAfter {
public:
    explicit FirstBoxAfter(GuiSession& s) : m_session(s)
    {
        m_recorder = vnk::Prompt::SetResponder([this](const vnk::PromptRequest& r) {
            if (m_since.isValid() && m_afterMs < 0) {
                m_afterMs = m_since.elapsed();
                m_countdownInk = CountdownInk(m_session.ViewImage());
            }
            return m_recorder(r);
        });
    }
    ~FirstBoxAfter() { vnk::Prompt::SetResponder(m_recorder); }
    FirstBoxAfter(const FirstBoxAfter&) = delete;
    FirstBoxAfter& operator=(const FirstBoxAfter&) = delete;

    void Start() { m_since.start(); }
    bool Started() const { return m_since.isValid(); }
    qint64 SinceStart() const { return m_since.isValid() ? m_since.elapsed() : -1; }
    qint64 AfterMs() const { return m_afterMs; }             // -1: no box came
    int CountdownInkAtBox() const { return m_countdownInk; } // -1: no box came

private:
    GuiSession& m_session;
    vnk::Prompt::Responder m_recorder;
    QElapsedTimer m_since;
    qint64 m_afterMs = -1;
    int m_countdownInk = -1;
};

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

// Pixels of the curve's red in the columns from x0 to x1 of the picture.
int CurveInk(const QImage& view, int x0, int x1)
{
    int n = 0;
    for (int y = 0; y < view.height(); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, view.width()); ++x) {
            const QColor c = view.pixelColor(x, y);
            n += c.red() >= 160 && c.green() <= 90 && c.blue() <= 90;
        }
    return n;
}

// The ink of the tick labels under the lowest plot frame: the first row of text below the
// frame's bottom line, from its left edge on (the status line at the bottom left lies lower).
int LowestTimeLabelInk(const QImage& view)
{
    const QImage rgb = view.convertToFormat(QImage::Format_RGB32);
    const int x0 = rgb.width() / 6, x1 = rgb.width();
    const auto ink = [&](int y) {
        int n = 0;
        for (int x = x0; x < x1; ++x) n += (rgb.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    int y = rgb.height() - 1;
    while (y > 0 && ink(y) < (x1 - x0) / 2) --y; // up to the frame's bottom line
    if (y <= 0) return -1;
    while (y < rgb.height() && ink(y) >= 10) ++y; // below the line and its tick marks
    while (y < rgb.height() && ink(y) == 0) ++y;
    int total = 0;
    for (; y < rgb.height() && ink(y) > 0; ++y) total += ink(y);
    return total;
}

// A new user's i-t (the defaults: a reading every 0.1 s, three panels) whose window Tile
// makes larger mid-run: when the time axis then grows from 50 s to 100 s, the plot is drawn
// again on a cleared picture, its labels 0, 10 ... 100 and its curve at the new scale alone.
// The plot spans from a fifth of the view's width to its right edge, so 40 s of 50 s lie at
// about 80 % of the width, and 53 s of 100 s left of 60 %.
TEST_F(LiveDisplayOnScreen, TimeAxisGrownAfterATileDuringTheRunIsDrawnOnAClearedPlot)
{
    GuiSession s({"--redox", "--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.resize(1280, 770);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CChildFrame& child = *s.DocumentWindow();
    child.showNormal();
    child.resize(640, 420);
    vnk::test::Settle(200);
    ASSERT_TRUE(s.ChooseTechnique("i-t - "));
    ASSERT_EQ(s.Doc().m_nTechnique, TECH_IT);
    // The stream stands still at 40 s of the run, then at 53 s, past the axis's growth at
    // 50 s: each picture holds still on the screen while it is looked at.
    ASSERT_TRUE(s.Instrument().Control("hold 40"));
    QWidget& view = *child.View();
    const auto curveBetween = [](const QImage& v, int from, int to) {
        return CurveInk(v, v.width() * from / 100, v.width() * to / 100);
    };

    EngineWatch watch;
    int phase = 0, labelsBefore = -1;
    QImage before, grown;
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e) return;
            if (phase == 0 && e->m_nPoints >= 50) {
                ASSERT_TRUE(s.ChooseMenu("Window", "Tile"));
                phase = 1;
            } else if (phase == 1 && e->m_nPoints >= 395) {
                before = vnk::test::WaitForScreen(
                    view, [&](const QImage& v) { return curveBetween(v, 70, 76) > 0; }, 3000);
                labelsBefore = LowestTimeLabelInk(before);
                ASSERT_TRUE(s.Instrument().Control("hold 53"));
                phase = 2;
            } else if (phase == 2 && e->m_nPoints >= 525) {
                ASSERT_GT(e->m_graph.m_fXMax, 90.0f) << "the time axis has not grown";
                grown = vnk::test::WaitForScreen(
                    view, [&](const QImage& v) { return curveBetween(v, 66, 100) == 0; }, 3000);
                phase = 3;
                s.Command(ID_STOP_RUN);
            }
        },
        60000);
    s.Instrument().Control("release");
    ASSERT_EQ(phase, 3) << "the run ended before the grown axis could be seen";
    grown.save(QString(VNK_TEST_OUTPUT_DIR) + "/it-axis-grown-after-tile.png");
    ASSERT_GT(curveBetween(before, 70, 76), 0) << "no curve at 40 s of 50 s after Tile";
    EXPECT_GT(curveBetween(grown, 0, 60), 20) << "no curve after the axis grew";
    EXPECT_EQ(curveBetween(grown, 66, 100), 0) << "the curve at the old scale is still there";
    // The labels 0, 5.0 ... 50.0 have 40 characters, 0, 10 ... 100 have 22: the grown axis's
    // labels alone take less ink than the old ones.
    ASSERT_GT(labelsBefore, 0) << "no time labels before the axis grew";
    const int labelsAfter = LowestTimeLabelInk(grown);
    EXPECT_GT(labelsAfter, 0) << "no time labels after the axis grew";
    EXPECT_LT(labelsAfter, labelsBefore * 85 / 100)
        << "the old time labels are still under the new ones (" << labelsBefore << " and "
        << labelsAfter << " pixels of ink)";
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
    FirstBoxAfter box(s);
    int shownBefore = -1;
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || box.Started() || e->m_nPoints < 3) return;
            shownBefore = CountdownInk(GrabFromScreen(view));
            s.Instrument().Stop(); // the port's far end goes away
            box.Start();
        },
        60000);
    ASSERT_TRUE(box.Started()) << "the run never reached its third point";
    EXPECT_GT(shownBefore, 20) << "no remaining time on the screen while the run went";
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
    EXPECT_GE(box.AfterMs(), 0);
    EXPECT_LT(box.AfterMs(), 2000) << "the run waited out the silence of a working line";
    EXPECT_EQ(box.CountdownInkAtBox(), 0) << "the remaining time stayed with the link gone";
}

// The instrument dies (SIGKILL) or hangs with its port still open (SIGSTOP), before the
// first point of a cyclic voltammogram (in the quiet time, after the cell went on) or in the
// middle of the sweep. The run ends seconds later with "Link failed.", the remaining
// time gone, and the points that came kept in the document.
struct SilentInstrumentCase {
    const char* name;
    int signal;
    int pointsFirst; // points the run has when the instrument goes silent (0: in the quiet time)
};

void PrintTo(const SilentInstrumentCase& c, std::ostream* os) { *os << c.name; }

class InstrumentFallsSilent : public vnk::test::ScreenTest,
                              public ::testing::WithParamInterface<SilentInstrumentCase> {};

TEST_P(InstrumentFallsSilent, RunEndsWithLinkFailedAndKeepsItsPoints)
{
    const SilentInstrumentCase& c = GetParam();
    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    vnk::test::CvSettings cv; // 0 V to 0.5 V, -0.5 V and back at 0.1 V/s: 20 s of sweep
    cv.quietTime = "4";
    ASSERT_EQ(s.ChooseCv(cv), "");

    EngineWatch watch;
    FirstBoxAfter box(s);
    int pointsAtSilence = -1;
    const auto cellOn = [](const vnk::test::TraceEntry& t) {
        return t.kind == "CMD" && t.Int("code") == kCmdCellOn;
    };
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || box.Started() || e->m_nPoints < c.pointsFirst) return;
            if (c.pointsFirst == 0) {
                const auto trace = s.Instrument().Trace();
                if (std::none_of(trace.begin(), trace.end(), cellOn)) return;
            }
            pointsAtSilence = e->m_nPoints;
            s.Instrument().Signal(c.signal);
            box.Start();
        },
        240000);
    const qint64 endedAfterMs = box.SinceStart();
    s.Instrument().Signal(SIGCONT);
    ASSERT_TRUE(box.Started()) << "the run ended before the instrument fell silent";
    if (c.pointsFirst == 0) {
        EXPECT_EQ(pointsAtSilence, 0) << "the first point came already";
    }
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
    ASSERT_GE(box.AfterMs(), 0) << "no box after the instrument fell silent; the run ended "
                                << endedAfterMs << " ms after it";
    // The longest way: the first command after the silence finds nobody through its eleven
    // handshakes (about 3.2 s), and a loaded machine adds to it. Before, a hung instrument
    // left the run going for over a minute with no message, then for two such commands.
    EXPECT_LT(box.AfterMs(), 6000) << "the run went on long after the instrument fell silent";
    EXPECT_EQ(box.CountdownInkAtBox(), 0) << "the remaining time stayed with the link gone";
    EXPECT_EQ(CountdownInk(s.ViewImage()), 0) << "the remaining time stayed after the run";
    EXPECT_GE(s.Doc().m_nPoints, pointsAtSilence) << "points that came were lost";
    if (pointsAtSilence > 0) {
        EXPECT_TRUE(s.Enabled(ID_FILE_SAVE_AS)) << "the points cannot be saved";
    }
}

INSTANTIATE_TEST_SUITE_P(
    , InstrumentFallsSilent,
    ::testing::Values(SilentInstrumentCase{"KilledBeforeTheFirstPoint", SIGKILL, 0},
                      SilentInstrumentCase{"HungBeforeTheFirstPoint", SIGSTOP, 0},
                      SilentInstrumentCase{"HungMidRun", SIGSTOP, 50},
                      SilentInstrumentCase{"KilledMidRun", SIGKILL, 50}),
    [](const ::testing::TestParamInfo<SilentInstrumentCase>& info) { return info.param.name; });

} // namespace
