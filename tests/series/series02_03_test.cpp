// Series 02 (eight electrodes with the speed level) and series 03 (one channel from 0.2 A/V).
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

using namespace vnk::test;

namespace {

// Expected with the SWV, ACV and SHACV cases that lower the frequency because several electrodes
// run at once. A single differing character, including in the spelling, would no longer describe
// the same message.
const char* const kFrequency = "Frequency readjusted for multichannal measurements.";
// The limit is shared between the electrodes: with six of them 276 / 6 = 46, which is why the
// FTACV case expects 50 Hz to come back as 46 Hz.
const char* const kFtacv = "Maximum freq = 276 / data set. Frequency is automatically adjusted.";

// Builds the setter for a case with n electrodes in use. Scan mode 0 measures them at once, 1 one
// after the other. A frequency of 0 leaves the object's own value, as the CV cases need.
SeriesSetter On(int n, int scanMode, float frequency = 0)
{
    // Captures by copy, because the setter runs after this function has returned and references to
    // its arguments would dangle.
    return [=](CTechParamsSeries& p) {
        // The first electrode has no flag here, so n electrodes need n - 1 flags: On(4, 0) sets
        // elements 0 to 2, and n = 1 sets none.
        for (int k = 0; k < n - 1; ++k) p.m_bElectrodeOn[k] = 1;
        p.m_nScanMode = scanMode;
        if (frequency > 0) p.m_fFrequency = frequency;
    };
}

// Chains two setters into one, so that a case can add a speed level to the electrodes chosen by
// On. Both are called without a null test, so neither may be nullptr.
SeriesSetter Then(SeriesSetter a, SeriesSetter b)
{
    return [=](CTechParamsSeries& p) {
        // The order matters when both write the same member: b runs last and wins.
        a(p);
        b(p);
    };
}

// Returns a check for the resulting frequency. It takes the base class, so cases of Series02 and
// Series03 can share it.
auto Frequency(float f)
{
    return [f](const CTechParamsSeries& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, f); };
}

} // namespace

// Pairs of cases differ in one condition to pin down the limit. Three electrodes at once bring 40
// V/s down to 25, while one after the other keeps 40. At 4000 Hz with two electrodes, ACV ends at
// 2272 Hz, SHACV at half of that, 1136 Hz, and ACV at speed level 1 at 1000 Hz.
TEST(Series02, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries02>({
        {"CV three electrodes at once at 40 V/s", TECH_CV, On(3, 0), [](auto& d) { d.Edit("m_fScanRate", 40); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 25.0f); }, {kRate}, 685},
        {"CV one after the other keeps 40 V/s", TECH_CV, On(3, 1), [](auto& d) { d.Edit("m_fScanRate", 40); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 40.0f); }},
        {"CV at speed level 1 is held to 10000 V/s", TECH_CV, [](auto& p) { p.m_nSpeedLevel = 1; },
         [](auto& d) { d.Edit("m_fScanRate", 20000); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 10000.0f); }, {"Scan rate is adjusted to maximum 10000v/s."}},
        {"SWV four electrodes at 10000 Hz", TECH_SWV, On(4, 0, 10000), nullptr, Frequency(6250), {kFrequency}, 687},
        {"ACV level 2, two electrodes, 4000 Hz", TECH_ACV, On(2, 0, 4000), nullptr, Frequency(2272), {kFrequency},
         723, false, 1, {{"m_bHarmonic", 0}}},
        {"SHACV level 2, two electrodes, 4000 Hz", TECH_SHACV, On(2, 0, 4000), nullptr, Frequency(1136),
         {kFrequency}, 723, false, 1, {{"m_bHarmonic", 1}}},
        {"ACV level 1, two electrodes, 4000 Hz", TECH_ACV,
         Then(On(2, 0, 4000), [](auto& p) { p.m_nSpeedLevel = 1; }), nullptr, Frequency(1000), {kFrequency}},
        {"FTACV six electrodes one after the other at 50 Hz", TECH_FTACV, On(6, 1, 50), nullptr, Frequency(46),
         {kFtacv}, 786},
        {"FTACV 400 points per sine: no selection, the value stays", TECH_FTACV, nullptr, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_fRunTime, 400.0f); }, {}, 786, false, 1,
         {{"m_fRunTime", -1}, {"m_fTotalDataPoints", -1}}},
        {"FTACV list positions back to values", TECH_FTACV, [](auto& p) { p.m_fRunTime = 16; },
         [](auto& d) { d.Edit("m_fRunTime", 6).Edit("m_fTotalDataPoints", 3); },
         [](auto& p) {
             // The dialog works with list positions, the object with values. 16 is shown as
             // position 2, and position 6 comes back as 256, four doublings higher. A value
             // outside the list, such as 400 in the case before, is shown as -1 and stays.
             EXPECT_EQ(p.m_fRunTime, 256.0f);
             EXPECT_EQ(p.m_fTotalDataPoints, 65536.0f);
         },
         {}, 786, false, 1, {{"m_fRunTime", 2}}},
        {"CV Final E near the vertex drops the last segment", TECH_CV,
         [](auto& p) {
             // Final E is set 0.005 V below High E, so close that the last segment has next to
             // nothing left to scan.
             p.m_bFinalEEnabled = 1;
             p.m_fHighE = 0.8f;
             p.m_fLowE = -0.2f;
             p.m_fInitPolarity = 1;
             p.m_fFinalE = 0.795f;
         },
         nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_fSegments, 1.0f);
             EXPECT_EQ(p.m_fCycles, 1.0f);
             // The Final E switch goes off together with the dropped segment, so the three results
             // must be checked as a set.
             EXPECT_EQ(p.m_bFinalEEnabled, 0);
         }},
        {"DPV: the period grows to the pulse", TECH_DPV,
         [](auto& p) { p.m_fPulseWidth = 0.1f; p.m_fSampleWidth = 0.1f; p.m_fPulsePeriod = 0.15f; }, nullptr,
         [](auto& p) {
             // The pulse is the fixed quantity and the other two follow it: sampling is cut to
             // half the pulse, 0.05 s, and the period grows from 0.15 s to twice the pulse, 0.2 s.
             EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.1f);
             EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.05f);
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.2f);
         }},
        {"STEP twelve steps from element 8", TECH_STEP, nullptr,
         [](auto& d) { d.Edit("m_fStepE[19]", 0.5).Edit("m_fStepTime2[5]", 3); },
         [](auto& p) {
             // The potentials of the twelve steps start at element 8, so the last one is 8 + 11 =
             // 19. The times use a second array instead.
             EXPECT_FLOAT_EQ(p.m_fStepE[19], 0.5f);
             EXPECT_FLOAT_EQ(p.m_fStepTime2[5], 3.0f);
         }, {}, 692},
    });
    // clang-format on
}

// Answer(2) is Cancel. A changed value in such a case shows that the class altered the object
// without waiting for OK.
TEST(Series03, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries03>({
        {"a new object keeps 2.0 A/V after OK", TECH_DPV, nullptr, nullptr,
         [](auto& p) {
             // Index 15 leaves the value alone, so OK must not replace the 2.0 A/V of a new object
             // by an entry of the list.
             EXPECT_EQ(p.m_nSensIndex[0], 15);
             EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 2.0f);
         }, {}, 459},
        {"CV ratio 100 clears auto sensitivity before the dialog, which sees it; Cancel keeps it", TECH_CV,
         [](auto& p) { p.m_bAutoSens = 1; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_EQ(p.m_bAutoSens, 0); }, {}, 452, false, 0, {{"m_bAutoSens", 0}}},
        {"CV auxiliary recording at 0.02 V/s raises the interval, the dialog shows the old one", TECH_CV,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fScanRate = 0.02f; p.m_fSampleInterval = 0.0005f; },
         [](auto& d) { d.Answer(2); },
         [](auto& p) {
             EXPECT_EQ(p.m_bAuxRecording, 1);
             // The dialog was loaded with 0.0005 and then cancelled, yet the object holds 0.001.
             // The interval is therefore raised after the fields are filled and independently of
             // OK.
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.001f);
         },
         {}, 452, false, 0, {{"m_fSampleInterval", 0.0005}}},
        {"CV at 0.03 V/s clears auxiliary recording, 0.0005 V stays", TECH_CV,
         [](auto& p) { p.m_bAuxRecording = 1; p.m_fScanRate = 0.03f; p.m_fSampleInterval = 0.0005f; }, nullptr,
         [](auto& p) {
             // At 0.03 V/s the recording is dropped and the interval is left alone, the reverse of
             // the case at 0.02 V/s.
             EXPECT_EQ(p.m_bAuxRecording, 0);
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0005f);
         }},
        {"LSV 0.0004 V", TECH_LSV, [](auto& p) { p.m_fSampleInterval = 0.0004f; p.m_fScanRate = 0.001f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0005f); }, {}, 461},
        {"CA 0.00347 s", TECH_CA, [](auto& p) { p.m_fPulseWidth = 0.00347f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.003f); }},
        {"i-t run time 5 s, interval 1 s", TECH_IT, [](auto& p) { p.m_fRunTime = 5; p.m_fSampleInterval = 1; },
         nullptr,
         [](auto& p) {
             // The interval is held to a tenth of the run time: 5 s / 10 = 0.5 s.
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.5f);
             // The copy is taken from the dialog, before validation.
             EXPECT_FLOAT_EQ(p.m_fStepSampleInterval, 1.0f);
         }, {}, 460},
        {"ACV 370 Hz", TECH_ACV, [](auto& p) { p.m_fFrequency = 370; }, nullptr, Frequency(200), {}, 134},
        {"ACV 0.5 Hz forces a 2 s sample period", TECH_ACV,
         [](auto& p) { p.m_fFrequency = 0.5f; p.m_fPulsePeriod = 1; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fFrequency, 0.5f);
             // One cycle at 0.5 Hz lasts 2 s, so a sample period of 1 s would end before the cycle
             // does.
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 2.0f);
         }},
        {"IMP has no dialog but is validated", TECH_IMP,
         [](auto& p) { p.m_fLowFreq = 4000; p.m_fHighFreq = 400; }, nullptr,
         [](auto& p) {
             // The limits are entered upside down. After the swap they widen to whole decades:
             // 4000 goes up to 10000 and 400 goes down to 100.
             EXPECT_FLOAT_EQ(p.m_fHighFreq, 10000.0f);
             EXPECT_FLOAT_EQ(p.m_fLowFreq, 100.0f);
         }, {}, 0},
        {"IMP 20000 Hz", TECH_IMP, [](auto& p) { p.m_fHighFreq = 20000; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fHighFreq, 100000.0f); }},
        {"PSA current made positive before the dialog, kept after Cancel", TECH_PSA,
         [](auto& p) { p.m_fCathodicCurrent = -1e-6f; }, [](auto& d) { d.Answer(2); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fCathodicCurrent, 1e-6f); }, {}, 472, false, 0,
         {{"m_fCathodicCurrent", 1e-6}}},
        // A zero frequency has no cycle time and the rounded interval is at least a second.
        {"IMPT at 0 Hz", TECH_IMPT, [](auto& p) { p.m_fFrequency = 0; p.m_fSampleInterval = 0.2f; }, nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_fSampleInterval, 1.0f);
             EXPECT_EQ(p.m_fRunTime, 400.0f);
         }, {}, 0},
        {"IMPT at 100 Hz", TECH_IMPT, [](auto& p) { p.m_fFrequency = 100; p.m_fSampleInterval = 2; p.m_fRunTime = 30; },
         nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_fSampleInterval, 5.0f);
             // The run time must hold ten intervals. The interval went from 2 s to 5 s, so 30 s is
             // too short and becomes 50 s.
             EXPECT_EQ(p.m_fRunTime, 50.0f);
         }},
    });
    // clang-format on
}

TEST(Series03, Snap)
{
    struct Snap {
        float value;
        float expected;
        int index;
    };
    // The first value goes up to the top step, the second goes down, and the third fits no step:
    // it stays as it is and gets index 15.
    for (const Snap& s : {Snap{0.06f, 0.2f, 0}, Snap{0.005f, 1e-3f, 2}, Snap{5e-12f, 5e-12f, 15}}) {
        SCOPED_TRACE(s.value);
        // A new object for each value keeps the index of one round out of the next.
        CTechParamsSeries03 p;
        p.m_fSensitivity[0] = s.value;
        p.SnapSensitivity();
        EXPECT_FLOAT_EQ(p.m_fSensitivity[0], s.expected);
        EXPECT_EQ(p.m_nSensIndex[0], s.index);
    }
}
