// Series 24 to 26: the electrode swap, the scanning-probe series with their probe travel and
// channel limits, through the scripted dialogs.
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

#include <cmath>
#include <limits>

using namespace vnk::test;

namespace {

// The texts are compared whole, line break included. When both directions are short of points, the
// X message comes before the Y one.
const char* const kFewX =
    "Minimum 2 points needed for X direction.\nPlease readjust distance or increment.";
const char* const kFewY =
    "Minimum 2 points needed for Y direction.\nPlease readjust distance or increment.";
const char* const kNoDistance = "Distance can not be zero.\nPlease readjust distance.";

// A technique the series has no dialog for: the message, then the indexes and the validation.
template <class Series> void ExpectUnknownTechnique(int technique)
{
    SCOPED_TRACE(technique);
    PromptRecorder boxes;
    ScriptedRunner dialogs;
    Series p;
    p.m_nTechnique = technique;
    // The sensitivity itself is not set here, so the 1e-5 checked below has to come from this
    // index: index 0 stands for 1e-3 and index 2 lies two decades lower.
    p.m_nSensIndex[0] = 2;
    // Initial lies above final and no high potential is given, so finding 0.3 as the high one
    // shows that validation ran although no dialog opened.
    p.m_fInitE = 0.3f;
    p.m_fFinalE = 0.1f;
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_TRUE(dialogs.Calls().empty());
    ASSERT_EQ(boxes.Requests().size(), 1u);
    // rfind from position 0 can only match at the start, so 0 means that the text begins this way;
    // a longer ending is allowed.
    EXPECT_EQ(
        boxes.Texts()[0].rfind("Invalid technique ID = " + std::to_string(technique) + ".\n\n", 0),
        0u);
    EXPECT_EQ(boxes.Texts()[0].find('@'), std::string::npos);
    EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-5f);
    EXPECT_FLOAT_EQ(p.m_fHighE, 0.3f);
}

} // namespace

// Each row gives a name, a technique, the fields before, the dialog input, the checks afterwards,
// the expected messages and the dialog number. m_bElectrode2 selects the second dialog: CV opens
// 829 with it and 743 without. There a swap ticked at 25 V/s stays, and one at 26 or 30 V/s is
// dropped without a message. A stored swap at 30 V/s survives both Cancel and the first dialog, so
// neither path applies the limit.
TEST(Series24, TheSwapHoldsUpTo25VoltsASecondInTheSecondSweepDialogs)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries24>({
        {"CV second dialog, swap at 30 V/s", TECH_CV, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_bSwapElectrodes", 1).Edit("m_fScanRate", 30); },
         [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 0); }, {}, 829},
        {"CV second dialog, swap at 25 V/s", TECH_CV, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_bSwapElectrodes", 1).Edit("m_fScanRate", 25); },
         [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 1); }, {}, 829},
        {"stored swap at 30 V/s: shown checked, kept by Cancel", TECH_CV,
         [](auto& p) { p.m_bElectrode2 = 1; p.m_bSwapElectrodes = 1; p.m_fScanRate = 30; },
         [](auto& d) { d.Answer(2); }, [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 1); }, {}, 829, false, 0,
         {{"m_bSwapElectrodes", 1}}},
        {"LSV second dialog at 10 V/s", TECH_LSV, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_bSwapElectrodes", 1).Edit("m_fScanRate", 10); },
         [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 1); }, {}, 830},
        {"LSV second dialog at 26 V/s", TECH_LSV, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_bSwapElectrodes", 1).Edit("m_fScanRate", 26); },
         [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 0); }, {}, 830},
        {"CV first dialog leaves the swap alone", TECH_CV, [](auto& p) { p.m_bSwapElectrodes = 1; p.m_fScanRate = 30; },
         nullptr, [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 1); }, {}, 743},
        {"series 23's limits hold: 150 V/s with electrode 2", TECH_CV, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_bE2On", 1).Edit("m_fScanRate", 150); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 100.0f); },
         {"Maximum 100 V/s for two channel measurements. Automatically changed to 100 V/s."}, 829},
    });
    // clang-format on
    CTechParamsSeries24 p;
    PromptRecorder boxes;
    p.ShowWarning(5);
    // One empty string means that one box did appear, with no text; an empty list would mean no
    // box at all.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{""}));
    ScriptedRunner dialogs;
    p.m_nTechnique = TECH_LSV;
    p.EditParameters();
    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_FALSE(dialogs.Calls()[0].Has("m_bSwapElectrodes"));
}

TEST(Series25, EdgeCases)
{
    // An infinite distance holds too many points at any finite increment. Doubling from 1
    // overflows a float to infinity after 128 steps, and the SPC row expects the increment to end
    // there; the Y distance of 10 then holds too few points, hence the Y message alone.
    const float inf = std::numeric_limits<float>::infinity();
    // clang-format off
    RunSeriesCases<CTechParamsSeries25>({
        {"Cancel leaves every field", TECH_CV, [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 0.008f; },
         [](auto& d) { d.Edit("m_fInitE", 0.5).Answer(2); },
         [](auto& p) {
             EXPECT_EQ(p.m_bAutoSens, 1);
             EXPECT_EQ(p.m_fInitE, 0.0f);
         }, {}, 309, false, 0},
        {"DPV electrode 2 at 0.05 s: announced, 0.1 s in 0.2 s", TECH_DPV,
         [](auto& p) { p.m_bElectrode2 = p.m_bE2On = 1; p.m_fPulseWidth = 0.05f; p.m_fPulsePeriod = 0.15f; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.1f);
             // The period grows from 0.15 s to twice the corrected pulse. The next row keeps 0.15
             // s with a 0.1 s pulse that needs no correction, so 0.2 s is not a general minimum.
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.2f);
             // Has to follow the pulse correction: a third of 0.1 s is 0.0333 s, while a third of
             // the stored 0.05 s would be 0.0167 s.
             EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.1f / 3);
         }, {"Minimum 0.1 sec pulse width for two channel measurement."}, 312},
        {"DPV electrode 2 at 0.1 s: quiet", TECH_DPV,
         [](auto& p) { p.m_bE2On = 1; p.m_fPulseWidth = 0.1f; p.m_fPulsePeriod = 0.15f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.15f); }, {}, -1, true},
        {"a pulse cut to 0 s samples for no time rather than negative time", TECH_NPV,
         [](auto& p) { p.m_fPulseWidth = 0.0003f; p.m_fPulsePeriod = 0.2f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fSampleWidth, 0.0f); }, {}, -1, true},
        {"SWV scanning at 50 Hz", TECH_SWV, [](auto& p) { p.m_bE2Scan = 1; p.m_fFrequency = 50; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 20.0f); }, {"Maximum 20 Hz for two channel measurement."}, -1,
         true},
        {"CV differential scan at 0.3 V/s", TECH_CV, [](auto& p) { p.m_bE2DiffScan = 1; p.m_fScanRate = 0.3f; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 0.25f); },
         {"Maximum 0.25V/s scan rate for differential CV scan."}, -1, true},
        {"CV differential scan at 0.255 V/s", TECH_CV, [](auto& p) { p.m_bE2DiffScan = 1; p.m_fScanRate = 0.255f; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 0.255f); }, {}, -1, true},
        {"CV sample interval 0.0003 V", TECH_CV, [](auto& p) { p.m_fSampleInterval = 0.0003f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0005f); }, {}, -1, true},
        {"DPA cleaning potentials to 1 mV", TECH_DPA, [](auto& p) { p.m_fStepE[0] = 0.12345f; p.m_fStepE[1] = -0.0127f; },
         nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fStepE[0], 0.123f);
             // Nearest millivolt, not truncation: cutting off -0.0127 V would leave -0.012 V. The
             // dialog still shows the stored 0.12345 V, so the rounding comes after it opens.
             EXPECT_FLOAT_EQ(p.m_fStepE[1], -0.013f);
         }, {}, 315, false, 1, {{"m_fCleaningE", 0.12345}, {"m_nScalesIndex", 2}}},
        {"TPA increment -0.00467 V and its short times", TECH_TPA,
         [](auto& p) { p.m_fIncrE = -0.00467f; p.m_fTpaExtra[0] = 0.005f; p.m_fTpaExtra[1] = 0.02f; }, nullptr,
         [](auto& p) {
             // Unlike the DPA potentials this is cut toward zero: rounding -0.00467 V to the
             // nearest millivolt would give -0.005 V.
             EXPECT_FLOAT_EQ(p.m_fIncrE, -0.004f);
             EXPECT_EQ(p.m_fTpaExtra[0], 0.0f);
             EXPECT_FLOAT_EQ(p.m_fTpaExtra[1], 0.02f);
         }, {}, -1, true},
        {"BE storage 0.26 s", TECH_BE, [](auto& p) { p.m_fSampleInterval = 0.26f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.3f); }, {}, 307},
        {"SECM 1000 um by 0 um in 1 um steps", TECH_SECM,
         [](auto& p) { p.m_fXDistance = 1000; p.m_fIncrDist = 1; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrDist, 2.0f); }, {kFewY}, 298},
        {"SECM increment 0: no points, the doubling never starts", TECH_SECM,
         [](auto& p) { p.m_fXDistance = 1000; p.m_fYDistance = 1000; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fIncrDist, 0.0f); }, {kFewX, kFewY}, -1, true},
        {"SPC endless distance: the doubling ends", TECH_SPC,
         [&](auto& p) { p.m_fXDistance = inf; p.m_fYDistance = 10; p.m_fIncrDist = 1; }, nullptr,
         [](auto& p) { EXPECT_TRUE(std::isinf(p.m_fIncrDist)); }, {kFewY}, -1, true},
        {"PSC travel 0", TECH_PSC, nullptr, nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fXDistance, 1.0f); },
         {kNoDistance}, 327},
        {"an index off the scale keeps its value", TECH_CC, [](auto& p) { p.m_nSensIndex[0] = 12; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f); }, {}, 308},
        {"SPC closed through Create New Pattern", TECH_SPC, [](auto& p) { p.m_fIncrDist = 1; p.m_fXDistance = p.m_fYDistance = 10; },
         [](auto& d) { d.Edit("m_bNewPattern", 1); }, [](auto& p) { EXPECT_EQ(p.m_bNewPattern, 1); }, {}, 542, false,
         1, {{"m_bNewPattern", 0}, {"m_fHoldTime2", 100}}},
    });
    // clang-format on
    ExpectUnknownTechnique<CTechParamsSeries25>(TECH_HMV);
    // 6e-4 and 5e-4 lie on either side of 5.5e-4, the arithmetic middle of 1e-3 and 1e-4, and go
    // to different steps; a logarithmic middle near 3.2e-4 would send both to 1e-3. The tiny 1e-14
    // keeps its value while its index stops at 7.
    ExpectSnaps<CTechParamsSeries25>(2, TECH_CV,
                                     {{6e-4f, 1e-3f, 0}, {5e-4f, 1e-4f, 1}, {1e-14f, 1e-14f, 7}});
    CTechParamsSeries25 p;
    PromptRecorder boxes;
    p.ShowWarning(6);
    p.ShowWarning(-1);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"", ""}));
}

// The limits differ from the earlier series: two channels stop at 20 V/s, and a swap at 0.3 V/s is
// removed with a message while exactly 0.25 V/s keeps it. Auxiliary recording is cleared before
// the dialog opens, so the dialog shows 0 and Cancel does not bring it back; ticking it again in
// the dialog makes it stay. Travel counts by magnitude: -300 um in 1 um steps passes, and -1000 um
// doubles the step to 2 um, which leaves 500 steps.
TEST(Series26, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries26>({
        {"CA Cancel keeps the cleared auxiliary recording", TECH_CA,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fSampleInterval = 0.001f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 0); }, {}, 556, false, 0, {{"m_bAuxRecording", 0}}},
        {"CP at 0.00049995 s: opens cleared, checked again it stays", TECH_CP,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fSampleInterval = 0.00049995f; },
         [](auto& d) { d.Edit("m_bAuxRecording", 1); }, [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 1); }, {}, 572,
         false, 1, {{"m_bAuxRecording", 0}}},
        {"CV second dialog, Constant E at 25 V/s", TECH_CV, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_bE2On", 1).Edit("m_fScanRate", 25); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 20.0f); }, {"Maximum 20 V/s for two channel measurement."}, 548},
        {"CV electrode 2 at exactly 20 V/s", TECH_CV, [](auto& p) { p.m_bE2On = 1; p.m_fScanRate = 20; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 20.0f); }, {}, -1, true},
        {"CV swap at 0.3 V/s", TECH_CV, [](auto& p) { p.m_bSwapElectrodes = 1; p.m_fScanRate = 0.3f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 0); },
         {"Scan rate must be less than 0.25V/s for electrode swap."}, -1, true},
        {"CV swap at 0.25 V/s", TECH_CV, [](auto& p) { p.m_bSwapElectrodes = 1; p.m_fScanRate = 0.25f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bSwapElectrodes, 1); }, {}, -1, true},
        {"LSV differential scan with auxiliary recording", TECH_LSV,
         [](auto& p) { p.m_bElectrode2 = 1; p.m_bE2DiffScan = p.m_bAuxRecording = 1; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 0); },
         {"No auxiliary channel when two current channels are turned on."}, 555, false, 1, {{"m_bE2DiffScan", 1}}},
        {"SECM -300 um counts by its magnitude", TECH_SECM, [](auto& p) { p.m_fXDistance = -300; p.m_fIncrDist = 1; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrDist, 1.0f); }, {kFewY}, 552},
        {"SECM -1000 um doubles the increment", TECH_SECM,
         [](auto& p) { p.m_fXDistance = -1000; p.m_fYDistance = 10; p.m_fIncrDist = 1; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrDist, 2.0f); }, {}, -1, true},
        {"PSC Z scan at constant current", TECH_PSC,
         [](auto& p) { p.m_fXDistance = 10; p.m_nAxis = 2; p.m_nProbeMode = 2; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_nProbeMode, 0); },
         {"No constant current mode for Z scan. Automatically changed to Amperometric mode."}, 551},
        {"SECM potentiometry with the second current", TECH_SECM,
         [](auto& p) { p.m_fXDistance = p.m_fYDistance = 10; p.m_fIncrDist = 1; p.m_nProbeMode = 1; p.m_bI2On = 1; },
         nullptr,
         [](auto& p) {
             // The setup turns on only the second current, which is enough to draw the message;
             // both second-channel switches must be off afterwards. Constant current mode, in the
             // next row, has its own message.
             EXPECT_EQ(p.m_bI2On, 0);
             EXPECT_EQ(p.m_bE2On, 0);
             EXPECT_EQ(p.m_bHighResAdc, 1);
         }, {"No 2nd channel available for potentiometric mode."}, -1, true},
        {"SECM constant current with electrode 2", TECH_SECM,
         [](auto& p) { p.m_fXDistance = p.m_fYDistance = 10; p.m_fIncrDist = 1; p.m_nProbeMode = 2; p.m_bE2On = 1; },
         nullptr, [](auto& p) { EXPECT_EQ(p.m_bE2On, 0); }, {"No 2nd channel available for constant current mode."},
         -1, true},
        {"DPV 0.3 s pulse in 0.5 s", TECH_DPV, [](auto& p) { p.m_fPulseWidth = 0.3f; p.m_fPulsePeriod = 0.5f; }, nullptr,
         [](auto& p) {
             // The pulse is cut to half the period without a message, and the sample width below
             // is a third of the cut pulse, 0.0833 s, not of the entered 0.3 s.
             EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.25f);
             EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.25f / 3);
             // Here the pulse gives way and the period stays, whereas the two-channel correction
             // in series 25 lengthens both.
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.5f);
         }, {}, 562},
        {"impedance frequencies 5000 and 100 Hz reversed", TECH_IMP,
         [](auto& p) { p.m_fLowFreq = 5000; p.m_fHighFreq = 100; }, nullptr,
         [](auto& p) {
             // The two are exchanged, and the upper one also moves from 5000 Hz to 10000 Hz, the
             // next power of ten; 100 Hz is one already and stays.
             EXPECT_FLOAT_EQ(p.m_fHighFreq, 10000.0f);
             EXPECT_FLOAT_EQ(p.m_fLowFreq, 100.0f);
         }, {}, -1, true},
        {"IMPT interval rounded to 0 s is one second at least", TECH_IMPT,
         [](auto& p) { p.m_fFrequency = 2; p.m_fCyclesBelow10Hz = 0.5f; p.m_fSampleInterval = 0.1f; p.m_fRunTime = 3; },
         nullptr,
         [](auto& p) {
             // 0.1 s rounds to 0 whole seconds, so the floor of 1 s takes over.
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 1.0f);
             EXPECT_FLOAT_EQ(p.m_fRunTime, 10.0f);
         }, {}, -1, true},
        {"chronocoulometry index 12 on CV", TECH_CV, [](auto& p) { p.m_nSensIndex[0] = 12; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-8f); }, {}, 547},
        {"TPA second dialog: electrode 2 at its own potential", TECH_TPA,
         [](auto& p) { p.m_bElectrode2 = 1; p.m_fSubstrateE2 = 0.2f; }, [](auto& d) { d.Edit("m_bPulse", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bE2Scan, 1); }, {}, 673, false, 1, {{"m_fE2Potential", 0.2}, {"m_bExtTrigger", 0}}},
    });
    // clang-format on
    ExpectUnknownTechnique<CTechParamsSeries26>(TECH_SCV);
    CTechParamsSeries26 p;
    p.m_fSensitivity[0] = 1e-8f;
    // In chronocoulometry index 12 and 1e-8 belong together, so snapping leaves the index. Once
    // the technique is CV, the same 1e-8 moves it to 5, five decades below the 1e-3 of index 0.
    // Only the technique changes between the two calls.
    p.m_nSensIndex[0] = 12;
    p.m_nTechnique = TECH_CC;
    p.SnapSensitivity();
    EXPECT_EQ(p.m_nSensIndex[0], 12);
    p.m_nTechnique = TECH_CV;
    p.SnapSensitivity();
    EXPECT_EQ(p.m_nSensIndex[0], 5);
    ExpectSnaps<CTechParamsSeries26>(
        1, TECH_CV, {{6e-4f, 1e-3f, 0}, {5e-4f, 1e-4f, 1}, {3e-4f, 1e-4f, 1}, {1e-14f, 1e-14f, 7}});
    PromptRecorder boxes;
    p.ShowWarning(0);
    p.ShowWarning(12);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"", ""}));
}
