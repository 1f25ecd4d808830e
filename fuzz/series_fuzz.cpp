// libFuzzer target of the data files a repetitive series' report reads back: the input is
// the series' first file, the report is written for it and a whole second file, and every
// file either gives its line or ends the report. Seeded with data files of the techniques
// the report analyses.
#include "FuzzSupport.h"
#include "datafile/CDataFile.h"
#include "document/RepReport.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Prompt.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

vnkfuzz::Bytes Written(int32_t technique, int32_t points)
{
    CDataFile f(4 * points);
    f.m_nFileId = kDataFileId; // the data files the report reads carry it
    f.m_nTechnique = technique;
    f.m_nPoints = f.m_nDataLength = points;
    f.m_fHighE = 0.5f, f.m_fLowE = -0.5f, f.m_fScanRate = 0.1f, f.m_fSegments = 2;
    for (int32_t i = 0; i < 3 * points && i < 4 * points; ++i) {
        f.m_pfX[i] = 0.005f * float(i % points);
        f.m_pfY[i] = 1e-6f * float((i * 7) % 23);
    }
    return f.WriteBytes();
}

} // namespace

namespace {

// Writes the report of the input as the series' first file beside a whole second one; true
// when the report's reader took the input as a data file.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    static const std::string base = vnkfuzz::ScratchFile("-run");
    static const bool second = [] {
        const vnkfuzz::Bytes whole = Written(TECH_CV, 100);
        vnkfuzz::WriteBytes(base + "2.bin", whole.data(), whole.size());
        return true;
    }();
    (void)second;
    vnkfuzz::WriteBytes(base + "1.bin", bytes.data(), bytes.size());
    SRepReportSettings settings;
    settings.dataLength = 4096;
    if (!WriteRepReport(base, {1, 2}, settings)) __builtin_trap(); // the scratch folder is writable
    CDataFile f(settings.dataLength);
    f.m_bShowMessages = false;
    f.m_nFileId = kDataFileId;
    return f.ReadBytes(bytes) == 1 && f.m_nPoints > 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vnk::Prompt::SetResponder(
        [](const vnk::PromptRequest& r) { return vnk::Prompt::DefaultAnswer(r.type); });
    vnk::Prompt::SetBeepHandler([] {});
    vnkfuzz::SeedAndRequireReach("series",
                                 {Written(TECH_CV, 100), Written(TECH_SWV, 60), Written(TECH_DPV, 60),
                                  Written(TECH_CA, 40), Written(TECH_BE, 40)},
                                 Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
