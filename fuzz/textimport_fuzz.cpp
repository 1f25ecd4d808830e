// libFuzzer target of the text importer (both layouts, every technique's data rows): any
// input must be imported or refused, never crash, hang or read out of bounds.
#include "FuzzSupport.h"
#include "datafile/CDataFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// The techniques are offered; the registry names are not needed here.
int Offered(int32_t) { return 1; }

// Imports the input as a text file; true when it was imported.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    // One file object imports every input, as one document imports file after file.
    static CDataFile& f = *new CDataFile(3072);
    f.m_bShowMessages = false;
    f.m_nFileId = kDataFileId;
    f.m_hooks.techniqueAvailable = &Offered;
    return f.ImportTextBytes(bytes) == 1;
}

} // namespace

// Seeded from the listings in the fixtures (scripts/fuzz copies them into the corpus).
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnkfuzz::SeedAndRequireReach("textimport", {}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
