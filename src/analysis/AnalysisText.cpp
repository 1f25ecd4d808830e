/*
 * Packs and unpacks the length-prefixed strings and headers of the settings files through the
 * little-endian writer and reader, and formats numbers, columns and line ends for the report
 * texts.
 */
#include "analysis/AnalysisText.h"

#include "platform/ExponentText.h"
#include "platform/SafeWrite.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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
    // The range test comes before the conversion to size_t, where a negative length would turn
    // into a huge one.
    if (!r.I32(n) || n < 0 || size_t(n) > kMaxFileString) return false;
    const uint8_t* p = r.Take(size_t(n));
    if (!p) return false;
    s.assign(reinterpret_cast<const char*>(p), size_t(n));
    return true;
}

void PutFileHeader(vnk::LeWriter& w, int32_t id)
{
    w.I32(id);
    w.I32(1);
}

bool GetFileHeader(vnk::LeReader& r, int32_t id)
{
    int32_t got = 0, version = 0;
    // The version must be present, but its value is not compared.
    return r.I32(got) && got == id && r.I32(version);
}

void PutTexts(vnk::LeWriter& w, std::initializer_list<const std::string*> texts,
              const std::string& note)
{
    for (const std::string* t : texts) PutString(w, *t);
    for (int i = 0; i < 5; ++i) PutString(w, note);
}

bool GetTexts(vnk::LeReader& r, std::initializer_list<std::string*> texts)
{
    // Strings read before a damaged one have already been replaced when this returns false.
    for (std::string* t : texts)
        if (!GetString(r, *t)) return false;
    return true;
}

std::string FormatE4(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4e", v);
    return vnk::ThreeDigitExponent(buf);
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
        // Text that already holds "\r\n" would come out as "\r\r\n", so callers pass bare line
        // feeds.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

bool WriteTextFile(const std::string& path, const std::string& text, int* error)
{
    const std::string out = WithCrLf(text);
    return vnk::ReplaceFileBytes(path, out.data(), out.size(), error);
}

} // namespace analysis
