// Retrieve of the time-based and current-controlled runs against vnk-instrument: each run
// goes long enough on a short buffer to halve its points, and Retrieve, rebuilding the points
// from the readings the run logged, gives back the arrays the run stored to the last bit (the
// series a run holds instead of averaging, the readings per point, the times rewritten as
// multiples of the final interval, the current polarity, the stepped potential, the reading
// that ends a ramp, Zero Time, the runs that store every reading as it comes, the record
// width of the probe scans).
#include "document/CRoDoc.h"

#include "control/RunRequests.h"
#include "document/TechniqueId.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Points per series in the run's buffer and the document's arrays.
constexpr int kLength = 64;

struct RetrieveCase {
    const char* name;
    std::vector<std::string> instrument; // the options of vnk-instrument
    std::function<void(CRunEngine&)> configure;
    int32_t noiseSignal = 0;            // the document's noise measurement when it retrieves
    bool anodicPositive = false;        // the current polarity of the run and the document
    std::function<void()> prepare = {}; // before the run, once the instrument is up
    int zeroTimeAt = 0;                 // Zero Time once the run has stored more points than this
};

std::vector<std::string> Couple(std::vector<std::string> extra = {})
{
    return vnk::test::CellOptions(std::move(extra));
}
const std::vector<std::string> kNoisyResistor = {"--resistor", "10000",   "--ocp",
                                                 "0.25",       "--speed", "25"};

void Common(CRunEngine& e, int technique)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = technique;
    e.m_fQuietTime = 0;
    e.m_fSensitivity = 1e-5f;
    e.m_nSensIndex = 4;
}

// Chronopotentiometry: 20 uA anodic first on the reduced couple, switched at the limits.
void Chronopotentiometry(CRunEngine& e)
{
    Common(e, TECH_CP);
    e.m_fCathodicCurrent = e.m_fAnodicCurrent = 2e-5f;
    e.m_fHighE = 0.8f;
    e.m_fLowE = -0.4f;
    e.m_fStepTime[0] = e.m_fStepTime[1] = 10;
    e.m_fInitPN = 1;
    e.m_fSampleInterval = 0.01f;
    e.m_fCycles = 1;
}

void BulkElectrolysis(CRunEngine& e, float interval)
{
    vnk::test::RedoxCvParameters(e);
    e.m_bCheckConnection = 0;
    e.m_nTechnique = TECH_BE;
    e.m_fInitE = 0.6f;
    e.m_fSampleInterval = interval;
    e.m_fRunTime = 1000;
    e.m_fEndCurrentRatio = 50; // about 10 s on the stirred 0.01 cm3
}

void Noise(CRunEngine& e, int mode)
{
    Common(e, TECH_ECN);
    e.m_nNoiseMode = mode;
    e.m_fSampleInterval = 0.05f;
    e.m_fRunTime = 3;
    e.m_bCheckConnection = 0;
    e.m_fSensitivity = 1e-8f;
    e.m_nSensIndex = 7;
}

const std::vector<std::string> kProbeOverInsulator = {"--probe", "insulator", "--probe-gap",
                                                      "5",       "--speed",   "25"};

// A probe current scan by the piezo, 1 um a step of `incrTime` s, at 1e-8 A/V.
void ProbeScan(CRunEngine& e, int technique, float incrTime)
{
    Common(e, technique);
    e.m_nScanMode = 0;
    e.m_fSensitivity = e.m_fSensitivity2 = 1e-8f;
    e.m_nSensIndex = e.m_nSensIndex2 = 7;
    e.m_fProbeE = 0.5f;
    e.m_fIncrTime = incrTime;
    e.m_fIncrDist = 1;
    e.m_nPositioner = 0;
    for (float& range : e.m_afPiezoRange) range = 85;
}

// An anodic ramp (entered negative under "Cathodic Positive") from -1 uA at rate A/s; the
// reading that ends it is logged but not stored.
void CurrentRamp(CRunEngine& e, float rate)
{
    Common(e, TECH_CPCR);
    e.m_fCathodicCurrent = -1e-6f;
    e.m_fAnodicCurrent = -1e-4f;
    e.m_fScanRate = rate;
    e.m_fHighE = 0.8f;
    e.m_fLowE = -0.4f;
    e.m_fSampleInterval = 0.01f;
}

// clang-format off
const RetrieveCase kCases[] = {
    {"CurrentTimeZeroTimeStartsThePointsAgain", Couple(), [](CRunEngine& e) {
        vnk::test::RedoxCvParameters(e);
        e.m_bCheckConnection = 0;
        e.m_nTechnique = TECH_IT;
        e.m_fInitE = 0.5f;
        e.m_fSampleInterval = 0.05f;
        e.m_fRunTime = 6; // after the Zero Time, 120 readings more
        e.m_fSensitivity = 1e-4f;
        e.m_nSensIndex = 3;
    }, 0, false, {}, 40},
    {"ChronopotentiometrySecondInputHeld", Couple(), [](CRunEngine& e) {
        Chronopotentiometry(e);
        e.m_bSecondElectrode = 1; // "Current Control", as the run copy carries it
        e.m_fCathodicCurrent = e.m_fAnodicCurrent = 1e-3f;
        e.m_fStepTime[0] = e.m_fStepTime[1] = 0.5f;
        e.m_nSwitchPolarity = 1; // by time: 100 readings
        e.m_fCycles = 2;
    }},
    {"ChronopotentiometryHoldsInHalfTheBuffer", Couple(), [](CRunEngine& e) {
        Chronopotentiometry(e);
        e.m_fCycles = 3;
        e.m_fStepTime[2] = 0.2f; // a hold at High E before each cathodic segment
    }},
    {"BulkElectrolysisFivePerPointChargeHeld", Couple({"--volume", "0.01", "--speed", "50"}),
     [](CRunEngine& e) { BulkElectrolysis(e, 0.05f); }},
    {"BulkElectrolysisTimesAsMultiples", Couple({"--volume", "0.01", "--speed", "50"}),
     [](CRunEngine& e) { BulkElectrolysis(e, 0.2f); }},
    {"NoiseBothPotentialHeld", kNoisyResistor, [](CRunEngine& e) { Noise(e, 2); }},
    {"NoiseCurrentAnodicPositive", kNoisyResistor, [](CRunEngine& e) { Noise(e, 0); }, 0, true},
    {"OpenCircuitTimesAsMultiples", Couple(), [](CRunEngine& e) {
        vnk::test::RedoxCvParameters(e);
        e.m_nTechnique = TECH_OCPT;
        e.m_fSampleInterval = 0.1f;
        e.m_fRunTime = 10;
        e.m_fHighE = 1;
        e.m_fLowE = -1;
    }},
    {"CurrentRampEndsBeyondHighE", Couple(), [](CRunEngine& e) {
        CurrentRamp(e, 1e-5f); // -1 to -100 uA: High E after about 2 s
    }},
    {"CurrentRampEndsAtItsLastReading", Couple(), [](CRunEngine& e) {
        CurrentRamp(e, 1e-5f); // 0.9 s of ramp to -10 uA, before the transition time
        e.m_fAnodicCurrent = -1e-5f;
    }},
    {"CurrentStepsEveryReadingUpToTheBuffer", Couple(), [](CRunEngine& e) {
        Common(e, TECH_ISTEP);
        // Anodic microamps, far from the transition time.
        e.m_fStepE[0] = -1e-6f, e.m_fStepTime[0] = 0.03f;
        e.m_fStepE[1] = 0, e.m_fStepTime[1] = 0.02f;
        e.m_fStepE[2] = -2e-6f, e.m_fStepTime[2] = 0.03f;
        e.m_fHighE = 1.0f;
        e.m_fLowE = -0.5f;
        e.m_fCycles = 1;
        // A fast run: 80 readings from the instrument's memory, the buffer takes 64.
        e.m_fSampleInterval = 0.001f;
    }},
    {"TriplePulseSecondElectrodeSteppedPotential", Couple(), [](CRunEngine& e) {
        Common(e, TECH_TPA);
        e.m_fSensitivity = 1e-4f;
        e.m_nSensIndex = 3;
        e.m_fInitE = e.m_fFinalE = 0;
        const float level[3] = {0, 0, 0.5f}, time[3] = {0.05f, 0.05f, 0.1f};
        for (int k = 0; k < 3; ++k) e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
        e.m_fIncrE = 0.01f; // 50 cycles towards 0 V
        e.m_bE2On = 1;
        e.m_fSubstrateE2 = 0;
        e.m_fSensitivity2 = 1e-4f;
        e.m_nSensIndex2 = 3;
    }},
    {"ProbeLineScanBothCurrents", kProbeOverInsulator, [](CRunEngine& e) {
        ProbeScan(e, TECH_PSC, 0.01f);
        e.m_nScanDirection = 0;
        e.m_fXDistance = 40; // 40 points, the substrate current in the buffer's upper half
        e.m_bI2On = 1;
    }, 0, false, [] { vnk::test::UsePiezoStage(0, true); }},
};
// clang-format on

class RetrievedRun : public vnk::test::InstrumentTest,
                     public ::testing::WithParamInterface<RetrieveCase> {
protected:
    void TearDown() override
    {
        g_bCathodicPositive = 1;
        InstrumentTest::TearDown();
    }
};

class RetrievedImage : public vnk::test::InstrumentTest {};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_P(RetrievedRun, RetrieveGivesBackTheArraysTheRunStored)
{
    const RetrieveCase& c = GetParam();
    StartInstrument(c.instrument);
    vnk::test::PointRunAt(false);
    if (c.prepare) c.prepare();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    bool zeroed = false;
    host.onPump = [&](const CRunEngine& e) {
        if (c.zeroTimeAt > 0 && !zeroed && e.m_nPoints > c.zeroTimeAt) {
            zeroed = true;
            g_bZeroTimeRequest = 1;
        }
    };
    const RunResult r = host.Run([&](CRunEngine& e) {
        c.configure(e);
        e.m_nDataLength = kLength;
        e.m_bCathodicPositive = c.anodicPositive ? 0 : 1;
        e.m_link.OpenPort();
    });
    ResetRunGlobals();
    CloseComPort();
    ASSERT_EQ(r.returned, 1);
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_GT(r.points, kLength / 4) << "too short a run";
    ASSERT_FALSE(r.xAll.empty());

    vnk::test::FreshSettings();
    g_bCathodicPositive = c.anodicPositive ? 0 : 1;
    CRoDoc doc;
    ASSERT_TRUE(doc.IsUsable());
    doc.m_nArrayLength = kLength; // the run's buffer, so the halving comes at the same points
    doc.m_nNoiseSignal = c.noiseSignal;
    doc.OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(doc.m_nPoints, r.points);
    for (size_t k = 0; k < r.xAll.size(); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(SameBits(doc.m_pfX[k], r.xAll[k])) << doc.m_pfX[k] << " " << r.xAll[k];
        ASSERT_TRUE(SameBits(doc.m_pfY[k], r.yAll[k])) << doc.m_pfY[k] << " " << r.yAll[k];
    }
}

// A scanning-probe image logs one value a pixel: Retrieve reads the image back pixel for
// pixel.
TEST_F(RetrievedImage, RetrieveGivesBackTheImageTheRunStored)
{
    StartInstrument({"--probe", "disk", "--probe-gap", "5", "--speed", "25"});
    vnk::test::PointRunAt(true);
    vnk::test::UsePiezoStage(42.5f, true);
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    constexpr int kX = 16, kY = 4;
    std::vector<float> image;
    RunHost host;
    host.onFinished = [&](const CRunEngine& e) {
        image.assign(e.m_pfImage, e.m_pfImage + CRoDoc::kImageSide * kY);
    };
    const RunResult r = host.Run([](CRunEngine& e) {
        ProbeScan(e, TECH_SECM, 0.004f);
        e.m_fXDistance = kX;
        e.m_fYDistance = kY;
        e.m_link.OpenPort();
    });
    ResetRunGlobals();
    CloseComPort();
    ASSERT_EQ(r.returned, 1);
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    vnk::test::FreshSettings();
    CRoDoc doc;
    ASSERT_TRUE(doc.IsUsable());
    doc.OnRetrieve();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(doc.m_nPoints, kX * kY);
    EXPECT_EQ(doc.m_nPoints3, kY); // complete rows
    for (int y = 0; y < kY; ++y)
        for (int x = 0; x < kX; ++x) {
            const size_t k = size_t(y) * CRoDoc::kImageSide + size_t(x);
            ASSERT_NE(image[k], 0.0f) << x << "," << y;
            ASSERT_TRUE(SameBits(doc.m_pfImage[k], image[k])) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(TimeBased, RetrievedRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RetrieveCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
