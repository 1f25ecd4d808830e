// Two copies of the program on one settings folder, each on an instrument of its own. The
// copy whose run is under way keeps that run to itself: the other one, idle, sends its own
// instrument nothing for it and says nothing of it, at its start and while it waits. Killed
// mid-run, the running copy finds its run left under way at its next start and switches its
// instrument's cell off. A copy killed while the other copy's run held the retrieve file takes
// up nothing at its restart: the file holds the other copy's run, not its own.
#include "GuiSession.h"
#include "ProgramProcess.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "run/RetrieveFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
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

// Copy B runs a long CV on COM4 and writes the folder's retrieve file; copy A starts a CV on
// COM3 beside it, told that crash recovery is off for it, and is killed. A's restart ends A's
// run and switches its cell off, but takes up nothing: the retrieve file holds B's run.
TEST_F(TwoCopies, ARestartTakesUpNotTheOtherCopysRun)
{
    std::unique_ptr<InstrumentProcess> theirs; // copy B's instrument
    std::unique_ptr<ProgramProcess> b;
    std::string setUp = "the copies never started";
    GuiSession s({"--redox", "--speed", "5"}, {}, [&] {
        theirs = std::make_unique<InstrumentProcess>(std::vector<std::string>{"--redox"}, 4, false);
        if (!theirs->Started()) return;
        const std::string bMacro = vnk::ProgramFolder() + "/b.mac";
        std::ofstream(bMacro, std::ios::binary) << kRunningCopysCv;
        b = std::make_unique<ProgramProcess>(std::vector<std::string>{"/runmacro:" + bMacro},
                                             kRunningCopysPorts);
        const std::string retrieve = vnk::SettingsFile(".tmp");
        const auto written = [&] {
            struct stat st {};
            return ::stat(retrieve.c_str(), &st) == 0 &&
                   st.st_size > off_t(kRetrieveHeaderBytes) + 8 * 8;
        };
        const auto waitFor = [](const std::function<bool()>& done) {
            const auto t0 = std::chrono::steady_clock::now();
            while (!done() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(60))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return done();
        };
        if (!b->Started() || !waitFor(written)) {
            setUp = "copy B's run wrote no retrieve file";
            return;
        }
        // Copy A finds only COM3; its run marks itself under way before it is told that the
        // retrieve file is B's.
        const std::string aMacro = vnk::ProgramFolder() + "/a.mac";
        std::ofstream(aMacro, std::ios::binary) << kRunningCopysCv;
        ProgramProcess a({"/runmacro:" + aMacro}, {{"VNK_COM4", "/nonexistent/vnk-test-com4"}});
        const auto marks = [] {
            size_t n = 0;
            std::ifstream in(vnk::SettingsFile(".ini"));
            for (std::string line; std::getline(in, line);)
                n += line.rfind("UnderWay@", 0) == 0 && line.find("=0") == std::string::npos;
            return n;
        };
        if (!a.Started() || !waitFor([&] { return marks() >= 2; })) {
            setUp = "copy A's run never started";
            return;
        }
        a.Kill();
        setUp.clear();
    });
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_EQ(setUp, "");
    EXPECT_TRUE(s.Instrument().WaitFor([](const TraceEntry& e) { return IsCellOff(e); }, 10000))
        << "copy A's cell was left connected";
    size_t saidEnded = 0;
    for (const std::string& t : SaidUnended(s.Boxes().Texts()))
        saidEnded += t.rfind("The last run did not reach its end", 0) == 0;
    EXPECT_EQ(saidEnded, 1u) << testing::PrintToString(s.Boxes().Texts());
    bool saidNotHeld = false;
    for (const std::string& t : s.Boxes().Texts())
        saidNotHeld =
            saidNotHeld || t.rfind("The run that did not reach its end cannot be retrieved: the "
                                   "retrieve file does not hold it.\n\nThe retrieve file " +
                                       vnk::SettingsFile(".tmp") + " holds another run, started ",
                                   0) == 0;
    EXPECT_TRUE(saidNotHeld) << testing::PrintToString(s.Boxes().Texts());
    EXPECT_EQ(s.Doc().m_nPoints, 0) << "copy B's run taken up as A's";
    EXPECT_NE(s.Doc().m_strDataTitle, "Retrieval Unsaved");
    b->Kill();
}

} // namespace
