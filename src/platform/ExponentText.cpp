/*
 * Pads a printed number's exponent with zeros placed after its sign.
 */
#include "platform/ExponentText.h"

namespace vnk {

std::string ThreeDigitExponent(std::string text)
{
    const size_t e = text.find_first_of("eE");
    if (e == std::string::npos || e + 2 > text.size()) return text;
    const size_t digits = text.find_first_of("0123456789", e + 1);
    if (digits == std::string::npos) return text;
    size_t end = digits;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    // 1.5e-06 has two exponent digits, so one zero goes in before them: 1.5e-006.
    if (end - digits < 3) text.insert(digits, 3 - (end - digits), '0');
    return text;
}

} // namespace vnk
