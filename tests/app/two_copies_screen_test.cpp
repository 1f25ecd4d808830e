// Two copies of the program on one settings folder, each on an instrument of its own. The
// copy whose run is under way keeps that run to itself: the other one, idle, sends its own
// instrument nothing for it and says nothing of it, at its start and while it waits. Killed
// mid-run, the running copy finds its run left under way at its next start and switches its
// instrument's cell off.
#include "GuiSession.h"
#include "ProgramProcess.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class TwoCopies : public vnk::test::ScreenTest {};

using vnk::test::GuiSession;
using vnk::test::InstrumentProcess;
using vnk::test::ProgramProcess;
using vnk::test::TraceEntry;

// A CV of twenty segments at 0.05 V/s: several minutes, far longer than the test.
const char* const kRunningCopysCv =
    "tech: cv\r\nei: 0\r\neh: 0.5\r\nel: -0.5\r\nef: 0\r\nv: 0.05\r\n"
    "si: 0.002\r\ncl: 20\r\npn: p\r\nsens: 1e-5\r\nqt: 0\r\nrun\r\n";

// The running copy finds only its own instrument (COM4).
const std::vector<std::pair<std::string, std::string>> kRunningCopysPorts = {
    {"VNK_COM3", "/nonexistent/vnk-test-com3"}};

bool IsCellOff(const TraceEntry& e)
{
    return e.kind == "CMD" && e.Int("code") == kCmdCellOffDirect;
}

std::vector<std::string> SaidUnended(const std::vector<std::string>& texts)
{
    std::vector<std::string> said;
    for (const std::string& t : texts)
        if (t.find("did not reach its end") != std::string::npos) said.push_back(t);
    return said;
}

TEST_F(TwoCopies, ARunUnderWayIsEndedOnlyByTheCopyWhoseRunItIs)
{
    std::unique_ptr<InstrumentProcess> theirs; // the running copy's instrument
    std::unique_ptr<ProgramProcess> running;
    bool streaming = false;
    GuiSession s({"--redox", "--speed", "5"}, {}, [&] {
        theirs = std::make_unique<InstrumentProcess>(std::vector<std::string>{"--redox"}, 4, false);
        if (!theirs->Started()) return;
        const std::string macro = vnk::ProgramFolder() + "/long-cv.mac";
        std::ofstream(macro, std::ios::binary) << kRunningCopysCv;
        running = std::make_unique<ProgramProcess>(std::vector<std::string>{"/runmacro:" + macro},
                                                   kRunningCopysPorts);
        streaming =
            running->Started() &&
            theirs->WaitFor(
                [](const TraceEntry& e) { return e.kind == "STREAM" && !e.Field("name").empty(); },
                60000);
    });
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(theirs && theirs->Started());
    ASSERT_TRUE(streaming) << "the other copy's run never started";

    // Idle beside the run: at the start, then while the watch looks once a second.
    vnk::test::Pump(2500);
    s.Doc().WatchUnendedRun();
    EXPECT_EQ(SaidUnended(s.Boxes().Texts()), std::vector<std::string>{});
    for (const TraceEntry& e : s.Instrument().Trace()) EXPECT_FALSE(IsCellOff(e)) << e.line;

    // The running copy killed: its run is still not this copy's.
    running->Kill();
    vnk::test::Pump(2500);
    s.Doc().WatchUnendedRun();
    EXPECT_EQ(SaidUnended(s.Boxes().Texts()), std::vector<std::string>{});
    for (const TraceEntry& e : s.Instrument().Trace()) EXPECT_FALSE(IsCellOff(e)) << e.line;

    // Its restart ends it.
    const auto atKill = theirs->Trace();
    const size_t before = atKill.size();
    const double killedMs = atKill.empty() ? 0 : atKill.back().ms;
    ProgramProcess restarted({}, kRunningCopysPorts);
    ASSERT_TRUE(restarted.Started());
    const bool cellOff = theirs->WaitFor(
        [&](const TraceEntry& e) { return e.ms > killedMs && IsCellOff(e); }, 60000);
    EXPECT_TRUE(cellOff) << "the restarted copy left its cell connected";
    const auto trace = theirs->Trace();
    bool lastOn = true;
    for (size_t k = before; k < trace.size(); ++k)
        if (trace[k].kind == "CELL") lastOn = trace[k].Int("on") == 1;
    EXPECT_FALSE(lastOn);
}

} // namespace
