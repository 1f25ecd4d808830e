// libFuzzer target of the road a retrieve file takes into a window: the input is written as
// the retrieve file, a new document retrieves it (as at the start that takes up an unended
// run, or by the Retrieve command), and every plot form of the retrieved technique is
// prepared from it. Seeded with the files the run engine's own writer leaves for each
// technique family.
#include "FuzzSupport.h"
#include "document/CRoDoc.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "run/CRunEngine.h"
#include "run/RetrieveLog.h"
#include "settings/SettingsGlobals.h"
#include "view/PlotMode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A family of runs as its writer leaves it: the technique, the option that widens its
// records (an index into the engine's flags, -1 none) and the floats per point.
struct Family {
    int32_t technique;
    int option; // 0 electrode 2, 1 current 2, 2 auxiliary input
    int width;
};

// clang-format off
const Family kFamilies[] = {
    {0, -1, 2}, {0, 0, 3}, {1, 2, 3}, {2, -1, 2}, {3, -1, 2}, {4, -1, 2}, {4, 0, 3}, {5, -1, 2},
    {6, -1, 2}, {7, 0, 3}, {8, -1, 4}, {8, 0, 7}, {9, -1, 4}, {10, -1, 4}, {11, -1, 2},
    {11, 1, 3}, {12, -1, 3}, {13, -1, 2}, {14, -1, 3}, {15, -1, 2}, {15, 2, 3}, {16, -1, 2},
    {17, -1, 3}, {18, -1, 3}, {19, 0, 3}, {20, -1, 5}, {21, -1, 2}, {22, -1, 2}, {23, -1, 1},
    {23, 1, 2}, {24, -1, 3}, {25, -1, 2}, {26, -1, 2}, {27, -1, 2}, {28, -1, 3}, {29, -1, 2},
    {32, -1, 2}, {33, -1, 2}, {37, -1, 2}, {39, -1, 2}, {40, -1, 3}, {41, -1, 2}, {42, -1, 3},
};
// clang-format on

// The file the run engine writes for a short run of the family: its header, then the points.
vnkfuzz::Bytes WrittenBy(const Family& f)
{
    CRunEngine e;
    e.m_nTechnique = f.technique;
    e.m_bE2On = f.option == 0;
    e.m_bI2On = f.option == 1;
    e.m_bAuxRecording = f.option == 2;
    e.m_nRecordFloats = f.width;
    e.m_fInitE = 0, e.m_fHighE = 0.5f, e.m_fLowE = -0.5f, e.m_fFinalE = 0.5f;
    e.m_fScanRate = 0.1f, e.m_fIncrE = 0.001f, e.m_fSampleInterval = 0.01f, e.m_fSegments = 2;
    e.m_fSensitivity = 1e-5f, e.m_fFrequency = 10, e.m_fAmplitude = 0.025f;
    e.m_fRunTime = 20; // a period of 20 points for the FT AC runs
    e.m_fIncrDist = 1, e.m_fXDistance = 4, e.m_fYDistance = 4;
    e.m_fLowFreq = 1, e.m_fHighFreq = 1e4f;
    OpenRetrieveLog(e);
    if (!e.m_fileLog) return {};
    if (f.technique == 27)
        for (int32_t s = 0; s < 12; ++s) {
            const int32_t count = s < 2 ? 20 : 0;
            e.WriteLogField(&count);
        }
    const int points = f.technique == 23 ? 16 : 40;
    for (int i = 0; i < points; ++i)
        for (int k = 0; k < f.width; ++k) {
            const float v = k == 0 ? 0.01f * float(i + 1) : 1e-6f * float(k) * float(i % 7 - 3);
            e.WriteLogField(&v);
        }
    std::fclose(e.m_fileLog);
    e.m_fileLog = nullptr;
    e.m_bLogOpen = 0;
    vnkfuzz::Bytes bytes;
    vnk::ReadFileBytes(vnk::SettingsFile(".tmp"), bytes);
    return bytes;
}

// Every mode of every list of a technique (the lists differ by what was recorded).
std::map<int, std::set<int>> g_modes;

// Retrieves the input into a new window and prepares its plots; true when the retrieve took
// points from it.
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    vnkfuzz::WriteBytes(vnk::SettingsFile(".tmp"), bytes.data(), bytes.size());
    CRoDoc doc;
    if (!doc.IsUsable()) return false;
    doc.RetrieveLastRun(true);
    if (doc.IsDataEmpty()) return false;
    const std::set<int>& modes = g_modes[doc.m_nTechnique];
    // The second plot type splits the sweeps of FT AC voltammetry and sweep-step data only.
    const int32_t types = doc.m_nTechnique == 41 || doc.m_nTechnique == 27 ? 3 : 1;
    for (int mode : modes)
        for (int32_t type2 = 0; type2 < types; ++type2) {
            doc.m_nPlotMode = mode;
            doc.m_nPlotData2 = type2;
            doc.PreparePlotData();
        }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/vnk-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data())) std::abort();
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    vnk::SetProgramPath(folder, "vnk");
    for (int port = 1; port <= 12; ++port) // no instrument: every port is absent
        ::setenv(("VNK_COM" + std::to_string(port)).c_str(), "/nonexistent", 1);
    vnk::Prompt::SetResponder(
        [](const vnk::PromptRequest& r) { return vnk::Prompt::DefaultAnswer(r.type); });
    vnk::Prompt::SetBeepHandler([] {});
    for (const PlotModeRow& r : PlotModeRows()) g_modes[r.technique].insert(r.mode);
    {
        CRoDoc first; // the settings files, with the retrieve option on from here
        g_bRetrieveEnabled = 1;
        first.WriteConfig(false);
    }
    std::vector<vnkfuzz::Bytes> seeds;
    for (const Family& f : kFamilies) seeds.push_back(WrittenBy(f));
    vnkfuzz::SeedAndRequireReach("retrieve_plot", seeds, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
