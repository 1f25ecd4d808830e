// The copy between the document and the run engine: every paired value reaches the engine
// and comes back, and the rules beside the tables (iR compensation, the impedance cache,
// images, the display settings of fresh data).
#include "NoScanHost.h"
#include "document/CRoDoc.h"
#include "document/DocRunCopy.h"
#include "link/LinkState.h"
#include "run/CRunEngine.h"
#include "run/InstrumentInfo.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/LoopbackInstrument.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using vnk::test::FreshSettings;
using vnk::test::TempFolder;

namespace {

class RunCopy : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }
    void TearDown() override
    {
        FreshSettings();
        g_strInstrumentInfo.clear();
    }
    TempFolder folder;
    vnk::test::PromptRecorder boxes; // the document's port messages
};

// Writes distinct values (distinct bytes where the value is not a number) into a place.
void FillPattern(void* place, std::size_t bytes, bool isFloat, int base)
{
    if (isFloat) {
        for (std::size_t i = 0; i < bytes / 4; ++i) {
            const float v = static_cast<float>(base + int(i)) + 0.25f;
            std::memcpy(static_cast<char*>(place) + 4 * i, &v, 4);
        }
    } else if (bytes % 4 == 0) {
        for (std::size_t i = 0; i < bytes / 4; ++i) {
            const int32_t v = base + int(i);
            std::memcpy(static_cast<char*>(place) + 4 * i, &v, 4);
        }
    } else {
        for (std::size_t i = 0; i < bytes; ++i)
            static_cast<unsigned char*>(place)[i] = (base + i) & 0xFF;
    }
}

} // namespace

TEST_F(RunCopy, EveryPairedValueReachesTheEngineAndComesBack)
{
    using runcopy::kToDocument;
    using runcopy::kToDocumentCount;
    using runcopy::kToEngine;
    using runcopy::kToEngineCount;
    for (int technique : {0, 1, 4, 14, 19, 20, 23, 27, 34, 39}) {
        SCOPED_TRACE(technique);
        CRoDoc doc;
        ASSERT_TRUE(doc.IsUsable());
        auto engine = std::make_unique<CRunEngine>();
        CRunEngine& e = *engine;
        for (std::size_t i = 0; i < kToEngineCount; ++i)
            FillPattern(const_cast<void*>(kToEngine[i].from(doc)), kToEngine[i].bytes,
                        kToEngine[i].isFloat, 1000 + 40 * int(i));
        doc.m_nTechnique = technique;
        g_strInstrumentInfo = "SN 4711";

        doc.CopyParamsToEngine(e);
        // No pair is overwritten by a later one from another source.
        for (std::size_t i = 0; i < kToEngineCount; ++i) {
            SCOPED_TRACE(kToEngine[i].name);
            EXPECT_EQ(std::memcmp(kToEngine[i].to(e), kToEngine[i].from(doc), kToEngine[i].bytes),
                      0);
        }
        EXPECT_EQ(e.m_nTechnique, technique);
        EXPECT_FLOAT_EQ(e.m_fInitE, doc.m_fInitE);
        EXPECT_EQ(e.m_nSensIndex2, doc.m_nSens2Index);

        // Values the engine got from a document member go back to that member.
        std::vector<std::vector<char>> before(kToDocumentCount);
        std::vector<bool> roundTrip(kToDocumentCount, false);
        int roundTrips = 0;
        for (std::size_t b = 0; b < kToDocumentCount; ++b) {
            for (std::size_t a = 0; a < kToEngineCount; ++a) {
                if (kToEngine[a].to(e) == kToDocument[b].from(e) &&
                    kToEngine[a].from(doc) == kToDocument[b].to(doc) &&
                    kToEngine[a].bytes == kToDocument[b].bytes) {
                    const char* p = static_cast<const char*>(kToEngine[a].from(doc));
                    before[b].assign(p, p + kToEngine[a].bytes);
                    roundTrip[b] = true;
                }
            }
            roundTrips += roundTrip[b];
        }
        EXPECT_GE(roundTrips, 27);
        doc.CopyResultsFromEngine(e);
        for (std::size_t b = 0; b < kToDocumentCount; ++b) {
            if (!roundTrip[b] ||
                (technique == 20 && std::string(kToDocument[b].name) == "m_bSecondElectrode"))
                continue;
            SCOPED_TRACE(kToDocument[b].name);
            EXPECT_EQ(std::memcmp(kToDocument[b].to(doc), before[b].data(), before[b].size()), 0);
        }
        EXPECT_EQ(doc.m_strSerialNumber, "SN 4711");
        EXPECT_EQ(doc.m_strDataSerialNumber, "SN 4711");
        EXPECT_EQ(doc.m_bSourceExperiment, 1);
        EXPECT_EQ(doc.m_bDdpaPulseCurrents, 1);
    }
}

TEST_F(RunCopy, IrCompensationFollowsTheModeAndTheCurrentRange)
{
    struct Case {
        int automatic, sameRange, nextRun;
        int word46;
        float ohm, reserved4;
        int testDoneAfter;
    };
    // Manual 50 ohm, automatic run value 80 of 100 measured, iR setting word 3.
    // clang-format off
    const Case cases[] = {
        {0, 1, 1, 3, 50, 0, 1},  {0, 0, 1, 3, 50, 0, 1}, // manual: the range does not matter
        {1, 1, 1, 3, 80, 20, 1}, {1, 1, 0, 0, 0, 20, 1}, // not for the next run: no compensation
        {1, 0, 1, 0, 0, 0, 0},                            // range changed: result discarded
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.automatic << c.sameRange << c.nextRun);
        CRoDoc doc;
        doc.m_nTechnique = 0;
        doc.m_nSensitivityIndex = 5;
        doc.m_bIrCompAuto = c.automatic;
        doc.m_nIrCompRange = doc.RunCurrentRange() + (c.sameRange ? 0 : 1);
        doc.m_bIrCompNextRun = c.nextRun;
        doc.m_bIrTestDone = 1;
        doc.m_nIrSetting2 = 3;
        doc.m_fIrCompManualOhm = 50;
        doc.m_fRunValue = 80;
        doc.m_fIrMeasuredOhm = 100;
        auto e = std::make_unique<CRunEngine>();
        doc.CopyParamsToEngine(*e);
        EXPECT_EQ(e->m_nWord46, c.word46);
        EXPECT_FLOAT_EQ(e->m_fIRCompOhm, c.ohm);
        EXPECT_FLOAT_EQ(doc.m_fFloatReserved4, c.reserved4);
        EXPECT_EQ(doc.m_bIrTestDone, c.testDoneAfter);
    }
}

TEST_F(RunCopy, ImpedanceResultIsReusedOnlyAtTheSameAmplitude)
{
    CRoDoc doc;
    doc.m_nTechnique = 14;
    doc.m_fAmplitude = 0.005f;
    auto first = std::make_unique<CRunEngine>();
    doc.CopyParamsToEngine(*first);
    EXPECT_EQ(first->m_bLastImpValid, 0);
    first->m_fLastImpValue = 1234.5f;
    first->m_fFrequency = 1000;
    doc.CopyResultsFromEngine(*first);
    EXPECT_EQ(doc.m_nRunSetting, 1);
    EXPECT_FLOAT_EQ(doc.m_fLastImpAmplitude, 0.005f);

    auto same = std::make_unique<CRunEngine>();
    doc.CopyParamsToEngine(*same);
    EXPECT_EQ(same->m_bLastImpValid, 1);
    EXPECT_FLOAT_EQ(same->m_fLastImpValue, 1234.5f);
    EXPECT_FLOAT_EQ(same->m_fLastImpFrequency, 1000);

    doc.m_fAmplitude = 0.01f;
    auto other = std::make_unique<CRunEngine>();
    doc.CopyParamsToEngine(*other);
    EXPECT_EQ(other->m_bLastImpValid, 0);
    EXPECT_EQ(doc.m_nRunSetting, 0);
}

TEST_F(RunCopy, ImagesTravelWithTheImagingTechniques)
{
    CRoDoc doc;
    doc.m_nTechnique = 34;
    doc.m_pfImage[3 * 512 + 7] = 2.5f; // drawn by an earlier run: the second level
    doc.m_pfImage[3 * 512 + 8] = 0.3f; // the first
    auto e = std::make_unique<CRunEngine>();
    e->m_pfImage2[3] = 4.0f;
    doc.CopyParamsToEngine(*e);
    EXPECT_FLOAT_EQ(e->m_pfImage[3 * 512 + 7], 1.0f);
    EXPECT_FLOAT_EQ(e->m_pfImage[3 * 512 + 8], 0.0f);
    EXPECT_FLOAT_EQ(e->m_pfImage2[3], 0.0f) << "no second image from an earlier run";

    doc.m_nTechnique = 23;
    e->m_pfImage[10] = 1.0f;
    e->m_pfImage2[11] = -1.0f;
    e->m_nPoints = 5;
    e->m_nPoints2 = 40;
    e->m_nPoints3 = 30;
    doc.CopyResultsFromEngine(*e);
    EXPECT_FLOAT_EQ(doc.m_pfImage[10], 1.0f);
    EXPECT_FLOAT_EQ(doc.m_pfImage2[11], -1.0f);
    EXPECT_EQ(doc.m_nPoints, 40);

    doc.m_nTechnique = 0; // a sweep keeps its own image and the point count of its sweep
    e->m_pfImage[10] = 9.0f;
    doc.CopyResultsFromEngine(*e);
    EXPECT_FLOAT_EQ(doc.m_pfImage[10], 1.0f);
    EXPECT_EQ(doc.m_nPoints, 5);
}

TEST_F(RunCopy, FreshDataStartWithTheTechniquesDisplaySettings)
{
    struct Case {
        int technique;
        float segments, incrE;
        int i2On;
        int segmentTo, pointEdit, plotStyle, plotMode, secondChannel;
    };
    // clang-format off
    const Case cases[] = {
        {0, 5.9f, 0, 0, 5, 1, 7, 7, 0},    // segments 1 to 5; plot settings kept
        {3, 2, 0, 0, 2, 1, 7, 7, 0},
        {19, 2, 0, 0, -1, 7, 0, 0, 0},     // no increment: plot mode 0
        {19, 2, 0.01f, 0, -1, 7, 1, 1, 0},
        {27, 2, 0, 0, -1, 7, 14, 14, 0},
        {27, 2, 0, 1, -1, 7, 0, 0, 0},
        {14, 2, 0, 0, -1, 7, 7, 7, 0},     // impedance: all kept
        {20, 2, 0, 0, -1, 0, 0, 0, 1},     // second channel on, then all cleared
        {11, 2, 0, 0, -1, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        CRoDoc doc;
        doc.m_nTechnique = c.technique;
        doc.m_nSegmentTo = -1;
        doc.m_nPointEditMode = doc.m_nPlotStyle = doc.m_nPlotMode = doc.m_nPeakMode = 7;
        doc.m_anZoomState[2] = 1;
        auto e = std::make_unique<CRunEngine>();
        e->m_fCycles = c.segments;
        e->m_fIncrE = c.incrE;
        doc.m_bI2On = c.i2On;
        doc.CopyResultsFromEngine(*e);
        EXPECT_EQ(doc.m_nSegmentTo, c.segmentTo);
        EXPECT_EQ(doc.m_nPointEditMode, c.pointEdit);
        EXPECT_EQ(doc.m_nPlotStyle, c.plotStyle);
        EXPECT_EQ(doc.m_nPlotMode, c.plotMode);
        EXPECT_EQ(doc.m_bSecondChannel, c.secondChannel);
        EXPECT_EQ(doc.m_anZoomState[2], 0);
    }
}

namespace {
} // namespace

// Run Experiment fills the engine before the procedure and takes the results after it.
TEST_F(RunCopy, RunExperimentCopiesInBeforeAndBackAfterTheProcedure)
{
    NoScanHost host;
    CRoDocHost* oldHost = CRoDocHost::Install(&host);
    {
        vnk::test::LoopbackInstrument instrument;
        g_bLinkOk = 1;
        CRoDoc doc;
        doc.m_nTechnique = 0;
        doc.m_fInitE = 0.2f;
        doc.m_fSweepSegments = 4; // as edited
        doc.m_fSegments = 2;      // what a stopped run before this one did
        doc.m_bIrCompAuto = 0;
        doc.m_bIrCompNextRun = 1;
        doc.m_fIrCompManualOhm = 120;
        float seenInitE = 0, seenOhm = 0, seenCycles = 0;
        auto old = CRoDoc::SetRunProcedure([&](CRunEngine& e, vnk::DrawSurface*) {
            seenInitE = e.m_fInitE, seenOhm = e.m_fIRCompOhm, seenCycles = e.m_fCycles;
            e.m_nPoints = 3;
            e.m_fCycles = 3.5f; // stopped in the fourth segment
            e.m_fOcpMeasured = -0.05f;
            e.m_awStepTable6[0] = 1500;
            e.m_nSamplingPoints = 2; // a step run's points per step
            return 1;
        });
        doc.DoRunExperiment(nullptr);
        CRoDoc::SetRunProcedure(old);
        EXPECT_FLOAT_EQ(seenInitE, 0.2f);
        EXPECT_FLOAT_EQ(seenOhm, 120);
        EXPECT_FLOAT_EQ(seenCycles, 4);
        EXPECT_EQ(doc.m_nPoints, 3);
        EXPECT_EQ(doc.m_nSegmentTo, 3);
        EXPECT_FLOAT_EQ(doc.m_fFloatReserved1, -0.05f);
        EXPECT_FLOAT_EQ(doc.m_fFloatReserved3, 120); // the compensation in force
        EXPECT_EQ(doc.m_anSegmentEnd[0], 1500);
        // The first step's points: where the step techniques' fits split the present data.
        EXPECT_EQ(doc.m_nDataFirstStepPoints, 2);
        EXPECT_EQ(doc.m_nDataProgramVersion, g_nProgramVersion);
        g_bLinkOk = 0;
    }
    CloseComPort();
    CRoDocHost::Install(oldHost);
}

// The System Setup current polarity decides the sign of every stored current, so it must
// reach the engine with both settings (the engine's own default is anodic positive).
TEST_F(RunCopy, CurrentPolarityOfTheSystemSetupReachesTheEngine)
{
    for (int cathodic : {1, 0}) {
        SCOPED_TRACE(cathodic);
        CRoDoc doc; // reads the stored settings
        ASSERT_TRUE(doc.IsUsable());
        g_bCathodicPositive = cathodic;
        auto e = std::make_unique<CRunEngine>();
        e->m_bCathodicPositive = 1 - cathodic;
        doc.CopyParamsToEngine(*e);
        EXPECT_EQ(e->m_bCathodicPositive, cathodic);
    }
}
