// libFuzzer target of the binary settings file reader: any bytes decode or are refused, and
// what was decoded encodes and decodes again. Seeded with the file the program writes from
// its defaults.
#include "FuzzSupport.h"
#include "document/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Decodes the input as the settings file and the result again; true when it was taken.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    ConfigDocValues doc;
    if (DecodeSettingsFile(bytes, doc) == ConfigReadResult::Ignored) return false;
    ConfigDocValues again;
    if (DecodeSettingsFile(EncodeSettingsFile(doc), again) != ConfigReadResult::Complete)
        __builtin_trap(); // the program's own file must read back whole
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnkfuzz::SeedAndRequireReach("settings", {EncodeSettingsFile(ConfigDocValues{})}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
