#pragma once
// The x-y table of the X-Y Plot: the editor text parsed into points, and the ".xy" file.
//
// ".xy", little-endian: uint16 identifier 62080, uint16 version (100 as written), int count
// n, n pairs of float32 x and y, the editor text and six texts (X title, X unit, Y title,
// Y unit, header, note) each as an int length and its bytes, uint16 linear-fit flag, five
// reserved uint16, ten reserved int and ten reserved 4-byte words. "int" is 4 bytes from
// version 13 on, 2 bytes before.
#include <cstdint>
#include <string>
#include <vector>

struct SXyTable {
    std::vector<float> x, y;
    std::string text; // the editor's lines, ended by CR LF
    std::string xTitle, xUnit, yTitle, yUnit, header, note;
    int32_t bLinearFit = 0;
    int32_t nVersion = 100;
};

// Parses the editor text line by line into x and y (cleared first). 0 when every line
// parsed; else the number (from 1) of the first bad line, its text in *badLine, the points
// before it kept.
int ParseXyText(const std::string& text, std::vector<float>& x, std::vector<float>& y,
                std::string* badLine = nullptr);

std::vector<uint8_t> EncodeXyFile(const SXyTable& table);
// False (table unchanged) for another identifier, a file cut short, or a count or length
// the file's bytes cannot hold.
bool DecodeXyFile(const std::vector<uint8_t>& bytes, SXyTable& table);
