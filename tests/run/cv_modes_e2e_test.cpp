// The one-channel sweep in each acquisition mode against vnk-instrument: the mode the rate,
// interval and link speed choose, the adjusted rate and interval the document then keeps,
// the point counts, and Final E ending the last segment.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using vnk::test::InstrumentProcess;

namespace {

class CvModesOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    RunResult Run(const std::function<void(CRunEngine&)>& more)
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 0;
            e.m_fInitE = 0;
            e.m_fHighE = 0.5f;
            e.m_fLowE = -0.5f;
            e.m_fSegments = e.m_fCycles = 2;
            e.m_fInitPN = 1;
            e.m_fSensitivity = 1e-5f;
            e.m_nSensIndex = 4;
            e.m_fQuietTime = 0;
            more(e);
            e.m_link.OpenPort();
        });
    }
};

TEST_F(CvModesOnInstrument, ModesByRateIntervalAndLinkSpeed)
{
    struct Case {
        float rate, interval;
        int autoSens;
        int mode;
        float scanRate, sampleInterval;
        int points;
    };
    // 19200 baud: 0.5001 V/s and 500 points/s in real time.
    // clang-format off
    const Case cases[] = {
        {0.3f, 0.001f, 0, 2, 0.3f, 0.001f, 1500},     // one word per millivolt
        {0.6f, 0.002f, 0, 3, 0.6f, 0.002f, 750},      // 300 points/s: one word per point
        {0.7f, 0.001f, 0, 1, 0.7f, 0.001f, 1500},     // 700 points/s: stored
        {0.1f, 0.001f, 1, 14, 0.1f, 0.001f, 1500},    // automatic sensitivity
        {0.1f, 0.0015f, 0, 4, 0.1f, 0.001f, 1500},    // an exact half millivolt goes down
        {0.1f, 0.0016f, 0, 4, 0.1f, 0.002f, 750},
        {700, 0.001f, 0, 0, 800, 0.001f, 1500},       // the fast band's nominal rate
        {25000, 0.001f, 0, 0, 20000, 0.02f, 75},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.rate << " V/s, " << c.interval << " V, autosens " << c.autoSens);
        const RunResult r = Run([&](CRunEngine& e) {
            e.m_fScanRate = c.rate;
            e.m_fSampleInterval2 = c.interval;
            e.m_bAutoSens = c.autoSens;
        });
        ASSERT_EQ(r.returned, 1) << (boxes.Texts().empty() ? "" : boxes.Texts().back());
        EXPECT_EQ(r.acqMode, c.mode);
        EXPECT_FLOAT_EQ(r.scanRate, c.scanRate);
        EXPECT_FLOAT_EQ(r.sampleInterval, c.sampleInterval);
        EXPECT_FLOAT_EQ(r.highE, 0.5f);
        EXPECT_FLOAT_EQ(r.lowE, -0.5f);
        ASSERT_EQ(r.points, c.points);
        // The couple's anodic wave is there on the way up.
        EXPECT_GT(*std::max_element(r.y.begin(), r.y.end()), 5e-6);
    }
}

TEST_F(CvModesOnInstrument, FinalEEndsTheLastSegmentOnTheWayDown)
{
    const RunResult r = Run([](CRunEngine& e) {
        e.m_fScanRate = 0.2f;
        e.m_fSampleInterval2 = 0.001f;
        e.m_fSegments = e.m_fCycles = 3;
        e.m_fInitPN = 0;
        e.m_bFinalEEnabled = 1;
        e.m_fFinalE = 0.2f;
    });
    ASSERT_EQ(r.returned, 1);
    // Down to -0.5, up to 0.5, down to Final E: 500 + 1000 + 300 points.
    ASSERT_EQ(r.points, 1800);
    EXPECT_NEAR(r.x.back(), 0.201, 1e-4);
    EXPECT_NEAR(*std::min_element(r.x.begin(), r.x.end()), -0.5, 1e-4);
}

} // namespace
