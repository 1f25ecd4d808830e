// Retrieve of the last run from hand-built retrieve files: the record layouts by technique,
// the sweep-step segments, images, torn and short files, the refusals and the question.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/KilledRun.h"
#include "support/PrivateDisk.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PrivateDisk;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// Field numbers of the header as the run writes them.
int32_t& IntField(RetrieveHeader& h, int field) { return h.ints[field - 8]; }
float& FloatField(RetrieveHeader& h, int field) { return h.floats[field - 68]; }

struct RetrieveFileBuilder {
    RetrieveHeader h;
    std::vector<float> values;
    std::vector<int32_t> segments;
    explicit RetrieveFileBuilder(int32_t technique, int32_t recordFloats = 0)
    {
        h.date[0] = 2026, h.date[1] = 12, h.date[2] = 15, h.date[3] = 7, h.date[4] = 30,
        h.date[5] = 5;
        h.Technique() = technique;
        h.RecordFloats() = recordFloats;
    }
    void Record(std::initializer_list<float> r) { values.insert(values.end(), r); }
    std::vector<uint8_t> Bytes() const
    {
        vnk::LeWriter w;
        RetrieveHeader copy = h;
        vnk::WriteFields(w, RetrieveHeaderFields(copy));
        for (int32_t s : segments) w.I32(s);
        for (float v : values) w.F32(v);
        return w.Data();
    }
    void Write(size_t cut = 0) const
    {
        std::vector<uint8_t> b = Bytes();
        if (cut) b.resize(cut);
        ASSERT_TRUE(vnk::WriteFileBytes(vnk::SettingsFile(".tmp"), b));
    }
};

class Retrieve : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshSettings();
        doc = std::make_unique<CRoDoc>();
        ASSERT_TRUE(doc->IsUsable());
        boxes.Clear();
    }
    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
    int64_t L() const { return doc->m_nArrayLength; }
};

TEST_F(Retrieve, SweepParametersAndPointsBecomeUnsavedPresentData)
{
    RetrieveFileBuilder f(TECH_CV, 2);
    FloatField(f.h, 68) = -0.1f;  // Init E
    FloatField(f.h, 72) = 0.5f;   // High E
    FloatField(f.h, 74) = 0.05f;  // scan rate
    FloatField(f.h, 77) = 3;      // segments
    FloatField(f.h, 80) = 3e-6f;  // sensitivity, snapped to the decade
    FloatField(f.h, 112) = 2e-9f; // residue current
    IntField(f.h, 54) = 7;        // points per decade at 1 Hz
    for (int i = 0; i < 10; ++i) f.Record({0.001f * float(i), 1e-6f * float(i)});
    f.Write();
    doc->OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(doc->m_strDataTitle, "Retrieval Unsaved");
    EXPECT_EQ(doc->m_bDataSaved, 0);
    EXPECT_EQ(doc->m_nDataTechnique, TECH_CV);
    EXPECT_EQ(doc->m_strDataInfo[0], "CV");
    EXPECT_EQ(doc->m_nDataPoints, 10);
    EXPECT_EQ(doc->m_nDataLastPoint - doc->m_nDataFirstPoint > 0, true);
    EXPECT_FLOAT_EQ(doc->m_fDataInitE, -0.1f);
    EXPECT_FLOAT_EQ(doc->m_fDataScanRate, 0.05f);
    EXPECT_FLOAT_EQ(doc->m_fDataSensitivity, 1e-5f);
    EXPECT_EQ(doc->m_nDataSensitivityIndex, 4);
    EXPECT_FLOAT_EQ(doc->m_fDataFloatReserved2, 2e-9f);
    EXPECT_EQ(doc->m_anDataPointsPerDecade[6], 7);
    EXPECT_EQ(doc->m_nSegmentTo, 3);
    EXPECT_EQ(doc->m_anDataDateTime[0], 2026);
    EXPECT_EQ(doc->m_anDataDateTime[5], 5);
    EXPECT_FLOAT_EQ(doc->m_pfDataX[9], 0.009f);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[9], 9e-6f);
}

TEST_F(Retrieve, EachLayoutReadsTheWidthItsWriterWrote)
{
    struct Case {
        const char* name;
        int32_t technique;
        int width;     // floats per record, recorded in field 13
        int flagField; // an option field set to 1 (0: none)
        int channels;  // channels after packing
        bool secondChannel;
    };
    const Case cases[] = {
        {"CV", TECH_CV, 2, 0, 1, false},
        {"CV with electrode 2", TECH_CV, 3, 14, 2, true},
        {"CV auxiliary", TECH_CV, 3, 21, 2, false},
        {"DPA without electrode 2 writes three floats", TECH_DPA, 3, 0, 1, false},
        {"DPA with electrode 2", TECH_DPA, 3, 14, 2, true},
        {"SWV", TECH_SWV, 4, 0, 3, false},
        {"SWV with electrode 2", TECH_SWV, 7, 14, 6, true},
        {"ACV", TECH_ACV, 4, 0, 3, false},
        {"impedance", TECH_IMP, 3, 0, 2, false},
        {"DNPV with electrode 2 on a two-float writer", TECH_DNPV, 2, 14, 1, true},
        {"CP with the second channel", TECH_CP, 3, 21, 2, false},
        {"ECN", TECH_ECN, 2, 0, 1, false},
        {"DDPA", TECH_DDPA, 5, 0, 4, false},
        {"bulk electrolysis", TECH_BE, 3, 0, 2, false},
    };
    const int n = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        RetrieveFileBuilder f(c.technique, c.width);
        if (c.flagField) IntField(f.h, c.flagField) = 1;
        for (int i = 0; i < n; ++i) {
            std::vector<float> rec = {float(i + 1)};
            for (int k = 1; k < c.width; ++k) rec.push_back(float(100 * k + i));
            f.values.insert(f.values.end(), rec.begin(), rec.end());
        }
        f.values.push_back(99.0f); // a torn record of a killed run
        f.Write();
        doc->OnRetrieve();
        ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_EQ(doc->m_nPoints, n);
        EXPECT_EQ(doc->m_bSecondChannel, c.secondChannel ? 1 : 0);
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < n; ++i) {
                ASSERT_FLOAT_EQ(doc->m_pfX[ch * n + i], float(i + 1)) << ch << " " << i;
                ASSERT_FLOAT_EQ(doc->m_pfY[ch * n + i], float(100 * (ch + 1) + i))
                    << ch << " " << i;
            }
    }
}

TEST_F(Retrieve, AveragedReadingsCompressWhenTheArraysAreFull)
{
    RetrieveFileBuilder f(TECH_IT, 2);
    const int64_t l = L();
    f.values.reserve(size_t(2 * (l + 1)));
    for (int64_t i = 0; i <= l; ++i) {
        f.values.push_back(float(i));
        f.values.push_back(float(i % 2)); // 0, 1, 0, 1 ...: pairs average to 0.5
    }
    f.Write();
    doc->OnRetrieve();
    ASSERT_EQ(doc->m_nPoints, int32_t(l / 2));
    EXPECT_FLOAT_EQ(doc->m_pfX[0], 1.0f); // the last reading of each pair
    EXPECT_FLOAT_EQ(doc->m_pfX[l / 2 - 1], float(l - 1));
    EXPECT_FLOAT_EQ(doc->m_pfY[0], 0.5f);
    EXPECT_FLOAT_EQ(doc->m_pfY[l / 2 - 1], 0.5f);
}

// An older run summed its times in single precision: 409,600 readings at 0.01 s logged a last
// time seconds away from 4096 s. The retrieved points take their times from the count.
TEST_F(Retrieve, TimesOfAnAmperometricRunComeFromTheReadingCount)
{
    RetrieveFileBuilder f(TECH_IT, 2);
    const int readings = 409600;
    f.values.reserve(size_t(2 * readings));
    float t = 0;
    for (int k = 1; k <= readings; ++k) {
        t = static_cast<float>(t + 0.01f);
        f.values.push_back(t);
        f.values.push_back(1e-6f);
    }
    ASSERT_GT(std::fabs(t - 4096.0), 0.5) << "the file's times drift";
    f.Write();
    doc->OnRetrieve();
    const int n = doc->m_nPoints;
    ASSERT_GT(n, 1000);
    const double perPoint = 0.01 * readings / n; // the points share the readings evenly
    EXPECT_NEAR(doc->m_pfX[n - 1], 4096.0, 1.0 / 2048);
    EXPECT_NEAR(double(doc->m_pfX[n - 1]) - doc->m_pfX[n - 2], perPoint, 1.0 / 2048);
    EXPECT_NEAR(doc->m_pfX[0], perPoint, 1e-6);
}

// A header whose record width leaves X alone (damage, or a writer of one float) reads every
// record without reaching past it: the values are 0. (A sweep's width is its options':
// SweepWidthAgainstItsOwnOptionsIsRefused.)
TEST_F(Retrieve, RecordsOfXAloneGiveValuesOfZero)
{
    for (int32_t technique : {TECH_IT, TECH_BE}) {
        SCOPED_TRACE(technique);
        SetUp();
        RetrieveFileBuilder f(technique, 1);
        for (int i = 0; i < 5; ++i) f.Record({float(i + 1)});
        f.Write();
        doc->OnRetrieve();
        ASSERT_EQ(doc->m_nPoints, 5);
        EXPECT_FLOAT_EQ(doc->m_pfX[4], 5.0f);
        EXPECT_EQ(doc->m_pfY[4], 0.0f);
    }
}

TEST_F(Retrieve, SweepStepSegmentsAreRunningSums)
{
    RetrieveFileBuilder f(TECH_SSF, 2);
    f.segments = {5, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 12; ++i) f.Record({float(i), float(i)});
    f.Write();
    doc->OnRetrieve();
    EXPECT_EQ(doc->m_nPoints, 12);
    EXPECT_EQ(doc->m_anSegmentEnd[0], 5);
    EXPECT_EQ(doc->m_anSegmentEnd[1], 5);
    EXPECT_EQ(doc->m_anSegmentEnd[2], 12);
    EXPECT_EQ(doc->m_anDataSegmentEnd[11], 12);
    EXPECT_EQ(doc->m_nPlotMode, 14);
    EXPECT_FLOAT_EQ(doc->m_pfX[11], 11.0f); // the counts are not taken for records
}

TEST_F(Retrieve, ImageRowsFollowTheLongDirection)
{
    RetrieveFileBuilder f(TECH_SECM, 1);
    FloatField(f.h, 134) = -100; // X distance
    FloatField(f.h, 135) = 50;   // Y distance
    FloatField(f.h, 132) = 1;    // distance increment
    for (int p = 0; p < 50 * 100 - 30; ++p) f.values.push_back(float(p));
    f.Write();
    doc->OnRetrieve();
    EXPECT_EQ(doc->m_nPoints, 50 * 100 - 30);
    EXPECT_EQ(doc->m_nPoints3, 49); // complete rows of 100 pixels
    EXPECT_EQ(doc->m_nDataPoints3, 49);
    EXPECT_FLOAT_EQ(doc->m_pfImage[1 * 512 + 0], 100.0f);
    EXPECT_FLOAT_EQ(doc->m_pfImage[49 * 512 + 69], 4969.0f);
    EXPECT_FLOAT_EQ(doc->m_pfDataImage[49 * 512 + 69], 4969.0f);
}

TEST_F(Retrieve, RefusalsAndCancelLeaveThePresentDataAsTheyWere)
{
    // Present data of four unsaved points.
    doc->m_nTechnique = TECH_IT;
    doc->m_nPoints = 4;
    doc->m_bDataSaved = 0;
    doc->m_anDateTime[0] = 1999;
    doc->m_pfY[3] = 42;
    const auto unchanged = [&] {
        EXPECT_EQ(doc->m_nTechnique, TECH_IT);
        EXPECT_EQ(doc->m_nPoints, 4);
        EXPECT_EQ(doc->m_anDateTime[0], 1999);
        EXPECT_FLOAT_EQ(doc->m_pfY[3], 42.0f);
    };
    {
        SCOPED_TRACE("no retrieve file");
        doc->OnRetrieve();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No experimental data retrieved."});
        unchanged();
    }
    {
        SCOPED_TRACE("technique not offered");
        boxes.Clear();
        RetrieveFileBuilder f(TECH_SWG, 2);
        f.Record({1, 2});
        f.Write();
        doc->OnRetrieve();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Invalid technique for this model."});
        unchanged();
    }
    RetrieveFileBuilder cv(TECH_CV, 2);
    cv.Record({1, 2});
    cv.Write();
    {
        SCOPED_TRACE("Cancel at the question");
        boxes.Clear();
        boxes.Answer(vnk::IDCANCEL);
        doc->OnRetrieve();
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Present data will be overridden!"});
        EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
        unchanged();
    }
    {
        SCOPED_TRACE("not a retrieve file, and one cut before its technique");
        boxes.Clear();
        cv.h.version = 104;
        cv.Write();
        doc->OnRetrieve();
        cv.h.version = 105;
        cv.Write(20);
        doc->OnRetrieve();
        EXPECT_TRUE(boxes.Texts().empty());
        unchanged();
    }
    {
        SCOPED_TRACE("three points are asked no question");
        doc->m_nPoints = 3;
        boxes.Clear();
        cv.Write();
        doc->OnRetrieve();
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(doc->m_nTechnique, TECH_CV);
        EXPECT_EQ(doc->m_anDateTime[0], 2026);
    }
}

TEST_F(Retrieve, FileWithoutRecordsTitlesTheDataAndSaysNothingWasRetrieved)
{
    RetrieveFileBuilder f(TECH_LSV, 2);
    FloatField(f.h, 68) = 0.3f;
    f.Write(300); // cut after field 75: the later fields keep the defaults
    doc->OnRetrieve();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No experimental data retrieved."});
    EXPECT_EQ(doc->m_strDataTitle, "Retrieval Unsaved");
    EXPECT_EQ(doc->m_nTechnique, TECH_LSV);
    EXPECT_FLOAT_EQ(doc->m_fInitE, 0.3f);
    EXPECT_FLOAT_EQ(doc->m_fQuietTime, 2.0f); // field 81 lies past the cut
}

// Damaged headers at start-up: the first document after a killed run retrieves it when the
// option is on, so a width that would allocate gigabytes stops the start; it is refused, with
// no more memory than a start takes (the start's time is in bench/document_bench.cpp).
TEST_F(Retrieve, DamagedRecordWidthIsRefusedAtStartUpWithoutItsAllocation)
{
    RetrieveFileBuilder f(TECH_CV, 0x7FFFFFFF);
    for (int i = 0; i < 100; ++i) f.Record({float(i), 1.0f});
    f.Write();
    g_bRetrieveEnabled = 1;
    doc->WriteConfig(false); // the option as the next start reads it
    vnk::test::LeaveRunUnderWay();
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    CRoDoc started;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    g_bRetrieveEnabled = 0;
    EXPECT_TRUE(started.IsUsable());
    const std::vector<std::string> texts = boxes.Texts(); // the port's message may come first
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "The retrieve file " + vnk::SettingsFile(".tmp") +
                            " is damaged: its header gives 2147483647 values a point where the "
                            "run's options give 2.\n\nNo experimental data retrieved."),
              texts.end())
        << ::testing::PrintToString(texts);
    EXPECT_EQ(started.m_nPoints, 0);
    // One record of the width alone is 8 GB.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 200L * 1024); // kilobytes
    RetrieveContents contents;
    EXPECT_FALSE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), contents));
    EXPECT_TRUE(contents.badRecordWidth);
}

// A width past the widest record the technique's runs write would read several points as
// one: it is refused, while the widest itself is read.
TEST_F(Retrieve, WidthPastTheTechniquesWidestRecordIsRefused)
{
    const struct {
        int32_t technique;
        int widest; // by the record table of the run procedures
    } cases[] = {{TECH_CV, 3}, {TECH_TAFEL, 2}, {TECH_SWV, 7},  {TECH_ACV, 4},
                 {TECH_IT, 3}, {TECH_DDPA, 5},  {TECH_SECM, 2}, {TECH_PSC, 3}};
    for (const auto& c : cases)
        for (int width : {c.widest, c.widest + 1, 64}) {
            SCOPED_TRACE(::testing::Message() << c.technique << " width " << width);
            SetUp();
            RetrieveFileBuilder f(c.technique, width);
            if (c.technique == TECH_CV) IntField(f.h, 14) = 1; // electrode 2: three floats
            FloatField(f.h, 132) = 1, FloatField(f.h, 134) = 4, FloatField(f.h, 135) = 4; // 4 x 4
            f.values.assign(size_t(64 * 16), 1.0f);
            f.Write();
            doc->OnRetrieve();
            RetrieveContents contents;
            const bool read = ReadRetrieveFile(vnk::SettingsFile(".tmp"), contents);
            if (width == c.widest) {
                EXPECT_TRUE(read);
                EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
                EXPECT_GT(doc->m_nPoints, 0);
            } else {
                EXPECT_FALSE(read);
                EXPECT_TRUE(contents.badRecordWidth);
                const std::string could =
                    c.technique == TECH_CV
                        ? "the run's options give 3"
                        : "a run of its technique gives 1 to " + std::to_string(c.widest);
                EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                             "The retrieve file " + vnk::SettingsFile(".tmp") +
                                             " is damaged: its header gives " +
                                             std::to_string(width) + " values a point where " +
                                             could + ".\n\nNo experimental data retrieved."});
                EXPECT_EQ(doc->m_nPoints, 0);
            }
        }
}

// A sweep's header whose record width disagrees with its own options (more or fewer floats
// said, no second electrode or auxiliary input on, two written; or a width no run writes) is
// refused with the same message, naming the width, instead of reading every few floats as one
// point; the width the options give is read.
TEST_F(Retrieve, SweepWidthAgainstItsOwnOptionsIsRefused)
{
    for (const int32_t technique : {TECH_CV, TECH_LSV})
        for (const int width : {3, 2, 1, 4, 100, std::numeric_limits<int32_t>::max(), -1}) {
            SCOPED_TRACE(::testing::Message() << technique << " width " << width);
            SetUp();
            RetrieveFileBuilder f(technique, width);
            for (int i = 0; i < 1000; ++i) f.Record({0.001f * float(i), 1e-6f * float(i)});
            f.Write();
            doc->OnRetrieve();
            if (width == 2) {
                EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
                EXPECT_EQ(doc->m_nPoints, 1000);
                continue;
            }
            EXPECT_EQ(boxes.Texts(),
                      std::vector<std::string>{
                          "The retrieve file " + vnk::SettingsFile(".tmp") +
                          " is damaged: its header gives " + std::to_string(width) +
                          " values a point where the run's options give 2.\n\nNo experimental "
                          "data retrieved."});
            EXPECT_EQ(doc->m_nPoints, 0);
        }
}

// A file whose run could not write it to the end (its header marked cut) gives the records
// it holds and says the data are incomplete.
TEST_F(Retrieve, ACutFileIsRetrievedAndSaidIncomplete)
{
    RetrieveFileBuilder f(TECH_CV, 2);
    f.h.field67 = kRetrieveCutMark;
    for (int i = 0; i < 40; ++i) f.Record({0.001f * float(i), 1e-6f * float(i)});
    f.Write();
    doc->OnRetrieve();
    EXPECT_EQ(doc->m_nPoints, 40);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The retrieve file was cut short during its run (a write "
                                       "to it failed): the data retrieved end at point 40 and "
                                       "are incomplete."});
}

// A file whose run started before the last run's start is an older run's: its data are
// retrieved with a word that they are not the last run's.
TEST_F(Retrieve, AnOlderRunsFileIsSaidToBeOlder)
{
    RetrieveFileBuilder f(TECH_CV, 2); // started 2026-12-15 07:30:05
    for (int i = 0; i < 10; ++i) f.Record({0.001f * float(i), 1e-6f});
    f.Write();
    doc->OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << "no run known yet: " << boxes.Texts().front();
    const int32_t later[6] = {2026, 12, 17, 9, 5, 0}; // a run whose file could not be written
    SetLastRetrieveRunStart(later);
    boxes.Clear();
    doc->m_bDataSaved = 1;
    doc->OnRetrieve();
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The retrieve file holds an earlier run, started "
                                       "2026-12-15 07:30:05, not the last run, started "
                                       "2026-12-17 09:05:00, whose retrieve file could not be "
                                       "written."});
    EXPECT_EQ(doc->m_nPoints, 10);
    // The same run's file says nothing.
    SetLastRetrieveRunStart(f.h.date);
    boxes.Clear();
    doc->m_bDataSaved = 1;
    doc->OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

// In a settings folder that cannot be written no later run could write its file or keep the
// mark of its start past a crash: the file found there is said to be possibly older, with the
// start of its run.
TEST_F(Retrieve, AFileInAFolderThatCannotBeWrittenIsSaidToBePossiblyOlder)
{
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    // Both the program folder and the per-user folder on the disk.
    ::setenv("XDG_CONFIG_HOME", disk.Folder().c_str(), 1);
    vnk::SetProgramPath(disk.File("vnk"), vnk::ProgramName());
    RetrieveFileBuilder f(TECH_CV, 2); // started 2026-12-15 07:30:05
    for (int i = 0; i < 10; ++i) f.Record({0.001f * float(i), 1e-6f});
    f.Write();
    SetLastRetrieveRunStart(f.h.date); // its run's start, kept while the folder was writable
    ASSERT_TRUE(disk.MakeReadOnly());
    boxes.Clear();
    doc->OnRetrieve();
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The retrieve file " + vnk::SettingsFile(".tmp") +
                                       " lies in a folder that cannot be written: it may hold "
                                       "an earlier run than the last one. Its run started "
                                       "2026-12-15 07:30:05."});
    EXPECT_EQ(doc->m_nPoints, 10);
}

bool Said(const PromptRecorder& boxes, const std::string& part)
{
    for (const std::string& t : boxes.Texts())
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// The first document after a start that found the last run left under way takes that run up
// when the option is on; a later one starts empty. With no file to take up it says nothing,
// the command itself still does. In a folder that cannot be written it says, as the command
// does, that the run taken up may be older than the last one (that run, which may have
// crashed, could not write its file there), once for the file in a start.
TEST_F(Retrieve, TheFirstDocumentAfterAKilledRunTakesItUpAndSaysWhatTheCommandSays)
{
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    ::setenv("XDG_CONFIG_HOME", disk.Folder().c_str(), 1);
    vnk::SetProgramPath(disk.File("vnk"), vnk::ProgramName());
    g_bRetrieveEnabled = 1; // kept in the settings file the first new document makes
    {
        SCOPED_TRACE("no retrieve file");
        vnk::test::LeaveRunUnderWay();
        boxes.Clear();
        CRoDoc started;
        EXPECT_FALSE(Said(boxes, "No experimental data retrieved."))
            << ::testing::PrintToString(boxes.Texts());
        started.OnRetrieve();
        EXPECT_TRUE(Said(boxes, "No experimental data retrieved."));
    }
    RetrieveFileBuilder f(TECH_CV, 2);
    for (int i = 0; i < 10; ++i) f.Record({0.001f * float(i), 1e-6f});
    f.Write();
    SetLastRetrieveRunStart(f.h.date);
    {
        SCOPED_TRACE("a start whose instrument does not answer, after the one that took it up");
        g_bPortOpened = 0;
        CRoDoc started;
        EXPECT_EQ(started.m_nPoints, 0);
    }
    vnk::test::LeaveRunUnderWay();
    ASSERT_TRUE(disk.MakeReadOnly());
    {
        SCOPED_TRACE("a folder that cannot be written");
        boxes.Clear();
        CRoDoc started;
        EXPECT_EQ(started.m_nPoints, 10);
        const std::string olderText = "The retrieve file " + vnk::SettingsFile(".tmp") +
                                      " lies in a folder that cannot be written: it may hold an "
                                      "earlier run than the last one. Its run started "
                                      "2026-12-15 07:30:05.";
        EXPECT_TRUE(Said(boxes, olderText)) << ::testing::PrintToString(boxes.Texts());
        CRoDoc later;
        EXPECT_EQ(later.m_nPoints, 0);
        boxes.Clear(); // the port's message
        later.OnRetrieve();
        EXPECT_EQ(later.m_nPoints, 10);
        started.m_bDataSaved = 1;
        started.OnRetrieve();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{}) << "said again for the same file";
    }
    g_bRetrieveEnabled = 0;
}

// Header floats that do not convert (NaN, out of range) leave the counts they feed alone.
TEST_F(Retrieve, UnconvertibleHeaderFloatsKeepTheCountsTheyFeed)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float segments : {nan, 3e9f, -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(segments);
        RetrieveFileBuilder f(TECH_CV, 2);
        FloatField(f.h, 77) = segments;
        f.Record({0, 1});
        f.Write();
        doc->OnRetrieve();
        EXPECT_EQ(doc->m_nSegmentTo, 1); // as the technique's defaults leave it
        EXPECT_EQ(doc->m_nPoints, 1);
    }
    // An image whose increment makes the grid NaN reads no pixel.
    RetrieveFileBuilder img(TECH_SECM, 1);
    FloatField(img.h, 134) = std::numeric_limits<float>::infinity();
    FloatField(img.h, 135) = 50;
    FloatField(img.h, 132) = std::numeric_limits<float>::infinity();
    img.values.assign(100, 1.0f);
    img.Write();
    boxes.Clear();
    doc->OnRetrieve();
    EXPECT_EQ(doc->m_nPoints, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No experimental data retrieved."});
}

// Two copies on one settings folder: the start after a copy was killed takes up only the run
// its mark names, which its retrieve file's header names too. The other copy's file (its last
// run, or the one it writes now) is not taken for it, nor a file of no run id; where the
// killed run had no file of its own, the start says that it cannot be retrieved. A mark of an
// earlier version, which names no run, takes up the file as before.
TEST_F(Retrieve, AStartTakesUpOnlyTheRunItsMarkNames)
{
    g_bRetrieveEnabled = 1;
    doc->WriteConfig(false); // the option as the next start reads it
    const uint64_t killed = 0x1234abcd5678ef90ull, other = 0x0fedcba987654321ull;
    const std::string notHeld = "The run that did not reach its end cannot be retrieved: the "
                                "retrieve file does not hold it.\n\n";
    const struct {
        const char* name;
        uint64_t markId; // 0: an earlier version's mark
        int fileId;      // -1: no file; else 0 none, 1 the killed run's, 2 the other copy's
        int records;
        int taken;
        std::string said; // "" nothing of it
    } cases[] = {
        {"the other copy's live file", killed, 2, 1, 0,
         notHeld + "The retrieve file " + vnk::SettingsFile(".tmp") +
             " holds another run, started 2026-12-15 07:30:05."},
        {"the other copy's last CV", killed, 2, 40, 0, "holds another run"},
        {"a file of no run id", killed, 0, 40, 0, "holds another run"},
        {"no file", killed, -1, 0, 0,
         notHeld + "There is no retrieve file " + vnk::SettingsFile(".tmp") + "."},
        {"the killed run's own file", killed, 1, 40, 40, ""},
        {"an earlier version's mark", 0, 2, 40, 40, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(vnk::SettingsFile(".tmp").c_str());
        if (c.fileId >= 0) {
            RetrieveFileBuilder f(TECH_CV, 2);
            f.h.SetRunId(c.fileId == 1 ? killed : c.fileId == 2 ? other : 0);
            for (int i = 0; i < c.records; ++i) f.Record({0.001f * float(i), 1e-6f});
            f.Write();
            // The other copy's run started last and keeps its start for the folder.
            SetLastRetrieveRunStart(f.h.date);
        }
        vnk::test::LeaveRunUnderWay(c.markId);
        boxes.Clear();
        CRoDoc started;
        EXPECT_EQ(started.m_nPoints, c.taken);
        EXPECT_EQ(started.m_strDataTitle == "Retrieval Unsaved", c.taken > 0);
        if (c.said.empty()) EXPECT_FALSE(Said(boxes, "cannot be retrieved"));
        else EXPECT_TRUE(Said(boxes, c.said)) << ::testing::PrintToString(boxes.Texts());
    }
    g_bRetrieveEnabled = 0;
}

} // namespace
