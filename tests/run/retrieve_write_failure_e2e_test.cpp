// The retrieve file on a disk that fills during a run: wherever the write fails (the header
// at the run's first value, a record later on, the last records at the end), the run goes on
// to its end with every point, says once where crash recovery stopped, and leaves a file
// that ends with whole records. The file-size limit stands for a full disk: both fail the
// write alike, and the test sets it where it wants the failure.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

struct Technique {
    const char* name;
    std::function<void(CRunEngine&)> configure;
    int points;       // the run's points, worked from its parameters
    size_t recordLen; // bytes of a retrieve record
    int records = 0;  // records of the whole run when not one a point
    int Records() const { return records ? records : points; }
};
void PrintTo(const Technique& t, std::ostream* os) { *os << t.name; }

// Chronopotentiometry by time: 0.5 s anodic, a 1 s hold at High E, 0.5 s cathodic, at 0.01 s.
void CpWithAHold(CRunEngine& e)
{
    vnk::test::RedoxCpParameters(e);
    vnk::test::HoldingCpSegments(e, 2, 1, 0);
}

std::vector<Technique> Techniques()
{
    return {
        // 0 -> 0.5 -> -0.5 V at 1 mV a point: 1500 points.
        {"CV",
         [](CRunEngine& e) {
             vnk::test::RedoxCvParameters(e);
             e.m_fScanRate = 1;
         },
         1500, 8},
        // 3 s at 0.05 s.
        {"i-t",
         [](CRunEngine& e) {
             vnk::test::RedoxCvParameters(e);
             e.m_bCheckConnection = 0;
             e.m_nTechnique = 11;
             e.m_fInitE = 0.5f;
             e.m_fSampleInterval = 0.05f;
             e.m_fRunTime = 3;
             e.m_fSensitivity = 1e-4f;
             e.m_nSensIndex = 3;
         },
         60, 8},
        // -0.1 to 0.5 V in 4 mV steps: 150 pulses.
        {"DPV",
         [](CRunEngine& e) {
             e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
             e.m_nTechnique = 6;
             e.m_fInitE = -0.1f;
             e.m_fFinalE = 0.5f;
             e.m_fIncrE = 0.004f;
             e.m_fSensitivity = e.m_fSensitivity2 = 1e-5f;
             e.m_nSensIndex = e.m_nSensIndex2 = 4;
             e.m_fQuietTime = 0;
             e.m_bCheckConnection = 0;
             e.m_fCycles = e.m_fSegments = 1;
             e.m_fAmplitude = 0.025f;
             e.m_fPulseWidth = 0.05f;
             e.m_fSampleWidth = 0.0167f;
             e.m_fPulsePeriod = 0.1f;
         },
         150, 8},
        // 100 potentials and the 100 hold currents between them, a record each.
        {"CP", CpWithAHold, 100, 8, 200},
    };
}

// Where the write fails, as the file size the limit allows.
struct Place {
    const char* name;
    int keptRecords;  // whole records below the limit
    bool lastRecords; // the limit falls in the run's last records: kept = records - that
};

class RetrieveOnAFullDisk : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell({"--speed", "4"}); }

    // The run with the retrieve file limited to `limit` bytes, from a file of an older run.
    RunResult RunLimited(const Technique& t, off_t limit, RunHost& host)
    {
        g_bRetrieveEnabled = 1;
        // The older run's file, whole, in place: the run takes it at its first value.
        RetrieveHeader older;
        older.Technique() = 0;
        older.date[0] = 2020;
        vnk::LeWriter w;
        vnk::WriteFields(w, RetrieveHeaderFields(older));
        EXPECT_TRUE(vnk::WriteFileBytes(vnk::SettingsFile(".tmp"), w.Data()));
        rlimit old{};
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old;
        limited.rlim_cur = rlim_t(limit);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const RunResult r = host.Run([&](CRunEngine& e) {
            t.configure(e);
            e.m_link.OpenPort();
        });
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        return r;
    }
};

class RetrieveWriteFailure : public RetrieveOnAFullDisk,
                             public testing::WithParamInterface<Technique> {};

TEST_P(RetrieveWriteFailure, TheRunGoesToItsEndAndTheFileKeepsItsWholeRecords)
{
    const Technique& t = GetParam();
    const Place kPlaces[] = {
        {"the header at the first value", 0, false},
        {"a record later in the run", 10, false},
        {"the run's last records", 3, true},
    };
    for (const Place& p : kPlaces) {
        SCOPED_TRACE(p.name);
        vnk::test::TempFolder folder;
        boxes.Clear();
        const int kept = p.lastRecords ? t.Records() - p.keptRecords : p.keptRecords;
        // The header's first 100 bytes when it cannot be written whole.
        const off_t limit = kept == 0 ? 100 : off_t(kRetrieveHeaderBytes + t.recordLen * kept + 3);
        RunHost host;
        const RunResult r = RunLimited(t, limit, host);
        EXPECT_EQ(r.returned, 1);
        EXPECT_EQ(r.points, t.points);
        EXPECT_FALSE(r.stopped);
        const std::string path = vnk::SettingsFile(".tmp");
        boxes.Forget("The settings file "); // nor could they keep the run's mark
        ASSERT_EQ(boxes.Texts().size(), 1u) << testing::PrintToString(boxes.Texts());
        EXPECT_TRUE(boxes.Requests()[0].modeless);
        EXPECT_EQ(boxes.Texts()[0].rfind("Crash recovery stopped at point " + std::to_string(kept) +
                                             ": the retrieve file " + path +
                                             " could not be written further (",
                                         0),
                  0u)
            << boxes.Texts()[0];
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        if (kept == 0) {
            // This run's header as far as it went, not the older run's file.
            EXPECT_EQ(st.st_size, limit);
            RetrieveContents file;
            ReadRetrieveFile(path, file);
            EXPECT_NE(file.header.date[0], 2020);
            EXPECT_TRUE(file.records.empty());
            continue;
        }
        EXPECT_EQ(size_t(st.st_size), kRetrieveHeaderBytes + t.recordLen * kept);
        RetrieveContents file;
        ASSERT_TRUE(ReadRetrieveFile(path, file));
        EXPECT_TRUE(file.cut);
        EXPECT_EQ(file.records.size(), size_t(kept));
    }
}

// The instrument's stream stands still in a hold, so the records before it go to the file
// from the wait for the next reading; that write fails: the file is cut where its whole
// records end and said at once, while the stream still stands, and the run goes on to its end.
TEST_F(RetrieveOnAFullDisk, AFlushWhileTheStreamStandsStillIsCutAndTheRunGoesOn)
{
    vnk::test::TempFolder folder;
    // 50 anodic readings and 50 of the hold, then the stream stands.
    ASSERT_TRUE(instrument->Control("hold 1.005"));
    constexpr int kKept = 90;
    RunHost host;
    bool saidWhileHeld = false, released = false;
    const auto t0 = std::chrono::steady_clock::now();
    host.onPump = [&](const CRunEngine&) {
        const bool said = !boxes.Requests().empty();
        if (released || (!said && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(20)))
            return;
        saidWhileHeld = said;
        released = instrument->Control("release");
    };
    const Technique cp{"CP", CpWithAHold, 100, 8, 200};
    const RunResult r = RunLimited(cp, off_t(kRetrieveHeaderBytes + 8 * kKept + 3), host);
    EXPECT_TRUE(saidWhileHeld) << "the records before the hold stayed in the stream";
    EXPECT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 100);
    ASSERT_EQ(boxes.Texts().size(), 1u) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ(boxes.Texts()[0].rfind("Crash recovery stopped at point " + std::to_string(kKept), 0),
              0u)
        << boxes.Texts()[0];
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_TRUE(file.cut);
    EXPECT_EQ(file.records.size(), size_t(kKept));
}

INSTANTIATE_TEST_SUITE_P(Techniques, RetrieveWriteFailure, testing::ValuesIn(Techniques()),
                         [](const testing::TestParamInfo<Technique>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (*c != '-') name += *c;
                             return name;
                         });

} // namespace
