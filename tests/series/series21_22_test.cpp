// Series 21 and 22: the silent two-channel class and the older pulse series with its announced
// two-channel limits, through the scripted dialogs.
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

using namespace vnk::test;

TEST(Series21, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries21>({
        {"CV Cancel keeps what the rules before the dialog did", TECH_CV,
         [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 0.008f; p.m_nSensIndex[0] = 2; },
         [](auto& d) { d.Edit("m_fInitE", 0.3).Answer(2); },
         [](auto& p) {
             EXPECT_EQ(p.m_bAutoSens, 0);
             EXPECT_EQ(p.m_fInitE, 0.0f);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f); // not recomputed
         }, {}, 636, false, 0},
        {"CV ratio 8: shown off, checked again it stays", TECH_CV,
         [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 0.008f; }, [](auto& d) { d.Edit("m_bAutoSens", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 1); }, {}, 636, false, 1, {{"m_bAutoSens", 0}, {"m_fDiffE", 0}}},
        {"CV electrode 2 from Off to Scan at 0.5 V/s clears the converter", TECH_CV,
         [](auto& p) { p.m_bHighResAdc = 1; p.m_fScanRate = 0.5f; }, [](auto& d) { d.Edit("m_bE2Scan", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bHighResAdc, 0); }},
        {"CV electrode 2 from Scan to Off at 0.5 V/s keeps it", TECH_CV,
         [](auto& p) { p.m_bHighResAdc = p.m_bE2Scan = 1; p.m_fScanRate = 0.5f; },
         [](auto& d) { d.Edit("m_bE2Scan", 0); }, [](auto& p) { EXPECT_EQ(p.m_bHighResAdc, 1); }},
        {"SECM: no dialog, no message, limits from Init and Final E, indexes mapped", TECH_SECM,
         [](auto& p) { p.m_fInitE = 0.1f; p.m_fFinalE = 0.4f; p.m_nSensIndex[0] = 13; p.m_nSensIndex[1] = 2; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.4f);
             EXPECT_EQ(p.m_fInitPolarity, 1.0f);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-7f);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 1e-3f);
         }, {}, 0},
        {"CV equal limits open down to Init E", TECH_CV,
         [](auto& p) { p.m_fHighE = p.m_fLowE = 0.5f; p.m_fInitE = 0.2f; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.5f);
             EXPECT_FLOAT_EQ(p.m_fLowE, 0.2f);
             EXPECT_EQ(p.m_fInitPolarity, 1.0f);
         }, {}, -1, true},
        {"CV Final E within 10 mV of the last vertex drops the segment", TECH_CV,
         [](auto& p) {
             p.m_fInitE = 0.2f; p.m_fHighE = 0.5f; p.m_fLowE = 0; p.m_bFinalEEnabled = 1; p.m_fFinalE = 0.005f;
             p.m_fSegments = p.m_fCycles = 2;
         }, nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_fSegments, 1.0f);
             EXPECT_EQ(p.m_fCycles, 1.0f);
             EXPECT_EQ(p.m_bFinalEEnabled, 0);
         }, {}, -1, true},
        {"LSV sample interval 0.00035 V", TECH_LSV, [](auto& p) { p.m_fSampleInterval = 0.00035f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0005f); }, {}, -1, true},
        {"CV sample interval 0.0123 V", TECH_CV, [](auto& p) { p.m_fSampleInterval = 0.0123f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.012f); }, {}, -1, true},
        {"CA pulse width 150.7 s", TECH_CA, [](auto& p) { p.m_fPulseWidth = 150.7f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 150.0f); }, {}, -1, true},
        {"IMP 5000 and 5000 Hz", TECH_IMP, [](auto& p) { p.m_fHighFreq = p.m_fLowFreq = 5000; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighFreq, 100000.0f);
             EXPECT_FLOAT_EQ(p.m_fLowFreq, 1000.0f);
         }, {}, -1, true},
        {"IMPT at 2 Hz with 10 cycles below 10 Hz", TECH_IMPT, [](auto& p) { p.m_fFrequency = 2; p.m_fSampleInterval = 3; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 5.0f); }, {}, 643, false, 1,
         {{"m_nCyclesBelow10Hz", 10}}},
        {"i-t run time 10 s holds ten intervals", TECH_IT, [](auto& p) { p.m_fRunTime = 10; p.m_fSampleInterval = 2; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 1.0f); }, {}, 645},
        {"ECN potential gain 2 is channel 2's value", TECH_ECN, nullptr,
         [](auto& d) { d.Edit("m_nPotentialGainIndex", 2); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 0.001f); }, {}, 667},
    });
    // clang-format on
    CTechParamsSeries21 p;
    EXPECT_EQ(p.m_nSensIndex[0], 5);
    EXPECT_EQ(p.m_fBandCycles[4], 10.0f);
    EXPECT_EQ(p.m_nBandPointsIndex[5], 1);
    ExpectSnaps<CTechParamsSeries21>(
        1, TECH_CV, {{0.0100f, 0.01f, 1}, {0.0101f, 0.1f, 0}, {5e-14f, 5e-14f, 7}});
}

TEST(Series22, EdgeCases)
{
    const char* const kWidth = "Minimum 0.1 sec pulse width for two channel measurement.";
    const char* const k20Hz = "Maximum 20 Hz for two channel measurement.";
    // clang-format off
    RunSeriesCases<CTechParamsSeries22>({
        {"Cancel: nothing validated, nothing announced", TECH_DPV,
         [](auto& p) { p.m_bE2On = 1; p.m_fPulseWidth = 0.05f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.05f); }, {}, 197, false, 0},
        {"first dialog with electrode 2 still on: the limits apply", TECH_DPV,
         [](auto& p) { p.m_bE2On = 1; p.m_fPulseWidth = 0.05f; p.m_fPulsePeriod = 0.1f; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.1f);
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.2f);
         }, {kWidth}, 197},
        {"second dialog, 0.15 s pulse in a 0.2 s period: halved, no warning", TECH_DPV,
         [](auto& p) { p.m_bElectrode2 = 1; p.m_bE2On = 1; p.m_fPulseWidth = 0.15f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.1f); }, {}, 198, false, 1, {{"m_bE2On", 1}}},
        {"DPV with only the second current: no two-channel limit", TECH_DPV,
         [](auto& p) { p.m_bI2On = 1; p.m_fPulseWidth = 0.05f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.05f); }, {}, -1, true},
        {"SWV electrode 2 scanning at 40 Hz", TECH_SWV, [](auto& p) { p.m_bE2Scan = 1; p.m_fFrequency = 40; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 20.0f); }, {k20Hz}, -1, true},
        {"SWV at 40 Hz on one channel", TECH_SWV, [](auto& p) { p.m_fFrequency = 40; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 40.0f); }, {}, -1, true},
        {"CV Init E above High E", TECH_CV, [](auto& p) { p.m_fInitE = 0.6f; p.m_fHighE = 0.5f; p.m_fInitPolarity = 1; },
         nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.6f);
             EXPECT_EQ(p.m_fInitPolarity, 0.0f);
         }, {}, 188},
        {"TPA increment -0.0057 V", TECH_TPA, [](auto& p) { p.m_fIncrE = -0.0057f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrE, -0.005f); }, {}, 218},
        {"BE storage 0.25 s and preelectrolysis 3.6 s", TECH_BE,
         [](auto& p) { p.m_fSampleInterval = 0.25f; p.m_fPreelecTime = 3.6f; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.2f);
             EXPECT_FLOAT_EQ(p.m_fPreelecTime, 4.0f);
         }, {}, 181, false, 1, {{"m_fStorageInterval", 0.25}}},
        {"SCV: no dialog, the sampling width still below the period", TECH_SCV,
         [](auto& p) { p.m_fPulsePeriod = 0.01f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.005f); }, {}, 0},
        {"second i-t dialog calls the run time its sampling time", TECH_IT, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_fSamplingTime", 50).Edit("m_fSampleInterval", 0.5); },
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fRunTime, 50.0f);
             EXPECT_FLOAT_EQ(p.m_fStepSampleInterval, 0.5f);
         }, {}, 203, false, 1, {{"m_fSamplingTime", 400}, {"m_nScalesIndex", 2}}},
    });
    // clang-format on
    CTechParamsSeries22 p;
    PromptRecorder boxes;
    p.ShowWarning(2);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{""}));
    ExpectSnaps<CTechParamsSeries22>(1, TECH_CV, {{3e-4f, 5e-4f, 1}});
    ExpectSnaps<CTechParamsSeries22>(2, TECH_CV, {{1.5e-11f, 1.5e-11f, 7}});
}
