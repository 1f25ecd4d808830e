// Differential pulse voltammetry against vnk-instrument's redox couple: the pulse start
// block of command 19, the points and potentials, the peak of the couple for both signs of
// the amplitude, electrode 2 beside electrode 1, the retrieve records, a stop.
#include "PulseRunFixture.h"

#include "control/RunRequests.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/TempFolder.h"

#include <algorithm>

using namespace pulsetest;

namespace {

// The timer of four words (reload, mode, divider low and high) as seconds.
double TimerSeconds(const std::vector<int>& w, int first)
{
    const double base = 65536.0 - w[size_t(first - 1)];
    const int mode = w[size_t(first)];
    const double d = std::max<int32_t>(1, Long(w, first + 2));
    return (mode == 0 ? base : mode == 1 ? 12 * base : mode == 2 ? d * base : 12 * d * base) / 1e8;
}

// The mean Cottrell current over the sampling window that ends a pulse of width t.
double SampledCottrell(double t, double window)
{
    const double a = t - window;
    return Cottrell(1) * 2 * (std::sqrt(t) - std::sqrt(a)) / window;
}

class DpvOnInstrument : public PulseOnInstrument {
protected:
    RunResult RunDpv(RunHost& host, float init, float final, float amplitude,
                     const std::function<void(CRunEngine&)>& more = {})
    {
        return Run(host, 6, init, final, 0.004f, [&](CRunEngine& e) {
            e.m_fAmplitude = amplitude;
            e.m_fPulseWidth = 0.05f;
            e.m_fSampleWidth = 0.0167f;
            e.m_fPulsePeriod = 0.2f;
            if (more) more(e);
        });
    }
};

TEST_F(DpvOnInstrument, PulseBlockPointsAndThePeakOfTheCouple)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunDpv(host, -0.1f, 0.5f, 0.025f);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(r.points, 150);
    EXPECT_FLOAT_EQ(r.sampleInterval, 0.004f);
    EXPECT_NEAR(r.x[0], -0.096, 1e-6);
    EXPECT_NEAR(r.x[149], 0.5, 1e-6);

    const std::vector<int> w = StartWords(19);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_NEAR(w[0], 32768 - 960, 1);                   // the first base, Init E + Incr E
    EXPECT_NEAR(Long(w, 5), 0.025 / 0.0001 * 65536, 2);  // the pulse
    EXPECT_NEAR(Long(w, 3), -0.021 / 0.0001 * 65536, 2); // back to the next base
    EXPECT_NEAR(TimerSeconds(w, 9), 0.15, 1e-5);         // between the pulses
    EXPECT_NEAR(TimerSeconds(w, 13), 0.05, 1e-5);        // the pulse
    EXPECT_EQ(w[16], 150);
    EXPECT_EQ(w[19], 4); // 8350 conversions: 32-bit sums
    EXPECT_EQ(w[20], 0); // differential form
    EXPECT_EQ(w[21], 8350);
    EXPECT_EQ(w[22], 0);

    // An anodic peak half an amplitude before E0, 90 mV wide at half height, as high as
    // the Cottrell difference of the pulse gives.
    const size_t k = size_t(std::max_element(r.y.begin(), r.y.end()) - r.y.begin());
    EXPECT_NEAR(Vertex(r.x, r.y, k), kE0 - 0.0125, 0.004);
    EXPECT_GT(HalfWidth(r.x, r.y, k), 0.086);
    EXPECT_LT(HalfWidth(r.x, r.y, k), 0.100);
    const double sigma = std::exp(0.025 / 2 / ThermalVolts());
    const double expected = SampledCottrell(0.05, 0.0167) * (sigma - 1) / (sigma + 1);
    EXPECT_NEAR(r.y[k], expected, 0.15 * expected);

    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.RecordFloats(), 2);
    ASSERT_EQ(file.records.size(), size_t(r.points));
    for (size_t i = 0; i < file.records.size(); ++i) {
        ASSERT_EQ(file.records[i][0], r.x[i]);
        ASSERT_EQ(file.records[i][1], r.y[i]);
    }
}

// The quiet time holds Init E on the scan converter; the start block still carries the first
// base potential.
TEST_F(DpvOnInstrument, AQuietTimeLeavesTheStartPotentialOfTheBlock)
{
    Start();
    RunHost host;
    const RunResult r =
        RunDpv(host, -0.1f, 0.5f, 0.025f, [](CRunEngine& e) { e.m_fQuietTime = 0.5f; });
    ASSERT_EQ(r.returned, 1);
    const std::vector<int> w = StartWords(19);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_NEAR(w[0], 32768 - 960, 1); // Init E + Incr E
}

// Cathodic pulses on a positive-going scan: the difference is negated with the amplitude,
// so the peak keeps its sign and moves half an amplitude past E0.
TEST_F(DpvOnInstrument, NegativeAmplitudeKeepsThePeakSignAndMovesIt)
{
    Start();
    RunHost host;
    const RunResult r = RunDpv(host, -0.1f, 0.5f, -0.025f);
    ASSERT_EQ(r.points, 150);
    const std::vector<int> w = StartWords(19);
    EXPECT_NEAR(Long(w, 5), -0.025 / 0.0001 * 65536, 2);
    EXPECT_NEAR(Long(w, 3), 0.029 / 0.0001 * 65536, 2);
    const size_t k = size_t(std::max_element(r.y.begin(), r.y.end()) - r.y.begin());
    EXPECT_NEAR(Vertex(r.x, r.y, k), kE0 + 0.0125, 0.004);
    EXPECT_GT(r.y[k], -5 * *std::min_element(r.y.begin(), r.y.end()));
}

TEST_F(DpvOnInstrument, NegativeGoingScanStepsDownAndEndsOnFinalE)
{
    Start();
    RunHost host;
    const RunResult r = RunDpv(host, 0.0f, -0.5f, 0.05f, [](CRunEngine& e) {
        e.m_fPulsePeriod = 0.02f;
        e.m_fPulseWidth = 0.005f;
        e.m_fSampleWidth = 0.002f;
    });
    ASSERT_EQ(r.points, 125);
    EXPECT_FLOAT_EQ(r.sampleInterval, -0.004f);
    EXPECT_NEAR(r.x[0], -0.004, 1e-6);
    EXPECT_FLOAT_EQ(r.x[124], -0.5f);
    const std::vector<int> w = StartWords(19);
    EXPECT_NEAR(Long(w, 5), -0.05 / 0.0001 * 65536, 2);
    EXPECT_NEAR(Long(w, 3), 0.046 / 0.0001 * 65536, 2);
    EXPECT_EQ(w[19], 4); // 1000 conversions
    EXPECT_EQ(w[21], 1000);
}

// Electrode 2 collects at 0 V what electrode 1 oxidises: four sums per point, its own
// difference current of the opposite sign, behind channel 1 on the same potentials.
TEST_F(DpvOnInstrument, SecondElectrodeCollectsBesideTheFirst)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = RunDpv(host, -0.1f, 0.5f, 0.025f, [](CRunEngine& e) {
        e.m_bE2On = 1;
        e.m_fSecondE = e.m_fStepE[1] = 0;
    });
    ASSERT_EQ(r.points, 150);
    EXPECT_EQ(StartWords(19)[19], 24);
    ASSERT_EQ(r.x2.size(), r.x.size());
    for (size_t i = 0; i < r.x.size(); ++i) ASSERT_EQ(r.x2[i], r.x[i]);
    const size_t k = size_t(std::max_element(r.y.begin(), r.y.end()) - r.y.begin());
    EXPECT_LT(r.y2[k], -0.05 * r.y[k]);
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    EXPECT_EQ(file.header.RecordFloats(), 3);
    ASSERT_EQ(file.records.size(), size_t(r.points));
    EXPECT_EQ(file.records[k][2], r.y2[k]);
}

TEST_F(DpvOnInstrument, StopKeepsThePointsAndAbortsOnTheWire)
{
    Start();
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 40) g_bStopRequest = 1;
    };
    const RunResult r = RunDpv(host, -0.1f, 0.5f, 0.025f);
    EXPECT_TRUE(r.stopped);
    EXPECT_GE(r.points, 40);
    EXPECT_LT(r.points, 150);
    EXPECT_NEAR(r.x.back(), -0.1 + 0.004 * r.points, 1e-5);
    // Two abort bytes: the stream takes the first, the idle instrument sees the second.
    int aborts = 0;
    for (const auto& e : instrument->Trace())
        if ((e.kind == "STREAM" || e.kind == "BYTE") && e.Field("rx") == "1B") ++aborts;
    EXPECT_EQ(aborts, 2);
}

} // namespace
