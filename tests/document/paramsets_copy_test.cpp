// The two parameter sets and the copy rules between them.
#include "document/DocParamSets.h"
#include "document/TechniqueId.h"
#include "settings/SettingsGlobals.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A parameter record with small point arrays and full-size images.
class ParamSets : public ::testing::Test {
protected:
    // Length of the point arrays, handed to the copies through nLength. Images get no length from
    // this fixture, so they need their full size.
    static constexpr int kLength = 64;
    static constexpr int kImage = kImageSide * kImageSide;

    void SetUp() override
    {
        for (std::vector<float>* v : {&x, &y, &y2, &dx, &dy, &dy2}) v->assign(kLength, 0.0f);
        for (std::vector<float>* v : {&img, &img2, &dimg, &dimg2}) v->assign(kImage, 0.0f);
        // The pointers are taken after the vectors have their size. Resizing one later would leave
        // its pointer on freed storage, so the tests only overwrite elements.
        a.pfX = x.data(), a.pfY = y.data(), a.pfY2 = y2.data();
        a.pfDataX = dx.data(), a.pfDataY = dy.data(), a.pfDataY2 = dy2.data();
        a.pfImage = img.data(), a.pfImage2 = img2.data();
        a.pfDataImage = dimg.data(), a.pfDataImage2 = dimg2.data();
        a.nLength = kLength;
        // CopyDataToSetup writes these two process-wide values, so they are saved here and put
        // back in TearDown.
        savedRef = g_strRefElectrode;
        savedRde = g_bRdeDuringRun;
    }
    void TearDown() override
    {
        g_strRefElectrode = savedRef;
        g_bRdeDuringRun = savedRde;
    }

    // Writes value base + i into every value of a block of one set.
    void Fill(EParamBlock block, bool data, int base)
    {
        char* p = static_cast<char*>(data ? s.DataBlock(block) : s.SetupBlock(block));
        const SParamBlockDesc& d = ParamBlockFields(block);
        for (int i = 0; i < d.nFields; ++i) {
            const SParamField& f = d.pFields[i];
            // Such a field has no place in the data set, and kNoTwin must not be used as an
            // offset.
            if (data && f.nDataOffset == kNoTwin) continue;
            for (int k = 0; k < f.nCount; ++k) {
                // Every value is four bytes wide and the offsets are in bytes, so the elements of
                // an array field lie 4 apart.
                char* at = p + (data ? f.nDataOffset : f.nOffset) + 4 * k;
                if (f.type == EParamType::Int32) {
                    // The value tells its place: with base 5000, m_nAuxPoints at index 24 becomes
                    // 5024.
                    const int32_t v = base + f.nIndex + k;
                    std::memcpy(at, &v, 4);
                } else {
                    // The extra half marks floats and is exact in binary, so they can be compared
                    // with ==. m_fSampleInterval2 at index 13 becomes 5013.5.
                    const float v = static_cast<float>(base + f.nIndex + k) + 0.5f;
                    std::memcpy(at, &v, 4);
                }
            }
        }
    }
    // With bases 1000 and 5000, a field and its twin differ by 4000 everywhere, so equal values
    // afterwards prove a copy.
    void FillAll(bool data, int base)
    {
        for (EParamBlock b :
             {EParamBlock::Info, EParamBlock::Int, EParamBlock::Float, EParamBlock::Arrays})
            Fill(b, data, base);
    }

    CDocParamSets s;
    SDocPointArrays a;
    std::vector<float> x, y, y2, dx, dy, dy2, img, img2, dimg, dimg2;
    std::string savedRef;
    int32_t savedRde = 0;
};

// An index counts single values from the start of the block, and an array takes as many as it has
// elements: m_abProcessed covers 8 to 25, so m_bStripping follows at 26.
TEST_F(ParamSets, BlocksHoldTheRecordInOrder)
{
    struct Named {
        const char* name;
        EParamBlock block;
        int index;
        int count;
    };
    const Named fields[] = {
        {"m_bPolarographic", EParamBlock::Info, 0, 1},
        {"m_abProcessed", EParamBlock::Info, 8, 18},
        {"m_bStripping", EParamBlock::Info, 26, 1},
        {"m_bImpFT", EParamBlock::Info, 31, 1},
        {"m_abElectrodeOn", EParamBlock::Info, 35, 8},
        {"m_nInfoSpare", EParamBlock::Info, 63, 1},
        {"m_bDpaPulseCurrents", EParamBlock::Info, 71, 1},
        {"m_bDdpaPulseCurrents", EParamBlock::Info, 72, 1},
        {"m_nAxisWord2", EParamBlock::Info, 85, 1},
        {"m_nTechnique", EParamBlock::Int, 0, 1},
        {"m_nAuxPoints", EParamBlock::Int, 24, 1},
        {"m_anDateTime", EParamBlock::Int, 30, 6},
        {"m_nPeakDefinitionChoice", EParamBlock::Int, 55, 1},
        {"m_anPointsPerDecade", EParamBlock::Int, 64, 11},
        {"m_nIntReserved3", EParamBlock::Int, 75, 1},
        {"m_fInitE", EParamBlock::Float, 0, 1},
        {"m_fSampleInterval2", EParamBlock::Float, 13, 1},
        {"m_afCycles2", EParamBlock::Float, 46, 6},
        {"m_fRunValue", EParamBlock::Float, 56, 1},
        {"m_fPrecondT", EParamBlock::Float, 67, 3},
        {"m_fTotalPoints", EParamBlock::Float, 94, 1},
        {"m_fFloatReserved11", EParamBlock::Float, 104, 1},
        {"m_anSegmentEnd", EParamBlock::Arrays, 0, 12},
        {"m_afSweepRate", EParamBlock::Arrays, 50, 6},
    };
    for (const Named& n : fields) {
        SCOPED_TRACE(n.name);
        EParamBlock block{};
        const SParamField* f = FindParamField(n.name, &block);
        // Stops the test before a null result would be dereferenced.
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(block, n.block);
        EXPECT_EQ(f->nIndex, n.index);
        EXPECT_EQ(f->nCount, n.count);
    }
    // A field is also found by its data-set name and gives the same entry, listed under its setup
    // name.
    EXPECT_EQ(FindParamField("m_fDataScanRate")->pszName, std::string("m_fScanRate"));
    // A field without a twin has a null data name, not an empty one.
    EXPECT_EQ(FindParamField("m_nModel")->pszDataName, nullptr);

    // From here on, a value written under one name is read under another, which shows that both
    // share storage. The positions agree with the table: 71 for m_bDpaPulseCurrents and 0 for
    // m_bPolarographic.
    s.m_bDpaPulseCurrents = 7;
    s.m_bPolarographic = 3;
    EXPECT_EQ(s.m_anDataInfo[71], 7);
    EXPECT_EQ(s.m_anDataInfo[0], 3);
    // The reserved values begin at 73, right after m_bDdpaPulseCurrents, so element 8 is position
    // 81.
    s.m_anDataInfo[81] = 1;
    EXPECT_EQ(s.m_anInfoReserved[8], 1);
    s.m_nModelExt = 4;
    EXPECT_EQ(s.m_nModelLetter, 4);
    // The note and the serial number are also elements 3 and 8 of the string array.
    s.m_strInfo[3] = "note";
    s.m_strInfo[8] = "serial";
    EXPECT_EQ(s.m_strNote, "note");
    EXPECT_EQ(s.m_strSerialNumber, "serial");
}

TEST_F(ParamSets, CopySetupToDataCopiesEveryTwinButTheOneWayFields)
{
    FillAll(false, 1000);
    FillAll(true, 5000);
    // Must follow the fill, which left 1000 as technique. CV keeps images out of the copy, and
    // m_bHasY2 = 0 keeps the third array out.
    s.m_nTechnique = TECH_CV;
    s.m_bHasY2 = 0;
    s.CopySetupToData(a);

    // Fields read by other parts, by name.
    EXPECT_EQ(s.m_nDataTechnique, TECH_CV);
    EXPECT_EQ(s.m_fDataScanRate, s.m_fScanRate);
    // For array fields the last element is checked, which fails if the copy stops short.
    EXPECT_EQ(s.m_abDataProcessed[17], s.m_abProcessed[17]);
    EXPECT_EQ(s.m_nDataDataModel, s.m_nDataModel);
    EXPECT_EQ(s.m_afDataSweepRate[5], s.m_afSweepRate[5]);
    EXPECT_EQ(s.m_anDataSegmentEnd[11], s.m_anSegmentEnd[11]);
    EXPECT_EQ(s.m_fDataPrecondE[2], s.m_fPrecondE[2]);
    // The two one-way twins keep what they had.
    EXPECT_EQ(s.m_nDataAuxPoints, 5000 + 24);
    // Still the data set's own fill value; a copy would have made it 1013.5.
    EXPECT_EQ(s.m_fDataSampleInterval2, 5000.0f + 13 + 0.5f);

    // And every other value of every block, walked by the table.
    for (EParamBlock b :
         {EParamBlock::Info, EParamBlock::Int, EParamBlock::Float, EParamBlock::Arrays}) {
        const char* setup = static_cast<const char*>(s.SetupBlock(b));
        const char* data = static_cast<const char*>(s.DataBlock(b));
        const SParamBlockDesc& d = ParamBlockFields(b);
        for (int i = 0; i < d.nFields; ++i) {
            const SParamField& f = d.pFields[i];
            // Without a twin there is no data offset to compare with.
            if (f.rule == ECopyRule::NoTwin) continue;
            SCOPED_TRACE(f.pszName);
            const bool same = std::memcmp(setup + f.nOffset, data + f.nDataOffset,
                                          4 * static_cast<size_t>(f.nCount)) == 0;
            // Works in both directions: fields with rule Both must be equal now, and those with
            // any other rule must still differ, so a one-way field that gets copied fails too.
            EXPECT_EQ(same, f.rule == ECopyRule::Both);
        }
    }
}

TEST_F(ParamSets, CopyDataToSetupKeepsTheModelAndBringsBackTheOneWayTwins)
{
    FillAll(false, 1000);
    FillAll(true, 5000);
    s.m_nDataTechnique = TECH_CA;
    // These three have no twin to be overwritten from, so their values must come through the copy
    // untouched.
    s.m_nModel = 777;
    s.m_nInfoSpare = 11;
    s.m_fRunValue = 2.5f;
    s.CopyDataToSetup(a);
    EXPECT_EQ(s.m_nModel, 777);
    EXPECT_EQ(s.m_nInfoSpare, 11);
    EXPECT_EQ(s.m_fRunValue, 2.5f);
    EXPECT_EQ(s.m_nTechnique, TECH_CA);
    // Despite its name this is a setup field; its twin is m_nDataDataModel.
    EXPECT_EQ(s.m_nDataModel, 5000 + 2);
    // The fields left out on the way to the data set are copied on the way back, so the setup
    // value 1024 gives way to 5024.
    EXPECT_EQ(s.m_nAuxPoints, 5000 + 24);
    EXPECT_EQ(s.m_fSampleInterval2, 5000.0f + 13 + 0.5f);
    EXPECT_EQ(s.m_afStepE[19], s.m_afDataStepE[19]);
}

TEST_F(ParamSets, ProcessWideTwinsTravelWithTheCopies)
{
    // The setup side of these two is a global, not a member of the set.
    g_strRefElectrode = "Ag/AgCl";
    g_bRdeDuringRun = 1;
    s.m_strHeader = "header";
    s.m_astrPlotText[3] = "uA";
    s.m_strSerialNumber = "SN1";
    s.CopySetupToData(a);
    EXPECT_EQ(s.m_strDataRefElectrode, "Ag/AgCl");
    EXPECT_EQ(s.m_bDataRdeDuringRun, 1);
    EXPECT_EQ(s.m_strDataHeader, "header");
    EXPECT_EQ(s.m_astrDataPlotText[3], "uA");
    // The two string arrays are numbered differently: element 8 is the reference electrode in the
    // data set but the serial number in the setup, and the data set keeps the serial number in
    // element 9.
    EXPECT_EQ(s.m_strDataInfo[8], "Ag/AgCl");
    EXPECT_EQ(s.m_strDataInfo[9], "SN1");

    // A data file made elsewhere replaces both process-wide values.
    s.m_strDataRefElectrode = "SCE";
    s.m_bDataRdeDuringRun = 0;
    s.m_strDataNote = "file note";
    s.CopyDataToSetup(a);
    // The copy back changes the globals, so it reaches beyond this one object.
    EXPECT_EQ(g_strRefElectrode, "SCE");
    EXPECT_EQ(g_bRdeDuringRun, 0);
    EXPECT_EQ(s.m_strNote, "file note");
}

TEST_F(ParamSets, ThirdArrayFollowsTheHasY2FlagOfTheSourceSet)
{
    struct Case {
        int32_t setupHasY2, dataHasY2;
        bool toData;
        bool y2Copied;
    };
    // In every case the two flags disagree, so following the target's flag would give the wrong
    // answer. In the first, the setup flag is 0 and the setup is the source, so the third array
    // stays behind although the data flag is 1.
    const Case cases[] = {
        {0, 1, true, false}, {1, 0, true, true}, {1, 0, false, false}, {0, 1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.setupHasY2 << c.dataHasY2 << c.toData);
        std::vector<float>& from = c.toData ? x : dx;
        std::vector<float>& fromY2 = c.toData ? y2 : dy2;
        std::vector<float>& to = c.toData ? dx : x;
        std::vector<float>& toY2 = c.toData ? dy2 : y2;
        // The source counts from 1 to 64 and the target is all -1, so a last element of 64 can
        // only come from a copy of the full length.
        for (int i = 0; i < kLength; ++i) {
            from[i] = fromY2[i] = float(i + 1);
            to[i] = toY2[i] = -1.0f;
        }
        // Both flags are set anew for each case, since the previous copy may have changed the one
        // in its target.
        s.m_bHasY2 = c.setupHasY2;
        s.m_bDataHasY2 = c.dataHasY2;
        if (c.toData) s.CopySetupToData(a);
        else s.CopyDataToSetup(a);
        EXPECT_EQ(to[kLength - 1], float(kLength)); // whole allocated length
        EXPECT_EQ(toY2[kLength - 1], c.y2Copied ? float(kLength) : -1.0f);
    }
}

TEST_F(ParamSets, ImagesAreCopiedOnlyForSecmAndSpc)
{
    struct Case {
        int32_t technique;
        bool copied;
    };
    for (const Case& c : {Case{TECH_CV, false}, Case{TECH_SECM, true}, Case{TECH_SPC, true},
                          Case{TECH_PSC, false}}) {
        SCOPED_TRACE(c.technique);
        std::fill(img.begin(), img.end(), 1.0f);
        // Different values for the two images would reveal a copy that swaps them.
        std::fill(img2.begin(), img2.end(), 2.0f);
        std::fill(dimg.begin(), dimg.end(), 0.0f);
        std::fill(dimg2.begin(), dimg2.end(), 0.0f);
        s.m_nTechnique = c.technique;
        // The target set says CV, so a copied image shows that the source's technique decides.
        s.m_nDataTechnique = TECH_CV;
        s.CopySetupToData(a);
        EXPECT_EQ(dimg[kImage - 1], c.copied ? 1.0f : 0.0f);
        EXPECT_EQ(dimg2[0], c.copied ? 2.0f : 0.0f);

        // The reverse copy decides by the data set's technique.
        std::fill(img.begin(), img.end(), 5.0f);
        std::fill(dimg.begin(), dimg.end(), 6.0f);
        // Needed because the first half left the tested technique here; with CV in the setup, only
        // the data set can call for the images.
        s.m_nTechnique = TECH_CV;
        s.m_nDataTechnique = c.technique;
        s.CopyDataToSetup(a);
        EXPECT_EQ(img[kImage - 1], c.copied ? 6.0f : 5.0f);
    }
}

} // namespace
