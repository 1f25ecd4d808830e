#pragma once
// printf-style formatting into a string, for the fixed texts of reports and messages (the
// C locale's numbers; a line longer than 255 characters is cut).
#include <string>

namespace vnk {

std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vnk
