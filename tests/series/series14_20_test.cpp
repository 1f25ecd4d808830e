// Series 14 to 20: the later one- and two-channel classes, one table each, through the scripted
// dialogs.
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

using namespace vnk::test;

TEST(Series14, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries14>({
        {"CV Cancel at 0.1 V/s leaves auto sensitivity cleared", TECH_CV,
         [](auto& p) { p.m_bAutoSens = 1; p.m_fInitE = 0.2f; }, [](auto& d) { d.Edit("m_fInitE", 0.4).Answer(2); },
         [](auto& p) {
             EXPECT_EQ(p.m_bAutoSens, 0);
             EXPECT_FLOAT_EQ(p.m_fInitE, 0.2f);
         }, {}, 144, false, 0},
        {"CV with 5 segments", TECH_CV, nullptr, [](auto& d) { d.Edit("m_nSegments", 5); },
         [](auto& p) {
             EXPECT_EQ(p.m_fSegments, 5.0f);
             EXPECT_EQ(p.m_fCycles, 5.0f);
         }},
        {"id 99: no dialog, limits from Init and Final E", 99, [](auto& p) { p.m_fFinalE = 0.5f; p.m_fInitE = 0.2f; },
         nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.5f);
             EXPECT_FLOAT_EQ(p.m_fLowE, 0.2f);
             EXPECT_EQ(p.m_fInitPolarity, 1.0f);
         }, {}, 0},
        {"CV reversed limits around Init E keep the polarity", TECH_CV,
         [](auto& p) { p.m_fHighE = 0.2f; p.m_fLowE = 0.8f; p.m_fInitE = 0.5f; p.m_fInitPolarity = 1; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.8f);
             EXPECT_EQ(p.m_fInitPolarity, 1.0f);
         }, {}, -1, true},
        {"CA pulse width 12.34 s", TECH_CA, [](auto& p) { p.m_fPulseWidth = 12.34f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 12.3f); }, {}, -1, true},
        {"SCV increment 0.0007 V", TECH_SCV, [](auto& p) { p.m_fIncrE = 0.0007f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrE, 0.0005f); }, {}, -1, true},
        {"IMPT at 100 Hz: 5 s and fifty seconds", TECH_IMPT,
         [](auto& p) { p.m_fFrequency = 100; p.m_fSampleInterval = 2; p.m_fRunTime = 20; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 5.0f);
             EXPECT_FLOAT_EQ(p.m_fRunTime, 50.0f);
         }, {}, -1, true},
        {"IMPT at 0.5 Hz with 10 cycles", TECH_IMPT,
         [](auto& p) { p.m_fFrequency = 0.5f; p.m_fCyclesBelow10Hz = 10; p.m_fSampleInterval = 5; p.m_fRunTime = 100; },
         nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 20.0f);
             EXPECT_FLOAT_EQ(p.m_fRunTime, 200.0f);
         }, {}, -1, true},
        {"ACV 0.5 Hz is raised to 1 Hz and a 2 s period", TECH_ACV,
         [](auto& p) { p.m_fFrequency = 0.5f; p.m_fPulsePeriod = 1; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fFrequency, 1.0f);
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 2.0f);
         }, {}, -1, true},
        {"DPV period fits pulse, sampling and 2.5 ms", TECH_DPV,
         [](auto& p) { p.m_fPulseWidth = 0.05f; p.m_fSampleWidth = 0.049f; p.m_fPulsePeriod = 0.1f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.1015f); }, {}, -1, true},
        {"an index off the scale keeps the value", TECH_CV, [](auto& p) { p.m_fSensitivity[0] = 3e-3f; },
         [](auto& d) { d.Edit("m_nSensIndex", 34); }, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 3e-3f); }},
        {"index 33 is 1e-12", TECH_CV, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 33); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-12f); }},
        {"DPA scales shown as a combo index", TECH_DPA, nullptr, [](auto& d) { d.Edit("m_nScalesIndex", 0); },
         [](auto& p) { EXPECT_EQ(p.m_nScalesDuringRun, 1); }, {}, 194, false, 1, {{"m_nScalesIndex", 2}}},
    });
    // clang-format on
    ExpectSnaps<CTechParamsSeries14>(
        1, TECH_CV,
        {{3e-6f, 5e-6f, 13}, {1e-6f, 1e-6f, 15}, {0.07f, 0.1f, 0}, {4e-13f, 4e-13f, 7}});
}

TEST(Series15, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries15>({
        {"CV Cancel at 1 V/s clears both options, the interval stays", TECH_CV,
         [](auto& p) { p.m_bAutoSens = p.m_bAuxRecording = 1; p.m_fScanRate = 1; p.m_fSampleInterval = 0.0005f; },
         [](auto& d) { d.Answer(2); },
         [](auto& p) {
             EXPECT_EQ(p.m_bAutoSens, 0);
             EXPECT_EQ(p.m_bAuxRecording, 0);
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0005f);
         }, {}, 345, false, 0},
        {"CV Cancel at 0.1 V/s keeps recording with 1 mV", TECH_CV,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fSampleInterval = 0.0005f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) {
             EXPECT_EQ(p.m_bAuxRecording, 1);
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.001f);
         }, {}, 345, false, 0},
        {"PSA shows the stripping current as a magnitude, Cancel keeps it", TECH_PSA,
         [](auto& p) { p.m_fCathodicCurrent = -1e-5f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fCathodicCurrent, 1e-5f); }, {}, 225, false, 0,
         {{"m_fCathodicCurrent", 1e-5}}},
        {"CV sample interval 0.00015 V", TECH_CV, [](auto& p) { p.m_fSampleInterval = 0.00015f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0002f); }, {}, -1, true},
        {"SHACV 370 Hz", TECH_SHACV, [](auto& p) { p.m_fFrequency = 370; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 200.0f); }, {}, -1, true},
        {"ACV 370 Hz stays", TECH_ACV, [](auto& p) { p.m_fFrequency = 370; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 370.0f); }, {}, -1, true},
        {"QCM opens nothing", TECH_QCM, nullptr, nullptr, nullptr, {}, 0},
    });
    // clang-format on
    ExpectSnaps<CTechParamsSeries15>(1, TECH_CV, {{3e-6f, 5e-6f, 13}, {4e-13f, 4e-13f, 7}});
}

TEST(Series16, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries16>({
        {"CV ratio 100 clears auto sensitivity", TECH_CV, [](auto& p) { p.m_bAutoSens = 1; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 0); }, {}, 522},
        {"CV ratio 10 keeps it", TECH_CV, [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 0.01f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 1); }, {}, 522},
        {"LSV at 0.03 V/s clears auxiliary recording", TECH_LSV,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fScanRate = 0.03f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 0); }, {}, 523},
        {"CV at 0.03 V/s keeps it", TECH_CV, [](auto& p) { p.m_bAuxRecording = 1; p.m_fScanRate = 0.03f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 1); }, {}, 522},
        {"SCV increment 0.0025 V", TECH_SCV, [](auto& p) { p.m_fIncrE = 0.0025f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrE, 0.002f); }, {}, -1, true},
        {"FT impedance at 3 V", TECH_IMP, [](auto& p) { p.m_bImpFtMode = 1; p.m_fAmplitude = 3; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fAmplitude, 2.25f); }, {}, -1, true},
        {"single-frequency impedance at 3 V", TECH_IMP, [](auto& p) { p.m_fAmplitude = 3; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fAmplitude, 3.0f); }, {}, -1, true},
        {"i-t 1 s with 0.5 s intervals", TECH_IT, [](auto& p) { p.m_fRunTime = 1; p.m_fSampleInterval = 0.5f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.1f); }, {}, -1, true},
        {"coulomb index 34 on CV", TECH_CV, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 34); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f); }},
    });
    // clang-format on
    ExpectSnaps<CTechParamsSeries16>(
        1, TECH_CV,
        {{0.06f, 0.1f, 0}, {0.05f, 0.05f, 1}, {1.5e-6f, 2e-6f, 14}, {3e-13f, 3e-13f, 7}});
}

TEST(Series17, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries17>({
        {"CV with one segment turns Final E off", TECH_CV, [](auto& p) { p.m_fSegments = 1; p.m_bFinalEEnabled = 1; },
         nullptr, [](auto& p) { EXPECT_EQ(p.m_bFinalEEnabled, 0); }, {}, -1, true},
        {"CV Final E 0.995 drops the last segment", TECH_CV,
         [](auto& p) {
             p.m_fHighE = 1; p.m_fInitPolarity = 1; p.m_fCycles = p.m_fSegments = 2; p.m_bFinalEEnabled = 1;
             p.m_fFinalE = 0.995f;
         }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fFinalE, 0.995f);
             EXPECT_EQ(p.m_fCycles, 1.0f);
             EXPECT_EQ(p.m_fSegments, 1.0f);
             EXPECT_EQ(p.m_bFinalEEnabled, 0);
         }, {}, -1, true},
        {"CV Final E 0.5 changes nothing", TECH_CV,
         [](auto& p) {
             p.m_fHighE = 1; p.m_fInitPolarity = 1; p.m_fCycles = p.m_fSegments = 2; p.m_bFinalEEnabled = 1;
             p.m_fFinalE = 0.5f;
         }, nullptr, [](auto& p) { EXPECT_EQ(p.m_bFinalEEnabled, 1); }, {}, -1, true},
        {"CP under time priority has no holds", TECH_CP,
         [](auto& p) { p.m_nSwitchPriority = 1; p.m_fStepTime[2] = p.m_fStepTime[3] = 5; }, nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_fStepTime[2], 0.0f);
             EXPECT_EQ(p.m_fStepTime[3], 0.0f);
         }, {}, -1, true},
        {"IMPT at 100 Hz: 2.7 s to 3 s", TECH_IMPT, [](auto& p) { p.m_fFrequency = 100; p.m_fSampleInterval = 2.7f; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 3.0f); }, {}, 643},
        {"IMPT at 1 Hz with 10 cycles", TECH_IMPT, [](auto& p) { p.m_fFrequency = 1; p.m_fSampleInterval = 2; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 10.0f); }, {}, -1, true},
        {"SECM opens nothing", TECH_SECM, nullptr, nullptr, nullptr, {}, 0},
    });
    // clang-format on
    ExpectSnaps<CTechParamsSeries17>(
        1, TECH_CV, {{0.05f, 0.1f, 0}, {0.005f, 0.01f, 1}, {2e-6f, 1e-5f, 4}, {5e-14f, 5e-14f, 7}});
}

TEST(Series18, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries18>({
        {"a new object's channel 2 survives an unedited OK", TECH_CV, nullptr, nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_nSensIndex[1], 5);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 1e-6f);
         }, {}, 187},
        {"the electrode-2 potential is a step potential", TECH_CV, [](auto& p) { p.m_fStepE[1] = 0.1234f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fStepE[1], 0.123f); }, {}, -1, true},
        {"ACV 37 Hz", TECH_ACV, [](auto& p) { p.m_fFrequency = 37; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 20.0f); }, {}, -1, true},
        {"ACV 150 Hz", TECH_ACV, [](auto& p) { p.m_fFrequency = 150; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 100.0f); }, {}, -1, true},
        {"CP: no dialog, limits from Init and Final E", TECH_CP, [](auto& p) { p.m_fInitE = 0.4f; p.m_fFinalE = 0.1f; },
         nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.4f);
             EXPECT_EQ(p.m_fInitPolarity, 0.0f);
         }, {}, 0},
    });
    // clang-format on
    ExpectSnaps<CTechParamsSeries18>(1, TECH_CV,
                                     {{3e-6f, 1e-6f, 5}, {6e-6f, 1e-5f, 4}, {0, 1e-12f, 11}});
    ExpectSnaps<CTechParamsSeries18>(2, TECH_CV, {{1e-9f, 1e-7f, 6}});
}

TEST(Series19, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries19>({
        {"CV Cancel at 0.1 V/s clears both options", TECH_CV,
         [](auto& p) { p.m_bAutoSens = p.m_bAuxRecording = 1; }, [](auto& d) { d.Answer(2); },
         [](auto& p) {
             EXPECT_EQ(p.m_bAutoSens, 0);
             EXPECT_EQ(p.m_bAuxRecording, 0);
         }, {}, 347, false, 0},
        {"the stripping-current model: Cancel keeps the magnitude", TECH_PSA,
         [](auto& p) { p.m_nModel = 1191; p.m_fCathodicCurrent = -1e-6f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fCathodicCurrent, 1e-6f); }, {}, 225, false, 0},
        {"the constructor's model opens the stripping dialog without a current", TECH_PSA, nullptr, nullptr, nullptr,
         {}, 210},
        {"LSV at 0.008 V/s clears auto sensitivity", TECH_LSV, [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 0.008f; },
         nullptr, [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 0); }, {}, 348},
        {"channel 2 index 30 is off its scale, channel 1's is not", TECH_CV,
         [](auto& p) { p.m_fSensitivity[1] = 2e-3f; },
         [](auto& d) { d.Edit("m_nSensIndex", 30).Edit("m_nSensIndex2", 30); },
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 2e-3f);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-11f);
         }},
        {"CP keeps two intervals in a segment", TECH_CP,
         [](auto& p) { p.m_fStepTime[0] = 1; p.m_fSampleInterval = 0.8f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.5f); }, {}, -1, true},
        {"SHACV 1.5 Hz: 1 Hz and a 2 s period", TECH_SHACV, [](auto& p) { p.m_fFrequency = 1.5f; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fFrequency, 1.0f);
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 2.0f);
         }, {}, -1, true},
        {"i-t 2000000 s stays unrounded", TECH_IT, [](auto& p) { p.m_fRunTime = 2000000.5f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fRunTime, 2000000.5f); }, {}, -1, true},
        {"i-t 123.45678 s", TECH_IT, [](auto& p) { p.m_fRunTime = 123.45678f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fRunTime, 123.456f); }, {}, -1, true},
    });
    // clang-format on
    ExpectSnaps<CTechParamsSeries19>(2, TECH_CV, {{6e-11f, 1e-10f, 27}, {5e-11f, 5e-11f, 7}});
    ExpectSnaps<CTechParamsSeries19>(1, TECH_CV, {{5e-11f, 5e-11f, 28}});
}

TEST(Series20, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries20>({
        {"SECM: no dialog; channel 2's index 0 is 0.1 A/V", TECH_SECM, nullptr, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 0.1f); }, {}, 0},
        {"LSV at 0.1 V/s: recording cleared before, ticked again it stays", TECH_LSV,
         [](auto& p) { p.m_bAuxRecording = 1; }, [](auto& d) { d.Edit("m_bAuxRecording", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 1); }, {}, 524, false, 1, {{"m_bAuxRecording", 0}}},
        {"CV electrode 2 scanning at 0.4 V/s clears the converter", TECH_CV, [](auto& p) { p.m_fScanRate = 0.4f; },
         [](auto& d) { d.Edit("m_bE2Scan", 1).Edit("m_bHighResAdc", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bHighResAdc, 0); }, {}, 520},
        {"CV electrode 2 scanning at 0.3 V/s keeps it", TECH_CV, [](auto& p) { p.m_fScanRate = 0.3f; },
         [](auto& d) { d.Edit("m_bE2Scan", 1).Edit("m_bHighResAdc", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bHighResAdc, 1); }, {}, 520},
        {"i-t at 1.5 ms clears the converter", TECH_IT, nullptr,
         [](auto& d) { d.Edit("m_fSampleInterval", 0.0015).Edit("m_bHighResAdc", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bHighResAdc, 0); }, {}, 528},
        {"i-t at 2.5 ms keeps it with one current", TECH_IT, nullptr,
         [](auto& d) { d.Edit("m_fSampleInterval", 0.0025).Edit("m_bHighResAdc", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bHighResAdc, 1); }, {}, 528},
        {"i-t at 2.5 ms clears it with the second current", TECH_IT, nullptr,
         [](auto& d) { d.Edit("m_fSampleInterval", 0.0025).Edit("m_bHighResAdc", 1).Edit("m_bI2On", 1); },
         [](auto& p) { EXPECT_EQ(p.m_bHighResAdc, 0); }, {}, 528},
        {"CC coulomb index 40", TECH_CC, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 40); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-8f); }, {}, 513},
        {"HMV amplitude above the rotation rate", TECH_HMV,
         [](auto& p) { p.m_fAmplitude = 450; p.m_fRotationRate = 400; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fAmplitude, 400.0f); }, {}, 155},
        {"DNPV widths that do not fit", TECH_DNPV,
         [](auto& p) { p.m_fPulseWidth = p.m_fPulseWidth2 = 0.1f; p.m_fPulsePeriod = 0.15f; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.05f);
             EXPECT_FLOAT_EQ(p.m_fPulseWidth2, 0.05f);
         }, {}, -1, true},
    });
    // clang-format on
}
