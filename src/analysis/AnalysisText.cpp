#include "analysis/AnalysisText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace analysis {

void PutString(vnk::LeWriter& w, const std::string& s)
{
    const size_t n = std::min(s.size(), kMaxFileString);
    w.I32(int32_t(n));
    w.Bytes(s.data(), n);
}

bool GetString(vnk::LeReader& r, std::string& s)
{
    int32_t n = 0;
    if (!r.I32(n) || n < 0 || size_t(n) > kMaxFileString) return false;
    const uint8_t* p = r.Take(size_t(n));
    if (!p) return false;
    s.assign(reinterpret_cast<const char*>(p), size_t(n));
    return true;
}

std::string FormatE4(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4e", v);
    std::string s = buf;
    const size_t e = s.find('e');
    if (e == std::string::npos || e + 2 > s.size()) return s; // inf, nan
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return s.substr(0, e + 2) + digits;
}

std::string PadRight(std::string s, size_t width)
{
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}

std::string WithCrLf(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const std::string out = WithCrLf(text);
    f.write(out.data(), std::streamsize(out.size()));
    return bool(f.flush());
}

} // namespace analysis
