#pragma once
// What the fuzz targets share: seed inputs written by the program's own encoders into the
// corpus folder that scripts/fuzz names in VNK_FUZZ_SEED_DIR (once, at start-up), the check
// that a target's seeds reach the code it exists for, and a scratch file for the readers that
// take a path.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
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

// The files of $VNK_FUZZ_SEED_DIR, when it is set: the fixtures scripts/fuzz copied in and the
// inputs kept from earlier runs.
inline std::vector<Bytes> CorpusFiles()
{
    std::vector<Bytes> files;
    const char* dir = std::getenv("VNK_FUZZ_SEED_DIR");
    if (!dir || !*dir) return files;
    DIR* d = ::opendir(dir);
    if (!d) return files;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream in(std::string(dir) + "/" + e->d_name, std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ::closedir(d);
    return files;
}

// A target whose every input stops at its reader's door reports clean while it tests
// nothing. Writes the target's seeds (WriteSeeds) and ends its start with a failure unless
// one of them, or of its corpus, reaches the code the target exists for: `reaches(input)`
// runs the target's work on one input and says whether it got there.
template <class Reaches>
void SeedAndRequireReach(const char* name, const std::vector<Bytes>& seeds, Reaches reaches)
{
    WriteSeeds(name, seeds);
    for (const Bytes& s : seeds)
        if (reaches(s)) return;
    for (const Bytes& s : CorpusFiles())
        if (reaches(s)) return;
    std::fprintf(stderr,
                 "vnk_fuzz_%s: none of its %zu seeds reaches the code the target exists for: "
                 "it would test nothing\n",
                 name, seeds.size());
    std::exit(1);
}

// A file of this process in the temporary folder, with the given ending.
inline std::string ScratchFile(const std::string& ending)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/vnk-fuzz-" + std::to_string(::getpid()) + ending;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

} // namespace vnkfuzz
