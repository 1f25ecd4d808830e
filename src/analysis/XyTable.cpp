/*
 * Turns the editor's text into x and y points, and carries the whole table to and from its binary
 * file. ParseXyText cuts the text at line feeds and hands each piece to ParseLine, which appends a
 * point or refuses the line. EncodeXyFile and DecodeXyFile walk the same fields in the same order,
 * so a field added to one has to be added to the other at the same place.
 */
#include "analysis/XyTable.h"

#include "platform/LittleEndian.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr uint16_t kXyId = 62080;
constexpr size_t kMaxTitle = 255;

// The decimal number at the start of the text (0 when there is none).
float LeadingNumber(const std::string& s)
{
    const char* p = s.data();
    const char* end = p + s.size();
    // from_chars takes a leading minus but no plus, so "+0.5" would give 0 without this step.
    if (p != end && *p == '+') ++p;
    double v = 0;
    const auto r = std::from_chars(p, end, v);
    return r.ec == std::errc() ? float(v) : 0.0f;
}

// Drops units, blanks and the CR of a CR LF ending. An e from a unit can remain: "2 sec" gives
// "2e", from which from_chars still reads 2.
std::string NumberChars(const std::string& s)
{
    std::string out;
    for (char c : s)
        if ((c >= '0' && c <= '9') || std::strchr(".-+eE", c)) out += c;
    return out;
}

// One line: true for a point or an empty line.
bool ParseLine(const std::string& line, std::vector<float>& x, std::vector<float>& y)
{
    if (line.empty()) return true;
    // The comma is looked for first, so the blank in "1, 2" does not split the line; tab and then
    // space follow.
    size_t sep = line.find(',');
    if (sep == std::string::npos || sep == 0) sep = line.find('\t');
    if (sep == std::string::npos) sep = line.find(' ');
    if (sep == std::string::npos || sep == 0) return false;
    const std::string xs = NumberChars(line.substr(0, sep));
    const std::string ys = NumberChars(line.substr(sep + 1));
    if (xs.empty() || ys.empty()) return false;
    // Both numbers are appended only after both texts passed, which keeps x and y the same length.
    x.push_back(LeadingNumber(xs));
    y.push_back(LeadingNumber(ys));
    return true;
}

void PutString(vnk::LeWriter& w, const std::string& s, size_t limit)
{
    const size_t n = std::min(s.size(), limit);
    w.I32(int32_t(n));
    w.Bytes(s.data(), n);
}

bool GetInt(vnk::LeReader& r, bool wide, int32_t& v)
{
    if (wide) return r.I32(v);
    int16_t s = 0;
    if (!r.I16(s)) return false;
    v = s;
    return true;
}

bool GetString(vnk::LeReader& r, bool wide, std::string& s)
{
    int32_t n = 0;
    if (!GetInt(r, wide, n) || n < 0) return false;
    const uint8_t* p = r.Take(size_t(n));
    if (!p) return false;
    s.assign(reinterpret_cast<const char*>(p), size_t(n));
    return true;
}

} // namespace

int ParseXyText(const std::string& text, std::vector<float>& x, std::vector<float>& y,
                std::string* badLine)
{
    x.clear();
    y.clear();
    size_t start = 0;
    int line = 0;
    // With <= the piece after a final line feed, or an empty text, still gets its turn; it is
    // empty and passes as a line without a point.
    while (start <= text.size()) {
        const size_t lf = text.find('\n', start);
        const std::string piece =
            text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        ++line;
        if (!ParseLine(piece, x, y)) {
            if (badLine) *badLine = piece;
            return line;
        }
        if (lf == std::string::npos) break;
        start = lf + 1;
    }
    return 0;
}

std::vector<uint8_t> EncodeXyFile(const SXyTable& t)
{
    vnk::LeWriter w;
    w.U16(kXyId);
    w.U16(100);
    const size_t n = std::min(t.x.size(), t.y.size());
    w.I32(int32_t(n));
    for (size_t i = 0; i < n; ++i) {
        w.F32(t.x[i]);
        w.F32(t.y[i]);
    }
    PutString(w, t.text, t.text.size());
    for (const std::string* s : {&t.xTitle, &t.xUnit, &t.yTitle, &t.yUnit, &t.header, &t.note})
        PutString(w, *s, kMaxTitle);
    w.U16(uint16_t(t.bLinearFit ? 1 : 0));
    w.Zeros(5 * 2 + 10 * 4 + 10 * 4);
    return w.Data();
}

bool DecodeXyFile(const std::vector<uint8_t>& bytes, SXyTable& table)
{
    vnk::LeReader r(bytes);
    uint16_t id = 0, version = 0;
    if (!r.U16(id) || id != kXyId || !r.U16(version)) return false;
    const bool wide = version >= 13;
    int32_t n = 0;
    // The count is held against the bytes left, 8 for each pair, before the vectors are sized by
    // it: with 80 bytes left, 11 points are refused.
    if (!GetInt(r, wide, n) || n < 0 || size_t(n) > r.Remaining() / 8) return false;
    SXyTable t;
    t.nVersion = version;
    t.x.resize(size_t(n));
    t.y.resize(size_t(n));
    for (int32_t i = 0; i < n; ++i)
        if (!r.F32(t.x[size_t(i)]) || !r.F32(t.y[size_t(i)])) return false;
    if (!GetString(r, wide, t.text)) return false;
    // The titles, header and note are taken up to the length the program writes of them.
    for (std::string* s : {&t.xTitle, &t.xUnit, &t.yTitle, &t.yUnit, &t.header, &t.note}) {
        if (!GetString(r, wide, *s)) return false;
        // Cut only after the full stored length was read, so the next field starts at the right
        // byte.
        if (s->size() > kMaxTitle) s->resize(kMaxTitle);
    }
    uint16_t fit = 0;
    if (!r.U16(fit)) return false;
    t.bLinearFit = fit ? 1 : 0;
    // The reserved words are not needed: a file that ends early in them still reads.
    table = std::move(t);
    return true;
}
