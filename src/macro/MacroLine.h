#pragma once
// How a macro line is taken apart, shared by the checker and the interpreter: the comment
// cut, the split into keyword and value, the character filters and the number.
#include <string>

namespace macro {

// The line up to its first "#", then up to its first ";".
std::string CutComments(const std::string& line);

// The separator is the first ":" at position 1 or later, else the first "=" at position 1
// or later; without one the whole line is the keyword and the value is empty.
void SplitLine(const std::string& line, std::string& keyword, std::string& value);

// Keeps letters, digits, "/", "\", "-", "_" and ";".
std::string FilterKeyword(const std::string& keyword);
// Keeps digits, ".", "-" and letters, and with keepUnderscore also "_".
std::string FilterValue(const std::string& value, bool keepUnderscore);
// Drops every carriage return and line feed.
std::string DropLineBreaks(const std::string& value);
// Leading and trailing spaces (the space character only) removed.
std::string TrimSpaces(const std::string& value);

// The file a "save", "tsave" or "file" line names, before its loop number and extension: the
// value with its file name cut at that name's first full stop (one that starts the name is
// kept), the folders of a path left as typed. `name` receives the cut file name (empty when
// the value names none). A value that is a path of its own (from the root, "\\" or a drive)
// stands as it is; any other goes under `folder` when that is not empty.
std::string SaveFileBase(const std::string& folder, const std::string& value, std::string* name);

// Whether text begins with a decimal number (digits, with an optional sign and point).
bool StartsWithNumber(const std::string& text);
// The longest leading decimal number of text as a 32-bit float; 0 when there is none.
float ToNumber(const std::string& text);
// v toward zero, limited to the int range (0 for NaN).
int TruncToInt(double v);
// int v (toward zero) and int(v + 0.001), defined for every float.
int ToInt(float v);
int ToCount(float v);

// Case-insensitive comparison of ASCII text.
bool SameText(const std::string& a, const std::string& b);

} // namespace macro
