/*
 * Appends time-stamped lines to a file held open until destruction; the static helpers turn byte
 * and word lists into comma-separated text.
 */
#include "Trace.h"

Trace::~Trace()
{
    if (m_file) std::fclose(m_file);
}

bool Trace::Open(const std::string& path)
{
    m_file = std::fopen(path.c_str(), "w");
    return m_file != nullptr;
}

void Trace::Line(double nowMs, const std::string& text)
{
    // With no file open the line is silently dropped.
    if (!m_file) return;
    std::fprintf(m_file, "%.1f %s\n", nowMs, text.c_str());
    std::fflush(m_file); // tests read it while the instrument runs
}

std::string Trace::Hex(const std::vector<uint8_t>& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) s += ',';
        // High nibble first: 0x1B gives 1, then B.
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

std::string Trace::Decimal(const std::vector<uint16_t>& words)
{
    std::string s;
    for (size_t i = 0; i < words.size(); ++i) {
        // No comma leads, so an empty list yields an empty string.
        if (i) s += ',';
        s += std::to_string(words[i]);
    }
    return s;
}
