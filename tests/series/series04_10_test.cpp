// Series 04 to 10: the edge cases of each class through the scripted dialogs.
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

using namespace vnk::test;

namespace {

// Snaps one value on a new object and checks both results, the value and its index. Channels count
// from 1 and the arrays from 0, so channel must be at least 1.
template <class Series> void ExpectSnap(float value, float expected, int index, int channel = 1)
{
    // Puts the value into the failure message, since several calls share the same checks.
    SCOPED_TRACE(value);
    Series p;
    p.m_fSensitivity[channel - 1] = value;
    // The call rewrites the sensitivity in place and sets the index beside it, so a mismatch
    // between the two shows up in the checks below.
    p.SnapChannel(channel);
    EXPECT_FLOAT_EQ(p.m_fSensitivity[channel - 1], expected);
    EXPECT_EQ(p.m_nSensIndex[channel - 1], index);
}

} // namespace

// Several cases fix where a rule starts: auxiliary recording survives CV at 0.2 V/s and is cleared
// at 0.3 V/s. The same 370 Hz stays for ACV but becomes 200 Hz for SHACV, so the two techniques
// need their own cases. Those answered with 2 are cancelled, and what they check was changed
// before the dialog opened.
TEST(Series04, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries04>({
        {"a new object: index 15 is 1e-6", TECH_DPV, nullptr, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f); }, {}, 148},
        {"CV at 0.05 V/s: auto sensitivity cleared before the dialog", TECH_CV,
         [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 0.05f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 0); }, {}, 596, false, 0, {{"m_bAutoSens", 0}}},
        {"CV at 0.3 V/s clears auxiliary recording after OK", TECH_CV,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fScanRate = 0.3f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 0); }},
        {"CV at 0.2 V/s keeps it", TECH_CV, [](auto& p) { p.m_bAuxRecording = 1; p.m_fScanRate = 0.2f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 1); }},
        {"CA at 2 ms clears auxiliary recording before the dialog", TECH_CA,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fSampleInterval = 0.002f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 0); }, {}, 598, false, 0, {{"m_bAuxRecording", 0}}},
        {"LSV 0.0004 V becomes 0", TECH_LSV, [](auto& p) { p.m_fSampleInterval = 0.0004f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fSampleInterval, 0.0f); }},
        {"ACV 370 Hz stays", TECH_ACV, [](auto& p) { p.m_fFrequency = 370; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 370.0f); }, {}, 543},
        {"SHACV 370 Hz becomes 200 Hz", TECH_SHACV, [](auto& p) { p.m_fFrequency = 370; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 200.0f); }, {}, 529},
        {"STEP twelve steps in the second bank", TECH_STEP, nullptr,
         [](auto& d) { d.Edit("m_fStepE12", 0.3).Edit("m_fStepTime12", 7); },
         [](auto& p) {
             // The twelve steps lie in two banks of six, so step 12 is element 5 of the second
             // bank, both for the potential and for the time.
             EXPECT_FLOAT_EQ(p.m_fStepE2[5], 0.3f);
             EXPECT_FLOAT_EQ(p.m_fStepTime2[5], 7.0f);
         }, {}, 536},
        {"HMV 2.7 Hz shown as 2", TECH_HMV, [](auto& p) { p.m_fFrequency = 2.7f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fFrequency, 2.0f); }, {}, 155, false, 1, {{"m_nModulFrequency", 2}}},
    });
    // clang-format on
    ExpectSnap<CTechParamsSeries04>(0.035f, 0.04f, 2);
    // Snapping does not pick the nearest step. 0.03 is closer to 0.04 than to 0.01 and still goes
    // down, while 0.035 goes up to 0.04.
    ExpectSnap<CTechParamsSeries04>(0.03f, 0.01f, 3);
    // Here the result is the step above, 0.1, although 0.04 is nearer to 0.06.
    ExpectSnap<CTechParamsSeries04>(0.06f, 0.1f, 1);
}

TEST(Series05, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries05>({
        {"CV 0.5 V/s clears auxiliary recording before the dialog, kept after Cancel", TECH_CV,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fScanRate = 0.5f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 0); }, {}, 721, false, 0,
         {{"m_bAuxRecording", 0}, {"m_nSensList", 2}}},
        {"LSV ratio 1000 clears auto sensitivity", TECH_LSV,
         [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 1; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 0); }, {}, 646},
        {"index 0 is 0.2 A/V", TECH_DPV, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 0); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 0.2f); }, {}, 640},
        {"index 12 keeps the value", TECH_DPV, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 12); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f); }},
        {"CV interval 0.0003", TECH_CV, [](auto& p) { p.m_fSampleInterval = 0.0003f; p.m_fScanRate = 0.001f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0005f); }},
        {"SCV increment 0.0007", TECH_SCV, [](auto& p) { p.m_fIncrE = 0.0007f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrE, 0.0005f); }, {}, 649},
        {"IMPT at 5 Hz with 10 cycles: 1 s raised to 2 s", TECH_IMPT,
         [](auto& p) { p.m_fFrequency = 5; p.m_fSampleInterval = 1; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fSampleInterval, 2.0f); }, {}, 643},
        {"IMP 100 and 100 Hz", TECH_IMP, [](auto& p) { p.m_fLowFreq = p.m_fHighFreq = 100; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fHighFreq, 1000.0f); }, {}, 664},
        {"PSA current made positive, kept after Cancel", TECH_PSA, [](auto& p) { p.m_fCathodicCurrent = -1e-6f; },
         [](auto& d) { d.Answer(2); }, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fCathodicCurrent, 1e-6f); }, {}, 517,
         false, 0, {{"m_fCathodicCurrent", 1e-6}}},
        {"SSF rates above 0.2 V/s clear auxiliary recording", TECH_SSF,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fStepRate[3] = 0.5f; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bAuxRecording, 0); }, {}, 343, false, 1, {{"m_nSensList", 1}}},
    });
    // clang-format on
    ExpectSnap<CTechParamsSeries05>(0.05f, 0.2f, 0);
    // A value that is already a step keeps its value and just receives the index, here 2.
    ExpectSnap<CTechParamsSeries05>(0.001f, 1e-3f, 2);
}

// The second electrode changes the dialog for CV but not for CC, so the choice depends on the
// technique as well as on the flag. In the NPV case the sampling width ends 0.0001 s short of the
// 0.05 s pulse, at 0.0499 s.
TEST(Series06, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries06>({
        {"second electrode: CV opens 480", TECH_CV, [](auto& p) { p.m_bElectrode2 = 1; }, nullptr, nullptr, {},
         480, false, 1, {{"m_nSensIndex2", 4}}},
        {"second electrode: CC still opens 486", TECH_CC, [](auto& p) { p.m_bElectrode2 = 1; }, nullptr, nullptr,
         {}, 486},
        {"a new object: both values 1e-7", TECH_OCPT, nullptr, nullptr,
         [](auto& p) {
             // Both channels are checked, because a new object has to start with a usable value in
             // the second one even while its electrode is off.
             EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-7f);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 1e-7f);
         }, {}, 496},
        {"DPV 0.06 s in 0.1 s: the period grows", TECH_DPV,
         [](auto& p) { p.m_fPulseWidth = 0.06f; p.m_fPulsePeriod = 0.1f; p.m_fSampleWidth = 0.06f; }, nullptr,
         [](auto& p) {
             // The period becomes twice the pulse, 2 x 0.06 = 0.12 s, and the sampling width half
             // of it, 0.03 s. The pulse itself is what the user entered and is not shortened.
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.12f);
             EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.03f);
         }},
        {"NPV sampling width kept inside the pulse", TECH_NPV,
         [](auto& p) { p.m_fPulseWidth = 0.05f; p.m_fSampleWidth = 0.04995f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.0499f); }},
        {"TPA increment -0.0157", TECH_TPA, [](auto& p) { p.m_fIncrE = -0.0157f; p.m_fTpaExtra[1] = 0.005f; },
         nullptr,
         [](auto& p) {
             // The increment loses the part below a millivolt and keeps its sign: -0.0157 moves
             // toward zero to -0.015 and not away from it to -0.016.
             EXPECT_FLOAT_EQ(p.m_fIncrE, -0.015f);
             EXPECT_EQ(p.m_fTpaExtra[1], 0.0f);
         }, {}, 495},
    });
    // clang-format on
    ExpectSnap<CTechParamsSeries06>(3e-6f, 1e-6f, 3, 2);
    // The last argument picks the second channel, element 1 of the arrays. 6e-6 goes up to 1e-5,
    // whereas 3e-6 in the line before goes down to 1e-6.
    ExpectSnap<CTechParamsSeries06>(6e-6f, 1e-5f, 2, 2);
    ExpectSnap<CTechParamsSeries06>(4e-4f, 1e-4f, 1, 2);
}

// The 5 V/s limit depends on electrode 2: with it scanning, 10 V/s becomes 5, and with it off 10
// V/s stays without a message. DPV raises a sampling width of 0.001 s to a third of the 0.05 s
// pulse. For i-t the interval is a tenth of the run time at most, so 0.5 s in a run of 1 s becomes
// 0.1 s.
TEST(Series07, EdgeCases)
{
    // Expected just once, in the case where electrode 2 scans along and the rate has to be
    // lowered.
    const char* const kFive = "Maximum 5 V/s for two channel measurement.";
    // clang-format off
    RunSeriesCases<CTechParamsSeries07>({
        {"CV first and second dialogs", TECH_CV, [](auto& p) { p.m_bElectrode2 = 7; }, nullptr, nullptr, {}, 603,
         false, 1, {{"m_bE2DiffScan", 0}, {"m_fDiffE", 0}}},
        {"CV electrode 2 scanning at 10 V/s", TECH_CV, [](auto& p) { p.m_bElectrode2 = 1; },
         [](auto& d) { d.Edit("m_bE2Scan", 1).Edit("m_fScanRate", 10); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 5.0f); }, {kFive}, 603},
        {"CV electrode 2 off keeps 10 V/s", TECH_CV, nullptr, [](auto& d) { d.Edit("m_fScanRate", 10); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 10.0f); }, {}, 607},
        {"index 8 and 9 on both channels", TECH_LSV, nullptr,
         [](auto& d) { d.Edit("m_nSensIndex", 8); },
         [](auto& p) {
             // The edit selects index 8 for the first channel alone. The second channel must not
             // follow it and is expected at 1e-6.
             EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-10f);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[1], 1e-6f);
         }},
        {"Cancel leaves the object as it was", TECH_CV, [](auto& p) { p.m_fScanRate = 0.05f; },
         [](auto& d) { d.Edit("m_fScanRate", 1).Answer(2); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 0.05f); }, {}, 607, false, 0},
        {"Init E outside the limits moves High E", TECH_CV,
         [](auto& p) { p.m_fInitE = 0.6f; p.m_fHighE = 0.5f; p.m_fLowE = -0.2f; }, nullptr,
         [](auto& p) {
             // Init E wins over the limit: 0.6 lies above High E at 0.5, so High E moves up to 0.6
             // and Init E is not clipped.
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.6f);
             // With Init E on the upper limit the scan can only start downward, which is polarity
             // 0.
             EXPECT_EQ(p.m_fInitPolarity, 0.0f);
         }},
        {"DPV sampling a third of the pulse", TECH_DPV,
         [](auto& p) { p.m_fPulseWidth = 0.05f; p.m_fPulsePeriod = 0.2f; p.m_fSampleWidth = 0.001f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.05f / 3); }},
        {"NPV pulse under 0.5 ms: no sampling time, never a negative one", TECH_NPV,
         [](auto& p) { p.m_fPulseWidth = 0.0004f; p.m_fPulsePeriod = 0.2f; p.m_fSampleWidth = 0.001f; },
         nullptr,
         [](auto& p) {
             // The pulse of 0.4 ms is shorter than the 0.5 ms named in the case, so the width
             // stops at exactly zero. An exact comparison is right here, because even a tiny
             // negative time would be wrong.
             EXPECT_EQ(p.m_fSampleWidth, 0.0f);
             // The period is already far longer than the pulse and must come through unchanged.
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.2f);
         }},
        {"i-t run time 1 s", TECH_IT, [](auto& p) { p.m_fRunTime = 1; p.m_fSampleInterval = 0.5f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.1f); }, {}, 620},
    });
    // clang-format on
    ExpectSnap<CTechParamsSeries07>(0.006f, 1e-2f, 0, 2);
    // The step changes between these two values: 0.006 goes up to 1e-2 with index 0, 0.005 goes
    // down to 1e-3 with index 1.
    ExpectSnap<CTechParamsSeries07>(0.005f, 1e-3f, 1, 2);
}

// An electrode counts when it is switched on or scanning, as the CV and ACV cases show, but not
// when it merely has its Gain 10 flag set. The count decides between the multichannel limits and
// those of a single electrode: SHACV alone at 6000 Hz is held to 5000 Hz with a message of its
// own.
TEST(Series08, EdgeCases)
{
    const char* const kRate = "Scan rate readjusted for multichannal measurements.";
    // Goes with the i-t case, where the interval is raised and not lowered: more electrodes need
    // more time per point.
    const char* const kInterval = "Sampling interval readjusted for multichannal measurements.";
    const char* const kFrequency = "Frequency readjusted for multichannal measurements.";
    // clang-format off
    RunSeriesCases<CTechParamsSeries08>({
        {"CV two electrodes at once at 20 V/s", TECH_CV, [](auto& p) { p.m_bElectrodeOn[0] = 1; },
         [](auto& d) { d.Edit("m_fScanRate", 20); }, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 12.5f); },
         {kRate}, 843},
        {"electrode 6 with only Gain 10 does not count", TECH_CV,
         [](auto& p) { p.m_bGain10[1] = 1; p.m_fScanRate = 20; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 20.0f); }},
        {"i-t five electrodes at 2e-5 s", TECH_IT,
         [](auto& p) {
             // Four flags, elements 3 to 6, plus the first electrode, which needs none, make the
             // five of the case.
             for (int k = 3; k < 7; ++k) p.m_bElectrodeOn[k] = 1;
             p.m_fSampleInterval = 2e-5f;
         },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 5e-5f); }, {kInterval}, 839},
        {"ACV two electrodes at 3000 Hz", TECH_ACV, [](auto& p) { p.m_bElectrodeScan[0] = 1; p.m_fFrequency = 3000; },
         nullptr, [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 2272.0f); }, {kFrequency}, 840, false, 1,
         {{"m_bSecondHarmonic", 0}}},
        {"SHACV 6000 Hz alone", TECH_SHACV, [](auto& p) { p.m_fFrequency = 6000; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 5000.0f); }, {"Frequency is adjusted to maximum 5000Hz."},
         840, false, 1, {{"m_bSecondHarmonic", 1}}},
        {"electrode 4 potential rounded, STEP step potential kept", TECH_STEP, nullptr,
         [](auto& d) { d.Edit("m_fStepE[3]", 0.12345).Edit("m_fStepE[10]", 0.12345); },
         [](auto& p) {
             // One array serves two purposes. Element 3 is an electrode potential and is rounded
             // to a millivolt, 0.12345 to 0.123.
             EXPECT_FLOAT_EQ(p.m_fStepE[3], 0.123f);
             // Element 10 belongs to the steps and keeps its digits, so rounding must not run over
             // the whole array.
             EXPECT_FLOAT_EQ(p.m_fStepE[10], 0.12345f);
         }, {}, 851},
    });
    // clang-format on
    ExpectSnap<CTechParamsSeries08>(6e-4f, 1e-3f, 0, 3);
    // A value below the steps fits none of them. It stays as it is and gets index 3, the mark for
    // no match on this channel.
    ExpectSnap<CTechParamsSeries08>(5e-10f, 5e-10f, 3, 3);
    CTechParamsSeries08 p;
    // The recorder must exist before the warning is raised, otherwise it could not catch the box.
    PromptRecorder boxes;
    p.ShowWarning(5);
    // Comparing the whole vector also checks the count: exactly one box for this code.
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{""}));
    EXPECT_EQ(boxes.Beeps(), 1);
}

// ICHRG is tested with both priorities, since the holds are removed for one and kept for the
// other. In the CV case 0.01 V at 0.1 V/s is 0.1 s of scanning, and the result of 0.02 V is 0.2 s.
// A segment count of 2.995 appears in the dialog as the whole number 3.
TEST(Series09, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries09>({
        {"ICHRG time priority removes the holds", TECH_ICHRG, nullptr,
         [](auto& d) { d.Edit("m_nSwitchPriority", 1).Edit("m_fStepTime[2]", 10); },
         [](auto& p) {
             // The hold of 10 s typed in the dialog is dropped, because priority 1 switches on
             // time and leaves no room for a hold. Element 3 is cleared along with it.
             EXPECT_EQ(p.m_fStepTime[2], 0.0f);
             EXPECT_EQ(p.m_fStepTime[3], 0.0f);
         }, {"No potential hold if polarity change is time priority."}, 802},
        {"ICHRG potential priority keeps them", TECH_ICHRG, nullptr, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fStepTime[2], 100.0f); }},
        {"CV 0.01 V at 0.1 V/s becomes 0.02 V", TECH_CV, [](auto& p) { p.m_fStepSampleInterval = 0.01f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fStepSampleInterval, 0.02f); }, {}, 857},
        {"CV 2.995 segments shown as 3", TECH_CV, [](auto& p) { p.m_fSegments = 2.995f; }, nullptr, nullptr, {},
         857, false, 1, {{"m_fSegments", 3}}},
        {"the index is kept, the value is not set from it", TECH_LSV, nullptr,
         [](auto& d) { d.Edit("m_nSensIndex", 0); },
         [](auto& p) {
             EXPECT_EQ(p.m_nSensIndex[0], 0);
             // Choosing index 0 does not touch the value, which stays at 1e-6. A reader of the
             // object can't assume that the two agree after the dialog.
             EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f);
         }, {}, 858},
        {"OCPT limits swapped", TECH_OCPT, [](auto& p) { p.m_fHighE = -1; p.m_fLowE = 1; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fHighE, 1.0f); }, {}, 856},
    });
    // clang-format on
    CTechParamsSeries09 cc;
    // The technique has to be set before the snap, because the meaning of an index depends on it.
    cc.m_nTechnique = TECH_CC;
    cc.m_nSensIndex[0] = 13;
    // Here the index leads and the value follows: 13 gives 1e-7. This is the opposite of
    // ExpectSnap, where the value leads.
    cc.SnapSensitivity();
    EXPECT_FLOAT_EQ(cc.m_fSensitivity[0], 1e-7f);
    EXPECT_EQ(cc.m_nSensIndex[0], 13);
}

// QCM is cleared by a fast scan or a short interval, 2 V/s for CV and 1 ms for CA, but survives
// 0.05 V/s. The CP interval of 7.5 ms is cut to 5 ms, half of the 10 ms segment. The DNPV widths
// become a third of the period, 0.2 / 3, checked with a tolerance since 0.0667 is rounded. The HMV
// amplitude can't exceed the rotation rate, so 350 becomes 300.
TEST(Series10, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries10>({
        {"CV at 0.05 V/s: auto sensitivity cleared, also after Cancel", TECH_CV,
         [](auto& p) { p.m_bAutoSens = 1; p.m_bQcmOn = 1; p.m_fScanRate = 0.05f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) {
             // Cancel does not bring auto sensitivity back, as it was cleared before the dialog
             // opened.
             EXPECT_EQ(p.m_bAutoSens, 0);
             EXPECT_EQ(p.m_bQcmOn, 1);
         }, {}, 363, false, 0},
        {"CV at 2 V/s clears QCM too", TECH_CV, [](auto& p) { p.m_bQcmOn = 1; p.m_fScanRate = 2; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bQcmOn, 0); }},
        {"CA at 1 ms clears QCM", TECH_CA, [](auto& p) { p.m_bQcmOn = 1; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bQcmOn, 0); }, {}, 365},
        {"QCM sets its flag", TECH_QCM, nullptr, nullptr, [](auto& p) { EXPECT_EQ(p.m_bQcmOn, 1); }, {}, 376},
        {"CP 7.5 ms within a 10 ms segment", TECH_CP,
         [](auto& p) { p.m_fStepTime[0] = 0.01f; p.m_fSampleInterval = 0.0075f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.005f); }, {}, 377},
        {"SHACV 1.5 Hz", TECH_SHACV, [](auto& p) { p.m_fFrequency = 1.5f; p.m_fPulsePeriod = 1; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fFrequency, 1.0f);
             // The frequency is lowered first, from 1.5 to 1 Hz, and the period then grows to 2 s,
             // two cycles at the new frequency.
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 2.0f);
         }, {}, 237},
        {"DNPV widths a third of the period", TECH_DNPV,
         [](auto& p) { p.m_fPulseWidth = p.m_fPulseWidth2 = 0.1f; p.m_fPulsePeriod = 0.2f; }, nullptr,
         [](auto& p) { EXPECT_NEAR(p.m_fPulseWidth, 0.0667, 1e-4); }, {}, 193},
        {"IMPT at 1 Hz with 10 cycles", TECH_IMPT, [](auto& p) { p.m_fFrequency = 1; p.m_fSampleInterval = 1; },
         nullptr, [](auto& p) { EXPECT_EQ(p.m_fSampleInterval, 10.0f); }},
        {"HMV amplitude at most the rotation", TECH_HMV,
         [](auto& p) { p.m_fAmplitude = 350; p.m_fRotationRate = 300; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fAmplitude, 300.0f); }},
        {"TPA increment and polarity", TECH_TPA,
         [](auto& p) { p.m_fIncrE = 0.0025f; p.m_fStepE[2] = 0.5f; p.m_fFinalE = 0.3f; p.m_fInitPolarity = 1; },
         nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fIncrE, 0.002f);
             // Final E at 0.3 lies below the 0.5 of element 2, so the direction is down and the
             // polarity of 1 set by the case is overruled.
             EXPECT_EQ(p.m_fInitPolarity, 0.0f);
         }},
        {"IMPT sensitivity is the first band's", TECH_IMPT, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 5); },
         [](auto& p) {
             // The IMPT dialog uses the common field name for the index, but the choice lands in
             // the first band. The general index has to stay at 15.
             EXPECT_EQ(p.m_nBandSensIndex[0], 5);
             EXPECT_EQ(p.m_nSensIndex[0], 15);
         }, {}, 133},
        {"SSTEP has no case", TECH_SSTEP, nullptr, nullptr, nullptr, {}, 0},
    });
    // clang-format on
    ExpectSnap<CTechParamsSeries10>(0.03f, 0.05f, 1);
    ExpectSnap<CTechParamsSeries10>(0.02f, 0.02f, 2);
    // Far below the steps nothing matches, so the value stays and index 15 marks it.
    ExpectSnap<CTechParamsSeries10>(5e-13f, 5e-13f, 15);
    CTechParamsSeries10 fresh;
    // A new object does not survive the snap unchanged in this class: it ends on the top step, 0.1
    // with index 0.
    fresh.SnapSensitivity();
    EXPECT_FLOAT_EQ(fresh.m_fSensitivity[0], 0.1f);
    EXPECT_EQ(fresh.m_nSensIndex[0], 0);
}
