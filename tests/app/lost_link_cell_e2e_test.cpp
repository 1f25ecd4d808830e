// A CV whose instrument falls silent mid-run ends with "Link failed."; the instrument comes
// back with the cell still connected. While the program waits for the user, it finds the
// instrument answering again, switches the cell off (ending whatever stream the instrument
// may have taken up again) and says so, once; whatever dialog is up meanwhile, and never in
// the middle of a service panel's own exchange with the instrument.
#include "DialogInput.h"
#include "EngineWatch.h"
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "hardware/CHardwareTestPanel814.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "run/CRunEngine.h"
#include "support/LinkFailedText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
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

// Runs `act` once inside the first modal dialog that comes up while `open` runs, from that
// dialog's own event loop; false when none came up.
bool InsideModal(const std::function<void()>& open, const std::function<void(QDialog&)>& act)
{
    bool acted = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || acted) return;
        poll.stop();
        acted = true;
        act(*dialog);
    });
    poll.start();
    open();
    return acted;
}

// The index of the first entry at or after `from` that `pred` holds for; the trace's size
// when none does.
size_t Find(const std::vector<TraceEntry>& trace, size_t from,
            const std::function<bool(const TraceEntry&)>& pred)
{
    for (size_t k = from; k < trace.size(); ++k)
        if (pred(trace[k])) return k;
    return trace.size();
}

bool IsCellOff(const TraceEntry& e)
{
    return e.kind == "CMD" && e.Int("code") == kCmdCellOffDirect;
}

bool IsControl(const TraceEntry& e, const std::string& line)
{
    return e.line.find("CONTROL " + line) != std::string::npos;
}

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

// A dialog that holds the program (here the graph options) holds the watch no longer: the cell
// goes off while it is still up, soon after the instrument answers.
TEST(LostLinkCell, TheCellGoesOffWhileADialogIsUp)
{
    GuiSession s({"--redox", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MutedCv run(s);
    ASSERT_TRUE(run.Run()) << "the run ended before the instrument fell silent";
    s.Boxes().Clear();

    const bool opened = InsideModal([&] { s.Command(ID_GRAPH_OPTIONS); },
                                    [&](QDialog& dialog) {
                                        const size_t mark = s.Instrument().Trace().size();
                                        if (!s.Instrument().Control("unmute")) return;
                                        PumpUntil([&] { return run.CellOffSince(mark); }, 20000);
                                        s.Instrument().Control("clean"); // the dialog closes
                                        dialog.reject();
                                    });
    ASSERT_TRUE(opened) << "no dialog came up";
    const auto trace = s.Instrument().Trace();
    const size_t back = Find(trace, 0, [](const TraceEntry& e) { return IsControl(e, "unmute"); });
    const size_t off = Find(trace, back, IsCellOff);
    const size_t closed =
        Find(trace, back, [](const TraceEntry& e) { return IsControl(e, "clean"); });
    ASSERT_LT(back, trace.size());
    ASSERT_LT(closed, trace.size());
    ASSERT_LT(off, closed) << "the cell stayed connected while the dialog was up";
    // Soon after: the watch looks four times a second; a loaded machine may take a few of its
    // looks.
    EXPECT_LT(trace[off].ms - trace[back].ms, 5000.0);
    const auto said = s.Boxes().Texts();
    EXPECT_EQ(std::count(said.begin(), said.end(), kInstrumentBack), 1)
        << testing::PrintToString(said);
}

// The Hardware Test panel is up, and its CC test waits for its readings when the instrument
// answers again: nothing of the watch reaches the instrument inside that exchange; the cell
// goes off after it, the panel still up.
TEST(LostLinkCell, TheCellGoesOffBetweenAPanelsExchangesNeverInsideOne)
{
    using P = CHardwareTestPanel814;
    GuiSession s({"--redox", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MutedCv run(s);
    ASSERT_TRUE(run.Run()) << "the run ended before the instrument fell silent";
    s.Boxes().Clear();

    int looksInside = 0;
    const bool opened = InsideModal(
        [&] { s.Command(ID_HARDWARE_TEST_PANEL); },
        [&](QDialog& panel) {
            // The CC test's charge stands still until the watch has looked in several times
            // from inside the panel's wait for the readings.
            if (!s.Instrument().Control("hold 0") || !s.Instrument().Control("unmute")) return;
            QTimer inside;
            inside.setInterval(100);
            QObject::connect(&inside, &QTimer::timeout, [&] {
                const auto t = s.Instrument().Trace();
                if (Find(t, 0, [](const TraceEntry& e) { return e.kind == "HOLD"; }) == t.size())
                    return;
                s.Doc().WatchUnendedRun(); // as the watch's timer does, between its looks
                if (++looksInside == 8) {
                    inside.stop();
                    s.Instrument().Control("release");
                }
            });
            inside.start();
            vnk::test::Type(panel, 1367, "20"); // CC test time, s
            vnk::test::Click(panel, P::kCcTest);
            inside.stop();
            const size_t mark = s.Instrument().Trace().size();
            PumpUntil([&] { return run.CellOffSince(mark); }, 20000);
            s.Instrument().Control("clean"); // the panel closes
            panel.reject();
        });
    ASSERT_TRUE(opened) << "no panel came up";
    EXPECT_EQ(looksInside, 8);
    const auto trace = s.Instrument().Trace();
    const auto ccStream = [](const char* what) {
        return [what](const TraceEntry& e) {
            return e.kind == "STREAM" &&
                   e.line.find(std::string(what) + " name=cc-test") != std::string::npos;
        };
    };
    const size_t back = Find(trace, 0, [](const TraceEntry& e) { return IsControl(e, "unmute"); });
    const size_t from = Find(trace, back, ccStream("start"));
    const size_t to = Find(trace, from, ccStream("end"));
    ASSERT_LT(to, trace.size()) << "the CC test did not run to its end";
    std::vector<std::string> inside;
    for (size_t k = from; k < to; ++k)
        if (trace[k].line.find("STREAM rx=") != std::string::npos) inside.push_back(trace[k].line);
    EXPECT_EQ(inside, std::vector<std::string>{}) << "bytes landed inside the CC test";
    const size_t off = Find(trace, to, IsCellOff);
    const size_t closed =
        Find(trace, to, [](const TraceEntry& e) { return IsControl(e, "clean"); });
    ASSERT_LT(closed, trace.size());
    EXPECT_LT(off, closed) << "the cell stayed connected while the panel was up";
    EXPECT_EQ(Find(trace, back, IsCellOff), off) << "the cell went off before the CC test's end";
    const auto said = s.Boxes().Texts();
    EXPECT_EQ(std::count(said.begin(), said.end(), kInstrumentBack), 1)
        << testing::PrintToString(said);
}

// A box stands in the middle of whoever showed it: raised inside the Hardware Test panel (as
// its commands raise theirs between exchanges), it holds the watch while it waits for its
// answer, however long the instrument has answered again; once it is answered, the cell goes
// off soon, the panel still up.
TEST(LostLinkCell, ABoxInsideAPanelHoldsTheWatchUntilItIsAnswered)
{
    GuiSession s({"--redox", "--speed", "5"});
    ASSERT_TRUE(s.Started()) << s.Error();
    MutedCv run(s);
    ASSERT_TRUE(run.Run()) << "the run ended before the instrument fell silent";
    s.Boxes().Clear();

    // The box's own wait: the watch's timer runs in it for two seconds after the instrument
    // answers again, and the watch is asked as its timer asks it.
    size_t back = 0, answered = 0;
    const auto box = [&](const vnk::PromptRequest& r) {
        if (r.modeless || !s.Instrument().Control("unmute")) return vnk::IDOK;
        back = s.Instrument().Trace().size();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            s.Doc().WatchUnendedRun();
            QThread::msleep(20);
        }
        answered = s.Instrument().Trace().size();
        return vnk::IDOK;
    };
    qint64 offAfterMs = -1;
    const bool opened =
        InsideModal([&] { s.Command(ID_HARDWARE_TEST_PANEL); },
                    [&](QDialog& panel) {
                        const auto recorder = vnk::Prompt::SetResponder(box);
                        vnk::Prompt::MessageBox("A box of the panel.");
                        vnk::Prompt::SetResponder(recorder);
                        QElapsedTimer clock;
                        clock.start();
                        PumpUntil([&] { return run.CellOffSince(answered); }, 20000);
                        offAfterMs = clock.elapsed();
                        s.Instrument().Control("clean"); // the panel closes
                        panel.reject();
                    });
    ASSERT_TRUE(opened) << "no panel came up";
    ASSERT_GT(back, 0u);
    const auto trace = s.Instrument().Trace();
    std::vector<std::string> atBox;
    for (size_t k = back; k < answered && k < trace.size(); ++k)
        if (trace[k].kind == "HANDSHAKE" || trace[k].kind == "CMD" || trace[k].kind == "BYTE")
            atBox.push_back(trace[k].line);
    EXPECT_EQ(atBox, std::vector<std::string>{}) << "the watch talked inside the box";
    const size_t off = Find(trace, answered, IsCellOff);
    const size_t closed =
        Find(trace, answered, [](const TraceEntry& e) { return IsControl(e, "clean"); });
    ASSERT_LT(closed, trace.size());
    EXPECT_LT(off, closed) << "the cell stayed connected while the panel was up";
    // Soon after the answer: the watch looks four times a second; a loaded machine may take a
    // few of its looks.
    EXPECT_LT(offAfterMs, 5000);
}
