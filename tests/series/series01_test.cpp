// Series 01: eight electrodes with the shared 5 V/s and 0.2 ms per electrode.
#include "SeriesCases.h"
#include "document/TechniqueId.h"
#include "series/SeriesCatalog.h"

using namespace vnk::test;

namespace {

// The recorded box texts are compared character for character, so these strings must keep the
// exact spelling the class uses.
const char* const kInterval = "Sampling interval readjusted for multichannal measurements.";
const char* const kNoChannel = "At least one channel needs to be selected.";

// Electrode 1 and the next n - 1 electrodes on.
SeriesSetter Electrodes(int n, int scanMode)
{
    // Scan mode 0 measures the electrodes at once and shares the limits among them; with 1 they
    // run one after the other and the full rate stays.
    return [n, scanMode](CTechParamsSeries& p) {
        p.m_bE1On = 1;
        // Element k stands for electrode k + 2, since electrode 1 has its own flag: n = 2 sets
        // element 0 alone, n = 8 sets elements 0 to 6.
        for (int k = 0; k < n - 1; ++k) p.m_bElectrodeOn[k] = 1;
        p.m_nScanMode = scanMode;
    };
}

} // namespace

TEST(Series01, SharedScanRateAndIntervalForEachElectrodeCount)
{
    // The rate is 5 / n cut to tenths: 5 / 3 = 1.67 gives 1.6, and 5 / 2 gives 2.4 because the
    // single-precision tenth is slightly too large for 25 full steps.
    const float rates[] = {2.4f, 1.6f, 1.2f, 0.9f, 0.8f, 0.7f, 0.6f};
    // The interval is 0.2 ms times n, taken up to the next half millisecond: 0.4 gives 0.5, 1.2
    // gives 1.5 and 1.6 gives 2.
    const float intervals[] = {0.0005f, 0.001f, 0.001f, 0.001f, 0.0015f, 0.0015f, 0.002f};
    for (int n = 2; n <= 8; ++n) {
        SCOPED_TRACE(n);
        PromptRecorder boxes;
        CTechParamsSeries01 cv;
        cv.m_nTechnique = TECH_CV;
        Electrodes(n, 0)(cv);
        cv.m_fScanRate = 5;
        cv.ValidateParameters();
        EXPECT_FLOAT_EQ(cv.m_fScanRate, rates[n - 2]);

        CTechParamsSeries01 it;
        it.m_nTechnique = TECH_IT;
        Electrodes(n, 0)(it);
        // 0.1 ms is below the minimum for every electrode count, so each pass must warn.
        it.m_fSampleInterval = 0.0001f;
        it.ValidateParameters();
        EXPECT_FLOAT_EQ(it.m_fSampleInterval, intervals[n - 2]);
        // One recorder covers both objects, so the order of the boxes follows the order of the two
        // validations.
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{kRate, kInterval}));
    }
}

// A row without warnings still asserts something: no box may appear. A null dialog means OK
// without changes, and a row that gives no dialog id leaves the id unchecked.
TEST(Series01, EdgeCases)
{
    // clang-format off
    RunSeriesCases<CTechParamsSeries01>({
        {"CV two electrodes at once at 5 V/s", TECH_CV, Electrodes(2, 0),
         [](auto& d) { d.Edit("m_fScanRate", 5); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 2.4f); }, {kRate}, 425},
        {"CV two electrodes one after the other", TECH_CV, Electrodes(2, 1),
         [](auto& d) { d.Edit("m_fScanRate", 5); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 5.0f); }},
        {"CV electrode 2 following counts", TECH_CV,
         [](auto& p) { p.m_bElectrodeScan[0] = 1; p.m_fScanRate = 5; }, nullptr,
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 2.4f); }, {kRate}},
        {"every electrode off", TECH_CV, [](auto& p) { p.m_bE1On = 0; }, nullptr,
         [](auto& p) { EXPECT_EQ(p.m_bE1On, 1); }, {kNoChannel}},
        {"i-t four electrodes at 0.5 ms", TECH_IT, Electrodes(4, 0),
         [](auto& d) { d.Edit("m_fSampleInterval", 0.0005); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.001f); }, {kInterval}, 427},
        {"CA pulse width 0.00327", TECH_CA, nullptr, [](auto& d) { d.Edit("m_fPulseWidth", 0.00327); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.003f); }, {}, 435},
        {"CA floors after OK", TECH_CA, nullptr,
         [](auto& d) { d.Edit("m_fSampleInterval", 1e-6).Edit("m_fPulseWidth", 1e-5).Edit("m_fSegments", 3); },
         [](auto& p) {
             // Both times are raised to their floors without a warning, and the cycles take over
             // the three segments.
             EXPECT_FLOAT_EQ(p.m_fSampleInterval, 2e-5f);
             EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.0002f);
             EXPECT_EQ(p.m_fCycles, 3.0f);
         }},
        {"LSV 50 V/s ends as 10 V/s silently", TECH_LSV, nullptr, [](auto& d) { d.Edit("m_fScanRate", 50); },
         [](auto& p) { EXPECT_FLOAT_EQ(p.m_fScanRate, 10.0f); }, {}, 426},
        {"DPV pulse cut to half the period", TECH_DPV,
         [](auto& p) { p.m_fPulseWidth = 0.1f; p.m_fSampleWidth = 0.1f; p.m_fPulsePeriod = 0.15f; }, nullptr,
         [](auto& p) {
             // The order of the cuts matters: the pulse first drops to half the period, 0.15 / 2 =
             // 0.075, and the sample width then to half of that new pulse, 0.0375. Taken from the
             // old pulse of 0.1 it would be 0.05.
             EXPECT_FLOAT_EQ(p.m_fPulseWidth, 0.075f);
             EXPECT_FLOAT_EQ(p.m_fSampleWidth, 0.0375f);
             EXPECT_FLOAT_EQ(p.m_fPulsePeriod, 0.15f);
         }, {}, 437},
        {"electrode 8 potential keeps its digits, electrode 2 is rounded", TECH_CV, nullptr,
         [](auto& d) { d.Edit("m_fStepE[7]", 0.12345).Edit("m_fStepE[1]", 0.12345); },
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fStepE[7], 0.12345f);
             EXPECT_FLOAT_EQ(p.m_fStepE[1], 0.123f);
         }},
        {"SSF and STEP keep the electrode potentials from element 7", TECH_STEP, nullptr,
         [](auto& d) { d.Edit("m_fStepE[7]", 0.2).Edit("m_fStepSampleInterval", 0.002); },
         [](auto& p) {
             EXPECT_FLOAT_EQ(p.m_fStepE[7], 0.2f);
             EXPECT_FLOAT_EQ(p.m_fStepSampleInterval, 0.002f);
         }, {}, 445},
        {"Init E -0.0005", TECH_OCPT, [](auto& p) { p.m_fInitE = -0.0005f; p.m_fHighE = -1; p.m_fLowE = 1; },
         nullptr,
         [](auto& p) {
             // Half a step rounds away from zero, to -0.001. The limits were handed in reversed,
             // and High E comes back as the larger one.
             EXPECT_FLOAT_EQ(p.m_fInitE, -0.001f);
             EXPECT_FLOAT_EQ(p.m_fHighE, 1.0f);
         }, {}, 341},
    });
    // clang-format on
}

TEST(Series01, SnapOnEveryChannel)
{
    // This local type hides the Snap of the test namespace that the using directive makes visible.
    struct Snap {
        float value;
        float expected;
        int index;
    };
    // 0.0005 still belongs to the lower decade, 0.00051 to the upper one; 2.0 is held at the top
    // of the scale, and 1e-10 is below every step and changes nothing.
    const Snap snaps[] = {
        {0.0005f, 1e-4f, 1}, {0.00051f, 1e-3f, 0}, {2.0f, 1e-3f, 0}, {1e-10f, 1e-10f, 5}};
    for (const Snap& s : snaps) {
        SCOPED_TRACE(s.value);
        CTechParamsSeries01 p;
        // The index starts at 5, which no snapped row expects, so an untouched index can be told
        // from a written one.
        p.m_nSensIndex[0] = p.m_nSensIndex[7] = 5;
        p.m_fSensitivity[0] = p.m_fSensitivity[7] = s.value;
        p.SnapSensitivity();
        // The first and the eighth electrode have separate methods, so both are run on the same
        // value and must agree.
        p.SnapSensitivity8();
        for (int ch : {0, 7}) {
            EXPECT_FLOAT_EQ(p.m_fSensitivity[ch], s.expected);
            EXPECT_EQ(p.m_nSensIndex[ch], s.index);
        }
    }
}
