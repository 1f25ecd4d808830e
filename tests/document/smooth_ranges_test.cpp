// The step ranges of chronoamperometry and chronocoulometry data and the smoothing that works
// range by range: each step, and each segment of sweep-step data, is smoothed on its own, so
// the window never reaches across into the next one and a level that changes at a step or
// segment boundary stays sharp.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

class SmoothRanges : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshSettings();
        doc = std::make_unique<CRoDoc>();
        boxes.Clear();
    }
    // Flat levels: point i takes the level of the piece it lies in; pieces end at `ends`.
    void Levels(int technique, const std::vector<int>& ends)
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = technique;
        d.m_nPoints = d.m_nDataPoints = ends.back();
        for (int i = 0, piece = 0; i < ends.back(); ++i) {
            while (i >= ends[size_t(piece)]) ++piece;
            d.m_pfX[i] = 0.01f * float(i + 1);
            d.m_pfY[i] = d.m_pfDataY[i] = piece % 2 ? -2e-6f : 3e-6f;
        }
        d.m_nSmoothMethod = 0; // least squares
        d.m_nSmoothPoints = 9;
        d.m_bOverrideSmooth = 1;
    }
    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
};

TEST_F(SmoothRanges, StepRangesCoverTheirStepsAndEndAtTheData)
{
    CRoDoc& d = *doc;
    d.m_nPoints = 100;
    d.m_nStepPoints = 50;
    struct Case {
        int first, last, from, to;
    };
    const Case cases[] = {{1, 1, 0, 50}, {2, 2, 50, 100}, {1, 2, 0, 100}, {3, 3, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        d.SetStepRange(c.first, c.last);
        EXPECT_EQ(d.m_nFirstPoint, c.from);
        EXPECT_EQ(d.m_nLastPoint, c.to);
    }
    d.m_nPoints = 80; // a run stopped in its second step
    d.SetStepRange(2, 2);
    EXPECT_EQ(d.m_nFirstPoint, 50);
    EXPECT_EQ(d.m_nLastPoint, 80);
}

TEST_F(SmoothRanges, SmoothingKeepsEachStepAndSegmentToItself)
{
    struct Case {
        const char* name;
        int technique;
        std::vector<int> ends;
    };
    const Case cases[] = {
        {"chronoamperometry", TECH_CA, {50, 100}},
        {"chronocoulometry", TECH_CC, {50, 100}},
        {"sweep-step segments", TECH_SSF, {40, 70, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Levels(c.technique, c.ends);
        CRoDoc& d = *doc;
        d.m_nStepPoints = 50;
        d.m_fSegments = 2;
        std::fill(std::begin(d.m_anSegmentEnd), std::end(d.m_anSegmentEnd), c.ends.back());
        for (size_t k = 0; k < c.ends.size(); ++k) d.m_anSegmentEnd[k] = c.ends[k];
        const std::vector<float> before(d.m_pfY, d.m_pfY + c.ends.back());
        d.SmoothData();
        for (int i = 0; i < c.ends.back(); ++i)
            ASSERT_NEAR(d.m_pfDataY[i], before[size_t(i)], 1e-12) << "point " << i;
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
