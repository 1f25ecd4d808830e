// Long cyclic voltammograms against vnk-instrument: tens of segments of a thousand points
// each keep every reading, each stored at its own potential on the triangle between the
// vertices, however many steps the sweep has taken.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

class LongCvOnInstrument : public vnk::test::InstrumentTest {};

// The potential of reading k of a sweep from 0.5 V down to -0.5 V and back, 1 mV a reading:
// the triangle folded from the distance swept, k mV.
double TrianglePotential(int k)
{
    const int along = k % 2000; // one way down, one way up
    return along <= 1000 ? 0.5 - 0.001 * along : -0.5 + 0.001 * (along - 1000);
}

TEST_F(LongCvOnInstrument, EveryReadingIsKeptAtItsPotential)
{
    StartCell({"--speed", "200"}, true);
    for (int segments : {40, 70}) {
        SCOPED_TRACE(segments);
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 0;
            e.m_fInitE = e.m_fHighE = 0.5f;
            e.m_fLowE = -0.5f;
            e.m_fInitPN = 0;
            e.m_fScanRate = 1.0f;
            e.m_fSampleInterval2 = 0.001f;
            e.m_fSegments = e.m_fCycles = float(segments);
            e.m_fSensitivity = 1e-5f;
            e.m_nSensIndex = 4;
            e.m_fQuietTime = 0;
            e.m_link.OpenPort();
        });
        ASSERT_EQ(r.returned, 1) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
        ASSERT_EQ(r.points, 1000 * segments);
        int wrong = 0, first = -1;
        for (int k = 0; k < r.points; ++k)
            if (std::fabs(r.x[size_t(k)] - TrianglePotential(k)) > 1e-6) {
                if (first < 0) first = k;
                ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "from reading " << first << ": " << r.x[size_t(first)] << " V, not "
                            << TrianglePotential(first) << " V";
    }
}

} // namespace
