// File > Retrieve after a chronopotentiometry run that held at its limits: the window takes up
// the potentials and, behind them, the hold currents, as the run stored them.
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/RunHost.h"
#include "support/SameBits.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CpRetrieve, RetrieveTakesUpThePotentialsAndTheHoldCurrentsBehindThem)
{
    vnk::test::GuiSession s({"--redox", "--speed", "4"});
    ASSERT_TRUE(s.Started()) << s.Error();
    g_bRetrieveEnabled = 1;
    // By time: a 0.2 s hold at Low E, 0.5 s anodic, a 1 s hold at High E, 0.5 s cathodic.
    RunHost host;
    int n = 0, m = 0;
    std::vector<float> x, y;
    host.onFinished = [&](const CRunEngine& e) {
        n = e.m_nPoints;
        m = e.m_nAuxPoints;
        x.assign(e.m_pfX, e.m_pfX + n + m);
        y.assign(e.m_pfY, e.m_pfY + n + m);
    };
    const RunResult r = host.Run([](CRunEngine& e) {
        vnk::test::RedoxCpParameters(e);
        vnk::test::HoldingCpSegments(e, 2, 1, 0.2f);
        e.m_link.OpenPort();
    });
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(n, 100);
    ASSERT_EQ(m, 120);

    ASSERT_TRUE(s.ChooseMenu("File", "Retrieve"));
    CRoDoc& doc = s.Doc();
    EXPECT_EQ(doc.m_nTechnique, TECH_CP);
    EXPECT_EQ(doc.m_strDataTitle, "Retrieval Unsaved");
    ASSERT_EQ(doc.m_nPoints, n);
    ASSERT_EQ(doc.m_nAuxPoints, m);
    EXPECT_EQ(doc.m_bCurrentRecording, 1);
    EXPECT_TRUE(vnk::test::SameBits(doc.m_pfX, x));
    EXPECT_TRUE(vnk::test::SameBits(doc.m_pfY, y));
}
