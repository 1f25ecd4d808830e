/*
 * Builds the named sensitivity lists once, on the first Get, and then hands out references to
 * them. Each entry's text and number are formatted from the same mantissa and exponent, so what a
 * combo shows and what it stands for agree. Order matters, since a dialog's choice is a position
 * in the list.
 */
#include "series/SensitivityLists.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>

namespace senslist {
namespace {

using List = std::vector<SensitivityEntry>;

// "1.e-003" (long form) or "1.e-3 A/V" (short form with its unit).
SensitivityEntry Entry(int mantissa, int exponent, bool shortForm = false, const char* unit = "A/V")
{
    char text[32];
    if (shortForm)
        std::snprintf(text, sizeof text, "%d.e%c%d %s", mantissa, exponent < 0 ? '-' : '+',
                      std::abs(exponent), unit);
    else
        std::snprintf(text, sizeof text, "%d.e-%03d", mantissa,
                      std::abs(exponent)); // exponents 0 and below
    // Parsing the decimal text gives the double nearest to it, with no error built up by repeated
    // multiplication: 5 and -3 give "5.e-003" and 0.005.
    char number[16];
    std::snprintf(number, sizeof number, "%de%d", mantissa, exponent);
    return {text, std::strtod(number, nullptr)};
}

// NaN compares unequal to everything, itself included, so a search by value never finds this
// entry; test for it with isnan.
SensitivityEntry Automatic() { return {"Automatic", std::numeric_limits<double>::quiet_NaN()}; }

// Decades from 10^first down to 10^last.
void Decades(List& out, int first, int last, bool shortForm = false, const char* unit = "A/V")
{
    for (int e = first; e >= last; --e) out.push_back(Entry(1, e, shortForm, unit));
}

// 1-2-5 steps from 1 x 10^first down, count entries.
void OneTwoFive(List& out, int mantissa, int exponent, int count, bool shortForm = false,
                const char* unit = "A/V")
{
    // The exponent drops only on the step from 1 to 5. Starting at 1e-1 the entries run 1e-1,
    // 5e-2, 2e-2, 1e-2, so 34 entries are 33 steps, or 11 decades, and end at 1e-12.
    for (int i = 0; i < count; ++i) {
        out.push_back(Entry(mantissa, exponent, shortForm, unit));
        if (mantissa == 1) {
            mantissa = 5;
            --exponent;
        } else {
            mantissa = mantissa == 5 ? 2 : 1;
        }
    }
}

std::map<std::string, List> Build()
{
    // The references taken below stay valid while more names are added, because std::map does not
    // move its elements.
    std::map<std::string, List> lists;
    Decades(lists["S1"], -3, -9);
    Decades(lists["S2"], -3, -12);
    OneTwoFive(lists["S3"], 1, -1, 34);
    Decades(lists["S4"], -2, -9);
    Decades(lists["S5"], -1, -12);
    OneTwoFive(lists["S6"], 1, -3, 23);
    List& s7 = lists["S7"];
    s7 = {Entry(2, -1), Entry(1, -1), Entry(4, -2), Entry(1, -2)};
    OneTwoFive(s7, 5, -3, 30);
    List& s8 = lists["S8"];
    s8 = {Entry(2, -1)};
    Decades(s8, -2, -10);
    List& s9 = lists["S9"];
    s9 = {Automatic()};
    OneTwoFive(s9, 1, -1, 26);
    List& s10 = lists["S10"];
    s10 = {Automatic()};
    Decades(s10, 0, -12);
    OneTwoFive(lists["S11"], 1, -1, 28);
    Decades(lists["S12"], -1, -7);
    List& s13 = lists["S13"];
    s13 = {Entry(2, -1)};
    Decades(s13, -2, -12);
    Decades(lists["S14"], -2, -10);
    List& s15 = lists["S15"];
    s15 = {Automatic()};
    Decades(s15, -1, -7);
    List& s16 = lists["S16"];
    OneTwoFive(s16, 1, -1, 34, true);
    // Positions from 34 on are C/V, from 1e-6 to 1e-9. The same numbers also occur among the A/V
    // entries, so a value alone does not tell the unit.
    OneTwoFive(s16, 1, -6, 10, true, "C/V");
    List& s17 = lists["S17"];
    s17 = {Automatic()};
    // S3 must already be filled here; operator[] would otherwise quietly create an empty list to
    // copy.
    s17.insert(s17.end(), lists["S3"].begin(), lists["S3"].end());
    List& s18 = lists["S18"];
    Decades(s18, -3, -12, true);
    Decades(s18, -6, -9, true, "C/V");
    List& s19 = lists["S19"];
    for (int e = 1; e >= -9; --e) {
        char text[16];
        // An exponent of 0 takes the minus sign, giving "1.0e-0".
        std::snprintf(text, sizeof text, "1.0e%c%d", e > 0 ? '+' : '-', std::abs(e));
        char number[8];
        std::snprintf(number, sizeof number, "1e%d", e);
        s19.push_back({text, std::strtod(number, nullptr)});
    }
    return lists;
}

} // namespace

// Uses find so that an unknown name adds nothing. The returned reference, even to the empty list,
// lasts until the program ends.
const std::vector<SensitivityEntry>& Get(const std::string& name)
{
    static const std::map<std::string, List> lists = Build();
    static const List none;
    const auto it = lists.find(name);
    return it == lists.end() ? none : it->second;
}

} // namespace senslist
