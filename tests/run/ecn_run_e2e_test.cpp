// Electrochemical noise against vnk-instrument's resistor cell resting at 0.25 V: the start
// block of the summed readings, the run ended by time with the abort byte, the current
// noise, the open-circuit potential cancelled ahead of the potential gain, both quantities.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

using vnk::test::Select;

namespace {

struct Spread {
    double mean = 0, rms = 0;
};
Spread Of(const std::vector<float>& v)
{
    Spread s;
    for (float x : v) s.mean += x;
    s.mean /= double(v.size());
    for (float x : v) s.rms += (x - s.mean) * (x - s.mean);
    s.rms = std::sqrt(s.rms / double(v.size()));
    return s;
}

class NoiseOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override
    {
        StartInstrument({"--resistor", "10000", "--ocp", "0.25", "--speed", "25"});
        vnk::test::PointRunAt(false);
    }
    RunResult Run(RunHost& host, int mode, float interval, float runTime, int gainIndex = 0)
    {
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 37;
            e.m_nNoiseMode = mode;
            e.m_nSensIndex2 = gainIndex;
            e.m_fSampleInterval = interval;
            e.m_fRunTime = runTime;
            e.m_fQuietTime = 0;
            e.m_bCathodicPositive = 1;
            e.m_bCheckConnection = 0; // the cell rests at 0.25 V, not at Init E
            e.m_fSensitivity = 1e-8f;
            e.m_nSensIndex = 7;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(NoiseOnInstrument, CurrentNoiseUntilTheRunTimeHasPassed)
{
    RunHost host;
    const RunResult r = Run(host, 0, 0.05f, 10);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(r.points, 200);
    EXPECT_NEAR(r.x[0], 0.05, 1e-6);
    EXPECT_NEAR(r.x[199], 10.0, 1e-4);
    // A few nanoamperes around zero.
    const Spread s = Of(r.y);
    EXPECT_LT(std::fabs(s.mean), 0.5e-9);
    EXPECT_GT(s.rms, 1e-9);
    EXPECT_LT(s.rms, 4e-9);
    // The host ended the stream when the time was up.
    int aborts = 0;
    for (const auto& e : Select(instrument->Trace(), "STREAM"))
        if (e.Field("rx") == "1B") ++aborts;
    EXPECT_GE(aborts, 1);
    const std::vector<int> w = LastFrame(30);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[19], 5); // 40-bit sums
    EXPECT_EQ(w[20], 0); // the current
    // (0.05 - 8 x 0.0006 - 0.0003) / 2 us conversions per reading.
    EXPECT_NEAR(w[21] + 65536 * w[22], 22450, 1);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 48).empty());
}

TEST_F(NoiseOnInstrument, PotentialNoiseAroundTheCancelledRestPotential)
{
    RunHost host;
    const RunResult r = Run(host, 1, 1.0f, 4, 3);
    ASSERT_EQ(r.points, 4);
    // x1000: the potential's noise of tens of microvolts, the rest potential cancelled.
    const Spread s = Of(r.y);
    EXPECT_LT(std::fabs(s.mean), 1e-4);
    const std::vector<int> w = LastFrame(30);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[20], 1);
    EXPECT_EQ(w[21], 38698); // 1 s: 497450 conversions
    EXPECT_EQ(w[22], 7);
    // The rest potential of 0.25 V read on the potential input, cancelled after the first
    // x10 stage: the aux converter at ten times it; all three stages on.
    const auto aux = Select(instrument->Trace(), "CMD", 11);
    ASSERT_GE(aux.size(), 2u);
    bool offset = false;
    for (const auto& a : aux)
        offset = offset || std::abs(a.Words()[0] - (32768 + int(2.5 * 32767 / 10 / 1.02564))) <= 1;
    EXPECT_TRUE(offset);
    const auto gains = Select(instrument->Trace(), "CMD", 8);
    bool allStages = false;
    for (const auto& g : gains) allStages = allStages || g.Words() == std::vector<int>{1, 1, 1};
    EXPECT_TRUE(allStages);
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 48).empty());
}

TEST_F(NoiseOnInstrument, BothQuantitiesSideBySide)
{
    RunHost host;
    const RunResult r = Run(host, 2, 0.1f, 5);
    ASSERT_EQ(r.points, 50);
    ASSERT_EQ(r.x2.size(), 50u);
    EXPECT_EQ(r.x2, r.x);
    EXPECT_LT(Of(r.y).rms, 4e-9);
    // The potential at gain 1: the rest cancelled to within the noise and a converter step.
    EXPECT_LT(std::fabs(Of(r.y2).mean), 1e-3);
    EXPECT_EQ(LastFrame(30)[20], 2);
    EXPECT_FALSE(Select(instrument->Trace(), "CMD", 5).empty());
}

} // namespace
