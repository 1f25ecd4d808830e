// libFuzzer target of the text importer (both layouts, every technique's data rows): any
// input must be imported or refused, never crash, hang or read out of bounds.
#include "datafile/CDataFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// The techniques are offered; the registry names are not needed here.
int Offered(int32_t) { return 1; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    // One file object imports every input, as one document imports file after file.
    static CDataFile& f = *new CDataFile(3072);
    f.m_bShowMessages = false;
    f.m_nFileId = kDataFileId;
    f.m_hooks.techniqueAvailable = &Offered;
    f.ImportTextBytes(bytes);
    return 0;
}
