// A CV whose instrument falls silent mid-run ends with "Link failed."; the instrument comes
// back with the cell still connected. While the program waits for the user, it finds the
// instrument answering again, switches the cell off (ending whatever stream the instrument
// may have taken up again) and says so, once.
#include "EngineWatch.h"
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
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

} // namespace

TEST(LostLinkCell, AnInstrumentBackAfterALostRunHasItsCellSwitchedOff)
{
    GuiSession s({"--redox", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::CvSettings cv;
    cv.segments = "4";
    ASSERT_EQ(s.ChooseCv(cv), "");
    bool muted = false;
    vnk::test::EngineWatch watch;
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!muted && e && e->m_nPoints > 50) muted = s.Instrument().Control("mute");
        },
        120000);
    ASSERT_TRUE(muted) << "the run ended before the instrument fell silent";
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
    s.Boxes().Clear();

    const size_t mark = s.Instrument().Trace().size();
    ASSERT_TRUE(s.Instrument().Control("unmute"));
    QElapsedTimer back;
    back.start();
    const auto cellOff = [&] {
        const auto trace = s.Instrument().Trace();
        for (size_t k = mark; k < trace.size(); ++k)
            if (trace[k].kind == "CMD" && trace[k].Int("code") == kCmdCellOffDirect) return true;
        return false;
    };
    ASSERT_TRUE(PumpUntil(cellOff, 10000)) << "the cell stayed connected";
    EXPECT_LT(back.elapsed(), 5000) << "the cell went off late";
    const auto trace = s.Instrument().Trace();
    bool lastOn = true;
    for (size_t k = mark; k < trace.size(); ++k)
        if (trace[k].kind == "CELL") lastOn = trace[k].Int("on") == 1;
    EXPECT_FALSE(lastOn);
    const auto said = s.Boxes().Texts();
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_NE(said[0].find("did not reach its end"), std::string::npos) << said[0];

    // Done once: the program sends nothing more of its own.
    const size_t after = s.Instrument().Trace().size();
    PumpUntil([] { return false; }, 2500);
    const auto later = s.Instrument().Trace();
    for (size_t k = after; k < later.size(); ++k)
        EXPECT_NE(later[k].kind, "HANDSHAKE") << later[k].line;
}
