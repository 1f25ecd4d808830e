// Square-wave voltammetry against vnk-instrument's redox couple: the start block of command
// 22, the acquisition mode chosen from the frequency and the link speed, the net current's
// peak at E0, the three curves packed for the document, the retrieve records, electrode 2.
#include "PulseRunFixture.h"

#include "platform/Paths.h"
#include "platform/RecordingSurface.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace pulsetest;

namespace {

// The arrays behind the points: the curves a run packed there.
struct Packed {
    std::vector<float> x, y;
};

class SwvOnInstrument : public PulseOnInstrument {
protected:
    RunResult RunSwv(RunHost& host, float init, float final, float frequency,
                     const std::function<void(CRunEngine&)>& more = {})
    {
        host.onFinished = [this](const CRunEngine& e) {
            const int n = 6 * e.m_nPoints;
            packed.x.assign(e.m_pfX, e.m_pfX + n);
            packed.y.assign(e.m_pfY, e.m_pfY + n);
        };
        return Run(host, 8, init, final, 0.004f, [&](CRunEngine& e) {
            e.m_fAmplitude = 0.025f;
            e.m_fFrequency = frequency;
            if (more) more(e);
        });
    }
    Packed packed;
};

TEST_F(SwvOnInstrument, NetCurrentPeaksAtE0AndTheHalvesArePackedBehindIt)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunSwv(host, -0.1f, 0.5f, 15);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const int n = r.points;
    ASSERT_EQ(n, 150);
    EXPECT_FLOAT_EQ(r.sampleInterval, 0.004f);
    EXPECT_NEAR(r.x[0], -0.096, 1e-6);
    EXPECT_FLOAT_EQ(r.x[149], 0.5f);

    const std::vector<int> w = StartWords(22);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_NEAR(w[0], 32768 - 1210, 1); // Init E - amplitude + Incr E
    EXPECT_NEAR(Long(w, 4), -0.046 / 0.0001 * 65536, 2);
    EXPECT_NEAR(Long(w, 6), 0.05 / 0.0001 * 65536, 2);
    EXPECT_EQ(Long(w, 16), 150);

    // Difference, forward and reverse on the same potentials: the difference (net) current is
    // the forward current (first half) minus the reverse current (second half). The second
    // half lies an amplitude ahead in the scan: on this upward scan it oxidises at E0
    // (positive with the engine's anodic-positive convention) while the first half reduces
    // back, so the difference current has its peak at E0 of the cathodic sign.
    ASSERT_EQ(packed.y.size(), size_t(6 * n));
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(packed.x[size_t(n + i)], r.x[size_t(i)]);
        ASSERT_EQ(packed.x[size_t(2 * n + i)], r.x[size_t(i)]);
        ASSERT_FLOAT_EQ(r.y[size_t(i)], packed.y[size_t(n + i)] - packed.y[size_t(2 * n + i)]);
    }
    const size_t k = size_t(std::min_element(r.y.begin(), r.y.end()) - r.y.begin());
    EXPECT_NEAR(Vertex(r.x, r.y, k), kE0, 0.004);
    EXPECT_LT(r.y[k], -1e-5);
    EXPECT_LT(r.y[k], -20 * *std::max_element(r.y.begin(), r.y.end()));
    EXPECT_LT(packed.y[size_t(n) + k], 0);
    EXPECT_GT(packed.y[size_t(2 * n) + k], 0);

    // The live plot's status line shows the difference current as it is stored: its largest
    // current is the stored peak, with the same sign.
    auto* drawn = dynamic_cast<vnk::RecordingSurface*>(&host.SurfaceInUse());
    ASSERT_NE(drawn, nullptr);
    double shownPeak = 0;
    for (const std::string& t : drawn->Texts()) {
        double e = 0, i = 0;
        if (std::sscanf(t.c_str(), "E = %lfV  i = %lfA", &e, &i) == 2 &&
            std::fabs(i) > std::fabs(shownPeak))
            shownPeak = i;
    }
    EXPECT_NEAR(shownPeak, r.y[k], 1e-3 * std::fabs(r.y[k]));

    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.RecordFloats(), 4);
    ASSERT_EQ(file.records.size(), size_t(n));
    EXPECT_EQ(file.records[k][0], r.x[k]);
    EXPECT_EQ(file.records[k][1], r.y[k]);
    EXPECT_EQ(file.records[k][2], packed.y[size_t(n) + k]);
    EXPECT_EQ(file.records[k][3], packed.y[size_t(2 * n) + k]);
}

// A long scan at 1 mV a step keeps its last step: the instrument is asked for every step of
// the span and the last potential stored is Final E.
TEST_F(SwvOnInstrument, ALongScanStoresEveryStep)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, 8, 0.0f, 2.5f, 0.001f, [](CRunEngine& e) {
        e.m_fAmplitude = 0.025f;
        e.m_fFrequency = 100;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(Long(StartWords(22), 16), 2500);
    ASSERT_EQ(r.points, 2500);
    EXPECT_NEAR(r.x[0], 0.001, 1e-6);
    EXPECT_NEAR(r.x[1249], 1.25, 1e-5);
    EXPECT_FLOAT_EQ(r.x[2499], 2.5f);
}

// The quiet time holds Init E on the scan converter; the start block still carries the first
// half-period's potential, so the waveform is where the potentials say.
TEST_F(SwvOnInstrument, AQuietTimeLeavesTheStartPotentialOfTheBlock)
{
    Start();
    RunHost host;
    const RunResult r = RunSwv(host, -0.1f, 0.5f, 15, [](CRunEngine& e) { e.m_fQuietTime = 0.5f; });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> w = StartWords(22);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_NEAR(w[0], 32768 - 1210, 1); // Init E - amplitude + Incr E
}

TEST_F(SwvOnInstrument, FrequencyAndLinkSpeedChooseTheMode)
{
    struct Case {
        float init, final, frequency;
        bool fast;
        int mode, count, exponent;
    };
    // clang-format off
    const Case cases[] = {
        {0.0f, 0.02f, 15, false, 4, 8333, 0},   // quarter period 16.7 ms: 32-bit sums
        {0.0f, 0.02f, 1000, false, 1, 64, 6},   // instrument averages 2^6 readings
        {0.0f, 0.02f, 1000, true, 3, 125, 0},   // 24-bit sums at 115200 baud
        {0.0f, 0.02f, 20000, false, 0, 1, 0},   // single readings
        {0.02f, 0.0f, 100, false, 4, 1250, 0},  // negative-going
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        if (c.fast) Start({"--baud", "115200"}, true);
        else Start();
        RunHost host;
        const RunResult r = RunSwv(host, c.init, c.final, c.frequency);
        EXPECT_EQ(r.points, 5);
        EXPECT_EQ(r.acqMode, c.mode);
        const std::vector<int> w = StartWords(22);
        ASSERT_EQ(w.size(), 37u);
        EXPECT_EQ(w[19], c.mode);
        EXPECT_EQ(w[21], c.count);
        EXPECT_EQ(w[22], c.exponent);
        if (c.init > c.final) {
            EXPECT_NEAR(w[0], 32768 + (0.02 + 0.025 - 0.004) / 0.0001, 1);
            EXPECT_NEAR(Long(w, 6), -0.05 / 0.0001 * 65536, 2);
            EXPECT_FLOAT_EQ(r.sampleInterval, -0.004f);
            EXPECT_FLOAT_EQ(r.x[4], 0.0f);
        }
        TearDown();
    }
}

// Electrode 2 held at 0 V collects what electrode 1 oxidises: its curve is the mean of its
// two readings, and six curves are packed.
TEST_F(SwvOnInstrument, SecondElectrodeShowsTheMeanOfItsReadings)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunSwv(host, -0.1f, 0.5f, 15, [](CRunEngine& e) {
        e.m_bE2On = 1;
        e.m_fSecondE = e.m_fStepE[1] = 0;
    });
    const int n = r.points;
    ASSERT_EQ(n, 150);
    EXPECT_EQ(StartWords(22)[19], 24);
    for (int i = 0; i < n; ++i) {
        ASSERT_EQ(packed.x[size_t(5 * n + i)], r.x[size_t(i)]);
        const double mean = (double(packed.y[size_t(4 * n + i)]) + packed.y[size_t(5 * n + i)]) / 2;
        ASSERT_NEAR(packed.y[size_t(3 * n + i)], mean, 1e-6 * std::fabs(mean) + 1e-15);
    }
    // The collector reduces: a cathodic (negative) current while electrode 1 oxidises.
    EXPECT_LT(packed.y[size_t(3 * n + n - 1)], -1e-7);
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.RecordFloats(), 7);
    ASSERT_EQ(file.records.size(), size_t(n));
    EXPECT_EQ(file.records[10][4], packed.y[size_t(3 * n + 10)]);
}

} // namespace
