// Two-channel i-t through the serial link to vnk-instrument's redox couple: the auxiliary
// voltage beside the Cottrell decay in the summed mode, the second electrode's current in a
// fast run, both series behind each other on the same times.
#include "run/CRunEngine.h"

#include "run/CellRunTest.h"
#include "support/CoupleHistory.h"
#include "support/EmulatedCouple.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ItDualOnInstrument : public CellRunTest {
protected:
    void SetUp() override { Start(); }
    RunResult RunDual(float interval, float runTime, bool aux)
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0; // the cell rests far from the run's potential
            e.m_nTechnique = 11;
            e.m_fInitE = 0.5f;
            e.m_fSampleInterval = interval;
            e.m_fRunTime = runTime;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_fSensitivity2 = 1e-5f;
            e.m_nSensIndex2 = 4;
            e.m_bAuxRecording = aux;
            e.m_bI2On = !aux;
            e.m_fSecondE = 0;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(ItDualOnInstrument, TheAuxiliaryVoltageIsRecordedBesideTheCurrent)
{
    const RunResult r = RunDual(0.05f, 2, true);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(r.acqMode, 24); // 32-bit sums over the interval less eight dead times
    ASSERT_EQ(r.points, 40);
    ASSERT_EQ(r.x2.size(), 40u);
    for (int k : {0, 19, 39}) {
        SCOPED_TRACE(k);
        // The Cottrell decay since the cell went on at 0.5 V (--speed 25).
        couple::Superposition exact;
        ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 26, 25, exact));
        EXPECT_NEAR(r.y[k], exact.Current(r.x[k]), 0.05 * exact.Current(r.x[k]));
        EXPECT_NEAR(r.y2[k], 0.5, 0.002); // the follower carries electrode 1's potential
        EXPECT_FLOAT_EQ(r.x2[k], r.x[k]);
    }
    const auto w = StartBlock(26);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[34], 2);
    EXPECT_EQ(w[19], 24);
    // 0.05 s less 4.8 ms holds two 60 Hz periods: 16666 conversions.
    EXPECT_EQ(w[21] + 65536 * w[22], 16666);
}

TEST_F(ItDualOnInstrument, TheSecondElectrodeCollectsInAFastRun)
{
    const RunResult r = RunDual(0.002f, 1, false);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.acqMode, 21);
    ASSERT_EQ(r.points, 500);
    ASSERT_EQ(r.y2.size(), 500u);
    EXPECT_FLOAT_EQ(r.x2[499], r.x[499]);
    // Electrode 2 at 0 V reduces part of what electrode 1 oxidises: a cathodic current.
    EXPECT_LT(r.y2[499], 0);
    EXPECT_GT(r.y[499], 0);
    const auto w = StartBlock(26);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[34], 1);
}

} // namespace
