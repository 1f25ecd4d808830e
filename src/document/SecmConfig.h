#pragma once
// The scanning-probe settings file "secm.cfg": 228 bytes of stage settings
// (settings/SecmGlobals.h) in a fixed order.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kSecmFileSize = 228;

enum class SecmReadResult { Complete, Ignored, CutShort };

std::vector<uint8_t> EncodeSecmFile();
SecmReadResult DecodeSecmFile(const std::vector<uint8_t>& bytes);
// Offset of the field that holds the given global (for checks), or -1.
long SecmOffsetOf(const void* p);
