// A CV whose instrument falls silent mid-run ends with "Link failed."; the instrument comes
// back with the cell still connected. While the program waits for the user, it finds the
// instrument answering again, switches the cell off (ending whatever stream the instrument
// may have taken up again) and says so, once.
#include "EngineWatch.h"
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "run/CRunEngine.h"
#include "support/LinkFailedText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::TraceEntry;

// The event loop runs until pred holds or ms pass.
bool PumpUntil(const std::function<bool()>& pred, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!pred()) {
        if (clock.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

const std::string kInstrumentBack =
    "The instrument answers again after the link was lost during the last run.\n\nThe "
    "instrument's run has been ended and its cell switched off.";

// A CV of four segments, the instrument muted once 50 points are in.
struct MutedCv {
    explicit MutedCv(GuiSession& s) : session(s) {}
    bool Run()
    {
        vnk::test::CvSettings cv;
        cv.segments = "4";
        if (session.ChooseCv(cv) != "") return false;
        session.RunExperiment(
            [&] {
                const CRunEngine* e = watch.Engine();
                if (!muted && e && e->m_nPoints > 50) muted = session.Instrument().Control("mute");
            },
            120000);
        return muted;
    }
    bool CellOffSince(size_t mark) const
    {
        const auto trace = session.Instrument().Trace();
        for (size_t k = mark; k < trace.size(); ++k)
            if (trace[k].kind == "CMD" && trace[k].Int("code") == kCmdCellOffDirect) return true;
        return false;
    }
    GuiSession& session;
    vnk::test::EngineWatch watch;
    bool muted = false;
};

} // namespace

// Nobody has pressed OK on "Link failed." yet (an unattended program, a user away) when the
// instrument answers again: the cell goes off at once all the same, and the program says so in
// a box that waits for nothing.
TEST(LostLinkCell, TheCellGoesOffWhileTheLinkFailedBoxIsStillUp)
{
    GuiSession s({"--redox", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MutedCv run(s);
    qint64 offAfterMs = -1;
    vnk::Prompt::Responder recorder;
    recorder = vnk::Prompt::SetResponder([&](const vnk::PromptRequest& r) {
        const int answer = recorder(r);
        if (r.text != vnk::test::kRunLinkFailed) return answer;
        // The box stays up while the instrument comes back.
        const size_t mark = s.Instrument().Trace().size();
        if (!s.Instrument().Control("unmute")) return answer;
        QElapsedTimer back;
        back.start();
        if (PumpUntil([&] { return run.CellOffSince(mark); }, 10000)) offAfterMs = back.elapsed();
        PumpUntil([&] { return s.Boxes().Texts().size() > 1; }, 2000);
        return answer;
    });
    const bool muted = run.Run();
    vnk::Prompt::SetResponder(recorder);
    ASSERT_TRUE(muted) << "the run ended before the instrument fell silent";
    ASSERT_GE(offAfterMs, 0) << "the cell stayed connected while the box was up";
    EXPECT_LT(offAfterMs, 2000);
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{vnk::test::kRunLinkFailed, kInstrumentBack}));
    ASSERT_EQ(s.Boxes().Requests().size(), 2u);
    EXPECT_TRUE(s.Boxes().Requests()[1].modeless);
}

TEST(LostLinkCell, AnInstrumentBackAfterALostRunHasItsCellSwitchedOff)
{
    GuiSession s({"--redox", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MutedCv run(s);
    ASSERT_TRUE(run.Run()) << "the run ended before the instrument fell silent";
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
    s.Boxes().Clear();

    const size_t mark = s.Instrument().Trace().size();
    ASSERT_TRUE(s.Instrument().Control("unmute"));
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(PumpUntil([&] { return run.CellOffSince(mark); }, 10000))
        << "the cell stayed connected";
    EXPECT_LT(back.elapsed(), 5000) << "the cell went off late";
    const auto trace = s.Instrument().Trace();
    bool lastOn = true;
    for (size_t k = mark; k < trace.size(); ++k)
        if (trace[k].kind == "CELL") lastOn = trace[k].Int("on") == 1;
    EXPECT_FALSE(lastOn);
    const auto said = s.Boxes().Texts();
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_EQ(said[0], kInstrumentBack);
    EXPECT_TRUE(s.Boxes().Requests()[0].modeless); // it takes no key the user meant elsewhere

    // Done once: the program sends nothing more of its own.
    const size_t after = s.Instrument().Trace().size();
    PumpUntil([] { return false; }, 2500);
    const auto later = s.Instrument().Trace();
    for (size_t k = after; k < later.size(); ++k)
        EXPECT_NE(later[k].kind, "HANDSHAKE") << later[k].line;
}
