// The pairing of the data file's members with the document's fields: every pair resolves to a
// field of the same type, nothing is paired twice, and copying through the table in both
// directions keeps every value.
#include "datafile/CDataFile.h"
#include "document/DocFileTwin.h"
#include "document/DocParamSets.h"
#include "settings/SettingsGlobals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace {

struct Sets : CDocParamSets {};

// Walks the pairing both ways: each pair must lead to a document field, then each field that takes
// part in copying must be reached by a pair. The two address sets carry the result of the first
// walk into the second.
TEST(FileTwins, EveryPairResolvesToOneFieldOfItsType)
{
    auto doc = std::make_unique<Sets>();
    CDataFile file(1);
    int n = 0;
    const SFileTwin* twins = FileTwins(&n);
    std::set<const void*> fileValues, docValues;
    for (int i = 0; i < n; ++i) {
        const SFileTwin& t = twins[i];
        SCOPED_TRACE(t.pszDocField);
        EParamBlock block;
        const SParamField* field = FindParamField(t.pszDocField, &block);
        // The checks below read through field, so an unknown name has to end the test here.
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(t.bFloat, field->type == EParamType::Float);
        // A pair may cover part of an array: nDocIndex 6 with nCount 5 ends at 11 and still fits a
        // field of 11 values.
        EXPECT_LE(t.nDocIndex + t.nCount, field->nCount);
        EXPECT_NE(field->nDataOffset, kNoTwin);
        auto* f = static_cast<uint8_t*>(t.pFileValue(file));
        // Addresses stand for the values, 4 bytes apart. insert reports false in second when an
        // earlier pair, even a partly overlapping one, has already claimed the address.
        for (int k = 0; k < t.nCount; ++k) {
            EXPECT_TRUE(fileValues.insert(f + 4 * k).second) << "file value paired twice";
            EXPECT_TRUE(docValues.insert(DocTwinValue(*doc, t, ETwinSet::Setup, k)).second)
                << "document value paired twice";
        }
    }
    // The document's copied fields without a file counterpart are the reserved ones.
    const std::set<std::string> unpaired = {"m_afFloatReserved", "m_fFloatReserved7",
                                            "m_fFloatReserved8"};
    for (EParamBlock b :
         {EParamBlock::Info, EParamBlock::Int, EParamBlock::Float, EParamBlock::Arrays}) {
        const SParamBlockDesc& d = ParamBlockFields(b);
        for (int i = 0; i < d.nFields; ++i) {
            const SParamField& f = d.pFields[i];
            if (f.rule == ECopyRule::NoTwin || unpaired.count(f.pszName)) continue;
            const uint8_t* at = static_cast<const uint8_t*>(doc->SetupBlock(b)) + f.nOffset;
            // Looks up each element, so an array of three whose pairs cover two is reported with
            // the index of the third.
            for (int k = 0; k < f.nCount; ++k)
                EXPECT_TRUE(docValues.count(at + 4 * k))
                    << f.pszName << "[" << k << "] has no file pair";
        }
    }
}

TEST(FileTwins, SetupToFileToDataKeepsEveryValueAndReordersPointsPerDecade)
{
    auto doc = std::make_unique<Sets>();
    const std::string savedRef = g_strRefElectrode;
    const int32_t savedRde = g_bRdeDuringRun;
    int n = 0;
    const SFileTwin* twins = FileTwins(&n);
    // v runs on across the pairs, so no value is zero and none repeats within its type; a skipped
    // or crossed copy shows up. Halves are exact as floats: v = 3 gives 1.5.
    int v = 1;
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < twins[i].nCount; ++k, ++v) {
            void* p = DocTwinValue(*doc, twins[i], ETwinSet::Setup, k);
            if (twins[i].bFloat) {
                const float f = 0.5f * float(v);
                std::memcpy(p, &f, 4);
            } else {
                std::memcpy(p, &v, 4);
            }
        }
    // Replaces the counter's values with 11 down to 1, so document element 6 holds 5 and element
    // 10 holds 1.
    for (int i = 0; i < 11; ++i) doc->m_anPointsPerDecade[i] = 11 - i;
    for (int i = 0; i < 9; ++i) doc->m_strInfo[i] = "setup " + std::to_string(i);
    g_strRefElectrode = "Ag/AgCl";
    g_bRdeDuringRun = 1;

    CDataFile file(1);
    CopyDocToFile(*doc, ETwinSet::Setup, file);
    // Stored order of the points per decade: file 0-4 are document 6-10, 5 is 5, 6-10 are 4-0.
    const int32_t stored[11] = {5, 4, 3, 2, 1, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(file.m_anImpPointsPerDecade[i], stored[i]) << i;
    EXPECT_EQ(file.m_strXTitle2, "setup 5");
    EXPECT_EQ(file.m_strSerialNumber, "setup 8");
    EXPECT_EQ(file.m_strRefElectrode, "Ag/AgCl");
    EXPECT_EQ(file.m_nRdeOption, 1);

    CopyFileToDoc(file, *doc, ETwinSet::Data);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < twins[i].nCount; ++k)
            EXPECT_EQ(std::memcmp(DocTwinValue(*doc, twins[i], ETwinSet::Setup, k),
                                  DocTwinValue(*doc, twins[i], ETwinSet::Data, k), 4),
                      0)
                << twins[i].pszDocField << "[" << twins[i].nDocIndex + k << "]";
    // The first eight strings keep their index. Data string 8 takes the reference electrode, which
    // came from the global, so setup string 8, the file's serial number, returns at 9.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(doc->m_strDataInfo[i], doc->m_strInfo[i]);
    EXPECT_EQ(doc->m_strDataInfo[8], "Ag/AgCl");
    EXPECT_EQ(doc->m_strDataInfo[9], "setup 8");
    EXPECT_EQ(doc->m_bDataRdeDuringRun, 1);
    // The globals outlive the test. The checks above are EXPECTs, so a failed one still reaches
    // this restore.
    g_strRefElectrode = savedRef;
    g_bRdeDuringRun = savedRde;
}

} // namespace
