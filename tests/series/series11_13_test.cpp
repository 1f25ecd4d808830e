// Series 11 to 13: the single-channel classes of the frame, through the scripted dialogs.
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

using namespace vnk::test;

// The SCV increment goes down from 0.0025 to 0.002 and SHACV from 37 to 20 Hz. The i-t list counts
// from 0 and the member from 1, so a stored 1 is shown as index 0 and index 2 comes back as 3.
TEST(Series11, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries11>({
        {"CV Cancel at 0.05 V/s: only auto sensitivity is cleared", TECH_CV,
         [](auto& p) { p.m_bAutoSens = 1; p.m_fScanRate = 0.05f; }, [](auto& d) { d.Edit("m_fInitE", 1).Answer(2); },
         [](auto& p) {
             // Cleared before the dialog opens, so Cancel does not restore it. The Init E typed
             // into the same dialog is discarded, which the next check proves.
             EXPECT_EQ(p.m_bAutoSens, 0);
             EXPECT_EQ(p.m_fInitE, 0.0f);
         }, {}, 582, false, 0},
        {"CV with Init E between swapped limits keeps the chosen polarity", TECH_CV,
         [](auto& p) { p.m_fInitE = 0.5f; p.m_fHighE = 0.2f; p.m_fLowE = 0.8f; p.m_fInitPolarity = 1; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.8f);
             // After the swap Init E at 0.5 lies between 0.2 and 0.8. Both directions are
             // possible, so the chosen polarity stands.
             EXPECT_EQ(p.m_fInitPolarity, 1.0f);
         }, {}, 582, false, 1, {{"m_nSegments", 1}, {"m_nPolarityIndex", 1}}},
        {"QCM clears auxiliary recording and the converter after OK", TECH_CV, nullptr,
         [](auto& d) { d.Edit("m_bQcmOn", 1).Edit("m_bAuxRecording", 1).Edit("m_bHighResAdc", 1); },
         [](auto& p) {
             EXPECT_EQ(p.m_bQcmOn, 1);
             // QCM excludes the other two options. They are ticked in the same dialog and can't be
             // removed until OK has stored them.
             EXPECT_EQ(p.m_bAuxRecording, 0);
             EXPECT_EQ(p.m_bHighResAdc, 0);
         }},
        {"SCV increments", TECH_SCV, [](auto& p) { p.m_fIncrE = 0.0025f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fIncrE, 0.002f); }, {}, 342},
        {"IMP 5000 and 5 Hz", TECH_IMP, [](auto& p) { p.m_fHighFreq = 5000; p.m_fLowFreq = 5; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighFreq, 10000.0f);
             // Only the high limit moves to a decade, 5000 to 10000. The low one keeps its 5 Hz.
             EXPECT_FLOAT_EQ(p.m_fLowFreq, 5.0f);
         }, {}, 336},
        {"SHACV 37 Hz", TECH_SHACV, [](auto& p) { p.m_fFrequency = 37; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fFrequency, 20.0f); }, {}, 529},
        {"i-t scales index 2 gives 3", TECH_IT, [](auto& p) { p.m_nScalesDuringRun = 1; },
         [](auto& d) { d.Edit("m_nScalesIndex", 2); }, [](auto& p) { EXPECT_EQ(p.m_nScalesDuringRun, 3); }, {}, 585,
         false, 1, {{"m_nScalesIndex", 0}}},
        {"SECM opens nothing and takes its limits from Init and Final E", TECH_SECM,
         [](auto& p) { p.m_fInitE = 0.2f; p.m_fFinalE = 0.1f; }, nullptr,
         [](auto& p) {
             // No dialog sets the limits for this technique, so they come from the ends of the
             // scan. Init E is the higher end and becomes High E, and the way down to Final E
             // gives polarity 0.
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.2f);
             EXPECT_EQ(p.m_fInitPolarity, 0.0f);
         }, {}, 0},
    });
    // clang-format on
    CTechParamsSeries11 fresh;
    fresh.SnapSensitivity();
    // Snapping a new object leaves index 15 and the value 1e-6 in place, unlike in Series10, where
    // it moves to the top step.
    EXPECT_EQ(fresh.m_nSensIndex[0], 15);
    EXPECT_FLOAT_EQ(fresh.m_fSensitivity[0], 1e-6f);
}

// With both boxes ticked, the technique decides which one survives: CV at 0.1 V/s keeps QCM, CP at
// 10 ms keeps auxiliary recording. Small values are rounded too, 0.00015 V to 0.0002 and 0.0123 s
// to 0.012.
TEST(Series12, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries12>({
        {"CV at 0.250005 V/s: auxiliary cleared before, QCM only after", TECH_CV,
         [](auto& p) { p.m_bAuxRecording = p.m_bQcmOn = 1; p.m_fScanRate = 0.250005f; }, nullptr,
         [](auto& p) {
             // 0.250005 V/s is just over a quarter volt per second. Auxiliary recording is already
             // off when the dialog shows its fields.
             EXPECT_EQ(p.m_bAuxRecording, 0);
             // QCM is still on in the dialog and goes off afterwards, so the end result alone
             // would not reveal the different moments.
             EXPECT_EQ(p.m_bQcmOn, 0);
         }, {}, 773, false, 1, {{"m_bAuxRecording", 0}, {"m_bQcmOn", 1}}},
        {"CV with both boxes at 0.1 V/s keeps only QCM", TECH_CV, nullptr,
         [](auto& d) { d.Edit("m_bQcmOn", 1).Edit("m_bAuxRecording", 1); },
         [](auto& p) {
             EXPECT_EQ(p.m_bQcmOn, 1);
             EXPECT_EQ(p.m_bAuxRecording, 0);
         }},
        {"CP with both boxes at 10 ms keeps auxiliary recording", TECH_CP,
         [](auto& p) { p.m_fSampleInterval = 0.01f; }, [](auto& d) { d.Edit("m_bQcmOn", 1).Edit("m_bAuxRecording", 1); },
         [](auto& p) {
             EXPECT_EQ(p.m_bQcmOn, 0);
             EXPECT_EQ(p.m_bAuxRecording, 1);
             // The third step time is cleared as well, so a change to the CP rules has to keep
             // this result.
             EXPECT_EQ(p.m_fStepTime[2], 0.0f);
         }, {}, 777},
        {"CC lists the decades without coulomb ranges", TECH_CC, nullptr, nullptr, nullptr, {}, 633, false, 1,
         {{"m_nSensScale", 3}, {"m_nSteps", 2}}},
        {"LSV 0.00015 V", TECH_LSV, [](auto& p) { p.m_fSampleInterval = 0.00015f; p.m_fScanRate = 0.001f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.0002f); }, {}, 774},
        {"CA 0.0123 s", TECH_CA, [](auto& p) { p.m_fPulseWidth = 0.0123f; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.012f); }, {}, 776},
        {"index 12 keeps the value", TECH_DPV, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 12); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-6f); }, {}, 640},
        {"SMPL names its members", TECH_SMPL, nullptr, [](auto& d) { d.Edit("m_nGain3Index", 2); },
         [](auto& p) { EXPECT_EQ(p.m_nGain[3], 2); }, {}, 728, false, 1,
         {{"m_nNumberOfPoints", 4096}, {"m_bSimulation", 1}}},
    });
    // clang-format on
    for (float v : {2e-6f, 1.0005e-6f, 0.5f, 0.0f}) {
        SCOPED_TRACE(v);
        CTechParamsSeries12 p;
        p.m_fSensitivity[0] = v;
        p.SnapSensitivity();
        // 2e-6 goes up to the next decade, but 1.0005e-6 is near enough to 1e-6 to count as that
        // step. 0.5 is held to the top step of 0.1, and 0 stays 0. Comparing with == is exact
        // here, since v comes from the same float literals.
        const float expected = v == 2e-6f        ? 1e-5f
                               : v == 1.0005e-6f ? 1e-6f
                               : v == 0.5f       ? 0.1f
                                                 : 0.0f;
        EXPECT_FLOAT_EQ(p.m_fSensitivity[0], expected);
    }
}

TEST(Series13, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries13>({
        {"CV limits entered upside down set the first direction", TECH_CV,
         [](auto& p) { p.m_fHighE = -0.2f; p.m_fLowE = 0.8f; p.m_fInitE = 0.3f; p.m_fInitPolarity = 1; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighE, 0.8f);
             // Unlike in Series11, limits entered upside down decide the direction themselves: the
             // polarity of 1 gives way to 0 even though Init E lies between them.
             EXPECT_EQ(p.m_fInitPolarity, 0.0f);
         }, {}, 635},
        {"CV Final E 0.995 on two segments drops one", TECH_CV,
         [](auto& p) { p.m_fSegments = p.m_fCycles = 2; p.m_fHighE = 1; p.m_fLowE = -1; p.m_bFinalEEnabled = 1;
                       // Final E is 0.005 V below High E, which is near enough to drop the second
                       // segment.
                       p.m_fFinalE = 0.995f; }, nullptr,
         [](auto& p) {
             EXPECT_EQ(p.m_fSegments, 1.0f);
             EXPECT_EQ(p.m_bFinalEEnabled, 0);
         }},
        {"IMP FT amplitude at most 2.25 V", TECH_IMP, [](auto& p) { p.m_bImpFtMode = 1; p.m_fAmplitude = 3; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fAmplitude, 2.25f); }, {}, 671},
        {"IMP 5000 Hz and 995 Hz", TECH_IMP, [](auto& p) { p.m_fHighFreq = 5000; p.m_fLowFreq = 995; }, nullptr,
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fHighFreq, 10000.0f);
             // The low limit goes up here, 995 to 1000, where rounding down to a decade would have
             // given 100.
             EXPECT_FLOAT_EQ(p.m_fLowFreq, 1000.0f);
         },
         {}, 671, false, 1, {{"m_fCycles1", 10}, {"m_nCycles1", 5}, {"m_fCycles5", 1}, {"m_nPointsPerDecade11", 1}}},
        {"IMPT 1 Hz with 10 cycles", TECH_IMPT,
         [](auto& p) { p.m_fFrequency = 1; p.m_fSampleInterval = 2; p.m_fRunTime = 50; }, nullptr,
         [](auto& p) {
             // Ten cycles at 1 Hz take 10 s, so the interval of 2 s is raised to 10.
             EXPECT_EQ(p.m_fSampleInterval, 10.0f);
             // The run time then has to hold ten of the new intervals, which lifts 50 s to 100 s.
             EXPECT_EQ(p.m_fRunTime, 100.0f);
         }, {}, 643},
        {"CC index 13 is 1e-7 C/V", TECH_CC, nullptr, [](auto& d) { d.Edit("m_nSensIndex", 13); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSensitivity[0], 1e-7f); }, {}, 633},
        {"QCM and SMPL have no case", TECH_QCM, nullptr, nullptr, nullptr, {}, 0},
        {"SWG keeps its cycles as a float", TECH_SWG, nullptr, [](auto& d) { d.Edit("m_fCycles", 2.5); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fCycles, 2.5f); }, {}, 587},
    });
    // clang-format on
    CTechParamsSeries13 cc;
    cc.m_nTechnique = TECH_CC;
    cc.m_nSensIndex[0] = 13;
    // A starting value far from the result shows that 1e-7 is derived from index 13 and was not
    // there before.
    cc.m_fSensitivity[0] = 0.5f;
    cc.SnapSensitivity();
    EXPECT_FLOAT_EQ(cc.m_fSensitivity[0], 1e-7f);
}
