/*
 * Builds the overflow message as one sentence from optional parts: the counts, the run's points,
 * the sensitivity and the likely effect on the plot. Which channels have counts decides the order
 * of the parts, and the differences flag decides the ending.
 */
#include "document/OverflowWarning.h"

#include "view/NumberText.h"

const char* const kClippedResultsLine = "Overflow: results from clipped points";

namespace {

std::string Readings(int n) { return std::to_string(n) + (n == 1 ? " reading" : " readings"); }

} // namespace

std::string OverflowWarningText(int points, int clipped1, int clipped2, float sensitivity,
                                bool differences)
{
    char scale[32];
    FormatExponentText(sensitivity, 0, 5, scale, sizeof scale);
    const std::string run = " in the " + std::to_string(points) + " points of this run";
    const std::string atScale = std::string(" at sensitivity ") + scale + " A/V";
    const std::string second = " of the second channel";
    const std::string beyond = " past 98 % of the converter's full scale";
    std::string text;
    // The sensitivity follows the first channel's count directly here, so that it is not read as
    // the second channel's.
    if (clipped1 > 0 && clipped2 > 0)
        text = Readings(clipped1) + atScale + " and " + Readings(clipped2) + second + "," + run +
               ", were" + beyond;
    else if (clipped1 > 0)
        text = Readings(clipped1) + run + (clipped1 == 1 ? " was" : " were") + beyond + atScale;
    else text = Readings(clipped2) + second + run + (clipped2 == 1 ? " was" : " were") + beyond;
    // A difference of two readings may pass the full scale with neither reading clipped: the
    // points are not all clipped where the plot goes beyond it.
    if (differences)
        text +=
            std::string(clipped1 + clipped2 == 1 ? "; the point made from it may be clipped."
                                                 : "; the points made from them may be clipped.") +
            "\nEach point plotted is the difference of two readings: it may lie beyond the "
            "full scale where neither reading does.";
    else text += "; the curve and results may be clipped there.";
    return text + "\nChoose a less sensitive scale and run again.";
}
