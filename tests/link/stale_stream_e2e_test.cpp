// A program killed in the middle of a run leaves vnk-instrument streaming its readings. The
// next program's first conversation, whichever it is, ends that stream and links: the start-up
// port scan, Open Circuit Potential, the accessory query, cell and auxiliary commands.
#include "document/CRoDoc.h"
#include "link/CInstrumentCommand.h"
#include "link/CSerialLink.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "platform/Ticks.h"
#include "run/CRunEngine.h"
#include "run/RetrieveFile.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

class StaleStream : public vnk::test::DocumentOnInstrument {
protected:
    // A child program starts a long i-t run and is killed while the instrument streams; the
    // port of this process is closed meanwhile, as a program that has not started yet.
    void LeaveStreaming(const std::function<void(CRunEngine&)>& configure = {})
    {
        doc.reset();
        CloseComPort();
        const size_t mark = instrument->Trace().size();
        // The child's run asks the cell for its potentials; the cell check of this process
        // reads them here.
        {
            CRunEngine asked;
            asked.m_nTechnique = 11;
            asked.m_fInitE = 0.5f;
            if (configure) configure(asked);
            AskCellPotentials(asked.AskedPotentials());
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RunHost host;
            host.Run([&configure](CRunEngine& e) {
                vnk::test::RedoxCvParameters(e);
                e.m_bCheckConnection = 0;
                e.m_nTechnique = 11;
                e.m_fInitE = 0.5f;
                e.m_fSampleInterval = 0.1f;
                e.m_fRunTime = 600;
                e.m_fSensitivity = 1e-4f;
                e.m_nSensIndex = 3;
                if (configure) configure(e);
                e.m_link.OpenPort();
            });
            _exit(0);
        }
        const auto streaming = [&] {
            const auto trace = instrument->Trace();
            for (size_t k = mark; k < trace.size(); ++k)
                if (trace[k].kind == "STREAM" && !trace[k].Field("name").empty()) return true;
            return false;
        };
        // With crash recovery on, the run is killed only once its retrieve file holds it: the
        // file gets the header and the first points only at the run's first flush, so a child
        // the machine held back would leave a file that holds no run, and the next start says so.
        const auto retrievable = [] {
            if (!g_bRetrieveEnabled) return true;
            RetrieveContents sofar;
            return ReadRetrieveFile(vnk::SettingsFile(".tmp"), sofar) && !sofar.records.empty();
        };
        const auto waitFor = [](const std::function<bool()>& state) {
            const auto t0 = std::chrono::steady_clock::now();
            while (!state() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return state();
        };
        const bool started = waitFor(streaming);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const bool retrieved = started && waitFor(retrievable);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(started) << "the child's run never streamed";
        ASSERT_TRUE(retrieved) << "the child's run never reached its retrieve file";
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the stream fills the line
    }
    // The next program: its document on the port it opens, no scan.
    void NewProgramOnPort()
    {
        doc = std::make_unique<CRoDoc>();
        g_nComPort = 3;
        CloseComPort();
        g_bLinkOk = 0;
        ASSERT_EQ(doc->OpenInstrumentPort(), 1);
        boxes.Clear();
    }
};

TEST_F(StaleStream, StartUpScanFindsTheInstrumentWithinTwoSeconds)
{
    StartFound({"--speed", "10"});
    ASSERT_EQ(doc->m_bLinked, 1);
    ASSERT_NO_FATAL_FAILURE(LeaveStreaming());
    // A new program: nothing detected, the link down, the settings fresh.
    ResetProcessGlobals();
    ResetLinkState();
    vnk::test::FreshSettings();
    const uint32_t t0 = vnk::GetTickCount();
    doc = std::make_unique<CRoDoc>(); // the scan at start-up
    const uint32_t elapsed = vnk::GetTickCount() - t0;
    EXPECT_EQ(doc->m_bLinked, 1);
    EXPECT_EQ(g_nComPort, 3);
    EXPECT_LT(elapsed, 2000u);
    CInstrumentCommand cmd;
    EXPECT_EQ(cmd.QueryAccessory(), 2);
}

TEST_F(StaleStream, EachKindOfCommandIsTheFirstConversationAndLinks)
{
    const struct {
        const char* name;
        std::function<bool(CRoDoc&)> act;
    } kKinds[] = {
        {"Open Circuit Potential",
         [this](CRoDoc& d) {
             d.OnOpenCircuitPotential();
             return boxes.Texts().empty();
         }},
        {"accessory query",
         [](CRoDoc&) {
             CInstrumentCommand cmd;
             return cmd.QueryAccessory() == 2 && cmd.m_bLinked == 1;
         }},
        {"cell on",
         [](CRoDoc&) {
             CInstrumentCommand cmd;
             cmd.m_fCellOnE = 0.2f;
             cmd.CellOnAtPotential();
             return cmd.m_bLinked == 1;
         }},
        {"digital output",
         [](CRoDoc& d) {
             d.m_nOutputAction = 10;
             d.m_nOutputPulse = 300;
             d.SendAuxCommand(114);
             return d.m_bLinked == 1;
         }},
    };
    StartOnPort({"--speed", "10"});
    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        ASSERT_NO_FATAL_FAILURE(LeaveStreaming());
        ASSERT_NO_FATAL_FAILURE(NewProgramOnPort());
        const size_t mark = instrument->Trace().size();
        const uint32_t t0 = vnk::GetTickCount();
        EXPECT_TRUE(kind.act(*doc)) << testing::PrintToString(boxes.Texts());
        // Under a second on an idle machine; a conversation that only links once its retries
        // have run out takes several seconds more than the limit.
        EXPECT_LT(vnk::GetTickCount() - t0, 10000u) << "the first conversation took over 10 s";
        // The program ended the stream itself: its abort byte reached the instrument before the
        // first handshake the instrument acknowledged.
        bool aborted = false, linkedAfterAbort = false;
        const auto trace = instrument->Trace();
        for (size_t k = mark; k < trace.size(); ++k) {
            const auto& e = trace[k];
            if (e.kind == "BYTE" && e.Field("rx") == "1B") aborted = true;
            if (e.kind == "HANDSHAKE" && e.Has("ack")) {
                linkedAfterAbort = aborted;
                break;
            }
        }
        EXPECT_TRUE(linkedAfterAbort) << "the first acknowledged handshake came before any abort";
        // The stream is over: a second conversation links at once.
        CInstrumentCommand again;
        EXPECT_EQ(again.QueryAccessory(), 2);
    }
}

// A program killed in the middle of a CV, started again with the port scan off: before
// anything else it ends the stream the instrument still sends and switches the cell off, and
// says so; a start after a run that reached its end sends nothing and says nothing.
TEST_F(StaleStream, ARestartAfterAKilledRunEndsItsStreamAndSwitchesTheCellOff)
{
    StartOnPort({"--redox", "--speed", "10"});
    g_bRetrieveEnabled = 1;
    ASSERT_NO_FATAL_FAILURE(LeaveStreaming([](CRunEngine& e) {
        vnk::test::RedoxCvParameters(e);
        e.m_bCheckConnection = 0;
        e.m_fSegments = e.m_fCycles = 20;
    }));
    const auto start = [this] {
        doc.reset();
        CloseComPort();
        ResetProcessGlobals();
        ResetLinkState();
        boxes.Clear();
        const size_t mark = instrument->Trace().size();
        doc = std::make_unique<CRoDoc>(); // reads the settings the last program left
        const auto trace = instrument->Trace();
        return std::vector<vnk::test::TraceEntry>(trace.begin() + long(mark), trace.end());
    };
    const auto afterKill = start();
    ASSERT_EQ(g_nComPort, 3);
    double streamEnd = -1, cellOff = -1;
    bool lastCellOn = true;
    for (const auto& e : afterKill) {
        if (e.kind == "STREAM" && e.Field("by") == "host" && streamEnd < 0) streamEnd = e.ms;
        if (e.kind == "CMD" && e.Int("code") == kCmdCellOffDirect && cellOff < 0) cellOff = e.ms;
        if (e.kind == "CELL") lastCellOn = e.Int("on") == 1;
    }
    ASSERT_FALSE(afterKill.empty());
    EXPECT_GE(streamEnd, 0) << "the stream was not ended";
    EXPECT_GT(cellOff, streamEnd) << "no cell-off after the stream's end";
    EXPECT_LT(cellOff - afterKill.front().ms, 5000) << "the cell went off late";
    EXPECT_FALSE(lastCellOn);
    const auto said = boxes.Texts();
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_NE(said[0].find("did not reach its end"), std::string::npos) << said[0];

    const auto afterEnded = start();
    for (const auto& e : afterEnded) EXPECT_NE(e.kind, "CMD") << e.line;
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());

    // A run that reaches its end leaves nothing for the next start to end.
    {
        RunHost host;
        const RunResult r = host.Run([](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0;
            e.m_fScanRate = 1;
        });
        ASSERT_GT(r.points, 0);
    }
    const auto afterRun = start();
    for (const auto& e : afterRun) EXPECT_NE(e.kind, "CMD") << e.line;
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
}

// The first conversation's sync is echoed only after the program gave up on it (a busy
// machine held the instrument back): the instrument then waits for an ID byte, and the abort
// pair that ends a stale stream must not be taken for one, with what follows read as a
// command. Seen with an instrument that takes any ID (as one whose own ID is the abort byte).
TEST_F(StaleStream, AnEchoLateForTheFirstSyncTakesNoAbortByteForTheId)
{
    StartOnPort({"--speed", "10", "--ack-any"});
    ASSERT_NO_FATAL_FAILURE(NewProgramOnPort());
    const size_t mark = instrument->Trace().size();
    instrument->Signal(SIGSTOP);
    std::thread wake([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        instrument->Signal(SIGCONT);
    });
    CInstrumentCommand cmd;
    const int accessory = cmd.QueryAccessory();
    wake.join();
    EXPECT_EQ(accessory, 2);
    EXPECT_EQ(cmd.m_bLinked, 1);
    const auto trace = instrument->Trace();
    const std::string ownId = std::to_string(vnk::protocol::IdByteForModel(cmd.m_link.m_nModel));
    for (size_t k = mark; k < trace.size(); ++k) {
        const auto& e = trace[k];
        SCOPED_TRACE(e.line);
        if (e.kind == "HANDSHAKE" && e.line.find(" ack ") != std::string::npos) {
            EXPECT_EQ(e.Field("id"), ownId);
        }
        if (e.kind == "CMD") {
            EXPECT_NE(e.Field("name"), "unknown");
        }
    }
}

} // namespace
