// FT AC voltammetry against vnk-instrument's redox couple: the 512-point table and the start
// block on the wire, the ramp there and back, the raw current (its sign fixed whatever the
// polarity setting) whose fundamental peaks at E0, Stop keeping the points and acting at once
// when the readings outrun the line.
#include "run/CRunEngine.h"

#include "run/AcCellTest.h"

#include "control/RunRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numeric>

using vnk::test::Select;
using vnk::test::TraceEntry;

namespace {

class FtacvOnInstrument : public AcCellTest {
protected:
    RunResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 41;
            e.m_fInitE = 0;
            e.m_fFinalE = 0.4f;
            e.m_fAmplitude = 0.05f;
            e.m_fFrequency = 50;
            e.m_fRunTime = 16;     // points per sine
            e.m_fTolerance = 8192; // points
            e.m_fCycles = 2;       // sweep segments
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
};

TEST_F(FtacvOnInstrument, RampThereAndBackWithTheFundamentalPeakAtE0)
{
    RunHost host;
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(r.points, 8192);
    const double step = 0.4 * 2 / 8192;
    EXPECT_NEAR(r.sampleInterval, step, 1e-9);
    EXPECT_NEAR(r.scanRate, step * 512 * 50, 1e-6);
    EXPECT_NEAR(r.x[0], 0.0, 1e-7);
    EXPECT_NEAR(r.x[4096], 0.4, 1e-5);
    EXPECT_NEAR(r.x[4097], 0.4 - step, 1e-5);
    EXPECT_NEAR(r.x[8191], step, 1e-5);

    // The fundamental per sine period (16 points) on the way up peaks at the couple's E0.
    size_t best = 0;
    double bestAmp = 0;
    for (size_t p = 0; p + 16 <= 4096; p += 16) {
        std::complex<double> c = 0;
        for (int j = 0; j < 16; ++j)
            c += double(r.y[p + j]) * std::polar(1.0, -2 * 3.14159265358979 * j / 16);
        if (std::abs(c) > bestAmp) bestAmp = std::abs(c), best = p;
    }
    EXPECT_NEAR(r.x[best + 8], 0.2, 0.02);
    // The raw current is -v x S under either polarity setting: the oxidation past E0 reads
    // negative although anodic currents are set positive here.
    const double past = std::accumulate(r.y.begin() + 3500, r.y.begin() + 4000, 0.0) / 500;
    const double before = std::accumulate(r.y.begin() + 100, r.y.begin() + 600, 0.0) / 500;
    EXPECT_LT(past, -3e-6);
    EXPECT_LT(std::fabs(before), 0.1 * std::fabs(past));

    const auto tables = Select(instrument->Trace(), "CMD", 23);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0].Words(), (std::vector<int>{612, 0, 1000}));
    EXPECT_EQ(tables[1].Words(), (std::vector<int>{2, 65535, 1000}));
    const auto start = Select(instrument->Trace(), "CMD", 21);
    ASSERT_EQ(start.size(), 1u);
    const std::vector<int> w = start[0].Words();
    ASSERT_EQ(w.size(), 37u);
    const int32_t s = int32_t(uint32_t(w[3]) | (uint32_t(w[4]) << 16));
    EXPECT_NEAR(s / 65536.0 * 10 / 32768, step, 1e-8); // the fixed 10 V scale
    EXPECT_EQ(w[15] + 65536 * w[16], 8192);
    EXPECT_EQ(w[17], 512);
    EXPECT_EQ(w[18], 256); // periods per segment: (8192 / 2 / 512) x 32
    EXPECT_EQ(w[19], 1);   // 32 table points of 39 us: not below 0.333 ms
    EXPECT_EQ(w[21], 8);   // (39.06 - 10) us of 2 us readings: 8 averaged
    EXPECT_EQ(w[22], 3);
    EXPECT_EQ(w[29], 16); // d / 2
    EXPECT_EQ(w[30], 5);  // log2 d
}

TEST_F(FtacvOnInstrument, StopKeepsThePointsTaken)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 500) g_bStopRequest = 1;
    };
    const RunResult r = Run(host);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(r.stopped);
    EXPECT_GE(r.points, 500);
    EXPECT_LT(r.points, 8192);
    EXPECT_NEAR(r.x[r.points - 1], (r.points - 1) * 0.8 / 8192, 1e-5);
}

TEST_F(FtacvOnInstrument, StopActsAtOnceWhenTheReadingsOutrunTheLine)
{
    // 30 Hz with 64 points a sine: a word every 8 table points of 65 us, 3840 bytes/s where
    // 19200 baud carries 1920, in real time. By the 3000th point read the instrument has
    // made twice as many; the abort drops what waits, and the end commands follow the two
    // abort bytes (100 ms apart) and 100 ms more, not the seconds the line would take to
    // carry what was dropped (on the instrument's clock, which the program's pace does not
    // move).
    instrument.reset();
    StartCell({"--speed", "1"});
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 3000) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, [](CRunEngine& e) {
        e.m_fFrequency = 30;
        e.m_fRunTime = 64;
        e.m_fTolerance = 32768;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(r.stopped);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const auto trace = instrument->Trace();
    const auto end = std::find_if(trace.begin(), trace.end(), [](const TraceEntry& t) {
        return t.kind == "STREAM" && t.Field("name") == "ftacv" && t.Field("by") == "host";
    });
    ASSERT_NE(end, trace.end()) << "no abort ended the stream";
    const int dropped = end->Int("dropped", 0);
    EXPECT_GT(dropped, 2000) << "the readings did not outrun the line";
    const auto next =
        std::find_if(end, trace.end(), [](const TraceEntry& t) { return t.kind == "CMD"; });
    ASSERT_NE(next, trace.end()) << "no end command came";
    const double lineMs = dropped / 1.92; // what the line would have taken to carry them
    EXPECT_LT(next->ms - end->ms, lineMs / 2) << "the end commands waited behind the readings";
}

} // namespace
