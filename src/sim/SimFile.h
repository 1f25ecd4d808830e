#pragma once
// The ".sim" file: a simulation set-up and its mechanism text, little-endian, without a
// signature (a file is known by its extension). 438 bytes of fields, then the text.
#include "sim/SimSetup.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vnk::sim {

constexpr size_t kSimFileFields = 438;
constexpr size_t kSimTextLimit = 199; // characters of mechanism text a file may bring

std::vector<uint8_t> WriteSimFile(const SimSetup& s, const std::string& text);
// Reads a file's bytes into s and text; false (s and text unchanged) when the file is short
// or its counts are out of range (species 1 to 9, lines 1 to 13, preset 0 to 10, system 0
// or 1, text at most 199 characters).
bool ReadSimFile(const std::vector<uint8_t>& bytes, SimSetup& s, std::string& text);

// The edit error a name gets: 10 for reading anything but ".sim"; for saving, a name
// without extension gets ".sim" (11 when that file exists), another extension 12. 0 = fine.
int SimReadNameError(const std::string& path);
int SimSaveName(std::string& path);

} // namespace vnk::sim
