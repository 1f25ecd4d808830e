// CGraph: decades, engineering prefixes, division choice, step rounding and the three
// number formatters of the tick labels. Float values are evaluated in double and rounded
// where they are stored into floats.
#include "view/CGraph.h"

#include "view/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Brings |v| into (1, 10.000001] and returns the power of ten taken out (v is updated).
// A zero or non-finite value has no decade: it gives 1 and stays as it is.
float NormaliseDecade(float& v)
{
    float r = 1;
    if (v == 0 || !std::isfinite(v)) return r;
    // The slack lets the float just above 10 count as 10. So 250 becomes 2.5 with r = 100, while
    // 10 stays with r = 1.
    while (std::fabs(static_cast<double>(v)) > 10.000001) {
        v = static_cast<float>(static_cast<double>(v) / 10.0);
        r = static_cast<float>(static_cast<double>(r) * 10.0);
    }
    // The lower bound is exclusive: exactly 1 becomes 10 with r = 0.1.
    while (std::fabs(static_cast<double>(v)) <= 1.0) {
        v = static_cast<float>(static_cast<double>(v) * 10.0);
        r = static_cast<float>(static_cast<double>(r) / 10.0);
    }
    return r;
}

// Exponent of a decade, as the drawing code counts it: n >= 0 with the sign apart.
int DecadeCount(double log10r)
{
    // The offset of 0.001 carries a logarithm just short of a whole number over it before
    // truncation: 2.99999 counts as 3, and -2.99999 also as 3.
    return static_cast<int>(log10r < 0 ? -std::trunc(log10r - 0.001) : std::trunc(log10r + 0.001));
}

// One choice of scale: count major divisions of size step, for spans above threshold.
struct DivisionRow {
    double threshold;
    float step;
    int count;
};

// Major divisions by normalised span: the first row whose threshold the span exceeds.
constexpr double kE3 = 0.000001, kE2 = 0.0000001, kE1 = 0.00000001;
// clang-format off
const DivisionRow kDivisions[] = {
    {2000 + kE3, 300, 7}, {1800 + kE3, 200, 10}, {1600 + kE3, 200, 9}, {1400 + kE3, 200, 8},
    {1200 + kE3, 200, 7}, {1100 + kE3, 100, 12}, {1000 + kE3, 100, 11}, {900 + kE3, 100, 10},
    {800 + kE3, 100, 9},  {700 + kE3, 100, 8},   {600 + kE3, 100, 7},   {500 + kE3, 100, 6},
    {450 + kE3, 50, 10},  {400 + kE3, 50, 9},    {350 + kE3, 50, 8},    {320 + kE3, 40, 9},
    {300 + kE3, 40, 8},   {270 + kE3, 30, 10},   {240 + kE3, 30, 9},    {210 + kE3, 30, 8},
    {200 + kE2, 30, 7},   {180 + kE2, 20, 10},   {160 + kE2, 20, 9},    {140 + kE2, 20, 8},
    {120 + kE2, 20, 7},   {110 + kE2, 10, 12},   {100 + kE2, 10, 11},   {90 + kE2, 10, 10},
    {80 + kE2, 10, 9},    {70 + kE2, 10, 8},     {60 + kE2, 10, 7},     {50 + kE2, 10, 6},
    {45 + kE2, 5, 10},    {40 + kE2, 5, 9},      {35 + kE2, 5, 8},      {32 + kE2, 4, 9},
    {30 + kE2, 4, 8},     {27 + kE2, 3, 10},     {24 + kE2, 3, 9},      {21 + kE2, 3, 8},
    {20 + kE1, 3, 7},     {18 + kE1, 2, 10},     {16 + kE1, 2, 9},      {14 + kE1, 2, 8},
    {12 + kE1, 2, 7},     {11 + kE1, 1, 12},     {10 + kE1, 1, 11},     {9 + kE1, 1, 10},
    {8 + kE1, 1, 9},      {7 + kE1, 1, 8},       {6 + kE1, 1, 7},       {5 + kE1, 1, 6},
    {4.5 + kE1, 0.5f, 10}, {4 + kE1, 0.5f, 9},   {3.5 + kE1, 0.5f, 8},  {3.2 + kE1, 0.4f, 9},
    {3 + kE1, 0.4f, 8},   {2.7 + kE1, 0.3f, 10}, {2.4 + kE1, 0.3f, 9},  {2.1 + kE1, 0.3f, 8},
    {2 + kE1, 0.3f, 7},   {1.8 + kE1, 0.2f, 10}, {1.6 + kE1, 0.2f, 9},  {1.4 + kE1, 0.2f, 8},
    {1.2 + kE1, 0.2f, 7}, {1 + kE1, 0.2f, 6},
};
// clang-format on

} // namespace

// Returns the power of ten of value, lowered to a multiple of three in the exponent when
// engineering is nonzero: 25000 gives 10000, then 1000. Zero and non-finite values give 1.
float CGraph::DecadeOf(float value, int engineering)
{
    float r = NormaliseDecade(value);
    if (engineering) {
        double l = std::log10(static_cast<double>(r));
        int n = DecadeCount(l);
        int rest = n % 3;
        // The count has lost its sign, so small decades need their own corrections to move down:
        // 0.1 is divided by 100 and 0.01 by 10, both giving 0.001.
        if (l < 0) {
            if (rest == 1) r = static_cast<float>(static_cast<double>(r) / 100.0);
            if (rest == 2) r = static_cast<float>(static_cast<double>(r) / 10.0);
        } else {
            if (rest == 1) r = static_cast<float>(static_cast<double>(r) / 10.0);
            if (rest == 2) r = static_cast<float>(static_cast<double>(r) / 100.0);
        }
    }
    return r;
}

// Picks the prefix for the larger magnitude of the two, so one prefix serves a whole axis: 0 and
// 25000 give "k". Zero, non-finite or out-of-table values leave m_strPrefix unchanged.
void CGraph::SetEngineeringPrefix(float a, float b)
{
    float v = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    if (v == 0 || !std::isfinite(v)) return;
    double l = std::log10(static_cast<double>(NormaliseDecade(v)));
    int n = DecadeCount(l);
    static const char* const kSmall[] = {"",  "m", "m", "m", "u", "u", "u", "n",
                                         "n", "n", "p", "p", "p", "f", "f", "f"};
    static const char* const kLarge[] = {"",  "",  "",  "k", "k", "k", "M", "M",
                                         "M", "G", "G", "G", "T", "T", "T"};
    if (l > -16 && l < 0 && n >= 0 && n <= 15) m_strPrefix = kSmall[n];
    else if (l >= 0 && l < 15 && n <= 14) m_strPrefix = kLarge[n];
}

int CGraph::MajorDivisions(float span, float& step) const
{
    // The rows must stay in descending order, since the first match wins. A span of 250 takes 9
    // divisions of 30; exactly 200 does not pass its own threshold and takes 10 of 20.
    for (const DivisionRow& row : kDivisions) {
        if (static_cast<double>(span) > row.threshold) {
            step = row.step;
            return row.count;
        }
    }
    // Spans of about 1 or less, and NaN, end here.
    step = 0.1f;
    return 10;
}

int CGraph::ChooseMajorDivisions(float span) { return MajorDivisions(span, m_fXStep); }

// Rounds the quotient up to a permitted count: by ones to 20, by tens to 200, by hundreds to 2000.
// For example, 117 / 5 = 23.4 gives 30, and quotients below 1 give 1.
int CGraph::CeilDivisions(float value, float step)
{
    double q = static_cast<double>(value) / static_cast<double>(step);
    if (!(q <= 1900.00001)) return 2000; // also a quotient that is not a number
    // Keeps rounding noise from costing a division: 7.000001 still gives 7.
    double limit = q - 0.00001;
    for (int e = 1; e <= 2000; e += (e < 20 ? 1 : (e < 200 ? 10 : 100)))
        if (e >= limit) return e;
    return 2000;
}

// Rounds a positive step up to two significant digits: 0.234 becomes 2.34 with r = 0.1, f = 2340,
// m = 24, and the result is 0.24.
float CGraph::RoundUpStep(float step)
{
    float r = NormaliseDecade(step);
    int f = static_cast<int>(std::trunc(1000.0 * static_cast<double>(step) + 0.5));
    // An excess below two thousandths is taken as noise and dropped, so 3.001 gives 3.0 and not
    // 3.1.
    int m = (f % 100 < 2) ? f / 100 : f / 100 + 1;
    return static_cast<float>(m / 10.0 * static_cast<double>(r));
}

// The three formatters share m_szNumber, so a returned pointer shows the new text after the next
// call; copy it to keep it.
const char* CGraph::FormatFixed(float value, int decimals)
{
    FormatFixedText(value, decimals, 6, true, m_szNumber, sizeof m_szNumber);
    return m_szNumber;
}

const char* CGraph::FormatExponent(float value, int decimals)
{
    FormatExponentText(value, decimals, 6, m_szNumber, sizeof m_szNumber);
    return m_szNumber;
}

const char* CGraph::FormatNumber(float value)
{
    FormatNumberText(value, kGraphNumberScheme, m_szNumber, sizeof m_szNumber);
    return m_szNumber;
}
