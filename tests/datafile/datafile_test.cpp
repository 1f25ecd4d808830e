// Binary data files: round trips per technique family, the sizes of an empty file of the
// current and of the oldest version, files of older versions built by the test-side encoder,
// and the refusals of damaged files.
#include "OldFileEncoder.h"
#include "datafile/CDataFile.h"
#include "support/PromptRecorder.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <malloc.h>
#include <memory>

namespace {

constexpr int32_t kLength = 4096;

std::unique_ptr<CDataFile> NewFile()
{
    auto f = std::make_unique<CDataFile>(kLength);
    f->m_nFileId = kDataFileId;
    return f;
}

void ClearStrings(CDataFile& f)
{
    f.m_strTechCode.clear();
    f.m_strTechName.clear();
}

int ReadInto(CDataFile& f, const std::vector<uint8_t>& bytes)
{
    f.m_nFileId = kDataFileId;
    return f.ReadBytes(bytes);
}

TEST(DataFileSizes, EmptyCurrentAndOldestVersion)
{
    auto f = NewFile();
    ClearStrings(*f);
    std::vector<uint8_t> bytes = f->WriteBytes();
    EXPECT_EQ(bytes.size(), 1420u);
    EXPECT_EQ(bytes[0], 0x80);
    EXPECT_EQ(bytes[1], 0xF2);
    EXPECT_EQ(bytes[2], 27);
    EXPECT_EQ(bytes[3], 0);

    dftest::OldFileEncoder e(1);
    e.Header("");
    e.Info({});
    e.Ints({});
    e.Floats({});
    EXPECT_EQ(e.bytes.size(), 366u);
    auto r = NewFile();
    EXPECT_EQ(ReadInto(*r, e.bytes), 1);
    EXPECT_EQ(r->m_nVersion, 1);
    EXPECT_EQ(r->m_strTechCode, "CV"); // an empty stored code keeps the default
}

struct FamilyCase {
    const char* name;
    int technique;
    void (*setup)(CDataFile&);
    int valuesPerPoint;
};

// clang-format off
const FamilyCase kFamilies[] = {
    {"cv dual", 0, [](CDataFile& f) { f.m_bDualChannel = 1, f.m_bXStored = 1; }, 4},
    {"cv y2", 0, [](CDataFile& f) { f.m_bHasY2 = 1, f.m_bXMathOperation = 1; }, 3},
    {"impedance fit", 14, [](CDataFile& f) { f.m_bSourceFit = 1; }, 8},
    {"impedance - time", 17, [](CDataFile&) {}, 4},
    {"probe approach dual", 24, [](CDataFile& f) { f.m_bDualChannel = 1; }, 3},
    {"ac voltammetry qcm", 9,
     [](CDataFile& f) { f.m_bXMathOperation = 1, f.m_bQcmOn = 1, f.m_bHasY2 = 1; }, 9},
    {"square wave dual", 8, [](CDataFile& f) { f.m_bPointsRemoved = 1, f.m_bDualChannel = 1; }, 12},
    {"chronoamperometry two", 4, [](CDataFile& f) { f.m_bXMathOperation = 1, f.m_bAuxRecording = 1; }, 4},
    {"dpa second curve", 18, [](CDataFile& f) { f.m_bDpaSecondCurve = 1; }, 2},
    {"ddpa second pair", 20, [](CDataFile& f) { f.m_bDdpaSecondPair = 1; }, 4},
    {"bulk electrolysis", 12, [](CDataFile& f) { f.m_fSampleInterval = 0.5f; }, 3},
    {"noise both", 37, [](CDataFile& f) { f.m_nNoiseMode = 2; }, 2},
    {"probe scan pair", 25, [](CDataFile& f) { f.m_nProbeMode = 3, f.m_bXMathOperation = 1; }, 4},
    {"lvdt", 40, [](CDataFile& f) { f.m_fPulsePeriod = 0.5f; }, 3},
    {"ft ac voltammetry", 41, [](CDataFile& f) { f.m_fSampleInterval = 0.5f; }, 2},
    {"cp extra curve", 15,
     [](CDataFile& f) { f.m_bExtraCurve = 1, f.m_nExtraPoints = 7, f.m_bHasY2 = 1; }, 3},
    {"fourier spectrum", 14, [](CDataFile& f) { f.m_bFourierSpectrum = 1; }, 2},
    {"secm image", 23,
     [](CDataFile& f) {
         f.m_fXDist = 100, f.m_fYDist = 50, f.m_fIncrDist = 10, f.m_nPoints3 = 5;
         f.m_bDualChannel = 1;
     },
     2},
    {"cv simulation", 0,
     [](CDataFile& f) {
         f.m_bSourceSimulation = 1, f.m_strMechanism = "E", f.m_afReactionE0[3] = 0.25f;
         std::memcpy(f.m_szSpeciesLetters, "ABC", 3);
     },
     1},
    {"impedance circuit", 14,
     [](CDataFile& f) {
         f.m_bSourceSimulation = 1, f.m_nCircuitNodes = 3, f.m_nCircuitWires = 2;
         f.m_aElements[3][0] = 'R';
         CDataFile::SetRecordFloat(f.m_aElements[3], 28, 100.f);
         CDataFile::SetRecordInt(f.m_aWires[2], 8, 4);
     },
     4},
};
// clang-format on

TEST(DataFileRoundTrip, EveryFamilyReadsBackIdentically)
{
    for (const FamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.name);
        auto w = NewFile();
        w->m_nTechnique = c.technique;
        w->m_nPoints = 40;
        w->m_strHeader = "header";
        w->m_strNote = "note";
        w->m_nYear = 2026, w->m_nMonth = 12, w->m_nSecond = 59;
        w->m_fScanRate = 0.05f;
        w->m_afStepE[19] = 1.5f;
        w->m_nTextCount = 2;
        w->m_astrText[1] = "peak";
        w->m_anTextAngle[1] = 90;
        w->m_astrOverlayFiles = {"a.bin", "b.bin"};
        for (int32_t& v : w->m_anImpPointsPerDecade) v = 12; // the reader raises values below 2
        c.setup(*w);
        for (int i = 0; i < kLength; ++i) {
            w->m_pfX[i] = float(i + 1) * 0.5f; // also what regeneration gives at step 0.5
            w->m_pfY[i] = float(i) * -0.25f;
            w->m_pfY2[i] = float(i) * 2;
        }
        for (int i = 0; i < 512 * 512; ++i) w->m_pfImage[i] = w->m_pfImage2[i] = float(i % 777);
        std::vector<uint8_t> bytes = w->WriteBytes();
        // empty file + the two technique strings, header and note + two file records + two
        // text items of 16 bytes and a length, one with 4 bytes
        int expected = 1420 + 30 + 2 * 9 + 2 * 20 + 4;
        if (c.technique != 23 && !w->m_bSourceSimulation && !w->m_bSourceFit && !w->m_bExtraCurve) {
            EXPECT_EQ(int(bytes.size()), expected + 40 * 4 * c.valuesPerPoint);
        }

        auto r = NewFile();
        r->m_nModel = 1;
        ASSERT_EQ(ReadInto(*r, bytes), 1);
        EXPECT_EQ(r->WriteBytes(), bytes);
        EXPECT_EQ(r->m_nTechnique, c.technique);
        EXPECT_EQ(r->m_nPoints, 40);
        EXPECT_EQ(r->m_strNote, "note");
        EXPECT_EQ(r->m_astrText[1], "peak");
        EXPECT_EQ(r->m_anTextAngle[1], 90);
        EXPECT_EQ(r->m_astrOverlayFiles, w->m_astrOverlayFiles);
        EXPECT_EQ(r->m_afStepE[19], 1.5f);
        EXPECT_EQ(r->m_nSecond, 59);
        EXPECT_EQ(r->m_pfY[39], w->m_pfY[39]);
        EXPECT_EQ(r->m_strMechanism, w->m_strMechanism);
        EXPECT_EQ(std::memcmp(r->m_aElements, w->m_aElements, sizeof w->m_aElements), 0);
        EXPECT_EQ(std::memcmp(r->m_aWires, w->m_aWires, sizeof w->m_aWires), 0);
    }
}

TEST(DataFileRoundTrip, TransferRulesChangeTheWrittenMembers)
{
    auto w = NewFile();
    w->m_fElectrodeArea = 0;
    w->m_fTotalPoints = 0;
    w->m_nImpMode = 2;
    std::vector<uint8_t> bytes = w->WriteBytes();
    EXPECT_EQ(w->m_fElectrodeArea, 1.f); // stored as 1
    EXPECT_EQ(w->m_fTotalPoints, 5.f);   // stored 0, member 5 afterwards
    auto r = NewFile();
    ASSERT_EQ(ReadInto(*r, bytes), 1);
    EXPECT_EQ(r->m_fElectrodeArea, 1.f);
    EXPECT_EQ(r->m_nImpMode, 1);
}

// Version 1 cyclic voltammetry without X values: the X values come back from the potentials.
TEST(DataFileOldVersions, Version1CyclicVoltammetryRegeneratesX)
{
    dftest::OldFileEncoder e(1);
    e.Header("CV");
    e.Info({});
    e.Ints({0, 4, 0, 0, 0, /*points*/ 8});
    // Init E, Final E, High E, Low E, rate, incr, init P/N, segments, sample interval
    e.Floats({0, 0, 0.2f, -0.2f, 0.1f, 0.001f, 1, 2, 0.1f});
    for (int i = 0; i < 8; ++i) e.F(float(i) * 1e-6f);
    auto r = NewFile();
    ASSERT_EQ(ReadInto(*r, e.bytes), 1);
    const double x[] = {0, 0.1, 0.2, 0.1, 0, -0.1, -0.2, -0.1};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(r->m_pfX[i], x[i], 1e-6) << i;
    EXPECT_EQ(r->m_pfY[7], 7e-6f);
    EXPECT_EQ(r->m_nPlotMode, 1);
    EXPECT_EQ(r->m_nSegmentParam3, 2);
    EXPECT_EQ(r->m_bE1On, 1);
}

// Floats of an old file that convert to no count (NaN, beyond the int range) leave the count
// as it was and regenerate X all the same.
TEST(DataFileOldVersions, UnconvertibleSegmentsAndDirectionKeepTheirCounts)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {nan, 1e10f, -std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        dftest::OldFileEncoder e(1);
        e.Header("CV");
        e.Info({});
        e.Ints({0, 4, 0, 0, 0, /*points*/ 8});
        e.Floats({0, 0, 0.2f, -0.2f, 0.1f, 0.001f, bad, bad, 0.1f});
        for (int i = 0; i < 8; ++i) e.F(float(i) * 1e-6f);
        auto r = NewFile();
        ASSERT_EQ(ReadInto(*r, e.bytes), 1);
        EXPECT_EQ(r->m_nSegmentParam3, 0); // as the walk left it
        EXPECT_EQ(r->m_nPoints, 8);
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::isfinite(r->m_pfX[i])) << i;
    }
}

TEST(DataFileOldVersions, OldCurvesAndWidths)
{
    { // Tafel before version 3: stored log values
        dftest::OldFileEncoder e(2);
        e.Header("TAFEL");
        e.Info({});
        e.Ints({3, 4, 0, 0, 0, 1});
        e.Floats({});
        e.F(-3);
        auto r = NewFile();
        ASSERT_EQ(ReadInto(*r, e.bytes), 1);
        EXPECT_NEAR(r->m_pfY[0], 0.001, 1e-9);
    }
    { // chronoamperometry before version 4: two stored curves become one of twice the length
        dftest::OldFileEncoder e(3);
        e.Header("CA");
        e.Info({});
        e.Ints({4, 4, 0, 0, 0, 3});
        e.Floats({0, 0, 0, 0, 0, 0, 0, 1, 0.5f});
        for (int i = 0; i < 3; ++i) e.F(9), e.F(float(i)), e.F(float(10 + i));
        auto r = NewFile();
        ASSERT_EQ(ReadInto(*r, e.bytes), 1);
        EXPECT_EQ(r->m_nPoints, 6);
        EXPECT_EQ(r->m_nSchemePoints, 3);
        EXPECT_EQ(r->m_fSegments, 2.f);
        EXPECT_EQ(r->m_pfY[4], 11.f);
        EXPECT_NEAR(r->m_pfX[5], 3.0, 1e-6);
    }
    { // version 12: 2-byte information fields, 4-byte integers; DPV from 0.5 downward
        dftest::OldFileEncoder e(12);
        e.Header("DPV");
        std::vector<int32_t> info(51, 0);
        info[31] = 7; // plot option 1 is cleared for files before version 13
        e.Info(info);
        e.Ints({6, 4, 0, 0, 0, 2});
        e.Floats({0.5f, 0, 0, 0, 0, 0.004f});
        e.F(1), e.F(2);
        ASSERT_EQ(e.bytes.size(), 4 + 17 * 4 + 3 + 51 * 2 + 34 * 4 + 90 * 4 + 8u);
        auto r = NewFile();
        ASSERT_EQ(ReadInto(*r, e.bytes), 1);
        EXPECT_EQ(r->m_nPlotOption1, 0);
        EXPECT_NEAR(r->m_pfX[0], 0.496, 1e-6);
        EXPECT_NEAR(r->m_pfX[1], 0.492, 1e-6);
    }
}

TEST(DataFileOldVersions, OldCircuitRecordsAreConverted)
{
    auto w = NewFile();
    w->m_nTechnique = 14;
    w->m_bSourceSimulation = 1;
    w->m_nCircuitNodes = 0;
    std::vector<uint8_t> bytes = w->WriteBytes();
    // Replace the node word (last 4 bytes, 1000) by layout 0 with one old record.
    bytes.resize(bytes.size() - 4);
    for (uint8_t b : {1, 0, 0, 0}) bytes.push_back(b);
    uint8_t old[216] = {};
    old[0] = 'C';
    CDataFile::SetRecordInt(old, 12, 5);
    CDataFile::SetRecordFloat(old, 24, 2e-6f);
    CDataFile::SetRecordInt(old, 48, 1);
    CDataFile::SetRecordInt(old, 52, -2);
    bytes.insert(bytes.end(), old, old + 216);
    auto r = NewFile();
    ASSERT_EQ(ReadInto(*r, bytes), 1);
    const uint8_t* n = r->m_aElements[1];
    EXPECT_EQ(r->m_nCircuitLayout, 0);
    EXPECT_EQ(r->m_nCircuitNodes, 1);
    EXPECT_EQ(n[0], 'C');
    EXPECT_EQ(CDataFile::RecordInt(n, 24), 2);
    EXPECT_EQ(CDataFile::RecordFloat(n, 28), 2e-6f);
    EXPECT_EQ(CDataFile::RecordFloat(n, 84), 0.5f);
    EXPECT_EQ(n[52], 0);
    EXPECT_EQ(n[53], 1);
    EXPECT_EQ(CDataFile::RecordInt(n, 48), 1);
    EXPECT_EQ(CDataFile::RecordInt(n, 108), 1);
    EXPECT_EQ(CDataFile::RecordInt(n, 112), -2);
}

std::vector<uint8_t> GoodFile()
{
    auto w = NewFile();
    ClearStrings(*w);
    w->m_nTechnique = 23;
    w->m_nPoints = 10;
    w->m_fXDist = 100, w->m_fYDist = 50, w->m_fIncrDist = 10, w->m_nPoints3 = 5;
    w->m_nTextCount = 1;
    w->m_astrText[0] = "x";
    return w->WriteBytes();
}

TEST(DataFileRefusals, DamagedFilesGiveMessageTwoAndNewerVersionsSix)
{
    // Each of the some 900 cuts below is read into a fresh file object, whose two 1 MB image
    // buffers the allocator would give back to the system at once and take anew, page by
    // page, for the next: seconds of page faults, minutes on a busy machine. Kept in the heap
    // (for the rest of this program), the objects cost their zeroing only.
    ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
    vnk::test::PromptRecorder boxes;
    std::vector<uint8_t> good = GoodFile();
    {
        auto r = NewFile();
        ASSERT_EQ(ReadInto(*r, good), 1);
    }
    // The message, and under it what is wrong with the file (none for a newer version).
    auto refuse = [&](std::vector<uint8_t> bytes, int code, const std::string& detail = "") {
        auto r = NewFile();
        r->m_strNote = "kept";
        boxes.Clear();
        EXPECT_EQ(ReadInto(*r, bytes), 0);
        EXPECT_EQ(r->m_nLastError, code);
        ASSERT_EQ(boxes.Texts().size(), 1u);
        const std::string text = boxes.Texts()[0];
        const std::string said =
            std::string(DataFileErrorText(code)) + (detail.empty() ? "" : "\n\n");
        EXPECT_EQ(text.substr(0, said.size()), said);
        EXPECT_NE(text.find(detail), std::string::npos) << text;
        if (detail.empty()) {
            EXPECT_EQ(text, said);
        }
    };
    const std::string damaged =
        "The file (" + std::to_string(good.size()) + " bytes) is cut short or damaged in its ";
    std::vector<uint8_t> b = good;
    b[0] = 0x81;
    refuse(b, DFE_NOT_PROPER, "The file does not begin with the mark of a data file");
    b = good;
    b[2] = 28;
    refuse(b, DFE_NEWER_VERSION);
    // Every cut of the file is refused, with its size.
    refuse({}, DFE_NOT_PROPER, "The file is empty (0 bytes).");
    for (size_t n = 1; n < good.size(); n += (n < 480 ? 1 : 29)) {
        SCOPED_TRACE(n);
        refuse(std::vector<uint8_t>(good.begin(), good.begin() + long(n)), DFE_NOT_PROPER,
               "The file (" + std::to_string(n) + (n == 1 ? " byte" : " bytes") +
                   ") is cut short or damaged in its ");
    }
    // Oversize counts, at their place in the file (integer block starts at 80 + 91 x 4).
    const size_t ints = 80 + 91 * 4, floats = ints + 94 * 4;
    auto poke = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> c = good;
        for (int k = 0; k < 4; ++k) c[at + size_t(k)] = uint8_t(v >> (8 * k));
        return c;
    };
    auto pokeF = [&](size_t at, float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return poke(at, u);
    };
    refuse(poke(ints + 5 * 4, kLength + 1), DFE_NOT_PROPER, damaged + "data points");
    refuse(poke(ints + 29 * 4, 513), DFE_NOT_PROPER, damaged + "images");
    refuse(poke(ints + (34 + 20 + 8) * 4, 51), DFE_NOT_PROPER, damaged + "parameters"); // texts
    refuse(pokeF(floats + (50 + 10 + 17) * 4, 0), DFE_NOT_PROPER, damaged);     // zero increment
    refuse(pokeF(floats + (50 + 10 + 19) * 4, 1e6f), DFE_NOT_PROPER, damaged);  // 10^5 columns
    refuse(poke(4, 5000), DFE_NOT_PROPER, damaged + "titles, header and note"); // string length
}

TEST(DataFileRefusals, CircuitAndSegmentCounts)
{
    vnk::test::PromptRecorder boxes;
    auto w = NewFile();
    w->m_nTechnique = 14;
    w->m_bSourceSimulation = 1;
    w->m_nCircuitNodes = 0;
    std::vector<uint8_t> bytes = w->WriteBytes();
    for (uint32_t word : {1021u, 21u}) { // 21 nodes
        std::vector<uint8_t> c = bytes;
        for (int k = 0; k < 4; ++k) c[c.size() - 4 + size_t(k)] = uint8_t(word >> (8 * k));
        auto r = NewFile();
        EXPECT_EQ(ReadInto(*r, c), 0);
    }
    std::vector<uint8_t> c = bytes;
    c[c.size() - 8] = 41; // wire count
    auto r = NewFile();
    EXPECT_EQ(ReadInto(*r, c), 0);

    auto s = NewFile();
    s->m_nTechnique = 27;
    s->m_nPoints = 20;
    for (int k = 0; k < 12; ++k) s->m_anStepPoints[k] = k + 1; // covers 12 points only
    auto t = NewFile();
    EXPECT_EQ(ReadInto(*t, s->WriteBytes()), 0);
    EXPECT_EQ(t->m_nLastError, DFE_NOT_PROPER);
}

TEST(DataFileExtraPoints, ADamagedCountEndsTheTimesAtTheArraysEnd)
{
    // Chronopotentiometry without the extra curve: only the times after the points are made.
    auto w = NewFile();
    w->m_nTechnique = TECH_CP;
    w->m_nPoints = 10;
    w->m_fSampleInterval2 = 0.5f;
    for (int32_t count : {3, std::numeric_limits<int32_t>::max() - 1}) {
        SCOPED_TRACE(count);
        w->m_nExtraPoints = count;
        auto r = NewFile();
        ASSERT_EQ(ReadInto(*r, w->WriteBytes()), 1);
        const int32_t end = count == 3 ? 13 : kLength;
        EXPECT_FLOAT_EQ(r->m_pfX[10], 0.5f);
        EXPECT_FLOAT_EQ(r->m_pfX[end - 1], 0.5f * float(end - 10));
        if (end < kLength) {
            EXPECT_EQ(r->m_pfX[end], 0.0f);
        }
    }
}

TEST(DataFileRefusals, TechniqueNotOfferedReadsWithoutPoints)
{
    vnk::test::PromptRecorder boxes;
    auto w = NewFile();
    w->m_nTechnique = 30;
    w->m_nPoints = 3;
    auto r = NewFile();
    r->m_nModel = 1;
    EXPECT_EQ(ReadInto(*r, w->WriteBytes()), 1);
    EXPECT_EQ(r->m_nPoints, 0);
    EXPECT_EQ(r->m_nTechnique, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{DataFileErrorText(DFE_INVALID_TECHNIQUE)});
}

} // namespace
