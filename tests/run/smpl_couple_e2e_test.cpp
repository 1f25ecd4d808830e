// The sampling scheme on the emulated couple after runs at other potentials: with the cell on
// at -0.4 V for the run's set-up and then sampled for 0.88 ms, each point reads the current of
// the whole history since the solution was fresh (support/DiffusionHistory.h): a fresh
// solution's trace of O reduced, less of it after a run at -2 V left the layer all R, and after
// a run at +2 V the reduction of the oxidised layer that run left, 2.8 uA (over 100 times the
// fresh solution's) and all but flat over the short scheme, as the couple's diffusion gives it.
#include "run/CRunEngine.h"

#include "support/CoupleHistory.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kSpeed = 25; // InstrumentTest::StartCell's

class SamplingAfterRuns : public vnk::test::InstrumentTest {};

TEST_F(SamplingAfterRuns, EachPointReadsTheCurrentOfTheCouplesHistory)
{
    float fresh = 0; // the fresh solution's reading
    for (const float before : {0.0f, 2.0f, -2.0f}) {
        SCOPED_TRACE(before);
        StartCell();       // a fresh solution
        if (before != 0) { // an i-t of 0.5 s at that potential
            RunHost host;
            const RunResult r = host.Run([&](CRunEngine& e) {
                vnk::test::RedoxCvParameters(e);
                e.m_bCheckConnection = 0;
                e.m_nTechnique = 11;
                e.m_fInitE = before;
                e.m_fRunTime = 0.5f;
                e.m_fSampleInterval = 0.01f;
                e.m_fQuietTime = 0;
                e.m_fSensitivity = 1e-3f;
                e.m_nSensIndex = 2;
                e.m_link.OpenPort();
            });
            ASSERT_EQ(r.returned, 1);
        }
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            e.m_nModel = 2;
            e.m_nTechnique = 38;
            e.m_nSamplingPoints = 88;
            e.m_fSampleInterval = 1e-5f;
            e.m_fFrequency = 1000;
            e.m_fAmplitude = 0; // the generator off: the cell held at Init E
            e.m_fInitE = -0.4f;
            e.m_nSensIndex = 5; // 1e-5 A/V
            e.m_nSmplGain0 = 1; // and stage A's x10: 1e-6 A per volt
            e.m_nSiMode = 0;    // the current
            e.m_link.OpenPort();
        });
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 88);
        couple::DiffusionHistory exact;
        ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 99, kSpeed, exact));
        const double lsb = 10.0 / 32768;
        double t = 0;
        for (int k = 0; k < r.points; ++k) {
            exact.Hold(-0.4, r.x[size_t(k)] - t);
            t = r.x[size_t(k)];
            const double want = exact.Current() / 1e-6; // the current output's volts
            EXPECT_NEAR(r.y[size_t(k)], want, 0.01 * std::fabs(want) + lsb) << "t = " << t;
        }
        if (before == 0) fresh = r.y[0];
        if (before > 0) {
            EXPECT_LT(r.y[0], 20 * fresh) << "the oxidised layer reduced";
        }
    }
}

} // namespace
