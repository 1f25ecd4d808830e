#include "NoScanHost.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/DataProcServices.h"
#include "document/TechniqueId.h"
#include "document/TextDialogs.h"
#include "document/ui/CTechniqueDlg.h"
#include "link/LinkState.h"
#include "platform/SystemMemory.h"
#include "run/CRunEngine.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/CvFiles.h"
#include "support/FreshSettings.h"
#include "support/LoopbackInstrument.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <malloc.h>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

bool AllZero(const float* p, size_t n)
{
    return std::all_of(p, p + n, [](float v) { return v == 0.0f; });
}

TEST(DocLifecycle, DataLengthFollowsTheSettingAndTheArraysStartAtZero)
{
    TempFolder folder;
    FreshSettings();
    EXPECT_EQ(g_nDataLength, 256000);
    struct Case {
        int32_t setting;
        int32_t length;
    };
    // A setting outside 0..6 leaves the previous length.
    const Case cases[] = {{0, 0x40000}, {2, 0x100000}, {9, 0x100000}, {-1, 0x100000}, {1, 0x80000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        {
            CRoDoc writer;
            g_nDataLengthSetting = c.setting;
        }
        CRoDoc doc;
        ASSERT_TRUE(doc.IsUsable());
        EXPECT_EQ(g_nDataLength, c.length);
        EXPECT_EQ(doc.m_nArrayLength, c.length);
        const size_t n = static_cast<size_t>(c.length);
        for (const float* p :
             {doc.m_pfX, doc.m_pfY, doc.m_pfY2, doc.m_pfDataX, doc.m_pfDataY, doc.m_pfDataY2})
            EXPECT_TRUE(AllZero(p, n));
        for (const float* p :
             {doc.m_pfImage, doc.m_pfImage2, doc.m_pfDataImage, doc.m_pfDataImage2})
            EXPECT_TRUE(AllZero(p, CRoDoc::kImageSize));
    }
}

TEST(DocLifecycle, ConstructorDefaultsAndPiezoRangesBroughtIntoRange)
{
    TempFolder folder;
    FreshSettings();
    g_bFastBaud = 0;
    CRoDoc doc;
    EXPECT_EQ(g_bFastBaud, 1);
    EXPECT_EQ(doc.m_bElectrode2, 1);
    EXPECT_EQ(doc.m_bHardwareVariant, 1);
    EXPECT_EQ(doc.m_bDataSaved, 1);
    EXPECT_EQ(doc.m_bShowErrors, 1);
    EXPECT_EQ(doc.m_strLastFitData, "old");
    EXPECT_EQ(doc.m_afSpeciesConc[1], 0.001f);
    EXPECT_EQ(doc.m_afReactionAlpha[13], 0.5f);
    EXPECT_EQ(doc.m_anLegendInterval[9], 1);
    EXPECT_EQ(doc.m_anCircuitElements[2][4], 9600);
    EXPECT_EQ(doc.m_anCircuitWireRecords[40][0], 2);
    EXPECT_EQ(g_nLivePanels, 3);
    EXPECT_STREQ(g_aLogFont[0].lfFaceName, "Arial Narrow");
    EXPECT_EQ(g_aLogFont[6].lfPitchAndFamily, 18);
    EXPECT_EQ(g_aLogFont[1].lfWeight, 700);
    for (float r : g_afPiezoRange) EXPECT_EQ(r, 85.0f);
    EXPECT_EQ(g_nStepperType, 1);
    // Parameter blocks, copied into the data set.
    EXPECT_EQ(doc.m_nModel, MODEL_SECM_CLOSED_LOOP);
    EXPECT_EQ(doc.m_nDataDataModel, MODEL_SECM_CLOSED_LOOP);
    EXPECT_EQ(doc.m_bDataDpaPulseCurrents, 1);
    EXPECT_EQ(doc.m_anDataInfo[81], 1);
    EXPECT_EQ(doc.m_afPeakSettings[2], 1e-9f);
    EXPECT_EQ(doc.m_fImageYFrom, -1e-6f);
    EXPECT_EQ(doc.m_fFloatReserved10, 1e-6f);
    EXPECT_EQ(doc.m_fCrystalFrequency, 8e6f);
}

TEST(DocLifecycle, NewDocumentsStartWithTheRememberedTechniqueWhenOffered)
{
    TempFolder folder;
    FreshSettings();
    const int32_t old = g_nDefaultTechnique;
    struct Case {
        int32_t remembered, technique;
        const char* code;
    };
    const Case cases[] = {{TECH_SECM, TECH_SECM, "SECM"}, {TECH_QCM, TECH_CV, "CV"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        g_nDefaultTechnique = c.remembered;
        CRoDoc doc;
        EXPECT_EQ(doc.m_nTechnique, c.technique);
        EXPECT_EQ(doc.m_nDataTechnique, c.technique);
        EXPECT_EQ(doc.m_strTechCode, c.code);
        EXPECT_EQ(doc.m_strDataTechCode, c.code);
    }
    g_nDefaultTechnique = old;
}

TEST(DocLifecycle, PiezoRangeRuleKeepsOnly50To150)
{
    TempFolder folder;
    FreshSettings();
    g_afPiezoRange[0] = 50.0f;
    g_afPiezoRange[1] = std::numeric_limits<float>::quiet_NaN();
    g_afPiezoRange[2] = 150.5f;
    g_bProbeSettingsRead = 1; // keep the values above instead of reading secm.cfg
    CRoDoc doc;
    EXPECT_EQ(g_afPiezoRange[0], 50.0f);
    EXPECT_EQ(g_afPiezoRange[1], 85.0f);
    EXPECT_EQ(g_afPiezoRange[2], 85.0f);
}

TEST(DocLifecycle, DelayCalibrationWaitsForItsFirstUseAndRunsOnceWithASafeResult)
{
    TempFolder folder;
    FreshSettings(false);
    g_nLoopsPerMs = 0;
    {
        CRoDoc doc;
    }
    EXPECT_EQ(g_bDelayCalibrated, 0); // making a document costs no calibration
    EXPECT_GE(LoopsPerMs(), 1);
    EXPECT_EQ(g_bDelayCalibrated, 1);
    g_nLoopsPerMs = 12345;
    {
        CRoDoc second;
    }
    EXPECT_EQ(LoopsPerMs(), 12345);
}

// What this process holds in memory, in bytes.
int64_t ResidentBytes()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    long long size = 0, resident = -1;
    const int read = std::fscanf(f, "%lld %lld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

// Print Multiple Files' printer: each printout finds the file's data in the document.
class PrintProbe : public CTextDialogs {
public:
    PrintProbe() : m_old(CTextDialogs::Install(this)) {}
    ~PrintProbe() override { CTextDialogs::Install(m_old); }
    bool ChoosePrinter(CRoDoc&) override { return true; }
    EPrinted PrintView(CRoDoc& d, const std::string&) override
    {
        if (onPrint) onPrint(d);
        return EPrinted::Printed;
    }
    std::function<void(CRoDoc&)> onPrint;

private:
    CTextDialogs* m_old;
};

struct IntegrateOk : CDataProcDialogs {
    int RunIntegration(SOverrideValues& v) override
    {
        v.m_bOverride = 1;
        return 1;
    }
};

// Every file dialog answers with the one path.
class PickFile {
public:
    explicit PickFile(const std::string& path)
        : m_old(DataFileDialogs::SetResponder([path](const SFileDialogRequest&) {
              SFileDialogResult r;
              r.bOk = true;
              r.paths = {path};
              return r;
          }))
    {
    }
    ~PickFile() { DataFileDialogs::SetResponder(m_old); }

private:
    DataFileDialogs::Responder m_old;
};

// A new document, and one that takes a short file's points by each path that fills its data,
// hold memory for the points they have, not for the whole length of their arrays; what the
// data put in them reads back, zeros after it.
TEST(DocLifecycle, DocumentsTakeMemoryForThePointsTheyHoldOnly)
{
    TempFolder folder;
    FreshSettings();
    {
        CRoDoc writer;
        g_nDataLengthSetting = 3; // 2M points an array
    }
    const std::string path = folder.File("cv.bin");
    const vnk::test::SFileSpec cv = vnk::test::CoupleCv(0.1);
    ASSERT_TRUE(vnk::test::WriteDataFile(path, cv));
    const size_t n = cv.x.size();
    const std::string text = folder.File("cv.txt");
    {
        std::FILE* f = std::fopen(text.c_str(), "w");
        ASSERT_TRUE(f);
        for (size_t i = 0; i < n; ++i) std::fprintf(f, "%.9g, %.9g\n", cv.x[i], cv.y[i]);
        std::fclose(f);
    }
    CRoDoc first; // takes the length set above
    const int64_t arrays = (6 * int64_t(g_nDataLength) + 4 * CRoDoc::kImageSize) * 4;
    const size_t length = size_t(g_nDataLength);
    ASSERT_EQ(length, size_t(1) << 21);
    auto holdsTheFile = [&](const float* x, const float* y) {
        return std::equal(cv.x.begin(), cv.x.end(), x) && std::equal(cv.y.begin(), cv.y.end(), y) &&
               AllZero(x + n, length - n) && AllZero(y + n, length - n);
    };

    {
        const int64_t before = ResidentBytes();
        ASSERT_GT(before, 0);
        auto fresh = std::make_unique<CRoDoc>();
        ASSERT_TRUE(fresh->IsUsable());
        const int64_t grown = ResidentBytes() - before;
        EXPECT_LT(grown, arrays / 10) << grown << " bytes for " << arrays << " of arrays";
        EXPECT_TRUE(AllZero(fresh->m_pfDataY, length));
    }

    // The trapezoid running sum of the file's currents, as fractions of the whole.
    std::vector<double> integral(n, 0.0);
    for (size_t i = 1; i < n; ++i) integral[i] = integral[i - 1] + 0.5 * (cv.y[i - 1] + cv.y[i]);

    // A path that fills the data of a new document, with what it must leave there.
    struct Case {
        const char* path;
        std::function<void(CRoDoc&)> run;
    };
    auto opened = [&](CRoDoc& d) {
        ASSERT_TRUE(d.OnOpenDocument(path));
        ASSERT_TRUE(holdsTheFile(d.m_pfDataX, d.m_pfDataY));
        ASSERT_TRUE(holdsTheFile(d.m_pfX, d.m_pfY));
    };
    const Case cases[] = {
        {"open", opened},
        {"text import",
         [&](CRoDoc& d) {
             ASSERT_TRUE(d.OpenTextDocument(text));
             EXPECT_TRUE(holdsTheFile(d.m_pfDataX, d.m_pfDataY));
             EXPECT_TRUE(holdsTheFile(d.m_pfX, d.m_pfY));
         }},
        {"file list", // a listed file is shown, not taken as the working data
         [&](CRoDoc& d) {
             d.m_strFileList = path;
             ASSERT_EQ(d.ReadSelectedFile(), 1);
             EXPECT_TRUE(holdsTheFile(d.m_pfDataX, d.m_pfDataY));
         }},
        {"several files printed",
         [&](CRoDoc& d) {
             PickFile pick(path);
             PrintProbe printer;
             bool printed = false;
             printer.onPrint = [&](CRoDoc& p) { printed = holdsTheFile(p.m_pfDataX, p.m_pfDataY); };
             d.OnPrintMultipleFiles();
             EXPECT_TRUE(printed);
             EXPECT_TRUE(AllZero(d.m_pfDataY, length)); // the document's own data again
         }},
        {"smoothing",
         [&](CRoDoc& d) {
             opened(d);
             d.SmoothData();
             float peak = 0;
             for (float v : cv.y) peak = std::max(peak, std::fabs(v));
             for (size_t i = 0; i < n; ++i) ASSERT_NEAR(d.m_pfDataY[i], cv.y[i], 0.05 * peak) << i;
             EXPECT_TRUE(AllZero(d.m_pfDataY + n, length - n));
             EXPECT_TRUE(AllZero(d.m_pfY + n, length - n));
         }},
        {"integration",
         [&](CRoDoc& d) {
             opened(d);
             IntegrateOk answer;
             CDataProcDialogs* old = CDataProcDialogs::Install(&answer);
             d.OnIntegration();
             CDataProcDialogs::Install(old);
             const double whole = d.m_pfDataY[n - 1];
             ASSERT_NE(whole, 0.0);
             for (size_t i = 0; i < n; ++i)
                 ASSERT_NEAR(d.m_pfDataY[i] / whole, integral[i] / integral[n - 1], 1e-3) << i;
             EXPECT_TRUE(AllZero(d.m_pfDataY + n, length - n));
             EXPECT_TRUE(AllZero(d.m_pfY + n, length - n));
         }},
        {"simulation",
         [&](CRoDoc& d) {
             d.m_nTechnique = TECH_CV;
             d.m_fInitE = d.m_fHighE = 0.5f;
             d.m_fLowE = -0.5f;
             d.m_fScanRate = 0.1f;
             d.m_fSampleInterval = 0.001f;
             d.m_strMechanism = "A + e = B";
             d.OnCvSimulate(); // the request, taken by the view's next paint
             ASSERT_EQ(d.m_bSimPending, 1);
             d.RunCvSimulation(nullptr);
             const size_t m = size_t(std::max(d.m_nPoints, 0));
             ASSERT_GT(m, 100u);
             ASSERT_LT(m, length / 10);
             EXPECT_FALSE(AllZero(d.m_pfY, m));
             EXPECT_TRUE(AllZero(d.m_pfX + m, length - m));
             EXPECT_TRUE(AllZero(d.m_pfY + m, length - m));
         }},
        {"run",
         [&](CRoDoc& d) {
             NoScanHost host;
             CRoDocHost* oldHost = CRoDocHost::Install(&host);
             {
                 vnk::test::LoopbackInstrument instrument;
                 g_bLinkOk = 1;
                 d.m_nTechnique = TECH_CV;
                 auto old = CRoDoc::SetRunProcedure([&](CRunEngine& e, vnk::DrawSurface*) {
                     e.m_nPoints = int(n);
                     std::copy(cv.x.begin(), cv.x.end(), e.m_pfX);
                     std::copy(cv.y.begin(), cv.y.end(), e.m_pfY);
                     return 1;
                 });
                 d.DoRunExperiment(nullptr);
                 CRoDoc::SetRunProcedure(old);
                 g_bLinkOk = 0;
             }
             CloseComPort();
             CRoDocHost::Install(oldHost);
             ASSERT_EQ(d.m_nPoints, int(n));
             EXPECT_TRUE(holdsTheFile(d.m_pfX, d.m_pfY));
             EXPECT_TRUE(holdsTheFile(d.m_pfDataX, d.m_pfDataY));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int64_t before = ResidentBytes();
        auto doc = std::make_unique<CRoDoc>();
        ASSERT_TRUE(doc->IsUsable());
        c.run(*doc);
        malloc_trim(0); // what the reader's scratch left with the allocator is not the document's
        const int64_t grown = ResidentBytes() - before;
        EXPECT_LT(grown, arrays / 10) << grown << " bytes for " << arrays << " of arrays";
    }
}

// A document whose arrays, once full, the system could not hold is refused with its box.
TEST(DocLifecycle, DocumentIsRefusedWhenTheSystemCouldNotHoldItsArrays)
{
    TempFolder folder;
    FreshSettings();
    {
        CRoDoc writer;
        g_nDataLengthSetting = 2;
    }
    const int64_t need = (6 * int64_t(0x100000) + 4 * CRoDoc::kImageSize) * 4;
    struct Case {
        int64_t available;
        bool usable;
    };
    for (const Case& c : {Case{need - 1, false}, Case{need, true}}) {
        SCOPED_TRACE(c.available);
        vnk::SetAvailableMemoryForTest(c.available);
        PromptRecorder boxes;
        CRoDoc doc;
        vnk::SetAvailableMemoryForTest(-1);
        EXPECT_EQ(doc.IsUsable(), c.usable);
        int memoryBoxes = 0;
        for (const auto& r : boxes.Requests())
            memoryBoxes += r.caption == "Error" && r.text.rfind("Not enough memory", 0) == 0;
        EXPECT_EQ(memoryBoxes, c.usable ? 0 : 1);
        EXPECT_EQ(doc.m_pfX == nullptr, !c.usable);
    }
}

// The refusal offers the shortest Data Length, which System Setup could not be opened for
// without a window: No keeps the length set, Yes writes the shortest into the settings file,
// which the next new document reads. At the shortest length there is nothing to offer.
TEST(DocLifecycle, ARefusedDocumentOffersTheShortestDataLength)
{
    TempFolder folder;
    FreshSettings();
    {
        CRoDoc writer;
        g_nDataLengthSetting = 4; // 4096K
    }
    const int64_t need = (6 * int64_t(0x400000) + 4 * CRoDoc::kImageSize) * 4;
    const std::string offer = "Not enough memory for the data arrays of a new document at the "
                              "Data Length 4096K.\nUse the shortest Data Length, 256K, for the "
                              "windows opened from now on?";
    // The boxes of the memory, answered; the port's, which may come before, left out.
    std::vector<std::string> texts;
    int answer = vnk::IDNO;
    const vnk::Prompt::Responder old =
        vnk::Prompt::SetResponder([&](const vnk::PromptRequest& r) -> int {
            if (r.text.rfind("Not enough memory", 0) != 0) return vnk::IDOK;
            texts.push_back(r.text);
            return answer;
        });
    const auto memoryTexts = [&] {
        std::vector<std::string> said;
        said.swap(texts);
        return said;
    };
    for (int a : {vnk::IDNO, vnk::IDYES}) {
        SCOPED_TRACE(a);
        answer = a;
        vnk::SetAvailableMemoryForTest(need - 1);
        {
            CRoDoc doc;
            EXPECT_FALSE(doc.IsUsable());
        }
        vnk::SetAvailableMemoryForTest(-1);
        EXPECT_EQ(memoryTexts(), std::vector<std::string>{offer});
        g_nDataLengthSetting = 6;
        CRoDoc next; // reads the settings file
        EXPECT_EQ(g_nDataLengthSetting, a == vnk::IDYES ? 0 : 4);
        EXPECT_TRUE(next.IsUsable());
    }
    vnk::SetAvailableMemoryForTest(1000);
    {
        CRoDoc doc;
    }
    vnk::SetAvailableMemoryForTest(-1);
    EXPECT_EQ(memoryTexts(), std::vector<std::string>{"Not enough memory for the data arrays of "
                                                      "a new document, even at the shortest "
                                                      "Data Length, 256K."});
    vnk::Prompt::SetResponder(old);
}

// Limits the address space so the largest data length cannot be allocated.
long VmSizeKb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmSize: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

// Exits 0 when the document was refused with its error box.
void ConstructUnderMemoryLimit()
{
    PromptRecorder boxes;
    const long kb = VmSizeKb();
    if (kb <= 0) std::_Exit(3);
    const rlim_t limit = static_cast<rlim_t>(kb + 96 * 1024) * 1024; // 96 MB more
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0) std::_Exit(4);
    CRoDoc doc;
    // The memory box, besides the port error of a document that finds no instrument.
    int memoryBoxes = 0;
    for (const auto& r : boxes.Requests())
        memoryBoxes += r.caption == "Error" && r.text.rfind("Not enough memory", 0) == 0;
    const bool reported = memoryBoxes == 1 && boxes.Beeps() == int(boxes.Requests().size());
    std::_Exit(!doc.IsUsable() && doc.m_pfX == nullptr && reported ? 0 : 1);
}

// A simulated voltammogram is one current: whatever second electrode the window is set up for,
// the simulated data carry no second channel, in the data set and the saved listing.
TEST(CvSimulationChannels, ASimulatedCurveCarriesNoSecondElectrode)
{
    TempFolder folder;
    FreshSettings();
    PromptRecorder boxes;
    CRoDoc d;
    d.m_nTechnique = TECH_CV;
    d.m_fInitE = d.m_fHighE = 0.5f;
    d.m_fLowE = -0.5f;
    d.m_fScanRate = 0.1f;
    d.m_fSampleInterval = 0.001f;
    d.m_strMechanism = "A + e = B";
    // The window's set-up has electrode 2 on, with its own sensitivity.
    d.m_bSecondChannel = 1;
    d.m_bE2On = 1;
    d.OnCvSimulate();
    ASSERT_EQ(d.m_bSimPending, 1);
    d.RunCvSimulation(nullptr);
    ASSERT_GT(d.m_nPoints, 100);
    EXPECT_EQ(d.m_bDataSecondChannel, 0);
    EXPECT_EQ(d.m_bDataE2On, 0);
    EXPECT_EQ(d.m_bSecondChannel, 1); // the set-up stays as the user left it

    const std::string file = folder.File("sim.txt");
    d.m_strTextFileName = file;
    ASSERT_TRUE(d.ListPresentData(1, file));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string listing = text.str();
    ASSERT_NE(listing.find("Segment 1:"), std::string::npos) << listing;
    for (const char* second : {"2nd E (V)", "Sens 2", "Current 2:"})
        EXPECT_EQ(listing.find(second), std::string::npos) << second << "\n" << listing;
}

std::vector<std::string> SimPeakLines(CRoDoc& d, const std::string& file)
{
    d.m_strTextFileName = file;
    EXPECT_TRUE(d.ListPresentData(1, file));
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Ep = ", 0) == 0) out.push_back(line);
    return out;
}

// A simulated voltammogram saved and opened again: the simulator's first point lies one step
// from Init E (each current is worked at the end of its step), and the file, which keeps no
// potentials of a sweep, must rebuild those very potentials. Otherwise every current of the
// reopened file sits a step from where it was worked, and its listing gives each peak a step
// away from what the screen gave before the save.
TEST(CvSimulationFile, AReopenedSimulationKeepsThePotentialsItsCurrentsWereWorkedAt)
{
    struct Case {
        float initE, lowE, highE;
        int positive;
        float step;
    };
    const Case cases[] = {
        {0.5f, -0.1f, 0.5f, 0, 0.001f},
        {-0.1f, -0.1f, 0.5f, 1, 0.001f},
        {0.45f, -0.1f, 0.5f, 0, 0.002f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Init E " << c.initE << ", step " << c.step);
        TempFolder folder;
        FreshSettings();
        PromptRecorder boxes;
        CRoDoc d;
        d.m_nTechnique = TECH_CV;
        d.m_fInitE = c.initE;
        d.m_fLowE = c.lowE;
        d.m_fHighE = c.highE;
        d.m_fInitPN = float(c.positive);
        d.m_fScanRate = 0.1f;
        d.m_fSampleInterval2 = c.step; // the simulator's own interval
        d.m_fSegments = d.m_fSweepSegments = 2;
        d.m_strMechanism = "A + e = B";
        d.m_afReactionK1[1] = 1;    // ko, cm/s
        d.m_afReactionK2[1] = 0.2f; // Eo, V
        d.OnCvSimulate();
        ASSERT_EQ(d.m_bSimPending, 1);
        d.RunCvSimulation(nullptr);
        ASSERT_GT(d.m_nPoints, 100);
        // One step from Init E, in the scan's direction.
        const float first = c.positive ? c.initE + c.step : c.initE - c.step;
        ASSERT_NEAR(d.m_pfX[0], first, 1e-6);
        const std::vector<std::string> shown = SimPeakLines(d, folder.File("sim.txt"));
        ASSERT_EQ(shown.size(), 2u);

        const std::string bin = folder.File("sim.bin");
        ASSERT_TRUE(d.OnSaveDocument(bin));
        CRoDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(bin));
        ASSERT_EQ(reopened.m_nPoints, d.m_nPoints);
        int apart = 0;
        for (int i = 0; i < d.m_nPoints; ++i)
            if (std::fabs(double(reopened.m_pfX[i]) - d.m_pfX[i]) > 1e-6) ++apart;
        EXPECT_EQ(apart, 0) << "first point at " << reopened.m_pfX[0];
        EXPECT_EQ(SimPeakLines(reopened, folder.File("reopened.txt")), shown);
    }
}

// A simulation steps at least 1 mV (wider where its points would not fit the data length):
// a finer interval set by a macro is stepped at 1 mV, and a notice says so.
TEST(CvSimulationFile, ASimulationSteppedAtAnotherIntervalThanSetSaysWhichItTook)
{
    struct Case {
        float set, taken;
        const char* told;
    };
    const Case cases[] = {
        {0.0001f, 0.001f,
         "The simulation stepped every 0.001 V, not every 0.0001 V as set: a simulation steps "
         "at least 1 mV."},
        {0.002f, 0.002f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        TempFolder folder;
        FreshSettings();
        PromptRecorder boxes;
        CRoDoc d;
        boxes.Clear(); // the start's port scan finds no instrument here
        d.m_nTechnique = TECH_CV;
        d.m_fInitE = d.m_fHighE = 0.5f;
        d.m_fLowE = -0.1f;
        d.m_fScanRate = 0.1f;
        d.m_fSampleInterval2 = c.set;
        d.m_strMechanism = "A + e = B";
        d.OnCvSimulate();
        ASSERT_EQ(d.m_bSimPending, 1);
        d.RunCvSimulation(nullptr);
        EXPECT_FLOAT_EQ(d.m_fSampleInterval, c.taken);
        EXPECT_NEAR(d.m_pfX[0] - d.m_pfX[1], c.taken, 1e-6);
        EXPECT_EQ(boxes.Texts(),
                  c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    }
}

TEST(DocLifecycleDeathTest, FailedAllocationIsReportedAndTheDocumentRefused)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under an address-space limit";
#endif
    TempFolder folder;
    FreshSettings();
    {
        CRoDoc writer;
        g_nDataLengthSetting = 6;
    }
    EXPECT_EXIT(ConstructUnderMemoryLimit(), ::testing::ExitedWithCode(0), "");
}

} // namespace
