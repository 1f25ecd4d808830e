// libFuzzer target of the time-dependence settings reader (".td"): any bytes are refused
// (the values unchanged) or read into values that encode to a file reading back the same.
// Seeded with files the program writes.
#include "FuzzSupport.h"
#include "analysis/TimeDependence.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool Same(const STimeValues& a, const STimeValues& b)
{
    return a.dataType == b.dataType && a.peakShape == b.peakShape &&
           std::memcmp(&a.epFrom, &b.epFrom, 4) == 0 && std::memcmp(&a.epTo, &b.epTo, 4) == 0 &&
           a.header == b.header && a.note == b.note && a.yTitle == b.yTitle &&
           a.yUnit == b.yUnit && a.reportName == b.reportName && a.baseName == b.baseName &&
           a.reportType == b.reportType && a.nFiles == b.nFiles &&
           a.bOnePointPerFile == b.bOnePointPerFile;
}

} // namespace

namespace {

// Decodes the input as a time-dependence file and encodes it back; true when it decoded.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    STimeValues v;
    v.note = "unchanged";
    const STimeValues before = v;
    if (!DecodeTimeFile(bytes, v)) {
        if (!Same(v, before)) __builtin_trap();
        return false;
    }
    STimeValues again;
    if (!DecodeTimeFile(EncodeTimeFile(v), again) || !Same(v, again)) __builtin_trap();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    STimeValues v;
    v.header = "head", v.baseName = "run", v.epFrom = 0.1f, v.epTo = 0.3f, v.nFiles = 4;
    vnkfuzz::SeedAndRequireReach("timefile", {EncodeTimeFile(STimeValues{}), EncodeTimeFile(v)}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
