// libFuzzer target of the binary data file reader: any input must be read or refused, never
// crash or read out of bounds. Seeded from the data-file fixtures and a file of each family
// written by the program's own writer.
#include "FuzzSupport.h"
#include "datafile/CDataFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::vector<vnkfuzz::Bytes> seeds;
    for (int32_t technique : {0, 4, 11, 14, 23}) {
        CDataFile f(64);
        f.m_bReading = 0;
        f.m_nFileId = kDataFileId;
        f.m_nTechnique = technique;
        f.m_nPoints = f.m_nLastPoint = 8;
        for (int i = 0; i < 8; ++i) f.m_pfX[i] = float(i), f.m_pfY[i] = float(i) * 1e-6f;
        seeds.push_back(f.WriteBytes());
    }
    vnkfuzz::WriteSeeds("datafile", seeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    // One file object reads every input, as one document reads file after file: building its
    // image arrays afresh would cost more than the read itself.
    static CDataFile& f = *new CDataFile(4096);
    f.m_bShowMessages = false;
    f.m_nFileId = kDataFileId;
    f.m_nModel = 1;
    f.ReadBytes(bytes);
    return 0;
}
