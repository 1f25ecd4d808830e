// Number texts shared by the graph object's labels and the view's text column.
#include "view/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const NumberScheme kGraphNumberScheme = {0.001, 1000, 0.001, 0.01, 0.1, 1, 10, 100};
// The decimal limits sit just under the graph's round ones, so a float that widens to slightly
// less than a round number still counts as reaching it: 0.01f is about 0.0099999998 and takes five
// decimals here, six in the graph scheme.
const NumberScheme kViewNumberScheme = {0.000999, 1000.0001, 0.0001, 0.009999,
                                        0.09999,  0.9999,    9.9999, 99.9999};

namespace {

// Removes up to two leading zeros of the exponent after 'e' and its sign.
void TrimExponent(char* s)
{
    char* e = std::strchr(s, 'e');
    if (!e) return;
    char* digits = e + 1;
    if (*digits == '+' || *digits == '-') ++digits;
    // The last digit stays whatever it is: e+05 becomes e+5 and e+00 becomes e+0.
    for (int removed = 0; removed < 2 && digits[0] == '0' && digits[1] != '\0'; ++removed)
        std::memmove(digits, digits + 1, std::strlen(digits));
}

// Parsing also catches a signed zero such as -0.00, since negative zero compares equal to zero.
bool ReadsAsZero(const char* s) { return std::strtod(s, nullptr) == 0.0; }

void Zero(char* out, size_t size) { std::snprintf(out, size, "0"); }

} // namespace

void FormatNumberText(float value, const NumberScheme& k, char* out, size_t size)
{
    const double v = value;
    const double a = std::fabs(v);
    if (a == 0 || std::isnan(a)) return Zero(out, size);
    if (a < k.exponentBelow || a > k.exponentAbove) {
        std::snprintf(out, size, "%.3e", v);
        // An infinity lands in this branch and prints as inf, without an e to trim before.
        if (char* e = std::strchr(out, 'e')) {
            char* p = e;
            int removed = 0;
            while (removed < 3 && p > out && p[-1] == '0') --p, ++removed;
            // The point goes only when all three decimals were zeros: 20000 becomes 2e+4, while
            // 12000 becomes 1.2e+4.
            if (removed == 3 && p > out && p[-1] == '.') --p;
            // Source and target overlap, and the extra byte carries the terminator.
            std::memmove(p, e, std::strlen(e) + 1);
        }
        TrimExponent(out);
    } else if (std::fabs(v - std::trunc(v)) < k.wholeTolerance || a >= k.oneBelow) {
        std::snprintf(out, size, "%.0f", v);
    } else {
        // For example, 0.0251 gets five decimals, 0.02510, and is then trimmed to 0.0251.
        const int n = a < k.sixBelow     ? 6
                      : a < k.fiveBelow  ? 5
                      : a < k.fourBelow  ? 4
                      : a < k.threeBelow ? 3
                                         : 1;
        std::snprintf(out, size, "%.*f", n, v);
        size_t len = std::strlen(out);
        while (len > 2 && out[len - 1] == '0') out[--len] = '\0';
    }
    if (ReadsAsZero(out)) Zero(out, size);
}

void FormatFixedText(float value, int decimals, int maxDecimals, bool zeroAsDigit, char* out,
                     size_t size)
{
    if (zeroAsDigit && value == 0) return Zero(out, size);
    const int n = (decimals >= 0 && decimals <= maxDecimals) ? decimals : maxDecimals + 1;
    std::snprintf(out, size, "%.*f", n, double(value));
    // A small value can round away: -0.001 at two decimals prints -0.00 and is rewritten as 0.
    if (zeroAsDigit && ReadsAsZero(out)) Zero(out, size);
}

void FormatExponentText(float value, int decimals, int maxDecimals, char* out, size_t size)
{
    const int n = (decimals >= 0 && decimals <= maxDecimals) ? decimals : maxDecimals + 1;
    std::snprintf(out, size, "%.*e", n, double(value));
    TrimExponent(out);
}
