// SECM imaging at constant impedance as a person reaches it on vnk-instrument's probe above an
// insulating plane with a terrace: the imaging dialog has no such mode, so it comes with a
// stored data set that holds it. File > Open gives the setup the file's mode, and Control >
// Run Experiment then follows the terrace in the height image.
#include "GuiSession.h"
#include "ProbeSetup.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "support/Plot3DFixture.h"

#include <gtest/gtest.h>

namespace {

using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::Select;

TEST(SecmConstantImpedanceByMenu, StoredModeOpenedFromAFileRunsAndFollowsTheTerrace)
{
    GuiSession s(
        {"--probe", "insulator", "--probe-gap", "5", "--probe-step", "2", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::StageAtMidTravel();
    ASSERT_TRUE(s.ChooseTechnique("SECM - "));
    CRoDoc& stored = s.Doc();
    // A stored constant-impedance image: its setup holds mode 4.
    vnk::test::FillProbeImage(stored);
    stored.m_nProbeMode = 4;
    stored.CopySetupToData();
    const std::string file = VNK_TEST_OUTPUT_DIR "/secm-constant-impedance.bin";
    ASSERT_TRUE(vnk::test::SaveDataFile(stored, file));
    stored.m_nProbeMode = 3; // what the imaging dialog can leave
    ASSERT_EQ(s.OpenFile(file), "");
    CRoDoc& doc = s.Doc(); // the file's own document
    ASSERT_EQ(doc.m_nTechnique, TECH_SECM);
    ASSERT_EQ(doc.m_nProbeMode, 4);

    doc.m_fProbeE = 0.5f;
    doc.m_fQuietTime = 0;
    doc.m_bAutoSens = 1;
    doc.m_fFrequency = 10000;
    doc.m_fAmplitude = 0.01f;
    doc.m_fImpedanceSetpoint = 120000;
    doc.m_fTotalPoints = 1; // Tolerance (%)
    doc.m_fMaxIncr = 0.5f;
    doc.m_fIncrTime = 0.01f;
    doc.m_fIncrDist = 4;
    doc.m_fXDist = 40;
    doc.m_fYDist = 8;
    doc.m_nPositioner = 0;
    s.Boxes().Clear();
    ASSERT_TRUE(s.RunExperiment(nullptr, 240000)) << "the run did not end";
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);
    EXPECT_GT(InkedPixels(s.ViewImage()), 0);

    // 2 lines of 10 pixels; beyond the terrace the probe stands 2 um higher.
    ASSERT_EQ(doc.m_nPoints3, 2);
    for (int y = 0; y < 2; ++y) {
        double before = 0, after = 0;
        for (int x = 0; x < 4; ++x) before += doc.m_pfImage[y * 512 + x] / 4;
        for (int x = 6; x < 10; ++x) after += doc.m_pfImage[y * 512 + x] / 4;
        EXPECT_NEAR(after - before, -2.0, 0.3) << "line " << y;
    }
    EXPECT_NE(doc.m_pfImage2[512 + 8], 0.0f); // the DC current at that height
    EXPECT_FALSE(Select(s.Instrument().Trace(), "CMD", 98).empty());
}

} // namespace
