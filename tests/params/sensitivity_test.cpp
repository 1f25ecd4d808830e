// Sensitivity snapping of the parameter record and of the Retrieve record.
#include "params/CTechParams.h"
#include "params/CTechParamsRetrieve.h"

#include "document/TechniqueId.h"

#include <gtest/gtest.h>

TEST(SnapSensitivity, SnapsToTheDecadeScale)
{
    // The value goes up to the nearest decade, with 0.1 percent of slack: 1.0009e-6 still counts
    // as 1e-6, while 1.002e-6 becomes 1e-5. Anything above the top ends at 0.1, index 0. For
    // chronocoulometry the incoming index 13 forces 1e-7 whatever the value; 16 does not, and the
    // value decides again.
    struct Case {
        int technique;
        float value;
        int index;
        float expValue;
        int expIndex;
    };
    // clang-format off
    const Case cases[] = {
        {TECH_CV, 1e-6f, 9, 1e-6f, 5},
        {TECH_CV, 1.0009e-6f, 9, 1e-6f, 5},  // does not exceed 1.001e-6
        {TECH_CV, 1.002e-6f, 9, 1e-5f, 4},
        {TECH_CV, 1.5e-7f, 9, 1e-6f, 5},
        {TECH_CV, 5.0f, 9, 0.1f, 0},
        {TECH_CV, 0.02f, 9, 0.1f, 0},
        {TECH_CV, 0.01f, 9, 0.01f, 1},
        {TECH_CV, 0.0100099f, 9, 0.01f, 1},
        {TECH_CV, 2e-13f, 0, 1e-12f, 11},
        {TECH_CV, 0.0f, 7, 0.0f, 7},        // nothing exceeded: both unchanged
        {TECH_CV, -1e-6f, 7, -1e-6f, 7},
        {TECH_CV, 1e-14f, 7, 1e-14f, 7},
        {TECH_CC, 0.5f, 13, 1e-7f, 13},     // chronocoulometry index decides
        {TECH_CA, 0.5f, 13, 0.1f, 0},
        {TECH_CC, 0.5f, 16, 0.1f, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.technique << " " << c.value << " " << c.index);
        CTechParams p;
        p.m_nTechnique = c.technique;
        p.m_fSensitivity = c.value;
        p.m_nSensIndex = c.index;
        p.SnapSensitivity();
        // Compared exactly: the snap must store the decade constant itself, not a close neighbour.
        EXPECT_EQ(p.m_fSensitivity, c.expValue);
        EXPECT_EQ(p.m_nSensIndex, c.expIndex);

        // Channel 2 has no chronocoulometry extension.
        CTechParams q;
        q.m_nTechnique = c.technique;
        q.m_fSensitivity2 = c.value;
        q.m_nSensIndex2 = c.index;
        q.SnapSensitivity2();
        // The expected columns describe channel 1, so they do not hold for channel 2 in the
        // chronocoulometry rows.
        if (c.technique != TECH_CC) {
            EXPECT_EQ(q.m_fSensitivity2, c.expValue);
            EXPECT_EQ(q.m_nSensIndex2, c.expIndex);
        }
    }
}

TEST(SnapSensitivity, FreshRecordFollowsItsValueNotItsIndex)
{
    // A new record holds index 4, which would mean 1e-5, but its value snaps to 1e-6 and the index
    // is rewritten to 5.
    CTechParams p;
    p.SnapSensitivity();
    EXPECT_EQ(p.m_nSensIndex, 5);
    EXPECT_EQ(p.m_fSensitivity, 1e-6f);
}

TEST(SnapSensitivity, ChannelTwoIgnoresTheChronocoulometryIndices)
{
    CTechParams p;
    p.m_nTechnique = TECH_CC;
    p.m_nSensIndex2 = 13;
    // 1e-7 by itself gives index 6, which replaces the 13.
    p.m_fSensitivity2 = 1e-7f;
    p.SnapSensitivity2();
    EXPECT_EQ(p.m_nSensIndex2, 6);
}

TEST(SnapSensitivity, RetrieveRecordSnapsTheSameWay)
{
    CTechParamsRetrieve r;
    r.m_nTechnique = TECH_CC;
    // Index 14 forces 1e-8 and overrides 3.0, which by value would end at 0.1.
    r.m_nSensIndex = 14;
    r.m_fSensitivity = 3.0f;
    r.SnapSensitivity();
    EXPECT_EQ(r.m_fSensitivity, 1e-8f);
    EXPECT_EQ(r.m_nSensIndex, 14);

    // Channel 2 goes by value even under chronocoulometry: 3e-9 rises to 1e-8, index 7.
    r.m_fSensitivity2 = 3e-9f;
    r.SnapSensitivity2();
    EXPECT_EQ(r.m_fSensitivity2, 1e-8f);
    EXPECT_EQ(r.m_nSensIndex2, 7);
}

TEST(TechParamsRecord, DefaultsAndTwinFields)
{
    CTechParams p;
    EXPECT_EQ(p.m_bSimulation, 1);
    EXPECT_EQ(p.m_nScalesDuringRun, 3);
    EXPECT_EQ(p.m_nPoints, 4096);
    EXPECT_EQ(p.m_nSensIndex, 4);
    EXPECT_EQ(p.m_fSampleWidth, 0.0167f);
    // Elements of one array can have different defaults, so 5 and 7 are checked separately.
    EXPECT_EQ(p.m_fBandCycles[5], 10.0f);
    EXPECT_EQ(p.m_fBandCycles[7], 2.0f);
    EXPECT_EQ(p.m_nPointsPerDecade[10], 1);
    EXPECT_EQ(p.m_fStepTime[5], 100.0f);
    EXPECT_EQ(p.m_fImpedanceSetpoint, 100000.0f);
    CTechParamsRetrieve r;
    EXPECT_EQ(r.m_fMaxZIncr, 0.5f);
    EXPECT_EQ(r.m_nSwitchPriority, 0);
}
