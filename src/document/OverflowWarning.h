#pragma once
// The warning at the end of a run whose readings went past the overflow level (98 % of the
// converter's full scale, so not every one of them was clipped), and the line the results
// column shows for such data.
#include <string>

extern const char* const kClippedResultsLine;

// clipped1: readings of channel 1 (the current at `sensitivity` A/V) past the overflow level;
// clipped2: those of the second channel; points: the run's points. differences: each point
// shown is the difference of two readings (double differential pulse amperometry).
std::string OverflowWarningText(int points, int clipped1, int clipped2, float sensitivity,
                                bool differences = false);
