// Cyclic voltammetry from the parameters through the serial link to vnk-instrument's redox
// couple and back: point count and potentials, the couple's peaks, the command sequences
// around the run, run control on the wire, refusals, the retrieve file, a lost link.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Ticks.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/LinkFailedText.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

// Parameters of the emulated couple (the instrument's defaults).

// The peak's potential between samples: the vertex of the parabola through the largest
// sample and its two neighbours.
double PeakPotential(const RunResult& r, size_t k)
{
    const double y0 = r.y[k - 1], y1 = r.y[k], y2 = r.y[k + 1];
    const double den = y0 - 2 * y1 + y2;
    const double dx = r.x[k + 1] - r.x[k];
    return r.x[k] + (den != 0 ? 0.5 * (y0 - y2) / den : 0.0) * dx;
}

double RandlesSevcik(double v)
{
    const double f = couple::kFaraday / (couple::kGas * couple::kT);
    return 0.4463 * couple::kFaraday * couple::kArea * couple::kConc *
           std::sqrt(f * v * couple::kDiff);
}

void CvParameters(CRunEngine& e, float sensitivity = 1e-5f, int sensIndex = 4)
{
    vnk::test::RedoxCvParameters(e);
    e.m_fSensitivity = sensitivity;
    e.m_nSensIndex = sensIndex;
}

class CvOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> extra = {}) { StartCell(std::move(extra)); }
    RunResult RunCv(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            CvParameters(e);
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
};

TEST_F(CvOnInstrument, SweepGivesThePointsAndPeaksOfTheCouple)
{
    Start();
    RunHost host;
    const RunResult r = RunCv(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(r.acqMode, 4);
    ASSERT_EQ(r.points, 1500);
    // 0 to 0.5 V in 1 mV steps, reflected at the vertex, down to -0.499 V.
    EXPECT_NEAR(r.x[0], 0.0, 1e-6);
    EXPECT_NEAR(r.x[250], 0.25, 1e-4);
    EXPECT_NEAR(r.x[500], 0.5, 1e-4);
    EXPECT_NEAR(r.x[501], 0.499, 1e-4);
    EXPECT_NEAR(r.x[1499], -0.499, 1e-4);
    const auto fwd = std::max_element(r.y.begin(), r.y.begin() + 500);
    const auto rev = std::min_element(r.y.begin() + 500, r.y.end());
    const double epa = PeakPotential(r, size_t(fwd - r.y.begin()));
    const double epc = PeakPotential(r, size_t(rev - r.y.begin()));
    EXPECT_GE(epa - epc, 0.057);
    EXPECT_LE(epa - epc, 0.062);
    EXPECT_NEAR(*fwd, RandlesSevcik(0.1), 0.05 * RandlesSevcik(0.1));
    EXPECT_NEAR((epa + epc) / 2, 0.2, 0.003); // the couple's E0
    EXPECT_GT(r.pumps, 0);
}
} // namespace

namespace {

TEST_F(CvOnInstrument, PreRunAndEndOfRunSequences)
{
    Start();
    RunHost host;
    ASSERT_EQ(RunCv(host).returned, 1);
    instrument->WaitFor(
        [](const vnk::test::TraceEntry& e) {
            return e.kind == "CMD" && e.Int("code") == 145 && e.ms > 0 &&
                   e.Words() == std::vector<int>{0};
        },
        30000);
    const std::vector<int>
        expected = {62, 112, 112, 112, // information, converter calibration
                    8,  86,  87,  122, // amplifier reset with electrode 2
                    6,  126, 0,   8,   9,
                    43, 145, // filters of both channels, range and gains, converter ranges, fan
                    39, 1,   // mode, cell off (a fresh port does not know its switch)
                    74, 3,   4,   11,      // potential range, starting potentials, aux
                    12, 57,  46,  32,  34, // connection check, iR compensation, purge and stir off
                    35, 2,   6,   13,      // knock, cell on, quiet-time filters, start
                    1,  0,   3,   4,   11,
                    86, 87,  122, // cell off, range, potentials, electrode 2
                    39, 11,  46,  8,   123,
                    47, 9,   145}; // idle state
    EXPECT_EQ(Codes(), expected);
    // The start block: the sweep in mode 4 with 500 readings per millivolt summed.
    const auto start = Select(instrument->Trace(), "CMD", 13);
    ASSERT_EQ(start.size(), 1u);
    const std::vector<int> w = start[0].Words();
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[0], 32768);                 // Init E 0 V on the scan converter
    EXPECT_EQ(w[15] + 65536 * w[16], 1500); // points
    EXPECT_EQ(w[17], 500);                  // first segment, mV
    EXPECT_EQ(w[18], 1000);                 // segment, mV
    EXPECT_EQ(w[19], 4);                    // mode
    EXPECT_EQ(w[20], 10);                   // DAC steps per mV
    // Readings per millivolt: (0.001 / 0.1 V/s) / 2 us is 4999.99... in the single-precision
    // operands, so the count truncates to 499.
    EXPECT_EQ(w[21], 499);
    EXPECT_EQ(w[24], 2);           // segments
    EXPECT_EQ(w[25], 1);           // positive-going
    EXPECT_EQ(w[9], 65536 - 8333); // timer: 1 ms per 0.1 mV step, in 12-count units
    EXPECT_EQ(w[10], 1);
}

// Reverse flips the sweep, pause and resume hold it, stop keeps the points.
TEST_F(CvOnInstrument, ReversePauseResumeAndStopOnTheWire)
{
    // A reversal is registered once the old direction's data are read: all that had come
    // when the reverse byte went out, and what followed until the line fell quiet at the
    // instrument's turn. The sweep is held at 0.25 V (2.5 s of its clock at 0.1 V/s), and
    // when the reverse is asked for, at 0.28 V until the reverse byte has gone out: the
    // program sees the request between two points, so points must still come, but however
    // late a loaded machine reads, the turn comes before 0.3 V. As a loaded machine holds
    // them back, the program reads 30 ms late, then its reader leaves the bytes in the
    // device from 30 ms before the request until 100 ms after the instrument turned (its
    // quiet long over), and right after the byte the program itself is held up for 100 ms:
    // the program still turns where the instrument did.
    Start({"--speed", "3"});
    {
        ASSERT_TRUE(instrument->Control("hold 2.5"));
        RunHost host;
        bool sent = false, released = false;
        float estimate = 0;
        double leftAfterReverse = -1;
        std::thread readerRelease;
        host.onPump = [&](const CRunEngine& e) {
            if (!sent && e.m_nPoints > 200) {
                // Some points queued first, so a read this pump came from ends without the
                // reader, then some left in the device.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                g_hComPort->HoldReader(true);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                readerRelease = std::thread([&] {
                    instrument->WaitFor(
                        [](const vnk::test::TraceEntry& t) {
                            return t.kind == "SWEEP" && t.Has("reverse");
                        },
                        10000);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    g_hComPort->HoldReader(false);
                });
                g_bReverseRequest = 1;
                sent = true;
                estimate = e.m_fRunTotal;
                instrument->Control("hold 2.8");
            } else if (sent && leftAfterReverse < 0 && e.m_fRunTotal != estimate) {
                leftAfterReverse = e.m_fRunTotal - (vnk::GetTickCount() - e.m_dwStartTick) / 1000.0;
            }
            if (sent && !released && !g_bReverseRequest) { // the reverse byte is on the line
                released = instrument->Control("release");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        };
        const RunResult r = RunCv(host);
        if (readerRelease.joinable()) readerRelease.join();
        EXPECT_TRUE(released) << "the instrument did not take the release";
        EXPECT_TRUE(r.reversed);
        ASSERT_GT(r.points, 400);
        const auto top = std::max_element(r.x.begin(), r.x.end());
        EXPECT_LT(*top, 0.3); // never reached the 0.5 V vertex
        EXPECT_GT(*top, 0.2);
        // The program's axis turns where the instrument's sweep turned (within the point
        // the reverse byte reached it in), not some tens of millivolts later.
        std::vector<double> turns;
        for (const auto& t : Select(instrument->Trace(), "SWEEP"))
            if (t.Has("reverse")) turns.push_back(std::stod(t.Field("E")));
        ASSERT_EQ(turns.size(), 1u);
        EXPECT_NEAR(*top, turns[0], 0.002);
        // The countdown then holds the way back from the turn to the -0.5 V end at 0.1 V/s
        // (the second of two segments, none after it), where the first estimate still had
        // the rest of the way to 0.5 V and back, about 13 s (read at the next pump, so a
        // loaded machine's late pump counts against it).
        EXPECT_NEAR(leftAfterReverse, (*top + 0.5) / 0.1, 0.5);
        // The current follows the reversed sweep: cathodic on the way back.
        EXPECT_LT(*std::min_element(r.y.begin(), r.y.end()), 0);
        const std::vector<int> bytes = HostBytesInStream();
        EXPECT_NE(std::find(bytes.begin(), bytes.end(), 18), bytes.end());
    }
    {
        // Held at 0.45 V (4.5 s of its clock): the stop after 300 points comes before 600. The
        // pause lasts 700 ms, as long as a loaded machine may make it: the hold stays at 0.45 V
        // of the sweep, the time the sweep stood paused on top.
        ASSERT_TRUE(instrument->Control("hold 4.5"));
        RunHost host;
        uint32_t pausedAt = 0;
        host.onPump = [&](const CRunEngine& e) {
            if (!pausedAt && e.m_nPoints > 100) {
                g_bPauseRequest = 1;
                pausedAt = vnk::GetTickCount();
            } else if (pausedAt && g_bPauseRequest && vnk::GetTickCount() - pausedAt > 700) {
                g_bPauseRequest = 0;
            } else if (pausedAt && e.m_nPoints > 300) {
                g_bStopRequest = 1;
            }
        };
        const RunResult r = RunCv(host);
        EXPECT_TRUE(r.stopped);
        EXPECT_GE(r.points, 300);
        EXPECT_LT(r.points, 600);
        EXPECT_EQ(r.cycles, 1); // a stop in the first segment trims the segments to 1
        // Held, not skipped: the sweep goes on in 1 mV steps across the pause.
        for (int k = 1; k < r.points; ++k)
            ASSERT_NEAR(r.x[size_t(k)] - r.x[size_t(k - 1)], 0.001, 1e-4) << k;
        std::vector<int> bytes = HostBytesInStream();
        const auto p = std::find(bytes.begin(), bytes.end(), 19);
        ASSERT_NE(p, bytes.end());
        const auto q = std::find(p, bytes.end(), 17);
        ASSERT_NE(q, bytes.end());
        EXPECT_NE(std::find(q, bytes.end(), 27), bytes.end());
    }
}

TEST_F(CvOnInstrument, OverflowIsFlaggedAndTheRunGoesOn)
{
    Start();
    RunHost host;
    const RunResult r = RunCv(host, [](CRunEngine& e) {
        e.m_fSensitivity = 1e-7f; // the couple's 19 uA peak is far beyond 1e-7 A/V
        e.m_nSensIndex = 6;
    });
    EXPECT_TRUE(r.overflow);
    EXPECT_EQ(r.points, 1500);
    EXPECT_GT(boxes.Beeps(), 0);
}

// A run refused before its first point, by its own window or by a link that fails, leaves
// the last run's retrieve file and start as they were: a crash then still retrieves the
// completed run on the screen.
TEST_F(CvOnInstrument, RefusedRunLeavesTheLastRunsRetrieveFileAndStart)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    const std::string path = vnk::SettingsFile(".tmp");
    RunHost completed;
    ASSERT_EQ(RunCv(completed).returned, 1);
    std::vector<uint8_t> last;
    ASSERT_TRUE(vnk::ReadFileBytes(path, last));
    ASSERT_EQ(last.size(), kRetrieveHeaderBytes + 8 * 1500u);
    const std::string lastStart = LastRetrieveRunStart();
    ASSERT_FALSE(lastStart.empty());
    const auto unchanged = [&] {
        std::vector<uint8_t> now;
        ASSERT_TRUE(vnk::ReadFileBytes(path, now));
        EXPECT_TRUE(now == last) << now.size() << " bytes";
        EXPECT_EQ(LastRetrieveRunStart(), lastStart);
    };
    RunHost window;
    const RunResult r =
        RunCv(window, [](CRunEngine& e) { e.m_fHighE = e.m_fLowE = e.m_fInitE = 0; });
    EXPECT_EQ(r.returned, 0);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"High E and Low E should be at least 0.010V apart."}));
    unchanged();

    boxes.Clear();
    instrument->Control("mute");
    RunHost silent;
    EXPECT_EQ(RunCv(silent).returned, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
    unchanged();
}

TEST_F(CvOnInstrument, RetrieveFileHoldsTheHeaderAndEveryPoint)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunCv(host);
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    RetrieveHeader& h = file.header;
    std::time_t now = std::time(nullptr);
    std::tm lt{};
    localtime_r(&now, &lt);
    EXPECT_EQ(h.date[0], lt.tm_year + 1900);
    EXPECT_EQ(h.date[1], lt.tm_mon + 1);
    EXPECT_EQ(h.Technique(), 0);
    EXPECT_EQ(h.RecordFloats(), 2);
    EXPECT_FLOAT_EQ(h.floats[0], 0.0f);  // Init E
    EXPECT_FLOAT_EQ(h.floats[4], 0.5f);  // High E
    EXPECT_FLOAT_EQ(h.floats[5], -0.5f); // Low E
    EXPECT_FLOAT_EQ(h.floats[6], 0.1f);  // scan rate
    EXPECT_FLOAT_EQ(h.floats[139 - 68], 0.01f);
    ASSERT_EQ(file.records.size(), size_t(r.points));
    for (size_t k = 0; k < file.records.size(); ++k) {
        ASSERT_EQ(file.records[k][0], r.x[k]);
        ASSERT_EQ(file.records[k][1], r.y[k]);
    }
}

// A retrieve file that cannot be written is said before the run and the run goes on.
TEST_F(CvOnInstrument, UnwritableRetrieveFileIsSaidAtTheStartAndTheRunGoesOn)
{
    Start();
    vnk::test::TempFolder folder;
    const std::string path = vnk::SettingsFile(".tmp");
    ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); // a folder in its place, not empty
    ASSERT_TRUE(vnk::WriteFileBytes(path + "/kept", {1, 2, 3}));
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunCv(host);
    EXPECT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 1500);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0].rfind(
                  "The retrieve file " + path + " cannot be written: Is a directory.", 0),
              0u)
        << boxes.Texts()[0];
    EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 0).empty()); // the run went to the wire
}

// The retrieve file stops growing during the run (the file-size limit stands for a full
// disk: both fail the write alike): the run goes on, says once, while it runs, where crash
// recovery stopped in a box that does not hold it up, and the file keeps its whole records
// with its header marked cut.
TEST_F(CvOnInstrument, ARetrieveFileThatCannotGrowIsCutAtAWholeRecordAndSaidOnce)
{
    Start();
    // The sweep of 1500 points of 10 ms stands still after 1000 (10 s of its clock) until the
    // box is seen: however late a loaded machine reads, the run still goes on when it is said.
    ASSERT_TRUE(instrument->Control("hold 10"));
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    constexpr int kKept = 40; // whole records of two floats below the limit
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = kRetrieveHeaderBytes + 8 * kKept + 3;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    RunHost host;
    int32_t pointsWhenSaid = -1;
    bool released = false;
    host.onPump = [&](const CRunEngine& e) {
        if (pointsWhenSaid >= 0 || boxes.Requests().empty()) return;
        pointsWhenSaid = e.m_nPoints;
        released = instrument->Control("release");
    };
    const RunResult r = RunCv(host);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 1500) << "the stream stood held: nothing was said while it ran";
    const std::string path = vnk::SettingsFile(".tmp");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_TRUE(boxes.Requests()[0].modeless);
    EXPECT_GE(pointsWhenSaid, kKept);
    EXPECT_LE(pointsWhenSaid, 1001) << "said only when the run ended";
    EXPECT_TRUE(released);
    EXPECT_EQ(boxes.Texts()[0].rfind("Crash recovery stopped at point 40: the retrieve file " +
                                         path + " could not be written further (",
                                     0),
              0u)
        << boxes.Texts()[0];
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(path, file));
    EXPECT_TRUE(file.cut);
    ASSERT_EQ(file.records.size(), size_t(kKept));
    for (size_t k = 0; k < file.records.size(); ++k) {
        ASSERT_EQ(file.records[k][0], r.x[k]);
        ASSERT_EQ(file.records[k][1], r.y[k]);
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(size_t(st.st_size), kRetrieveHeaderBytes + 8 * kKept); // no torn record

    // A whole run says nothing and leaves no mark.
    boxes.Clear();
    RunHost again;
    ASSERT_EQ(RunCv(again).returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_TRUE(ReadRetrieveFile(path, file));
    EXPECT_FALSE(file.cut);
    EXPECT_EQ(file.records.size(), 1500u);
}

TEST_F(CvOnInstrument, MutedInstrumentEndsTheRunWithLinkFailedAndKeepsThePoints)
{
    Start();
    RunHost host;
    bool muted = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!muted && e.m_nPoints > 200) {
            muted = true;
            instrument->Control("mute");
        }
    };
    const auto t0 = std::chrono::steady_clock::now();
    const RunResult r = RunCv(host);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(r.returned, 1);
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_GE(r.points, 200);
    EXPECT_LT(r.points, 1500);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{vnk::test::kRunLinkFailed}));
    EXPECT_LT(s, 30);
}

// An instrument that a busy computer keeps from running for a second as the run starts
// answers late, and the run goes on: the link check waited for it no shorter than each of
// the run's commands would (eleven handshakes over about 3.5 s), where a single clearing
// handshake gave up after half a second and refused the run with "Link failed.".
TEST_F(CvOnInstrument, InstrumentHeldBackAtTheStartIsWaitedFor)
{
    Start();
    instrument->Signal(SIGSTOP);
    std::thread wake([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        instrument->Signal(SIGCONT);
    });
    RunHost host;
    const RunResult r = RunCv(host);
    wake.join();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 1500);
}

// A run process killed mid-run leaves a retrieve file with all points but the last second.
TEST_F(CvOnInstrument, KilledRunLeavesTheRetrieveFileFlushed)
{
    Start({"--speed", "2"}); // slow enough to be killed mid-run
    vnk::test::TempFolder folder;
    const std::string path = vnk::SettingsFile(".tmp");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        g_bRetrieveEnabled = 1;
        RunHost host;
        RunCv(host);
        _exit(0);
    }
    // Sizes seen once a run's points flow, then the kill.
    std::vector<std::pair<std::chrono::steady_clock::time_point, off_t>> seen;
    const auto t0 = std::chrono::steady_clock::now();
    for (;;) {
        struct stat st {};
        const off_t size = ::stat(path.c_str(), &st) == 0 ? st.st_size : 0;
        seen.emplace_back(std::chrono::steady_clock::now(), size);
        if (size > off_t(kRetrieveHeaderBytes) + 8 * 100 &&
            seen.back().first - t0 > std::chrono::milliseconds(2500))
            break;
        ASSERT_LT(seen.back().first - t0, std::chrono::seconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const auto killedAt = std::chrono::steady_clock::now();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(path, file));
    EXPECT_GT(file.records.size(), 100u);
    off_t sizeSecondBefore = 0;
    for (const auto& p : seen)
        if (killedAt - p.first >= std::chrono::seconds(1)) sizeSecondBefore = p.second;
    // A busy machine may have let the file reach its header only in the last second; then
    // there is no record count a second before to hold the file to.
    const size_t recordsSecondBefore = sizeSecondBefore > off_t(kRetrieveHeaderBytes)
                                           ? size_t(sizeSecondBefore - kRetrieveHeaderBytes) / 8
                                           : 0;
    EXPECT_GE(off_t(kRetrieveHeaderBytes + 8 * file.records.size()), sizeSecondBefore);
    EXPECT_GE(file.records.size(), recordsSecondBefore);
}

} // namespace
