// The emulated couple remembers what the cell was given before a stream: a quiet time, the
// cell held on, a potential set before the start. Each run reads against the exact solution
// of the whole history the instrument's trace shows (support/CoupleHistory.h): the Cottrell
// currents of every step since the cell went on, the quiet time's among them.
#include "run/CRunEngine.h"

#include "support/CoupleHistory.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class CoupleMemory : public vnk::test::InstrumentTest {};

// i-t at 0.5 V (the diffusion limit) after 2 s of quiet time there: the first reading is
// the Cottrell current of a cell held 2 s and more, 8.6e-6 A at 1 mM, not the 1.2e-4 A of a
// fresh step 10 ms old. A chronoamperogram from Init 0.5 V whose first step goes to -0.1 V:
// the quiet time oxidised the layer, the step reduces it back, a cathodic current the
// history gives where a couple at the bulk would read nothing.
TEST_F(CoupleMemory, ARunReadsTheHistoryItsQuietTimeGaveTheCouple)
{
    struct Case {
        const char* name;
        int technique, startCode;
        float interval, length;
    };
    for (const Case c : {Case{"i-t", 11, 26, 0.01f, 0.5f}, Case{"CA", 4, 16, 0.001f, 0.5f}}) {
        SCOPED_TRACE(c.name);
        StartInstrument({"--redox"}); // a fresh solution for each run
        vnk::test::PointRunAt(false);
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0;
            e.m_nTechnique = c.technique;
            e.m_fInitE = e.m_fHighE = e.m_fFinalE = 0.5f;
            e.m_fLowE = -0.1f;
            e.m_fInitPN = 0; // the first step goes negative
            e.m_fSegments = e.m_fCycles = 1;
            e.m_fPulseWidth = c.length;
            e.m_fRunTime = c.length;
            e.m_fSampleInterval = e.m_fSampleInterval2 = c.interval;
            e.m_fQuietTime = 2;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_bCathodicPositive = 0;
            e.m_link.OpenPort();
        });
        ASSERT_EQ(r.returned, 1);
        ASSERT_GE(r.points, 10);
        couple::Superposition exact;
        ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), c.startCode, 1.0, exact));
        if (c.technique == 4) exact.StepTo(0, -0.1);
        const double lsb = 10 * 1e-4 / 32768;
        // A chronoamperogram's readings at 1 ms are the instrument's averaged words: the mean
        // over their word-22 conversions of 2 us at each interval's end.
        const std::vector<int> w = LastFrame(16);
        const double window =
            c.technique == 4 && w.size() == 37 && w[19] % 10 == 1 ? w[21] * 2e-6 : 0;
        for (int k = 0; k < r.points; ++k) {
            const double t = r.x[size_t(k)];
            if (t < 0.001 - 1e-9) continue;
            const double want = window > 0 ? exact.Mean(t, window) : exact.Current(t);
            EXPECT_NEAR(r.y[size_t(k)], want, 0.01 * std::fabs(want) + lsb) << "t = " << t;
        }
        if (c.technique == 11) { // a cell held 2 s and more, not a step 10 ms old
            EXPECT_LT(r.y[0], couple::Cottrell(2.0) * 1.01);
            EXPECT_LT(r.y[0], 0.1 * couple::Cottrell(0.01));
        }
    }
}

} // namespace
