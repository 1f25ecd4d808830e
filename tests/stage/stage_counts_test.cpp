// The numbers of the stage commands: nanometre counts of distances and speeds (single and
// double precision, the home's plain form, motor type 2), the resolution rule and the
// decoding of the motor controller's position words; the stage message texts.
#include "stage/StageCounts.h"
#include "stage/StageMessages.h"

#include <gtest/gtest.h>

#include <string>

using namespace vnk::stage;

TEST(StageCounts, DistancesAndSpeedsBecomeTheCountsTheControllerExpects)
{
    struct Case {
        double distance;
        float speed;
        int type;
        int64_t dist, speedCount;
    } cases[] = {
        {100, 200, 1, 99999, 199999}, {100, 200, 2, 199999, 399999},  {0.005, 0.01f, 1, 5, 10},
        {0.001, 0.002f, 1, 1, 2},     {-100, -200, 1, 99999, 199999}, // the direction travels in
                                                                      // the control word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(DistanceCount(c.distance, c.type), c.dist);
        EXPECT_EQ(SpeedCount(c.speed, c.type), c.speedCount);
    }
    const SplitCount d = Split(99999), s = Split(199999);
    EXPECT_EQ(d.low, 34463);
    EXPECT_EQ(d.high, 1);
    EXPECT_EQ(s.low, 3391);
    EXPECT_EQ(s.high, 3);
    // The home's counts have no + c term.
    EXPECT_EQ(PlainCount(55000, 1), 54999996);
    EXPECT_EQ(PlainCount(5000, 1), 5000000);
    EXPECT_EQ(PlainCount(1500, 1), 1499999);
}

TEST(StageCounts, MovesBelowTheResolutionAtTheirSpeedAreDropped)
{
    EXPECT_TRUE(BelowResolution(2, 1));        // 0.001 um in half a second
    EXPECT_FALSE(BelowResolution(4, 2));       // 0.002 um
    EXPECT_FALSE(BelowResolution(10, 5));      // 0.005 um at 0.01 um/s
    EXPECT_TRUE(BelowResolution(1, 0.501));    // half a nanometre
    EXPECT_TRUE(BelowResolution(1499999, 10)); // 10 nm at 1500 um/s: k = 64
    EXPECT_FALSE(BelowResolution(1499999, 65));
}

TEST(StageCounts, PositionWordsDecodeByMotorType)
{
    EXPECT_DOUBLE_EQ(DecodePosition(32768, 0, 10000, 1), 0.0);
    EXPECT_DOUBLE_EQ(DecodePosition(32770, 1, 16000, 0), 16.001);
    EXPECT_DOUBLE_EQ(DecodePosition(32770, 1, 10000, 1), 10.001);
    EXPECT_DOUBLE_EQ(DecodePosition(32770, 1, 10000, 2), 5.0005);
    EXPECT_DOUBLE_EQ(DecodePosition(32768, 65535, 10000, 1), -10.0); // B is signed
}

TEST(StageMessages, TextsByNumberAndNoneOutsideThem)
{
    EXPECT_EQ(std::string(StageErrorText(1)), "Link failed.");
    EXPECT_EQ(
        std::string(StageErrorText(14)),
        "Improper communication with the motor controller, please check if the motor controller is on.");
    EXPECT_EQ(std::string(StageErrorText(4)).back(), ' ');
    for (int code : {0, 6, 23, -1}) EXPECT_EQ(std::string(StageErrorText(code)), "") << code;
    EXPECT_EQ(std::string(StageInfoText(3)), "Zero position reached.");
    EXPECT_EQ(std::string(StageInfoText(4)), "");
}
