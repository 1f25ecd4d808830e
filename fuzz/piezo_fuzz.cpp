// libFuzzer target of the piezo calibration reader (".pz"): any bytes are refused or give
// three blocks that encode to a file reading back the same blocks. Seeded with a file the
// program writes.
#include "FuzzSupport.h"
#include "stage/PiezoFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Decodes the input as a piezo calibration file and encodes it back; true when it decoded.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    uint8_t blocks[3][8] = {};
    if (!vnk::stage::DecodePiezoFile(bytes, blocks)) return false;
    uint8_t again[3][8] = {};
    const std::vector<uint8_t> written = vnk::stage::EncodePiezoFile(blocks);
    if (written.size() != vnk::stage::kPiezoFileBytes || !vnk::stage::DecodePiezoFile(written, again) ||
        std::memcmp(blocks, again, sizeof blocks) != 0)
        __builtin_trap();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    uint8_t blocks[3][8];
    for (int a = 0; a < 3; ++a) {
        const uint8_t b[8] = {0x10, 0x27, 0x00, 0x00, 0xb8, 0x0b, 0x10, 0x27};
        std::memcpy(blocks[a], b, 8);
    }
    vnkfuzz::SeedAndRequireReach("piezo", {vnk::stage::EncodePiezoFile(blocks)}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
