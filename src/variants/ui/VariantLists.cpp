/*
 * Builds the named lists as ready display texts on first use and keeps them in one map that
 * AddList can extend or overwrite. EntryValue goes the other way and reads the number back out of
 * such a text.
 */
#include "variants/ui/VariantLists.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace variants {
namespace {

// "5.e-012", or in the short form "5.e-12 A/V".
std::string Entry(int mantissa, int exponent, bool shortForm, const char* unit)
{
    char text[32];
    if (shortForm) std::snprintf(text, sizeof text, "%d.e-%d %s", mantissa, exponent, unit);
    else std::snprintf(text, sizeof text, "%d.e-%03d", mantissa, exponent);
    return text;
}

// Decades from 10^-first to 10^-last.
Entries Decades(int first, int last, bool shortForm = false, const char* unit = "A/V")
{
    // The exponents are passed without their sign, so Decades(0, 2) gives "1.e-000", "1.e-001",
    // "1.e-002". If first is above last the list is empty.
    Entries e;
    for (int k = first; k <= last; ++k) e.push_back(Entry(1, k, shortForm, unit));
    return e;
}

// 1-2-5 from 1 x 10^-first down to m x 10^-last, where the last decade ends with lastMantissa.
Entries OneTwoFive(int first, int last, int lastMantissa, bool shortForm = false,
                   const char* unit = "A/V")
{
    Entries e{Entry(1, first, shortForm, unit)};
    // Values fall from entry to entry: OneTwoFive(3, 11, 5) gives 1.e-003, 5.e-004, 2.e-004,
    // 1.e-004 and so on to 1.e-010, then ends with 5.e-011. If last is not above first, only the
    // first entry remains.
    for (int k = first + 1; k <= last; ++k)
        for (int m : {5, 2, 1}) {
            if (k == last && m < lastMantissa) return e;
            e.push_back(Entry(m, k, shortForm, unit));
            if (k == last && m == lastMantissa) return e;
        }
    return e;
}

Entries Plus(Entries head, const Entries& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

std::map<std::string, Entries> Build()
{
    std::map<std::string, Entries> l;
    l["S1"] = Decades(3, 9);
    l["S2"] = Decades(3, 12);
    l["S3"] = OneTwoFive(1, 12, 1);
    l["S4"] = Decades(2, 9);
    l["S5"] = Decades(1, 12);
    l["S6"] = OneTwoFive(3, 11, 5);
    l["S7"] = Plus({"2.e-001", "1.e-001", "4.e-002", "1.e-002"},
                   Plus({"5.e-003", "2.e-003"}, OneTwoFive(3, 12, 1)));
    l["S8"] = Plus({"2.e-001"}, Decades(2, 10));
    l["S9"] = Plus({"Automatic"}, OneTwoFive(1, 10, 5));
    l["S10"] = Plus({"Automatic"}, Decades(0, 12));
    l["S11"] = OneTwoFive(1, 10, 1);
    l["S12"] = Decades(1, 7);
    l["S13"] = Plus({"2.e-001"}, Decades(2, 12));
    l["S14"] = Decades(2, 10);
    l["S15"] = Plus({"Automatic"}, Decades(1, 7));
    l["S16"] = Plus(OneTwoFive(1, 12, 1, true), OneTwoFive(6, 9, 1, true, "C/V"));
    // Copies S3, so S3 has to be filled above this line.
    l["S17"] = Plus({"Automatic"}, l["S3"]);
    l["S18"] = Plus(Decades(3, 12, true), Decades(6, 9, true, "C/V"));
    l["S19"] = {"1.0e+1", "1.0e-0", "1.0e-1", "1.0e-2", "1.0e-3", "1.0e-4",
                "1.0e-5", "1.0e-6", "1.0e-7", "1.0e-8", "1.0e-9"};
    l["polarity"] = {"Negative", "Positive"};
    l["scales"] = {"1", "2", "3"};
    return l;
}

std::map<std::string, Entries>& Lists()
{
    static std::map<std::string, Entries> lists = Build();
    return lists;
}

} // namespace

std::optional<Entries> List(const std::string& name)
{
    // Callers get a copy, so a later AddList under the same name does not change a list already
    // handed out.
    const auto it = Lists().find(name);
    if (it == Lists().end()) return std::nullopt;
    return it->second;
}

void AddList(const std::string& name, Entries entries) { Lists()[name] = std::move(entries); }

std::optional<double> EntryValue(const std::string& entry)
{
    const char* s = entry.c_str();
    char* end = nullptr;
    // strtod stops at the first character that is not part of the number, so "5.e-2 A/V" gives
    // 0.05. For "Automatic" it consumes nothing and end stays at s, which tells it from a real
    // zero.
    const double v = std::strtod(s, &end);
    if (end == s) return std::nullopt;
    return v;
}

} // namespace variants
