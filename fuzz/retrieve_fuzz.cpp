// libFuzzer target of the retrieve file reader: the header with its record width and
// sweep-step counts, then the records, from any bytes. Seeded with files whose header the
// program's own header table writes.
#include "FuzzSupport.h"
#include "platform/LittleEndian.h"
#include "run/RetrieveFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Reads the input as a retrieve file with either noise layout; true when either read it.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    bool read = false;
    for (int32_t noise : {0, 2}) {
        RetrieveContents contents;
        if (!ReadRetrieveBytes(bytes, contents, noise)) continue;
        read = true;
        if (contents.recordFloats > WidestRecordFloats(contents.header.Technique()))
            __builtin_trap(); // a width the reader promised to refuse
    }
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::vector<vnkfuzz::Bytes> seeds;
    const struct {
        int32_t technique, width;
    } kinds[] = {{0, 2}, {0, 0}, {8, 7}, {11, 3}, {23, 1}, {kRetrieveSweepStepTechnique, 2}};
    for (const auto& k : kinds) {
        RetrieveHeader h;
        h.Technique() = k.technique;
        h.RecordFloats() = k.width;
        vnk::LeWriter w;
        vnk::WriteFields(w, RetrieveHeaderFields(h));
        if (k.technique == kRetrieveSweepStepTechnique)
            for (int s = 0; s < kRetrieveSegments; ++s) w.I32(s % 3);
        for (int i = 0; i < 5 * (k.width > 0 ? k.width : 2); ++i) w.F32(float(i));
        seeds.push_back(w.Data());
    }
    vnkfuzz::SeedAndRequireReach("retrieve", seeds, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
