#pragma once
// Lower-case copies of a text. The two differ only at bytes beyond ASCII, which the C
// library's tolower may lower by the current locale and LowerAscii leaves as they are.
#include <cctype>
#include <string>

namespace vnk {

// Each byte through the C library's tolower (the current locale's letters).
inline std::string Lower(std::string s)
{
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A to Z lowered, every other byte kept.
inline std::string LowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

} // namespace vnk
