#pragma once
// What the analysis settings files and report texts share: strings as an int32 length
// 0..255 and their bytes, numbers as "%.4e" with a three-digit exponent, columns padded
// with spaces, and report texts written with CR LF line ends.
#include "platform/LittleEndian.h"

#include <initializer_list>
#include <string>

namespace analysis {

constexpr size_t kMaxFileString = 255;

// Writes at most 255 bytes of s.
void PutString(vnk::LeWriter& w, const std::string& s);
// False for a length outside 0..255 or a file cut short (s unchanged).
bool GetString(vnk::LeReader& r, std::string& s);

// A settings file's start: the identifier and version 1; GetFileHeader is false for another
// identifier or a short file.
void PutFileHeader(vnk::LeWriter& w, int32_t id);
bool GetFileHeader(vnk::LeReader& r, int32_t id);
// The strings of a settings file, then the note five times again as its reserved strings.
void PutTexts(vnk::LeWriter& w, std::initializer_list<const std::string*> texts,
              const std::string& note);
// The strings in order (the reserved ones after them are skipped); false on a damaged one.
bool GetTexts(vnk::LeReader& r, std::initializer_list<std::string*> texts);

// "%.4e" with a signed exponent of at least three digits: 1.2345e-006.
std::string FormatE4(double v);
// s followed by spaces up to width characters (a longer s is kept whole).
std::string PadRight(std::string s, size_t width);
// The text with every "\n" written as "\r\n", the file written whole (platform/SafeWrite.h);
// false when it cannot be written, with the errno in `error` when given.
bool WriteTextFile(const std::string& path, const std::string& text, int* error = nullptr);
// Every "\n" as "\r\n" (the report window's text).
std::string WithCrLf(const std::string& text);

} // namespace analysis
