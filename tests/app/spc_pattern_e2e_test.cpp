// Surface patterned conditioning started on a document whose image is not a pattern (an
// earlier probe image, currents and potentials) and stopped part-way: the run writes and
// shows the two levels it applies, never the earlier image's values.
#include "GuiSession.h"
#include "ProbeSetup.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::Select;

TEST(PatternedConditioningByMenu, StoppedRunKeepsTheTwoLevelsItAppliedNotAnEarlierImage)
{
    GuiSession s(vnk::test::DiskProbe());
    ASSERT_TRUE(s.Started()) << s.Error();
    vnk::test::StageAtMidTravel();
    ASSERT_TRUE(s.ChooseTechnique("SPC - "));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_SPC);
    doc.m_fIncrDist = 1;
    doc.m_fXDist = 8;
    doc.m_fYDist = 6;
    doc.m_afStepTime[0] = doc.m_afStepTime[1] = 0.05f;
    doc.m_nPositioner = 0;
    // What an earlier image leaves: nanoampere currents, a potential of 0.8 V in column 5,
    // exactly 0.5 in column 1, and a second image.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            doc.m_pfImage[y * 512 + x] = x == 5 ? 0.8f : (x == 1 ? 0.5f : 3e-9f * float(x + 1));
            doc.m_pfImage2[y * 512 + x] = 7e-9f;
        }

    bool stopped = false;
    ASSERT_TRUE(s.RunExperiment(
        [&] {
            if (!stopped && Select(s.Instrument().Trace(), "CMD", 80).size() >= 2) {
                stopped = s.ChooseMenu("Control", "Stop Run");
            }
        },
        60000));
    ASSERT_TRUE(stopped) << "Stop Run was not offered during the run";
    EXPECT_LT(Select(s.Instrument().Trace(), "CMD", 80).size(), 6u) << "the stop ended the lines";
    EXPECT_TRUE(s.Boxes().Texts().empty())
        << (s.Boxes().Texts().empty() ? "" : s.Boxes().Texts()[0]);

    // Every pixel of the pattern holds the level it selects: 1 for 0.5 and above, else 0.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const float want = (x == 1 || x == 5) ? 1.0f : 0.0f;
            ASSERT_EQ(doc.m_pfImage[y * 512 + x], want) << x << "," << y;
            ASSERT_EQ(doc.m_pfImage2[y * 512 + x], 0.0f) << x << "," << y;
        }
    // The levels that went out along the first line, done before the stop: the second pair
    // at columns 1 and 5.
    std::vector<uint8_t> sent;
    for (const auto& b : Select(s.Instrument().Trace(), "STREAM"))
        for (uint8_t v : b.Bytes("rx")) sent.push_back(v);
    ASSERT_GE(sent.size(), 8u);
    for (size_t k = 0; k < 8; ++k) EXPECT_EQ(sent[k], (k == 1 || k == 5) ? 1 : 0) << "pixel " << k;
}

} // namespace
