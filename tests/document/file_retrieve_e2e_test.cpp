// Retrieve of a cyclic voltammogram run against vnk-instrument: the retrieve file the run
// wrote as it went gives back exactly the run's points, by command and in a new document.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using RetrieveOnInstrument = vnk::test::DocumentOnInstrument;

TEST_F(RetrieveOnInstrument, RetrievedDataEqualTheRunsPoints)
{
    StartFound(vnk::test::CellOptions());
    ASSERT_TRUE(doc->IsUsable());

    vnk::test::PointRunAt(false);
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = host.Run([](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = TECH_CV;
        e.m_fInitE = 0;
        e.m_fHighE = 0.3f;
        e.m_fLowE = -0.3f;
        e.m_fScanRate = 0.2f;
        e.m_fSampleInterval2 = 0.002f;
        e.m_fSegments = e.m_fCycles = 2;
        e.m_fInitPN = 1;
        e.m_fSensitivity = 1e-5f;
        e.m_nSensIndex = 4;
        e.m_fQuietTime = 0;
        e.m_link.OpenPort();
    });
    ResetRunGlobals();
    CloseComPort();
    ASSERT_EQ(r.returned, 1);
    ASSERT_GT(r.points, 100);

    boxes.Clear();
    doc->OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    auto same = [&](CRoDoc& d) {
        EXPECT_EQ(d.m_strDataTitle, "Retrieval Unsaved");
        EXPECT_EQ(d.m_nDataTechnique, TECH_CV);
        EXPECT_FLOAT_EQ(d.m_fDataHighE, 0.3f);
        EXPECT_FLOAT_EQ(d.m_fDataScanRate, 0.2f);
        ASSERT_EQ(d.m_nDataPoints, r.points);
        for (int i = 0; i < r.points; ++i) {
            ASSERT_EQ(d.m_pfX[i], r.x[size_t(i)]) << i;
            ASSERT_EQ(d.m_pfY[i], r.y[size_t(i)]) << i;
        }
    };
    same(*doc);
    // A new document retrieves the last run by itself while the option is on (kept in the
    // settings file that the new document reads).
    doc->WriteConfig(false);
    auto fresh = std::make_unique<CRoDoc>();
    same(*fresh);
}

} // namespace
