#pragma once
// Number and label helpers of the text importers: locale-independent conversion of a field
// at a column, and the longest-label search of the parameter lines.
#include "platform/TextCase.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace textimport {

// The decimal number that starts at column col (at most len characters looked at):
// blanks skipped, an optional sign, digits with a point, an optional exponent; 0 when no
// digits come ("nan" and "inf" are no digits). Always in the C locale's form.
inline double Number(const std::string& s, size_t col, size_t len = 10)
{
    if (col >= s.size()) return 0;
    const char* p = s.data() + col;
    const char* end = s.data() + std::min(s.size(), col + len);
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    double v = 0;
    if (p < end && ((*p >= '0' && *p <= '9') || *p == '.')) {
        const auto r = std::from_chars(p, end, v, std::chars_format::general);
        if (r.ec != std::errc()) v = 0;
    }
    return negative ? -v : v;
}

inline int32_t Integer(const std::string& s, size_t col, size_t len)
{
    const double v = Number(s, col, len);
    if (!(v == v)) return 0;
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}

inline float ToFloat(double v)
{
    if (v > 3.4e38) return 3.4e38f;
    if (v < -3.4e38) return -3.4e38f;
    return float(v);
}

inline bool Contains(const std::string& s, const char* text)
{
    return s.find(text) != std::string::npos;
}

inline std::string WithoutCr(const std::string& s)
{
    return !s.empty() && s.back() == '\r' ? s.substr(0, s.size() - 1) : s;
}

using vnk::LowerAscii;

// The longest of a table's labels that occurs in the line (ties: the earlier row); -1 none.
template <class Row, size_t N> int LongestLabel(const std::string& line, const Row (&rows)[N])
{
    int best = -1;
    size_t bestLen = 0;
    for (size_t i = 0; i < N; ++i) {
        const size_t len = std::char_traits<char>::length(rows[i].label);
        if (len > bestLen && line.find(rows[i].label) != std::string::npos) {
            best = int(i);
            bestLen = len;
        }
    }
    return best;
}

} // namespace textimport
