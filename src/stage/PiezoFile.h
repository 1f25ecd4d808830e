#pragma once
// Piezo calibration files (".pz"): 32 bytes, two identifiers (112 and 122, 32 bits each) and
// the 8-byte calibration blocks of X, Y and Z, little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace vnk::stage {

constexpr int32_t kPiezoFileId1 = 112, kPiezoFileId2 = 122;
constexpr size_t kPiezoFileBytes = 32;

std::vector<uint8_t> EncodePiezoFile(const uint8_t (&blocks)[3][8]);
// The three blocks of a file; false when the bytes are not a piezo file: too short, other
// identifiers, or a block that could not calibrate an axis (see PlausibleFileBlock).
bool DecodePiezoFile(const std::vector<uint8_t>& bytes, uint8_t (&blocks)[3][8]);

// The extension of a path without its dot ("" when it has none).
std::string PathExtension(const std::string& path);

} // namespace vnk::stage
