// Open and Save through the document: the present data and their parameters survive a save
// and an open for each family of techniques; failed opens leave the document as it was.
#include "datafile/CDataFile.h"
#include "datafile/CDataListDlg.h"
#include "datafile/OldFileEncoder.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "macro/CMacro.h"
#include "platform/LittleEndian.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/OddNames.h"
#include "support/PermissionsHold.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

class FileCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshSettings();
        g_nDataLengthSetting = 0;
    }
    std::unique_ptr<CRoDoc> NewDoc()
    {
        auto doc = std::make_unique<CRoDoc>();
        EXPECT_TRUE(doc->IsUsable());
        boxes.Clear(); // the port opening of a new document is not under test
        return doc;
    }
    // Present data of n points in the working arrays: channels one after the other.
    static void Acquire(CRoDoc& doc, int32_t technique, int32_t n, int channels)
    {
        doc.m_nTechnique = technique;
        doc.m_nPoints = n;
        doc.m_nFirstPoint = 0;
        doc.m_nLastPoint = n;
        // One sweep segment from -0.2 V up to 0.2 V.
        doc.m_anSegmentEnd[0] = n;
        doc.m_fInitE = doc.m_fLowE = -0.2f;
        doc.m_fHighE = 0.2f;
        doc.m_fInitPN = 1;
        doc.m_fSampleInterval = 0.4f / float(n);
        for (int c = 0; c < channels; ++c)
            for (int32_t i = 0; i < n; ++i) {
                doc.m_pfX[c * n + i] = 0.01f * float(i);
                doc.m_pfY[c * n + i] = 1e-6f * float(i + 1) * float(c + 1);
            }
    }
    TempFolder folder;
    PromptRecorder boxes;
};

TEST_F(FileCommands, SaveAndOpenKeepDataAndParametersPerTechniqueFamily)
{
    struct Case {
        const char* name;
        int32_t technique;
        int channels; // Y blocks stored
        bool secondChannel;
    };
    // clang-format off
    const Case cases[] = {
        {"sweep", TECH_CV, 1, false},         {"sweep two channels", TECH_LSV, 2, true},
        {"time based", TECH_IT, 1, false},    {"time two channels", TECH_IT, 2, true},
        {"pulse", TECH_DPV, 1, false},        {"square wave", TECH_SWV, 3, false},
        {"potentiometric", TECH_CP, 1, false}, {"impedance", TECH_IMP, 2, false},
        {"bulk electrolysis", TECH_BE, 2, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = NewDoc();
        Acquire(*doc, c.technique, 40, c.channels);
        doc->m_bSecondChannel = c.secondChannel;
        doc->m_abProcessed[16] = 1; // X math: the X values are stored with the points
        doc->m_fScanRate = 0.25f;
        doc->m_fInitE = -0.2f;
        doc->m_abProcessed[0] = 1;
        doc->m_abProcessed[13] = 1;
        doc->m_bPolarographic = 0;
        doc->m_anDateTime[0] = 2026;
        doc->m_anDateTime[5] = 42;
        doc->m_strInfo[2] = "header text";
        doc->m_strInfo[3] = "a note";
        g_strRefElectrode = "SCE";
        for (int i = 0; i < 11; ++i) doc->m_anPointsPerDecade[i] = 13 - i;
        doc->m_fDepositionCharge = 3.5e-4f;
        const std::string path =
            folder.File(std::string("run ") + std::to_string(c.technique) + ".bin");
        ASSERT_TRUE(doc->OnSaveDocument(path));
        EXPECT_EQ(doc->m_bDataSaved, 1);

        g_strRefElectrode.clear();
        auto opened = NewDoc();
        ASSERT_TRUE(opened->OnOpenDocument(path));
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        EXPECT_EQ(opened->m_nDataTechnique, c.technique);
        EXPECT_EQ(opened->m_nTechnique, c.technique); // the setup set follows the data
        EXPECT_EQ(opened->m_nDataPoints, 40);
        EXPECT_EQ(opened->m_bDataSecondChannel, c.secondChannel ? 1 : 0);
        EXPECT_FLOAT_EQ(opened->m_fDataScanRate, 0.25f);
        EXPECT_FLOAT_EQ(opened->m_fDataInitE, -0.2f);
        EXPECT_EQ(opened->m_abDataProcessed[0], 1);
        EXPECT_EQ(opened->m_abDataProcessed[13], 1);
        EXPECT_EQ(opened->m_anDataDateTime[0], 2026);
        EXPECT_EQ(opened->m_anDataDateTime[5], 42);
        EXPECT_EQ(opened->m_strDataInfo[2], "header text");
        EXPECT_EQ(opened->m_strDataInfo[3], "a note");
        EXPECT_EQ(g_strRefElectrode, "SCE");
        for (int i = 0; i < 11; ++i) EXPECT_EQ(opened->m_anDataPointsPerDecade[i], 13 - i) << i;
        EXPECT_FLOAT_EQ(opened->m_fDataDepositionCharge, 3.5e-4f);
        for (int32_t i = 0; i < 40 * c.channels; ++i) {
            // The working arrays hold the file's points (the plot preparation may rework the
            // present-data arrays of some techniques for display).
            ASSERT_FLOAT_EQ(opened->m_pfY[i], doc->m_pfY[i]) << i;
        }
        EXPECT_FLOAT_EQ(opened->m_pfX[39], doc->m_pfX[39]);
        EXPECT_EQ(opened->m_strDataTitle, "run " + std::to_string(c.technique) + ".bin");
        EXPECT_EQ(opened->GetPathName(), path);
        EXPECT_EQ(opened->m_bDataSaved, 1);
        EXPECT_EQ(g_strDataFolder, folder.Path());
    }
}

// The sample cyclic voltammogram of the first file version: 0 -> 0.2 -> -0.2 V and on to
// -0.1 V in 0.1 V steps, eight points over three segments, every one of them shown.
TEST_F(FileCommands, TheFirstVersionsSampleShowsAllItsPoints)
{
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument(VNK_FIXTURES_DIR "/datafile/v01_cv.bin"));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(doc->m_nDataPoints, 8);
    EXPECT_EQ(doc->m_nDataFirstPoint, 0);
    EXPECT_EQ(doc->m_nDataLastPoint, 8);
    const float x[8] = {0, 0.1f, 0.2f, 0.1f, 0, -0.1f, -0.2f, -0.1f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(doc->m_pfDataX[i], x[i], 1e-6) << i;
        EXPECT_NEAR(doc->m_pfDataY[i], 1e-6 * i, 1e-12) << i;
    }
}

TEST_F(FileCommands, OpenThatFailsLeavesTheDocumentAsItWas)
{
    auto source = NewDoc();
    Acquire(*source, TECH_CV, 30, 1);
    const std::string good = folder.File("good.bin");
    ASSERT_TRUE(source->OnSaveDocument(good));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(good, bytes));
    const std::string cut = folder.File("cut.bin"), wrongId = folder.File("id.bin");
    ASSERT_TRUE(vnk::WriteFileBytes(cut, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 900)));
    bytes[0] ^= 0xFF;
    ASSERT_TRUE(vnk::WriteFileBytes(wrongId, bytes));
    const std::string text = folder.File("DATA.TXT");
    ASSERT_TRUE(vnk::WriteFileBytes(text, {'1', '\n'}));

    vnk::test::TempFolder oddFolder;
    const std::vector<vnk::test::OddName> odd = vnk::test::MakeOddNames(oddFolder);
    struct Case {
        std::string path;
        std::vector<std::string> messages;
    };
    // Under the refusal's sentence, which file and what is wrong with it: the first 900
    // bytes end in the parameter blocks (they begin at byte 444).
    const std::string notProper = "Not a proper data file.\n\n";
    const Case cases[] = {
        {cut, {notProper + "cut.bin (900 bytes) is cut short or damaged in its parameters."}},
        {wrongId,
         {notProper + "id.bin does not begin with the mark of a data file: it may be a text "
                      "file or another program's file."}},
        {folder.File("missing.bin"),
         {"Can not read " + folder.File("missing.bin") + ".\nThe file does not exist."}},
        // Names that are no file say what they are.
        {odd[0].path, {"Can not read " + odd[0].path + ".\n" + odd[0].reason}},
        {odd[1].path, {"Can not read " + odd[1].path + ".\n" + odd[1].reason}},
        {odd[2].path, {"Can not read " + odd[2].path + ".\n" + odd[2].reason}},
        {odd[3].path, {"Can not read " + odd[3].path + ".\n" + odd[3].reason}},
        // The importer's own message, then the open's.
        {text,
         {std::string(DataFileErrorText(DFE_NOT_PROPER_TEXT)) +
              "\n\nLine 1 of DATA.TXT is not as the listing layout has it.",
          "Open Document: error reading " + text}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto doc = NewDoc();
        Acquire(*doc, TECH_IT, 12, 1);
        doc->CopySetupToData();
        doc->m_strDataTitle = "Run Unsaved";
        boxes.Clear();
        EXPECT_FALSE(doc->OnOpenDocument(c.path));
        EXPECT_EQ(boxes.Texts(), c.messages);
        EXPECT_EQ(doc->m_nDataTechnique, TECH_IT);
        EXPECT_EQ(doc->m_nDataPoints, 12);
        EXPECT_EQ(doc->m_strDataTitle, "Run Unsaved");
        EXPECT_TRUE(doc->GetPathName().empty());
        EXPECT_FLOAT_EQ(doc->m_pfDataY[11], 12e-6f);
    }
}

// A data file or macro the user may not read says so, whichever road reads it: the open and
// the macro name the file (their other refusals do), a reader without such a check gives its
// own sentence; each with the reason.
TEST_F(FileCommands, AFileThatMayNotBeReadSaysSo)
{
    auto source = NewDoc();
    Acquire(*source, TECH_CV, 10, 1);
    const std::string data = folder.File("locked.bin"), macro = folder.File("locked.txt");
    ASSERT_TRUE(source->OnSaveDocument(data));
    ASSERT_TRUE(vnk::WriteFileBytes(macro, {'r', 'u', 'n'}));
    for (const std::string& name : {data, macro}) ASSERT_EQ(::chmod(name.c_str(), 0), 0);
    vnk::test::PermissionsHold hold;
    if (!hold.Holds()) GTEST_SKIP() << "file permissions cannot be made to hold here";
    const std::string reason = "No permission to read this file.";

    std::vector<uint8_t> bytes;
    int error = 0;
    EXPECT_FALSE(vnk::ReadFileBytesUpTo(macro, bytes, 100, &error));
    EXPECT_EQ(error, EACCES);

    auto doc = NewDoc();
    EXPECT_FALSE(doc->OnOpenDocument(data));
    CMacro m;
    EXPECT_FALSE(m.LoadMacroFile(macro, "txt"));
    CDataFile file(doc->m_nArrayLength);
    file.m_strPathName = data;
    EXPECT_EQ(file.OpenAndRead(), 0);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Can not read " + data + ".\n" + reason,
                                                       "Can not read " + macro + ".\n" + reason,
                                                       "Can not open file for read.\n" + reason}));
}

TEST_F(FileCommands, OverrideWarningGuardsUnsavedDataOnLoad)
{
    auto source = NewDoc();
    Acquire(*source, TECH_CV, 20, 1);
    const std::string path = folder.File("cv.bin");
    ASSERT_TRUE(source->OnSaveDocument(path));

    auto doc = NewDoc();
    g_bWarnUnsavedData = 1;
    Acquire(*doc, TECH_IT, 8, 1);
    doc->CopySetupToData();
    doc->m_bDataSaved = 0;
    boxes.Answer(vnk::IDCANCEL);
    EXPECT_FALSE(doc->OnOpenDocument(path));
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Present data will be overridden!"});
    EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
    EXPECT_EQ(doc->m_nDataTechnique, TECH_IT);

    boxes.Clear();
    boxes.Answer(vnk::IDOK);
    EXPECT_TRUE(doc->OnOpenDocument(path));
    EXPECT_EQ(doc->m_nDataTechnique, TECH_CV);
    EXPECT_EQ(doc->m_bDataSaved, 1);

    // Saved data are replaced without a question.
    boxes.Clear();
    EXPECT_TRUE(doc->OnOpenDocument(path));
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(FileCommands, SaveWithoutDialogToAMissingFolderKeepsTheDataUnsaved)
{
    auto doc = NewDoc();
    Acquire(*doc, TECH_CV, 10, 1);
    doc->m_bDataSaved = 0;
    EXPECT_FALSE(doc->OnSaveDocument(folder.File("no such folder/run.bin")));
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Can not open file for write.\nThe folder does not exist."});
    EXPECT_EQ(doc->m_bDataSaved, 0);
}

// A square-wave voltammogram written byte by byte in the stored layout: per point the
// difference current (first half minus second half of the step), the forward current (the
// first half) and the reverse current (the second half). Upward from -0.2 V in 4 mV steps
// through a couple at 52 mV, with cathodic currents positive: the first half, an amplitude
// below the step, reduces (+1 uA at the peak) and the second half oxidises (-2 uA).
constexpr int kSwvPoints = 100;
constexpr double kSwvE0 = 0.052;
double SwvPotential(int i) { return -0.2 + 0.004 * (i + 1); }
double SwvShape(int i) { return std::exp(-std::pow((SwvPotential(i) - kSwvE0) / 0.03, 2)); }
double SwvFirst(int i) { return 1e-6 * SwvShape(i); }
double SwvSecond(int i) { return -2e-6 * SwvShape(i); }
double SwvNet(int i) { return SwvFirst(i) - SwvSecond(i); }

std::vector<uint8_t> SquareWaveFileBytes(float initPN)
{
    dftest::OldFileEncoder e(12);
    e.Header("SWV");
    e.Info(std::vector<int32_t>(51, 0));
    e.Ints({8, 4, 0, 0, 0, kSwvPoints, 0, kSwvPoints});
    // Init E, Final E, High E, Low E, scan rate, Incr E, Init P/N, segments, interval
    e.Floats({-0.2f, 0.2f, 0.2f, -0.2f, 0, 0.004f, initPN, 1, 0.004f});
    for (int i = 0; i < kSwvPoints; ++i) {
        const float first = float(SwvFirst(i)), second = float(SwvSecond(i));
        e.F(first - second);
        e.F(first);
        e.F(second);
    }
    return e.bytes;
}

// The number after `prefix` on the first line starting with it after the heading at `from`
// and before the next heading; NAN when there is none.
double ValueAfter(const std::vector<std::string>& lines, size_t from, const std::string& prefix)
{
    for (size_t k = from + 1; k < lines.size(); ++k) {
        if (!lines[k].empty() && lines[k].back() == ':') break;
        if (lines[k].rfind(prefix, 0) == 0) return std::atof(lines[k].c_str() + prefix.size());
    }
    return NAN;
}

// The listing of a data file in a text file: columns, results and data lines.
std::vector<std::string> ListingOf(const std::vector<uint8_t>& bytes)
{
    CDataFile file(65536);
    file.m_nFileId = kDataFileId;
    EXPECT_EQ(file.ReadBytes(bytes), 1);
    STextFormat fmt;
    fmt.bMemo = fmt.bParameters = 0;
    fmt.bResults = fmt.bNumericData = 1;
    fmt.nSigFigures = 6;
    CDataListDlg list;
    list.Fill(file, fmt);
    list.m_bToScreen = 0;
    std::vector<std::string> lines;
    list.Write([&](const std::string& l) { lines.push_back(l); });
    return lines;
}

// The listing's column titles, its results blocks and the plot forms name the file's blocks
// alike: "Difference" the stored net current (block 0), "Forward" the first half (block 1),
// "Reverse" the second half (block 2).
TEST_F(FileCommands, SquareWaveFileOfTheStoredLayoutShowsEachFormAsTitled)
{
    const std::string path = folder.File("swv.bin");
    ASSERT_TRUE(vnk::WriteFileBytes(path, SquareWaveFileBytes(0)));
    auto doc = NewDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(doc->m_nDataTechnique, TECH_SWV);
    ASSERT_EQ(doc->m_nDataPoints, kSwvPoints);
    const int n = kSwvPoints;

    // The forms: the reverse current drawn back from the last point, summation both halves.
    struct Form {
        int mode, block;
        double (*y)(int i);
        bool backwards;
    };
    const Form forms[] = {
        {0, 0, SwvNet, false},   {1, 0, [](int i) { return SwvFirst(i) + SwvSecond(i); }, false},
        {2, 0, SwvFirst, false}, {3, 0, SwvSecond, true},
        {4, 0, SwvFirst, false}, {4, 1, SwvSecond, true},
        {5, 0, SwvNet, false},   {5, 1, SwvFirst, false},
        {5, 2, SwvSecond, true},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(testing::Message() << "form " << f.mode << " block " << f.block);
        doc->m_nPlotMode = f.mode;
        doc->PreparePlotData();
        for (int i = 0; i < n; i += 7) {
            const int j = f.backwards ? n - 1 - i : i;
            EXPECT_NEAR(doc->m_pfDataX[f.block * n + i], SwvPotential(j), 1e-6) << i;
            EXPECT_NEAR(doc->m_pfDataY[f.block * n + i], f.y(j), 1e-12) << i;
        }
    }

    // The listing's columns under their titles.
    const std::vector<std::string> lines = ListingOf(SquareWaveFileBytes(0));
    const auto titles =
        std::find(lines.begin(), lines.end(), "Potential/V, Diff(i/A), For(i/A), Rev(i/A)");
    ASSERT_NE(titles, lines.end());
    ASSERT_GE(lines.end() - titles, 2 + n);
    for (int i = 0; i < n; i += 7) {
        SCOPED_TRACE(i);
        double e = 0, diff = 0, forward = 0, reverse = 0;
        ASSERT_EQ(
            std::sscanf(titles[2 + i].c_str(), "%lf, %lf, %lf, %lf", &e, &diff, &forward, &reverse),
            4)
            << titles[2 + i];
        EXPECT_NEAR(e, SwvPotential(i), 5e-4);
        EXPECT_NEAR(diff, SwvNet(i), 1e-5 * std::fabs(SwvNet(i)) + 1e-15);
        EXPECT_NEAR(forward, SwvFirst(i), 1e-5 * std::fabs(SwvFirst(i)) + 1e-15);
        EXPECT_NEAR(reverse, SwvSecond(i), 1e-5 * std::fabs(SwvSecond(i)) + 1e-15);
    }

    // The results blocks: each peak at E0 with the height and sign of its block, searched by
    // the sign it is stored with whatever the file's scan polarity ("N", or "P" as a run up
    // stores it).
    for (float initPN : {0.0f, 1.0f}) {
        SCOPED_TRACE(initPN);
        const std::vector<std::string> listed = ListingOf(SquareWaveFileBytes(initPN));
        const struct {
            const char* heading;
            double ip;
        } passes[] = {{"Difference:", 3e-6}, {"Forward:", 1e-6}, {"Reverse:", -2e-6}};
        for (const auto& pass : passes) {
            SCOPED_TRACE(pass.heading);
            const size_t at =
                size_t(std::find(listed.begin(), listed.end(), pass.heading) - listed.begin());
            ASSERT_LT(at, listed.size());
            EXPECT_NEAR(ValueAfter(listed, at, "Ep = "), kSwvE0, 0.0045);
            EXPECT_NEAR(ValueAfter(listed, at, "ip = "), pass.ip, 0.1e-6);
        }
    }
}

} // namespace
