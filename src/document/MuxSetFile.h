#pragma once
// A multiplexer set: per channel its selection and the electrode's own parameters, kept in a
// ".mpl" file of 1284 bytes without header (20 bytes per channel in ascending order, then
// the "Group Param" flag). Reading and writing share one field table.
#include <cstdint>
#include <string>

struct SMuxSet {
    int32_t selected[64] = {};
    int32_t on[64] = {};
    int32_t scan[64] = {};
    int32_t sensIndex[64] = {}; // 0..6 = 1e-3 .. 1e-9 A/V
    float potential[64] = {};   // V
    int32_t groupParam = 0;
};

constexpr size_t kMuxSetFileBytes = 1284;

// The potential limit of channel index k (0..63): the first electrode of each group of eight
// reaches 3.276 V, the others 2 V.
float MuxPotentialLimit(int k);

// Writes the set whole, created or replaced; a write that fails keeps any file of that name
// as it was. False when it fails, with the errno in `error` when given.
bool WriteMuxSetFile(const std::string& path, const SMuxSet& set, int* error = nullptr);

enum class MuxSetRead { Ok, CannotOpen, NotASet };
// Reads a whole set: a file shorter than 1284 bytes or with a field out of its range is not
// a set, and `set` is left as it was.
MuxSetRead ReadMuxSetFile(const std::string& path, SMuxSet& set);
