// The warning a clipped run ends with, in each of its forms: one reading or several, the
// first channel, the second or both, and the scale as a person reads it.
#include "document/OverflowWarning.h"

#include <gtest/gtest.h>

namespace {

TEST(OverflowWarning, CountsTheClippedReadingsOfEachChannel)
{
    const std::string tail = "; the curve and results may be clipped there.\n"
                             "Choose a less sensitive scale and run again.";
    struct Case {
        int points, clipped1, clipped2;
        float sensitivity;
        std::string text;
    };
    const Case cases[] = {
        {40, 1, 0, 1e-6f,
         "1 reading in the 40 points of this run was past 98 % of the converter's full scale at "
         "sensitivity 1e-6 A/V"},
        {200, 100, 0, 2e-5f,
         "100 readings in the 200 points of this run were past 98 % of the converter's full scale at "
         "sensitivity 2e-5 A/V"},
        {50, 0, 1, 1e-6f,
         "1 reading of the second channel in the 50 points of this run was past 98 % of "
         "the converter's full scale"},
        {50, 3, 7, 1e-9f,
         "3 readings at sensitivity 1e-9 A/V and 7 readings of the second channel, in the 50 "
         "points of this run, were past 98 % of the converter's full scale"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OverflowWarningText(c.points, c.clipped1, c.clipped2, c.sensitivity),
                  c.text + tail);
}

// The points of double differential pulse amperometry are differences of two readings: one
// of them plotted beyond the full scale need not come from a clipped reading.
TEST(OverflowWarning, PointsMadeOfDifferencesSayWhatIsClippedAndWhatIsPlotted)
{
    const std::string plotted = "\nEach point plotted is the difference of two readings: it may "
                                "lie beyond the full scale where neither reading does.\n"
                                "Choose a less sensitive scale and run again.";
    EXPECT_EQ(
        OverflowWarningText(30, 1, 0, 1e-6f, true),
        "1 reading in the 30 points of this run was past 98 % of the converter's full scale at "
        "sensitivity 1e-6 A/V; the point made from it may be clipped." +
            plotted);
    EXPECT_EQ(
        OverflowWarningText(30, 60, 0, 1e-6f, true),
        "60 readings in the 30 points of this run were past 98 % of the converter's full scale "
        "at sensitivity 1e-6 A/V; the points made from them may be clipped." +
            plotted);
}

} // namespace
