#pragma once
// Intel HEX texts for the firmware upload tests: a valid image of `records` data records of
// 16 bytes each, and helpers that damage one.
#include <cstdio>
#include <fstream>
#include <string>

namespace vnk::test {

inline std::string HexRecord(int length, int address, int type, const unsigned char* data)
{
    char buf[32];
    std::string line = ":";
    int sum = length + (address >> 8) + (address & 0xFF) + type;
    std::snprintf(buf, sizeof buf, "%02X%04X%02X", length, address, type);
    line += buf;
    for (int i = 0; i < length; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", data[i]);
        line += buf;
        sum += data[i];
    }
    std::snprintf(buf, sizeof buf, "%02X", (256 - sum % 256) % 256);
    return line + buf + "\r\n";
}

inline std::string HexImage(int records)
{
    std::string text;
    unsigned char data[16];
    for (int r = 0; r < records; ++r) {
        for (int i = 0; i < 16; ++i) data[i] = (unsigned char)(r * 16 + i);
        text += HexRecord(16, r * 16, 0, data);
    }
    return text + ":00000001FF\r\n";
}

inline void WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace vnk::test
