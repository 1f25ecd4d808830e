#pragma once
// What the fuzz targets share: seed inputs written by the program's own encoders into the
// corpus folder that scripts/fuzz names in VNK_FUZZ_SEED_DIR (once, at start-up), and a
// scratch file for the readers that take a path.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vnkfuzz {

using Bytes = std::vector<uint8_t>;

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), long(size));
}

// Writes each seed as <name>-<n> into $VNK_FUZZ_SEED_DIR when it is set.
inline void WriteSeeds(const char* name, const std::vector<Bytes>& seeds)
{
    const char* dir = std::getenv("VNK_FUZZ_SEED_DIR");
    if (!dir || !*dir) return;
    for (size_t n = 0; n < seeds.size(); ++n)
        WriteBytes(std::string(dir) + "/" + name + "-" + std::to_string(n), seeds[n].data(), seeds[n].size());
}

// A file of this process in the temporary folder, with the given ending.
inline std::string ScratchFile(const std::string& ending)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/vnk-fuzz-" + std::to_string(::getpid()) + ending;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

} // namespace vnkfuzz
