#pragma once
// What the analysis settings files and report texts share: strings as an int32 length
// 0..255 and their bytes, numbers as "%.4e" with a three-digit exponent, columns padded
// with spaces, and report texts written with CR LF line ends.
#include "platform/LittleEndian.h"

#include <string>

namespace analysis {

constexpr size_t kMaxFileString = 255;

// Writes at most 255 bytes of s.
void PutString(vnk::LeWriter& w, const std::string& s);
// False for a length outside 0..255 or a file cut short (s unchanged).
bool GetString(vnk::LeReader& r, std::string& s);

// "%.4e" with a signed exponent of at least three digits: 1.2345e-006.
std::string FormatE4(double v);
// s followed by spaces up to width characters (a longer s is kept whole).
std::string PadRight(std::string s, size_t width);
// The text with every "\n" written as "\r\n"; false when the file cannot be created.
bool WriteTextFile(const std::string& path, const std::string& text);
// Every "\n" as "\r\n" (the report window's text).
std::string WithCrLf(const std::string& text);

} // namespace analysis
