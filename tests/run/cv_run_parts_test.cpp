// Pieces of the sweep run that need no instrument: the sample timer, the live range
// widening, the retrieve file's header layout and its reader on damaged files.
#include "platform/LittleEndian.h"
#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "run/RetrieveFile.h"
#include "run/sweep/SweepShared.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(SweepTimer, IntervalsBecomeReloadModeAndDivider)
{
    struct Case {
        float seconds;
        int mode, reload;
        uint32_t divider;
    };
    const Case cases[] = {
        {0.0001f, 0, 55536, 0}, {0.005f, 1, 23870, 0}, {0.1f, 2, 177, 153}, {0.001f, 1, 57203, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        CRunEngine e;
        e.SetSampleTimer(c.seconds);
        EXPECT_EQ(e.m_wTimerMode, c.mode);
        EXPECT_EQ(e.m_wTimerReload, c.reload);
        if (c.divider) {
            EXPECT_EQ(e.m_dwTimerDivider, c.divider);
        }
    }
}

// The points a CV plans: the first span and every later segment counted in whole sample
// intervals, truncated as the instrument stops, however many steps the run has.
TEST(SweepPlan, PointsAreTheWholeStepsOfTheSegmentsAtAnyLength)
{
    struct Case {
        const char* name;
        float firstSpan, cycles, si;
        int32_t points; // worked by hand
    };
    const Case cases[] = {
        // 500 + 39 x 1000 steps of 1 mV.
        {"forty segments of a thousand points", 0.5f, 40, 0.001f, 39500},
        // 499.5 + 1000 x 1000 steps: the half step past the last vertex is no point.
        {"a million steps ending half a step short", 0.4995f, 1001, 0.001f, 1000499},
        // 2495 + 100 x 10000 steps of 0.1 mV.
        {"a million steps of 0.1 mV", 0.2495f, 101, 0.0001f, 1002495},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRunEngine e;
        e.m_fCycles = c.cycles;
        e.m_bFinalEEnabled = 0;
        EXPECT_EQ(sweep::PlanPoints(e, c.firstSpan, -0.5, 0.5, c.si), c.points);
    }
}

TEST(LiveRange, WidensInOneTwoFiveStepsFromTheOldRange)
{
    EXPECT_FLOAT_EQ(NextLiveRange(1e-6f, 3.2e-6f), 5e-6f);
    EXPECT_FLOAT_EQ(NextLiveRange(1e-6f, 1.5e-6f), 2e-6f);
    EXPECT_FLOAT_EQ(NextLiveRange(5e-6f, 7e-6f), 1e-5f);
    // A value just above the float of 1e-6 gets a range that holds it after rounding.
    const float y = 1.0000001e-6f;
    EXPECT_GE(NextLiveRange(9.99999997e-7f, y), y);
}

TEST(RetrieveFile, HeaderIs169FieldsAndTheReaderDropsATornRecord)
{
    RetrieveHeader h;
    EXPECT_EQ(vnk::FieldsSize(RetrieveHeaderFields(h)), kRetrieveHeaderBytes);
    vnk::test::TempFolder folder;
    const std::string path = folder.File("r.tmp");
    h.Technique() = 0;
    h.ints[6] = 1; // the second electrode on: three floats a point
    h.RecordFloats() = 3;
    vnk::LeWriter w;
    vnk::WriteFields(w, RetrieveHeaderFields(h));
    for (float v : {0.1f, 1e-6f, 2e-6f, 0.2f, 3e-6f}) w.F32(v); // one record and a torn one
    ASSERT_TRUE(vnk::WriteFileBytes(path, w.Data()));
    RetrieveContents c;
    ASSERT_TRUE(ReadRetrieveFile(path, c));
    EXPECT_EQ(c.recordFloats, 3);
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_FLOAT_EQ(c.records[0][2], 2e-6f);
    // Another identifier, or a file that ends before it, is refused; a header cut short
    // keeps its fields and has no records.
    std::vector<uint8_t> bytes = w.Data();
    bytes[0] = 104;
    ASSERT_TRUE(vnk::WriteFileBytes(path, bytes));
    EXPECT_FALSE(ReadRetrieveFile(path, c));
    bytes.resize(100);
    bytes[0] = 105;
    ASSERT_TRUE(vnk::WriteFileBytes(path, bytes));
    EXPECT_TRUE(ReadRetrieveFile(path, c));
    EXPECT_EQ(c.headerFields, 25);
    EXPECT_TRUE(c.records.empty());
    bytes.resize(3);
    ASSERT_TRUE(vnk::WriteFileBytes(path, bytes));
    EXPECT_FALSE(ReadRetrieveFile(path, c));
    // Field 13 at 0: the width comes from the technique and its options.
    RetrieveHeader old;
    old.Technique() = 0;
    EXPECT_EQ(DefaultRecordFloats(old), 2);
    old.ints[13] = 1; // auxiliary recording
    EXPECT_EQ(DefaultRecordFloats(old), 3);
}

TEST(RunChecks, ZeroRangesAndZeroIncrementsAreRefused)
{
    struct Case {
        int technique;
        float init, high, low, fin, rate, incrDist, xDist, yDist;
        int error;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0.1f, 0, 0, 0, 2},        // High E = Low E = Init E
        {0, 0, 0.5f, -0.5f, 0, 0, 0, 0, 0, 28},   // a scan rate of 0 from a macro: its range
        {1, 0.2f, 0, 0, 0.2f, 0.1f, 0, 0, 0, 6},  // LSV with no span
        {0, 3.5f, 3.5f, -3.5f, 0, 0.1f, 0, 0, 0, 0}, // 7 V: coarse step, accepted
        {0, 0, 6.7f, -6.6f, 0, 0.1f, 0, 0, 0, 3}, // 13.3 V
        {23, 0, 0, 0, 0, 0.1f, 0, 100, 100, 36},  // zero increment
        {23, 0, 0, 0, 0, 0.1f, 1, 600, 100, 36},  // grid above 512
        {23, 0, 0, 0, 0, 0.1f, 1, 100, 100, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.technique << " " << c.high << " " << c.incrDist << " " << c.xDist);
        CRunEngine e;
        e.m_nTechnique = c.technique;
        e.m_fInitE = c.init, e.m_fHighE = c.high, e.m_fLowE = c.low, e.m_fFinalE = c.fin;
        e.m_fScanRate = c.rate;
        e.m_fIncrDist = c.incrDist, e.m_fXDistance = c.xDist, e.m_fYDistance = c.yDist;
        e.m_fIncrTime = 0.02f; // a probe increment time that takes readings
        EXPECT_EQ(e.CheckRunParameters(), c.error);
    }
    CRunEngine e;
    e.m_fInitE = 3.5f, e.m_fHighE = 3.5f, e.m_fLowE = -3.5f;
    ASSERT_EQ(e.CheckRunParameters(), 0);
    EXPECT_FLOAT_EQ(e.m_fEStep, 0.0002f);
    EXPECT_EQ(e.m_fInitPN, 0);
}
