// The sample timer's words at the edges of its modes, from the shortest interval to the
// longest, and what each user keeps of the divider.
#include "link/CInstrumentCommand.h"
#include "link/SampleTimer.h"

#include <gtest/gtest.h>

TEST(SampleTimer, WordsAtTheModeEdges)
{
    struct Case {
        float seconds;
        int mode, reload, divider;
        int reloadSingle; // mode 3 with its twelfth rounded to single precision
    };
    // clang-format off
    const Case cases[] = {
        {0.0f,        0, 65536, 0,      65536},
        {1e-8f,       0, 65535, 0,      65535}, // one tick
        {0.00065535f, 0, 1,     0,      1},     // 65535 ticks: the last of mode 0
        {0.00065536f, 1, 60075, 0,      60075}, // 65536 ticks: 65536 - 5461
        {0.00786431f, 1, 1,     0,      1},     // 786431.06 ticks: the last of mode 1
        {0.00786432f, 2, 5042,  13,     5042},
        {0.1f,        2, 177,   153,    177},
        {42.949f,     2, 1,     65535,  1},     // the largest divider of mode 2
        {42.9490176f, 3, 9,     5462,   9},     // 65535 x 65536 ticks
        {49.3841591f, 3, 6,     6280,   5},     // a twelfth just below a whole tick
        {1000.0f,     3, 1,     127157, 1},     // a divider past 16 bits
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const SSampleTimer t = SampleTimerFor(c.seconds);
        EXPECT_EQ(t.mode, c.mode);
        EXPECT_EQ(t.reload, c.reload);
        if (t.HasDivider()) {
            EXPECT_EQ(t.divider, c.divider);
        }
        const SSampleTimer single =
            SampleTimerFromCount(float(double(c.seconds) * 1e8), ETimerTwelfth::Single);
        EXPECT_EQ(single.mode, c.mode);
        EXPECT_EQ(single.reload, c.reloadSingle);
    }
}

TEST(SampleTimer, CommandKeepsTheDividerInTheShortModes)
{
    CInstrumentCommand cmd;
    cmd.SetSampleTimer(0.1f);
    EXPECT_EQ(cmd.m_nTimerDivider, 153);
    cmd.SetSampleTimer(0.0001f);
    EXPECT_EQ(cmd.m_nTimerMode, 0);
    EXPECT_EQ(cmd.m_nTimerReload, 55536);
    EXPECT_EQ(cmd.m_nTimerDivider, 153);
}
