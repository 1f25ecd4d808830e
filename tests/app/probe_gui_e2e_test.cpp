// The probe approach curve and the probe scan curve as a person runs them on vnk-instrument's
// probe: the chooser selects the technique, Control > Run Experiment runs it, and the curve
// becomes the present data, drawn in the view.
#include "GuiSession.h"
#include "ProbeSetup.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "stage/StageGlobals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::Select;

TEST(ProbeRunsByMenu, ApproachCurveOverAnInsulatorThenAScanCurveAtThatHeight)
{
    GuiSession s({"--probe", "insulator", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(s.ChooseTechnique("PAC - "));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_PAC);
    vnk::test::ProbeAt(doc, 1e-9f, 8, 0.2f);
    doc.m_fIncrTime = 0.02f;
    doc.m_fMaxIncr = 2;
    doc.m_fWithdrawDist = 50;
    doc.m_fEndCurrentRatio = 50;
    doc.m_nCurrentLimitMode = 0;
    doc.m_nPositioner = 0;
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    ASSERT_GT(doc.m_nPoints, 20);
    EXPECT_FLOAT_EQ(doc.m_pfX[0], -50 + 1.8f);
    EXPECT_GT(InkedPixels(s.ViewImage()), 0);
    EXPECT_EQ(Select(s.Instrument().Trace(), "CMD", 75).size(), 1u);

    ASSERT_TRUE(s.ChooseTechnique("PSC - "));
    ASSERT_EQ(doc.m_nTechnique, TECH_PSC);
    vnk::test::ProbeAt(doc, 1e-9f, 8, 0.1f);
    doc.m_fIncrTime = 0.01f;
    doc.m_fIncrDist = 1;
    doc.m_fXDist = 20;
    doc.m_nPositioner = 0;
    doc.m_nProbeMode = 0;
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    EXPECT_EQ(doc.m_nPoints, 20);
    EXPECT_EQ(Select(s.Instrument().Trace(), "CMD", 76).size(), 1u);
}

} // namespace
