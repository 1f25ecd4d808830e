// Potentiometric stripping on the README's couple through the serial link: a deposition above
// the metal's couple plates nothing and leaves none of an earlier run's deposit (the metal
// dissolves at that potential), so the stripping starts where the deposition held the
// electrode and the solution's 2 uA of oxidant charges the bare electrode's 1 uF from there:
// E(t) = E_deposition + 2 V/s t, up to Final E, where the instrument ends the run.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <string>

using vnk::test::Select;

namespace {

class PsaOnCouple : public vnk::test::InstrumentTest {
protected:
    RunResult Run(float depositionE, float depositionTime, int stopAfter)
    {
        g_bStopRequest = 0;
        RunHost host;
        host.onPump = [stopAfter](const CRunEngine& e) {
            if (e.m_nPoints > stopAfter) g_bStopRequest = 1;
        };
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 16;
            e.m_fDepositionE = depositionE;
            e.m_fDepositionTime = depositionTime;
            e.m_fFinalE = 0.5f;
            e.m_fCathodicCurrent = 0; // zero-current stripping
            e.m_fQuietTime = 0;
            e.m_fSampleInterval = 0.01f;
            e.m_fSensitivity = 1e-5f;
            e.m_nSensIndex = 4;
            e.m_link.OpenPort();
        });
    }
    double LastDeposit() const
    {
        const auto strip = Select(instrument->Trace(), "STRIP");
        return strip.empty() ? -1 : std::stod(strip.back().Field("deposit"));
    }
};

TEST_F(PsaOnCouple, ADepositionAtZeroVoltsStripsFromZeroVoltsWhateverWasPlatedBefore)
{
    StartInstrument({"--redox", "--conc", "2.5e-7", "--speed", "5"});
    vnk::test::PointRunAt(false);
    // An earlier run plated metal at -1 V and was stopped as its stripping began.
    const RunResult first = Run(-1.0f, 1, 2);
    ASSERT_TRUE(first.stopped);
    EXPECT_GT(LastDeposit(), 5e-6);

    const RunResult r = Run(0.0f, 3, 1000);
    ASSERT_EQ(r.returned, 1);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(LastDeposit(), 0);
    ASSERT_GT(r.points, 20);
    for (int k = 0; k < r.points - 1; ++k)
        ASSERT_NEAR(r.y[size_t(k)], 2.0 * r.x[size_t(k)], 0.003) << "t = " << r.x[size_t(k)];
    EXPECT_NEAR(r.y[0], 0.020, 0.003);
    EXPECT_NEAR(r.x.back(), 0.25, 0.015); // at Final E
}

} // namespace
