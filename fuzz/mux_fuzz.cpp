// libFuzzer target of the multiplexer set reader (".mpl"): any file is read as a set or
// refused with the set left as it was, a set read keeps every field in its range, and it
// writes and reads back the same. Seeded with the sets the program writes.
#include "FuzzSupport.h"
#include "document/MuxSetFile.h"
#include "platform/LittleEndian.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace {

vnkfuzz::Bytes Written(const SMuxSet& set)
{
    const std::string path = vnkfuzz::ScratchFile("-seed.mpl");
    ::unlink(path.c_str());
    WriteMuxSetFile(path, set);
    vnkfuzz::Bytes bytes;
    vnk::ReadFileBytes(path, bytes);
    ::unlink(path.c_str());
    return bytes;
}

bool InRange(const SMuxSet& s)
{
    for (int k = 0; k < 64; ++k) {
        if (s.sensIndex[k] < 0 || s.sensIndex[k] > 6) return false;
        if (!std::isfinite(s.potential[k]) || std::fabs(s.potential[k]) > MuxPotentialLimit(k))
            return false;
    }
    return true;
}

} // namespace

namespace {

// Reads the input as a multiplexer set file and writes what it read back; true when it read
// a set.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    static const std::string path = vnkfuzz::ScratchFile(".mpl");
    vnkfuzz::WriteBytes(path, bytes.data(), bytes.size());
    SMuxSet set;
    set.sensIndex[5] = 3;
    const SMuxSet before = set;
    const MuxSetRead r = ReadMuxSetFile(path, set);
    if (r != MuxSetRead::Ok) {
        if (std::memcmp(&set, &before, sizeof set) != 0) __builtin_trap(); // left as it was
        return false;
    }
    if (!InRange(set)) __builtin_trap();
    static const std::string again = vnkfuzz::ScratchFile("-again.mpl");
    ::unlink(again.c_str());
    SMuxSet back;
    if (!WriteMuxSetFile(again, set) || ReadMuxSetFile(again, back) != MuxSetRead::Ok ||
        std::memcmp(&set, &back, sizeof set) != 0)
        __builtin_trap(); // a set read writes and reads back the same
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SMuxSet some;
    for (int k = 0; k < 64; k += 3) {
        some.selected[k] = some.on[k] = 1;
        some.sensIndex[k] = k % 7;
        some.potential[k] = 0.01f * float(k % 50) - 0.2f;
    }
    some.groupParam = 1;
    vnkfuzz::SeedAndRequireReach("mux", {Written(SMuxSet{}), Written(some)}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
