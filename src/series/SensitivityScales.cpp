/*
 * Generates descending sensitivity scales with the thresholds used for snapping. Steps are kept as
 * whole mantissa and exponent pairs and turned into numbers only through decimal text, so no
 * rounding error builds up along a scale.
 */
#include "series/SensitivityScales.h"

#include <cstdio>
#include <cstdlib>

namespace sensscale {

Decimal Next(Steps steps, Decimal d)
{
    if (steps == Steps::Decades) return {1, d.exponent - 1};
    switch (d.mantissa) {
    case 1: return {5, d.exponent - 1};
    case 5: return {2, d.exponent};
    default: return {1, d.exponent};
    }
}

std::vector<Decimal> Sequence(Steps steps, int firstExponent, int count)
{
    std::vector<Decimal> out;
    Decimal d{1, firstExponent};
    for (int i = 0; i < count; ++i, d = Next(steps, d)) out.push_back(d);
    return out;
}

// The fraction goes between mantissa and exponent: {5, -2} with ".001" gives "5.001e-2".
std::string Text(Decimal d, const char* fraction)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d%se%d", d.mantissa, fraction, d.exponent);
    return text;
}

namespace {

std::vector<std::string> Texts(const std::vector<Decimal>& entries)
{
    std::vector<std::string> out;
    for (const Decimal& d : entries) out.push_back(Text(d));
    return out;
}

} // namespace

// Values are parsed as float but thresholds as double, so the two can differ slightly even for the
// same text.
SensScale FromText(const std::vector<std::string>& values,
                   const std::vector<std::string>& thresholds, Bottom bottom)
{
    SensScale s;
    for (const std::string& v : values) s.values.push_back(std::strtof(v.c_str(), nullptr));
    for (const std::string& t : thresholds) s.thresholds.push_back(std::strtod(t.c_str(), nullptr));
    s.floorToLast = bottom == Bottom::Floor;
    return s;
}

// Each threshold lies just above the following entry: for 1e-1 in 1-2-5 steps it is 5.001e-2,
// clear of any float rounding of 5e-2. With Bottom::Floor the last entry gets none, hence count -
// 1.
SensScale NextEntry(Steps steps, int firstExponent, int count, Bottom bottom)
{
    const std::vector<Decimal> entries = Sequence(steps, firstExponent, count);
    std::vector<std::string> thresholds;
    const int n = bottom == Bottom::Floor ? count - 1 : count;
    for (int i = 0; i < n; ++i) thresholds.push_back(Text(Next(steps, entries[size_t(i)]), ".001"));
    return FromText(Texts(entries), thresholds, bottom);
}

// Decade entries with thresholds just above half of each entry: 1e-3 gets 5.001e-4.
SensScale HalfDecade(int firstExponent, int count, Bottom bottom)
{
    const std::vector<Decimal> entries = Sequence(Steps::Decades, firstExponent, count);
    std::vector<std::string> thresholds;
    const int n = bottom == Bottom::Floor ? count - 1 : count;
    for (int i = 0; i < n; ++i)
        thresholds.push_back(Text({5, entries[size_t(i)].exponent - 1}, ".001"));
    return FromText(Texts(entries), thresholds, bottom);
}

// Appends entries from 1e-6 to 1e-9, which takes 4 decades or 10 steps of 1-2-5. ccFirst must be
// taken before the append, and ccLast is inclusive. No thresholds are added, so snapping by
// thresholds still covers only the original entries.
SensScale WithCc(SensScale scale, Steps steps)
{
    const int count = steps == Steps::Decades ? 4 : 10;
    scale.ccFirst = scale.Size();
    for (const Decimal& d : Sequence(steps, -6, count))
        scale.values.push_back(std::strtof(Text(d).c_str(), nullptr));
    scale.ccLast = scale.Size() - 1;
    return scale;
}

} // namespace sensscale
