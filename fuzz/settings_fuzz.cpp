// libFuzzer target of the binary settings file reader: any bytes decode or are refused, and
// what was decoded encodes and decodes again. Seeded with the file the program writes from
// its defaults.
#include "FuzzSupport.h"
#include "document/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnkfuzz::WriteSeeds("settings", {EncodeSettingsFile(ConfigDocValues{})});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    ConfigDocValues doc;
    if (DecodeSettingsFile(bytes, doc) == ConfigReadResult::Ignored) return 0;
    ConfigDocValues again;
    if (DecodeSettingsFile(EncodeSettingsFile(doc), again) != ConfigReadResult::Complete)
        __builtin_trap(); // the program's own file must read back whole
    return 0;
}
