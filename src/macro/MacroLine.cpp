/*
 * Cleans and converts the pieces of one macro line without keeping any state. CheckMacroLine
 * applies the helpers in order: comments are cut, the line is split, keyword and value are
 * filtered, and the value is turned into a number. That order matters, since ToNumber accepts
 * neither leading blanks nor a plus sign and relies on the filter to remove them.
 */
#include "macro/MacroLine.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace macro {

namespace {

// Plain ranges keep the result independent of the locale, and bytes outside ASCII never match.
bool IsAsciiAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

// The earlier of the two marks ends the line: "x=1 ; a # b" leaves "x=1 ". With neither present,
// find gives npos and the whole line is kept.
std::string CutComments(const std::string& line)
{
    std::string s = line.substr(0, line.find('#'));
    return s.substr(0, s.find(';'));
}

void SplitLine(const std::string& line, std::string& keyword, std::string& value)
{
    // Only the first separator splits, so "folder: C:\data" keeps the drive's colon in the value.
    // A separator in the first column does not count, because the keyword would be empty.
    std::size_t sep = line.find(':');
    if (sep == std::string::npos || sep == 0) sep = line.find('=');
    if (sep == std::string::npos || sep == 0) {
        keyword = line;
        value.clear();
        return;
    }
    keyword = line.substr(0, sep);
    value = line.substr(sep + 1);
}

// Slashes, backslashes and dashes survive so that the checker can still recognise a remark by its
// first character.
std::string FilterKeyword(const std::string& keyword)
{
    std::string out;
    for (char c : keyword)
        if (IsAsciiAlnum(c) || c == '/' || c == '\\' || c == '-' || c == '_' || c == ';') out += c;
    return out;
}

// Dropping the plus sign leaves numbers intact: " 1e+3" becomes "1e3".
std::string FilterValue(const std::string& value, bool keepUnderscore)
{
    std::string out;
    for (char c : value)
        if (IsAsciiAlnum(c) || c == '.' || c == '-' || (keepUnderscore && c == '_')) out += c;
    return out;
}

std::string DropLineBreaks(const std::string& value)
{
    std::string out;
    for (char c : value)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

std::string TrimSpaces(const std::string& value)
{
    const std::size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const std::size_t last = value.find_last_not_of(' ');
    return value.substr(first, last - first + 1);
}

std::string SaveFileBase(const std::string& folder, const std::string& value, std::string* name)
{
    const std::size_t sep = value.find_last_of("\\/");
    const std::size_t start = sep == std::string::npos ? 0 : sep + 1;
    // The search starts at the file name, so "C:\v1.2\run.dat" loses only ".dat". A name that
    // begins with its dot is kept whole.
    const std::size_t dot = value.find('.', start);
    const std::string path =
        dot != std::string::npos && dot != start ? value.substr(0, dot) : value;
    if (name) *name = path.substr(start);
    // A value with a leading separator or a drive letter stands by itself; the folder is put
    // before any other.
    const bool own = !value.empty() &&
                     (value[0] == '/' || value[0] == '\\' || (value.size() > 1 && value[1] == ':'));
    return own || folder.empty() ? path : folder + "\\" + path;
}

// Looks only at the start, so "5abc" passes, and ToNumber reads it as 5.
bool StartsWithNumber(const std::string& text)
{
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '-' || text[p] == '+')) ++p;
    if (p < text.size() && text[p] == '.') ++p;
    return p < text.size() && text[p] >= '0' && text[p] <= '9';
}

float ToNumber(const std::string& text)
{
    double v = 0;
    const char* begin = text.data();
    const auto r = std::from_chars(begin, begin + text.size(), v, std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        // Past the double range: the conversion's overflow and underflow results.
        const bool negative = !text.empty() && text[0] == '-';
        const std::size_t e = text.find_first_of("eE");
        // The sign of the exponent separates underflow from overflow: "1e-400" gives 0 and
        // "-1e400" gives minus infinity.
        const bool tiny = e != std::string::npos && e + 1 < text.size() && text[e + 1] == '-';
        v = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
    } else if (r.ec != std::errc()) {
        v = 0;
    }
    // Past the float range the value is infinite (a plain conversion would be undefined).
    if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
        v = std::copysign(HUGE_VAL, v);
    return static_cast<float>(v);
}

int TruncToInt(double v)
{
    // NaN and values outside int are settled first, since casting them would be undefined.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int ToInt(float v) { return TruncToInt(static_cast<double>(v)); }

// The small addition absorbs float error: 2.9995 counts as 3, while 2.99 stays 2.
int ToCount(float v) { return TruncToInt(static_cast<double>(v) + 0.001); }

// The casts are needed because tolower is undefined for a negative char.
bool SameText(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace macro
