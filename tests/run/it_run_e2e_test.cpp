// Amperometric i-t through the serial link to vnk-instrument's redox couple: the start block,
// the Cottrell decay of a step beyond E0, the end by time (abort twice) and by count (a fast
// run ends by itself), Stop keeping the points, Zero Time and Zero Current on the wire, the
// retrieve file's records.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "link/HeldCell.h"
#include "platform/Paths.h"
#include "run/CellRunTest.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/CoupleHistory.h"
#include "support/EmulatedCouple.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using vnk::test::Select;

namespace {

class ItOnInstrument : public CellRunTest {
protected:
    // i-t at 0.5 V, 0.3 V beyond the couple's E0: interval and run time as given.
    RunResult RunIt(RunHost& host, float interval, float runTime,
                    const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0; // the cell rests far from the run's potential
            e.m_nTechnique = 11;
            e.m_fInitE = 0.5f;
            e.m_fSampleInterval = interval;
            e.m_fRunTime = runTime;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    // The exact current of the couple at stream time t: the Cottrell decay since the cell
    // went on at 0.5 V, which the trace shows before the start command (the instrument's
    // clock at `speed`).
    double Exact(double t, double speed = 25) const
    {
        couple::Superposition exact;
        EXPECT_TRUE(couple::HistoryBefore(instrument->Trace(), 26, speed, exact));
        return exact.Current(t);
    }
};

TEST_F(ItOnInstrument, AStepBeyondE0GivesTheCottrellDecayUntilTheRunTime)
{
    Start();
    RunHost host;
    const RunResult r = RunIt(host, 0.1f, 5);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(r.acqMode, 4);
    ASSERT_EQ(r.points, 50);
    EXPECT_NEAR(r.x[0], 0.1, 1e-6);
    EXPECT_NEAR(r.x[49], 5.0, 1e-4);
    // i sqrt(t) stays at the Cottrell constant.
    for (int k : {1, 9, 49}) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(r.y[k], Exact(r.x[k]), 0.05 * Exact(r.x[k]));
    }
    // The start block: 0.1 s per reading, 32-bit sums over five 60 Hz periods, one channel.
    ASSERT_EQ(vnk::test::Select(instrument->Trace(), "CMD", 26).size(), 1u);
    const std::vector<int> w = StartBlock(26);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[9], 65536 - 65359); // 10^7 counts: divider 153
    EXPECT_EQ(w[10], 2);
    EXPECT_EQ(w[11], 153);
    EXPECT_EQ(w[15] + 65536 * w[16], 50);
    EXPECT_EQ(w[19], 4);
    EXPECT_EQ(w[21] + 65536 * w[22], 41666);
    EXPECT_EQ(w[34], 0);
    // The host ends the streamed run: the abort byte twice.
    EXPECT_EQ(StreamBytes(), (std::vector<int>{27, 27}));
    EXPECT_EQ(StreamEnd(), "host");
}

TEST_F(ItOnInstrument, AFastRunEndsByItselfAfterItsCount)
{
    Start();
    RunHost host;
    const RunResult r = RunIt(host, 0.001f, 2);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.acqMode, 1);
    ASSERT_EQ(r.points, 2000);
    EXPECT_NEAR(r.x[1999], 2.0, 1e-3);
    EXPECT_NEAR(r.y[999], Exact(r.x[999]), 0.05 * Exact(r.x[999]));
    EXPECT_EQ(StreamEnd(), "self");
    EXPECT_TRUE(StreamBytes().empty()) << "no abort, pause or resume between the readings";
}

TEST_F(ItOnInstrument, ZeroCurrentNullsTheCurrentAndStopKeepsThePoints)
{
    Start({"--speed", "5"});
    RunHost host;
    bool zeroed = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!zeroed && e.m_nPoints >= 20) {
            g_bZeroCurrentRequest = 1;
            zeroed = true;
        }
        if (e.m_nPoints >= 60) g_bStopRequest = 1;
    };
    const RunResult r = RunIt(host, 0.02f, 100);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(r.stopped);
    ASSERT_GE(r.points, 60);
    EXPECT_LT(r.points, 100);
    const std::vector<int> bytes = StreamBytes();
    ASSERT_GE(bytes.size(), 5u);
    EXPECT_EQ(bytes[0], 2) << "zero current first";
    EXPECT_EQ(std::vector<int>(bytes.end() - 2, bytes.end()), (std::vector<int>{27, 27}));
    // The offset took: from the exchange on, every current is the decay less the current it
    // had then (served within a few readings of point 20).
    const auto zero = Select(instrument->Trace(), "ZERO-CURRENT");
    ASSERT_EQ(zero.size(), 1u);
    EXPECT_LT(zero[0].Int("aux"), 32768);
    const int last = r.points - 1;
    const double nulled = Exact(r.x[last], 5) - r.y[last];
    EXPECT_NEAR(Exact(r.x[last - 5], 5) - r.y[last - 5], nulled, 0.03 * nulled);
    // (The readings the host drops while it waits for the sync bytes put its times a little
    // behind the instrument's, which makes the nulled current look slightly larger.)
    EXPECT_LT(nulled, 1.15 * Exact(r.x[19], 5));
    EXPECT_GT(nulled, Exact(r.x[45], 5));
    EXPECT_NEAR(r.y[15], Exact(r.x[15], 5), 0.05 * Exact(r.x[15], 5))
        << "before the exchange: no offset";
}

TEST_F(ItOnInstrument, ZeroTimeRestartsTheAxisForAFullRunTime)
{
    Start({"--speed", "10"});
    RunHost host;
    bool sent = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!sent && e.m_nPoints >= 20) {
            g_bZeroTimeRequest = 1;
            sent = true;
        }
    };
    const RunResult r = RunIt(host, 0.05f, 2);
    ASSERT_EQ(r.returned, 1);
    ASSERT_TRUE(sent);
    // 40 readings after the Zero Time, the first at one interval.
    ASSERT_EQ(r.points, 40);
    EXPECT_NEAR(r.x[0], 0.05, 1e-6);
    EXPECT_NEAR(r.x[39], 2.0, 1e-4);
    EXPECT_NEAR(r.sampleInterval, 0.05f, 1e-7);
}

TEST_F(ItOnInstrument, TheRetrieveFileHoldsTimeAndCurrentOfEveryReading)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunIt(host, 0.1f, 3);
    ASSERT_EQ(r.points, 30);
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.Technique(), 11);
    ASSERT_EQ(file.records.size(), 30u);
    for (int k : {0, 29}) {
        ASSERT_EQ(file.records[k].size(), 2u);
        EXPECT_FLOAT_EQ(file.records[k][0], r.x[k]);
        EXPECT_FLOAT_EQ(file.records[k][1], r.y[k]);
    }
}

// A run long enough to halve its points three times, retrieved from the file it wrote: the
// rebuilt points are the stored ones to the last bit.
TEST_F(ItOnInstrument, RetrieveRebuildsTheHalvedPointsTheRunStored)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunIt(host, 0.05f, 6, [](CRunEngine& e) { e.m_nDataLength = 16; });
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.points, 15); // 120 readings: the last 7 points average 8 readings each
    EXPECT_FLOAT_EQ(r.sampleInterval, 0.4f);

    vnk::test::FreshSettings();
    CRoDoc doc;
    ASSERT_TRUE(doc.IsUsable());
    doc.m_nArrayLength = 16; // the run's buffer, so the halving comes at the same points
    doc.OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(doc.m_nPoints, r.points);
    for (int k = 0; k < r.points; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(std::memcmp(&doc.m_pfX[k], &r.x[k], sizeof(float)), 0)
            << doc.m_pfX[k] << " " << r.x[k];
        EXPECT_EQ(std::memcmp(&doc.m_pfY[k], &r.y[k], sizeof(float)), 0)
            << doc.m_pfY[k] << " " << r.y[k];
    }
}

// kill -9 in the middle of a slow run: the file holds every point the run had finished.
TEST_F(ItOnInstrument, KilledSlowRunKeepsEveryFinishedPoint)
{
    Start({"--speed", "1"}); // a real 2 s interval
    vnk::test::TempFolder folder;
    const std::string path = vnk::SettingsFile(".tmp");
    // The stream stands still at 3 s, halfway to the second point, however late the kill.
    ASSERT_TRUE(instrument->Control("hold 3"));
    AskCellPotentials({0.5}); // the child's run asks for its Init E (RunIt)
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        g_bRetrieveEnabled = 1;
        RunHost host;
        RunIt(host, 2.0f, 60);
        _exit(0);
    }
    const auto onDisk = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? size_t(st.st_size) : size_t(0);
    };
    // The first point reaches the file about 2 s into the run; the kill comes a second later,
    // with the stream held before the next one.
    const auto t0 = std::chrono::steady_clock::now();
    while (onDisk() <= kRetrieveHeaderBytes &&
           std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const size_t size = onDisk();
    ASSERT_GT(size, kRetrieveHeaderBytes) << "no point reached the file";
    EXPECT_EQ((size - kRetrieveHeaderBytes) % 8, 0u) << "a torn record";
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(path, file));
    ASSERT_EQ(file.records.size(), 1u);
    EXPECT_NEAR(file.records[0][0], 2.0, 1e-4);
    EXPECT_GT(file.records[0][1], 0.0f);
}

// A program killed mid-run leaves the instrument streaming; the next program's run still links.
TEST_F(ItOnInstrument, RunAfterAKilledProgramLinksToTheInstrumentLeftStreaming)
{
    Start();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunHost host;
        RunIt(host, 0.1f, 600);
        _exit(0);
    }
    const auto streaming = [&] {
        for (const auto& e : vnk::test::Select(instrument->Trace(), "STREAM"))
            if (!e.Field("name").empty()) return true;
        return false;
    };
    const auto t0 = std::chrono::steady_clock::now();
    while (!streaming() && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(streaming());
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the stale stream fills the line
    RunHost host;
    const RunResult r = RunIt(host, 0.1f, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 10);
}

} // namespace
