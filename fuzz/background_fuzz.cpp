// libFuzzer target of the files Background Subtraction and Signal Averaging take into the
// present data: the input is the data file chosen, the present data a short voltammogram. A
// file is taken only when its technique, length and X values match; any other is refused
// with the data left as they were, and the point count never changes. Seeded with the
// present data saved as a data file and a copy with other X values.
#include "FuzzSupport.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPoints = 120;
// Made once and never destroyed: the process ends without tearing the document down.
CRoDoc* g_doc = nullptr;
std::string g_path;

void PresentData(CRoDoc& doc, float xScale)
{
    doc.m_nTechnique = TECH_CV;
    doc.m_nPoints = doc.m_nLastPoint = kPoints;
    doc.m_nFirstPoint = 0;
    doc.m_anSegmentEnd[0] = kPoints;
    // X values of their own (as after a mathematical operation on them): the file keeps them
    // as they stand rather than rebuild them from the run's parameters. Every curve the
    // technique stores, one after the other, on the same X values.
    doc.m_abProcessed[16] = 1;
    for (int32_t i = 0; i < doc.CombinedPoints(); ++i) {
        doc.m_pfX[i] = xScale * 0.001f * float(i % kPoints);
        doc.m_pfY[i] = 1e-6f * float(i % 17);
    }
    doc.m_bDataSaved = 1;
}

vnkfuzz::Bytes Saved(float xScale)
{
    PresentData(*g_doc, xScale);
    const std::string path = vnkfuzz::ScratchFile("-seed.bin");
    g_doc->OnSaveDocument(path);
    vnkfuzz::Bytes bytes;
    vnk::ReadFileBytes(path, bytes);
    return bytes;
}

} // namespace

namespace {

// Takes the input into the present data by both commands; true when either took it (it
// wrote the data set's arrays).
bool Exercise(const vnkfuzz::Bytes& bytes)
{
    vnkfuzz::WriteBytes(g_path, bytes.data(), bytes.size());
    CRoDoc& doc = *g_doc;
    constexpr float kUntouched = 12345.0f;
    bool took = false;
    for (void (CRoDoc::*command)() : {&CRoDoc::OnBackgroundSubtraction, &CRoDoc::OnSignalAveraging}) {
        PresentData(doc, 1);
        doc.m_pfDataY[1] = kUntouched;
        (doc.*command)();
        if (doc.m_nPoints != kPoints) __builtin_trap();
        took = took || doc.m_pfDataY[1] != kUntouched;
    }
    return took;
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
    g_path = folder + "/chosen.bin";
    DataFileDialogs::SetResponder([](const SFileDialogRequest&) {
        SFileDialogResult a;
        a.bOk = true;
        a.paths = {g_path};
        return a;
    });
    g_doc = new CRoDoc;
    vnkfuzz::SeedAndRequireReach("background", {Saved(1), Saved(3)}, Exercise);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Exercise(vnkfuzz::Bytes(data, data + size));
    return 0;
}
