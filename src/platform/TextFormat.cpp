/*
 * Formats through a 256-byte stack buffer; vsnprintf cuts what does not fit and still ends the
 * text with a null.
 */
#include "platform/TextFormat.h"

#include <cstdarg>
#include <cstdio>

namespace vnk {

std::string FormatText(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

} // namespace vnk
