// libFuzzer target of the binary data file reader and the X-Y reader: any input must be read
// or refused, never crash or read out of bounds.
#include "datafile/CDataFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    CDataFile f(4096);
    f.m_bShowMessages = false;
    f.m_nFileId = kDataFileId;
    f.m_nModel = 1;
    f.ReadBytes(bytes);
    return 0;
}
