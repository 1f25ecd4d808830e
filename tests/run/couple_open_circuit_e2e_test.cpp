// Runs of the emulated couple after the cell was off, against the exact solution of
// semi-infinite diffusion for the whole history the instrument's trace shows (the cell held
// at each potential while on, at open circuit with no current while off:
// support/DiffusionHistory.h): an open circuit potential - time after a run reads the
// surface the run left relaxing towards the bulk, and a run after the cell was off for
// seconds meets the layer that relaxation left, whatever the time off.
#include "run/CRunEngine.h"

#include "support/CoupleHistory.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr double kSpeed = 25; // InstrumentTest::StartCell's

class CoupleAfterOpenCircuit : public vnk::test::InstrumentTest {
protected:
    // i-t at e for runTime s, a reading each `interval` s, no quiet time.
    RunResult RunIt(float e, float runTime, float interval)
    {
        RunHost host;
        return host.Run([&](CRunEngine& en) {
            vnk::test::RedoxCvParameters(en);
            en.m_bCheckConnection = 0;
            en.m_nTechnique = 11;
            en.m_fInitE = e;
            en.m_fRunTime = runTime;
            en.m_fSampleInterval = interval;
            en.m_fQuietTime = 0;
            en.m_fSensitivity = 1e-5f;
            en.m_nSensIndex = 4;
            en.m_bCathodicPositive = 0;
            en.m_link.OpenPort();
        });
    }
    static void Off(double seconds)
    {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds / kSpeed));
    }
};

// 2.3 s at 0.5 V, then OCP-t: the oxidised surface relaxing towards the bulk, 0.186 V at
// 0.1 s and 0.16 V at 21 s, not the bulk's 0.05 V.
TEST_F(CoupleAfterOpenCircuit, OcptReadsTheSurfaceTheRunBeforeLeftRelaxing)
{
    StartCell();
    ASSERT_EQ(RunIt(0.5f, 2.3f, 0.01f).returned, 1);
    RunHost host;
    const RunResult r = host.Run([&](CRunEngine& e) {
        vnk::test::RedoxCvParameters(e);
        e.m_nTechnique = 26;
        e.m_fSampleInterval = 0.1f;
        e.m_fRunTime = 21;
        e.m_fHighE = 1;
        e.m_fLowE = -1;
        e.m_link.OpenPort();
    });
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.points, 210);
    couple::DiffusionHistory exact;
    ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 26, kSpeed, exact));
    double t = 0;
    for (int k = 0; k < r.points; ++k) {
        exact.Open(r.x[size_t(k)] - t);
        t = r.x[size_t(k)];
        EXPECT_NEAR(r.y[size_t(k)], exact.Potential(), 0.001) << "t = " << t;
    }
    EXPECT_GT(r.y[209], couple::kRest + 0.1) << "not the bulk's rest";
}

// 2 s at the limit, the cell off (the runs' end and start, about 10 s at --speed 25, and a
// pause of 0 or 20 s beside), then i-t at 0 V: the reduction of what the layer still holds,
// within 1 % of the exact current from the first reading, on either side of the 12.7 s
// after which the couple once snapped back to the bulk.
TEST_F(CoupleAfterOpenCircuit, ARunAfterTheCellWasOffMeetsTheRelaxedLayer)
{
    for (const double off : {0.0, 20.0}) {
        SCOPED_TRACE(off);
        instrument.reset();
        StartCell();
        ASSERT_EQ(RunIt(0.5f, 2, 0.01f).returned, 1);
        Off(off);
        const RunResult r = RunIt(0, 0.5f, 0.01f);
        ASSERT_EQ(r.returned, 1);
        ASSERT_GE(r.points, 40);
        couple::DiffusionHistory exact;
        ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 26, kSpeed, exact));
        const double lsb = 10 * 1e-5 / 32768;
        double t = 0;
        for (int k = 0; k < r.points; ++k) {
            exact.Hold(0, r.x[size_t(k)] - t);
            t = r.x[size_t(k)];
            EXPECT_NEAR(r.y[size_t(k)], exact.Current(), 0.01 * std::fabs(exact.Current()) + lsb)
                << "t = " << t;
        }
        EXPECT_LT(r.y[0], -1e-6) << "the layer's O reduced";
    }
}

} // namespace
