#pragma once
// Sensitivity scales of the instrument series: the values (A/V) from index 0, the largest,
// and the thresholds of the snap walk. Every value is the float nearest its decimal form and
// every threshold the double nearest its decimal form; both are built from decimal text.
//
// Threshold rules: next-entry puts the threshold above an entry m x 10^k at (m' + 0.001) x 10^k'
// of the entry after it (0.05001 between 0.1 and 0.05); half-decade puts it at 5.001 x 10^(k-1)
// under 10^k (0.05001 between 0.1 and 0.01). Bottom ends: kept-below has one threshold under the
// last entry (a value at or below it changes nothing); floor has none there (everything at or
// below the last threshold takes the last entry).
#include <cstdint>
#include <string>
#include <vector>

struct SensScale {
    std::vector<float> values;      // normal entries, then the chronocoulometry entries
    std::vector<double> thresholds; // one per normal entry (kept-below) or one fewer (floor)
    bool floorToLast = false;
    int32_t ccFirst = -1; // the chronocoulometry entries, channel 1 only
    int32_t ccLast = -1;

    int32_t Size() const { return int32_t(values.size()); }
    bool Holds(int32_t index) const { return index >= 0 && index < Size(); }
    bool IsCc(int32_t index) const { return ccFirst >= 0 && index >= ccFirst && index <= ccLast; }
};

namespace sensscale {

// One decimal m x 10^k.
struct Decimal {
    int mantissa;
    int exponent;
};
enum class Steps { Decades, OneTwoFive };
enum class Bottom { KeptBelow, Floor };

// count entries from 1 x 10^firstExponent down, by decades or in 5-2-1 steps.
std::vector<Decimal> Sequence(Steps steps, int firstExponent, int count);
// The entry that follows d in its kind of steps.
Decimal Next(Steps steps, Decimal d);
// "5e-4", "1.001e-2", "5.001e-13".
std::string Text(Decimal d, const char* fraction = "");

// A scale of one kind of steps with its threshold rule.
SensScale NextEntry(Steps steps, int firstExponent, int count, Bottom bottom);
SensScale HalfDecade(int firstExponent, int count, Bottom bottom);
// A scale given as decimal text, values and thresholds.
SensScale FromText(const std::vector<std::string>& values,
                   const std::vector<std::string>& thresholds, Bottom bottom);
// The chronocoulometry entries appended to a channel-1 scale, in the scale's kind of steps from
// 1e-6 down to 1e-9.
SensScale WithCc(SensScale scale, Steps steps);

} // namespace sensscale
