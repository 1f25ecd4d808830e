// ValidateParameters: rounding, limits, ladders, timing and probe rules, with their warnings.
#include "params/CTechParams.h"

#include "document/TechniqueId.h"
#include "settings/ProcessGlobals.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using vnk::test::PromptRecorder;

namespace {

// Only the technique is set, so a rule under test meets default values in the fields a case leaves
// alone. Changing a default can therefore change the outcome of these tests.
CTechParams BareRecord(int technique)
{
    CTechParams p;
    p.m_nTechnique = technique;
    return p;
}

// One table row: set prepares the record, and field is a pointer to member telling the runner
// which float to read afterwards. Such a pointer can name a scalar field but not an element of an
// array, so array results need a test of their own.
struct ValueCase {
    const char* name;
    int technique;
    std::function<void(CTechParams&)> set;
    float CTechParams::*field;
    float expected;
};

// Gives each row a fresh record and recorder, so no row sees the changes of the one before. It
// also demands that no box appeared, so a rule that corrects with a warning can't be tested
// through this table.
void RunValueCases(const std::vector<ValueCase>& cases)
{
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecorder boxes;
        CTechParams p = BareRecord(c.technique);
        c.set(p);
        p.ValidateParameters();
        // Allows for float rounding, since results such as 0.235 have no exact binary form.
        EXPECT_FLOAT_EQ(p.*(c.field), c.expected);
        EXPECT_TRUE(boxes.Texts().empty());
    }
}

} // namespace

TEST(ValidateParameters, RoundsPotentialsToMillivoltsAndQuietTimeToTenths)
{
    // The helpers return setters that capture v by value, so a setter stays valid after its helper
    // has returned.
    auto initE = [](float v) { return [v](CTechParams& p) { p.m_fInitE = v; }; };
    auto quiet = [](float v) { return [v](CTechParams& p) { p.m_fQuietTime = v; }; };
    // Potentials go to the nearest millivolt on either side of zero: 0.2346 gives 0.235 and
    // -0.2346 gives -0.235. Quiet time goes to tenths, and 1.25, which float holds exactly, ends
    // at 1.2 and not 1.3, so a change in how ties are handled would show here.
    RunValueCases({
        {"0.2346", TECH_LSV, initE(0.2346f), &CTechParams::m_fInitE, 0.235f},
        {"-0.2346", TECH_LSV, initE(-0.2346f), &CTechParams::m_fInitE, -0.235f},
        {"0.2344", TECH_LSV, initE(0.2344f), &CTechParams::m_fInitE, 0.234f},
        {"0.2345 is stored just below the half", TECH_LSV, initE(0.2345f), &CTechParams::m_fInitE,
         0.234f},
        {"final E too", TECH_LSV, [](CTechParams& p) { p.m_fFinalE = -0.0106f; },
         &CTechParams::m_fFinalE, -0.011f},
        {"quiet 1.25", TECH_CV, quiet(1.25f), &CTechParams::m_fQuietTime, 1.2f},
        {"quiet 1.295", TECH_CV, quiet(1.295f), &CTechParams::m_fQuietTime, 1.3f},
    });
}

TEST(ValidateParameters, CyclicVoltammetryLimitsAndPolarity)
{
    // The limits are put in order and widened to take in the initial potential: 0.5 with both
    // limits at 0 gives a high limit of 0.5. At the high limit the scan can only go down, so
    // polarity becomes 0; at the low limit it becomes 1. Strictly between them the entered
    // polarity stands.
    struct Case {
        const char* name;
        float init, high, low, polarity;
        float expHigh, expLow, expPolarity;
    };
    const Case cases[] = {
        {"init above equal limits", 0.5f, 0, 0, 1, 0.5f, 0, 0},
        {"init below equal limits", -0.5f, 0, 0, 0, 0, -0.5f, 1},
        {"inverted limits exchanged", 0.5f, 0.2f, 0.8f, 1, 0.8f, 0.2f, 1},
        {"init at low limit", -0.2f, 0.3f, -0.2f, 0, 0.3f, -0.2f, 1},
        {"init at high limit", 0.3f, 0.3f, -0.2f, 1, 0.3f, -0.2f, 0},
        {"init inside keeps the entered polarity", 0.1f, 0.3f, -0.2f, 1, 0.3f, -0.2f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTechParams p = BareRecord(TECH_CV);
        p.m_fInitE = c.init;
        p.m_fHighE = c.high;
        p.m_fLowE = c.low;
        p.m_fInitPolarity = c.polarity;
        p.ValidateParameters();
        EXPECT_FLOAT_EQ(p.m_fHighE, c.expHigh);
        EXPECT_FLOAT_EQ(p.m_fLowE, c.expLow);
        EXPECT_EQ(p.m_fInitPolarity, c.expPolarity);
    }
}

TEST(ValidateParameters, CyclicVoltammetryDropsAShortLastSegment)
{
    // Polarity 0 starts the scan downward, so segment 1 ends at the low limit of -0.5 and segment
    // 2 runs from there to the final potential. With -0.495 just 5 mV would be left and the
    // segment is dropped; with -0.3 it has 200 mV and stays.
    for (float finalE : {-0.495f, -0.3f}) {
        SCOPED_TRACE(finalE);
        CTechParams p = BareRecord(TECH_CV);
        p.m_bFinalEEnabled = 1;
        p.m_fSegments = p.m_fCycles = 2;
        p.m_fInitE = 0;
        p.m_fHighE = 0.5f;
        p.m_fLowE = -0.5f;
        p.m_fInitPolarity = 0;
        p.m_fFinalE = finalE;
        p.ValidateParameters();
        // -0.49 merely separates the two inputs of this loop; it does not pin down the exact
        // threshold.
        const bool dropped = finalE < -0.49f;
        EXPECT_EQ(p.m_fSegments, dropped ? 1.0f : 2.0f);
        EXPECT_EQ(p.m_fCycles, dropped ? 1.0f : 2.0f);
        // The flag goes off together with the dropped segment, because that segment was the one
        // ending at the final potential.
        EXPECT_EQ(p.m_bFinalEEnabled, dropped ? 0 : 1);
    }
    // A count that is 1 from the start also clears the flag, and the count needs no reduction for
    // that.
    CTechParams one = BareRecord(TECH_CV);
    one.m_bFinalEEnabled = 1;
    one.m_fSegments = 1;
    one.ValidateParameters();
    EXPECT_EQ(one.m_bFinalEEnabled, 0);
}

TEST(ValidateParameters, OtherTechniquesTakeLimitsFromInitAndFinal)
{
    // For these techniques the limits are derived: the larger of initial and final potential
    // becomes the high limit and the smaller the low one. A rising scan, here -0.2 to 0.4, gets
    // polarity 1.
    CTechParams up = BareRecord(TECH_DPV);
    up.m_fInitE = -0.2f;
    up.m_fFinalE = 0.4f;
    up.ValidateParameters();
    EXPECT_FLOAT_EQ(up.m_fHighE, 0.4f);
    EXPECT_FLOAT_EQ(up.m_fLowE, -0.2f);
    EXPECT_EQ(up.m_fInitPolarity, 1.0f);

    CTechParams down = BareRecord(TECH_LSV);
    down.m_fInitE = 0.4f;
    down.m_fFinalE = 0.4f;
    // Entered as 1 so that the overwrite is visible: equal potentials do not count as rising and
    // give 0.
    down.m_fInitPolarity = 1;
    down.ValidateParameters();
    EXPECT_FLOAT_EQ(down.m_fHighE, 0.4f);
    EXPECT_FLOAT_EQ(down.m_fLowE, 0.4f);
    EXPECT_EQ(down.m_fInitPolarity, 0.0f);
}

TEST(ValidateParameters, LaddersAndSteps)
{
    // The scale for sample intervals depends on the technique. CV goes to whole milliseconds,
    // 0.0015 to 0.001 but 0.0016 to 0.002. LSV has finer steps, 3e-6 to 5e-6, and leaves 3e-7 as
    // it is. For i-t the interval is held to a tenth of the run: 5 / 10 = 0.5.
    auto si = [](float v) { return [v](CTechParams& p) { p.m_fSampleInterval = v; }; };
    // Pulse widths are cut down to a step that is coarser for longer pulses: 0.0038 gives 0.0035,
    // 2.345 gives 2.34 and 150.7 gives 150.
    auto width = [](float v) { return [v](CTechParams& p) { p.m_fPulseWidth = v; }; };
    // Increments go down and not to the nearest step: 0.0049 becomes 0.004.
    auto incr = [](float v) { return [v](CTechParams& p) { p.m_fIncrE = v; }; };
    // The IMPT rows at 20 Hz round to whole seconds, with 2.5 going to 2. At 0.5 Hz the measured
    // cycles decide: 3 / 0.5 = 6 s. At frequency 0 that division is impossible, so the interval is
    // kept.
    const auto SI = &CTechParams::m_fSampleInterval;
    const auto PW = &CTechParams::m_fPulseWidth;
    const auto IE = &CTechParams::m_fIncrE;
    // clang-format off
    RunValueCases({
        {"CV si 0.0015", TECH_CV, si(0.0015f), SI, 0.001f},
        {"CV si 0.0016", TECH_CV, si(0.0016f), SI, 0.002f},
        {"CV si 0.0007", TECH_CV, si(0.0007f), SI, 0.001f},
        {"LSV si 0.00015", TECH_LSV, si(0.00015f), SI, 0.0002f},
        {"LSV si 3e-6", TECH_LSV, si(3e-6f), SI, 5e-6f},
        {"LSV si 3e-7 stays", TECH_LSV, si(3e-7f), SI, 3e-7f},
        {"CA pw 0.0038", TECH_CA, width(0.0038f), PW, 0.0035f},
        {"CA pw 0.00337", TECH_CA, width(0.00337f), PW, 0.003f},
        {"CC pw 150.7", TECH_CC, width(150.7f), PW, 150.0f},
        {"CA pw 2.345", TECH_CA, width(2.345f), PW, 2.34f},
        {"SCV incr 0.0003", TECH_SCV, incr(0.0003f), IE, 0.0002f},
        {"SCV incr 0.0007", TECH_SCV, incr(0.0007f), IE, 0.0005f},
        {"SCV incr 0.0025", TECH_SCV, incr(0.0025f), IE, 0.002f},
        {"SWV incr 0.0049", TECH_SWV, incr(0.0049f), IE, 0.004f},
        {"BE si 0.127", TECH_BE, si(0.127f), SI, 0.13f},
        {"i-t si at most a tenth of the run",
         TECH_IT, [](CTechParams& p) { p.m_fRunTime = 5; p.m_fSampleInterval = 1; }, SI, 0.5f},
        {"HMV amplitude at most the rotation rate",
         TECH_HMV, [](CTechParams& p) { p.m_fAmplitude = 500; p.m_fRotationRate = 400; },
         &CTechParams::m_fAmplitude, 400.0f},
        {"IMPT 2.7 s", TECH_IMPT, [](CTechParams& p) { p.m_fFrequency = 20; p.m_fSampleInterval = 2.7f; },
         SI, 3.0f},
        {"IMPT 2.5 s", TECH_IMPT, [](CTechParams& p) { p.m_fFrequency = 20; p.m_fSampleInterval = 2.5f; },
         SI, 2.0f},
        {"IMPT low frequency: the measured cycles", TECH_IMPT,
         [](CTechParams& p) { p.m_fFrequency = 0.5f; p.m_fSampleInterval = 1; p.m_fBandCycles[5] = 3; },
         SI, 6.0f},
        {"IMPT zero frequency keeps the interval", TECH_IMPT,
         [](CTechParams& p) { p.m_fFrequency = 0; p.m_fSampleInterval = 4; }, SI, 4.0f},
    });
    // clang-format on
}

TEST(ValidateParameters, PulseTimingStaysConsistent)
{
    // The period stays as entered and the widths give way: the pulse width is cut to half the
    // period, 0.05 / 2 = 0.025. The sample width of 0.02 still fits and is left alone.
    CTechParams dpv = BareRecord(TECH_DPV);
    dpv.m_fPulseWidth = 0.06f;
    dpv.m_fSampleWidth = 0.02f;
    dpv.m_fPulsePeriod = 0.05f;
    dpv.ValidateParameters();
    EXPECT_FLOAT_EQ(dpv.m_fPulseWidth, 0.025f);
    EXPECT_FLOAT_EQ(dpv.m_fSampleWidth, 0.02f);
    EXPECT_FLOAT_EQ(dpv.m_fPulsePeriod, 0.05f);

    CTechParams npv = BareRecord(TECH_NPV);
    // This pulse width is already half the period, so the sample width is what changes, to half
    // the pulse width: 0.05 / 2 = 0.025.
    npv.m_fPulseWidth = 0.05f;
    npv.m_fSampleWidth = 0.06f;
    npv.m_fPulsePeriod = 0.1f;
    npv.ValidateParameters();
    EXPECT_FLOAT_EQ(npv.m_fSampleWidth, 0.025f);
    EXPECT_FLOAT_EQ(npv.m_fPulsePeriod, 0.1f);

    CTechParams dnpv = BareRecord(TECH_DNPV);
    // Two pulses share the period here, so each is capped at a third of it. The sample width must
    // follow the reduced pulse width, half of 0.1 / 3 being 0.1 / 6; taken from the entered 0.05
    // it would come out as 0.025.
    dnpv.m_fPulseWidth = 0.05f;
    dnpv.m_fPulseWidth2 = 0.05f;
    dnpv.m_fPulsePeriod = 0.1f;
    dnpv.m_fSampleWidth = 0.04f;
    dnpv.ValidateParameters();
    EXPECT_FLOAT_EQ(dnpv.m_fPulseWidth, 0.1f / 3);
    EXPECT_FLOAT_EQ(dnpv.m_fPulseWidth2, 0.1f / 3);
    EXPECT_FLOAT_EQ(dnpv.m_fSampleWidth, 0.1f / 6);

    CTechParams scv = BareRecord(TECH_SCV);
    // For staircase the sample width is limited by the period itself, to half of 0.02.
    scv.m_fPulsePeriod = 0.02f;
    scv.m_fSampleWidth = 0.02f;
    scv.ValidateParameters();
    EXPECT_FLOAT_EQ(scv.m_fSampleWidth, 0.01f);
}

TEST(ValidateParameters, WarningsAreBeepsAndBoxesCaptionedWarning)
{
    // texts lists the boxes in the order they must appear, and an empty list demands silence even
    // where the record is corrected. check looks at the record afterwards; a null one means that
    // the boxes are all that is tested.
    struct Case {
        const char* name;
        int technique;
        std::function<void(CTechParams&)> set;
        std::vector<std::string> texts;
        std::function<void(const CTechParams&)> check;
    };
    // A distance of 1 at an increment of 1 gives too few points: the warning appears and the
    // increment stays 1. In the opposite case, 1000 at an increment of 1, the increment is doubled
    // to 2 without a box.
    const std::string w2 =
        "Minimum 2 points needed for X direction.\nPlease readjust distance or increment.";
    // With both distances at 1, patterned conditioning expects this text after the X one, so a
    // problem in X must not end the check of Y.
    const std::string w3 =
        "Minimum 2 points needed for Y direction.\nPlease readjust distance or increment.";
    // 10 um in 0.002 s is 5000 um/s. At 0.004 s it would still be 2500, while 0.008 s gives 1250,
    // so 0.008 is expected. A pulse duration switches the rule off, and the same 0.002 s is then
    // kept without a box.
    const std::string w19 =
        "(Incrment distance / increment time) should not exceed maximum motor moving "
        "speed (1500um/s). Automatically increase the increment time.";
    // clang-format off
    const Case cases[] = {
        {"FT impedance above 100 kHz", TECH_IMP,
         [](CTechParams& p) { p.m_nImpMode = 0; p.m_fHighFreq = 200000; p.m_fLowFreq = 50000; },
         {"The max freq for FT impedance is 100000 Hz. Automatically changed to 100000 Hz."},
         [](const CTechParams& p) {
             EXPECT_EQ(p.m_fHighFreq, 100000.0f);
             // The low frequency of 50000 comes down to a tenth of the capped high one. Equal
             // frequencies are separated the other way, by raising the high one from 50 to 500.
             EXPECT_EQ(p.m_fLowFreq, 10000.0f);
         }},
        {"galvanostatic impedance above 10 kHz", TECH_IMP,
         [](CTechParams& p) { p.m_nImpMode = 2; p.m_fHighFreq = 1000; p.m_fLowFreq = 20000; },
         {"The max freq for galvanostatic impedance is 10000 Hz. Automatically changed to 10000 Hz."},
         [](const CTechParams& p) {
             // The frequencies were entered in reverse. They are exchanged, and the 20000 that is
             // now the high one is capped at 10000, while 1000 remains as the low one.
             EXPECT_EQ(p.m_fHighFreq, 10000.0f);
             EXPECT_EQ(p.m_fLowFreq, 1000.0f);
         }},
        {"equal impedance frequencies", TECH_IMP,
         [](CTechParams& p) { p.m_nImpMode = 1; p.m_fHighFreq = p.m_fLowFreq = 50; },
         {}, [](const CTechParams& p) { EXPECT_EQ(p.m_fHighFreq, 500.0f); }},
        {"SECM grid widened", TECH_SECM,
         [](CTechParams& p) { p.m_fXDistance = 1000; p.m_fYDistance = -1000; p.m_fIncrDist = 1; p.m_fIncrTime = 1; },
         {}, [](const CTechParams& p) { EXPECT_EQ(p.m_fIncrDist, 2.0f); }},
        {"SECM grid too narrow in X", TECH_SECM,
         [](CTechParams& p) { p.m_fXDistance = 1; p.m_fYDistance = 100; p.m_fIncrDist = 1; p.m_fIncrTime = 1; },
         {w2}, [](const CTechParams& p) { EXPECT_EQ(p.m_fIncrDist, 1.0f); }},
        {"patterned conditioning too narrow in both", TECH_SPC,
         [](CTechParams& p) { p.m_fXDistance = 1; p.m_fYDistance = 1; p.m_fIncrDist = 1; },
         {w2, w3}, nullptr},
        {"SECM too fast", TECH_SECM,
         [](CTechParams& p) { p.m_fXDistance = p.m_fYDistance = 100; p.m_fIncrDist = 10; p.m_fIncrTime = 0.002f; },
         {w19}, [](const CTechParams& p) { EXPECT_FLOAT_EQ(p.m_fIncrTime, 0.008f); }},
        {"pulses switch the speed rule off", TECH_PSC,
         [](CTechParams& p) { p.m_fXDistance = 100; p.m_fIncrDist = 10; p.m_fIncrTime = 0.002f; p.m_fPulseDuration = 1; },
         {}, [](const CTechParams& p) { EXPECT_FLOAT_EQ(p.m_fIncrTime, 0.002f); }},
        {"probe scan of no distance", TECH_PSC,
         [](CTechParams& p) { p.m_fXDistance = 0; p.m_fIncrTime = 1; },
         {"Distance can not be zero.\nPlease readjust distance."},
         [](const CTechParams& p) { EXPECT_EQ(p.m_fXDistance, 1.0f); }},
        {"closed-loop Z scan in constant current", TECH_PSC,
         [](CTechParams& p) { p.m_fXDistance = 5; p.m_nModel = MODEL_SECM_CLOSED_LOOP; p.m_nScanDirection = 2; p.m_nProbeMode = 4; },
         {"No constant current mode for Z scan. Automatically change to Amperometric mode."},
         [](const CTechParams& p) { EXPECT_EQ(p.m_nProbeMode, 0); }},
        {"potentiometric probe with a second channel", TECH_SECM,
         [](CTechParams& p) { p.m_nProbeMode = 1; p.m_bE2On = 1; p.m_bI2On = 1; },
         {"No 2nd channel available for potentiometric mode."},
         [](const CTechParams& p) { EXPECT_EQ(p.m_bE2On + p.m_bI2On, 0); }},
        {"impedance probe with i2", TECH_PSC,
         [](CTechParams& p) { p.m_fXDistance = 5; p.m_nProbeMode = 3; p.m_bI2On = 1; p.m_bE2On = 1; },
         {"No 2nd channel available for impedance mode."},
         [](const CTechParams& p) { EXPECT_EQ(p.m_bE2On, 1); }},
        {"constant-current probe with i2", TECH_SECM,
         [](CTechParams& p) { p.m_nProbeMode = 2; p.m_bI2On = 1; },
         {"No 2nd channel available for constant current mode."}, nullptr},
        {"swap above 6.25 V/s", TECH_CV,
         [](CTechParams& p) { p.m_bSwapElectrodes = 1; p.m_fScanRate = 6.3f; },
         {"Electrode swap works if scan rate is less than 6.25V/s for single channel measurements."},
         [](const CTechParams& p) { EXPECT_EQ(p.m_bSwapElectrodes, 0); }},
        {"swap with a second electrode on is left alone", TECH_LSV,
         [](CTechParams& p) { p.m_bSwapElectrodes = 1; p.m_bE2Scan = 1; p.m_fScanRate = 10; },
         {}, [](const CTechParams& p) { EXPECT_EQ(p.m_bSwapElectrodes, 1); }},
        {"auxiliary recording drops swap and electrode 2", TECH_CV,
         [](CTechParams& p) { p.m_bAuxRecording = 1; p.m_bSwapElectrodes = p.m_bE2On = p.m_bE2DiffScan = 1; p.m_fScanRate = 10; },
         {}, [](const CTechParams& p) { EXPECT_EQ(p.m_bSwapElectrodes + p.m_bE2On + p.m_bE2DiffScan, 0); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecorder boxes;
        CTechParams p = BareRecord(c.technique);
        // Some setters make rules meet on purpose. Auxiliary recording at 10 V/s comes with the
        // swap flag set, yet no swap warning may appear, so the flag has to be cleared before the
        // 6.25 V/s rule looks at it.
        c.set(p);
        p.ValidateParameters();
        EXPECT_EQ(boxes.Texts(), c.texts);
        // One beep goes with each box, so a correction made without a box must not beep either.
        EXPECT_EQ(boxes.Beeps(), int(c.texts.size()));
        for (const auto& r : boxes.Requests()) {
            EXPECT_EQ(r.caption, "Warning");
            EXPECT_EQ(r.type, vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
        }
        // Calling an empty std::function throws, hence the test for the cases that pass nullptr.
        if (c.check) c.check(p);
    }
}

TEST(ValidateParameters, NonPositiveDivisorsSkipTheGridAndSpeedRules)
{
    // One recorder spans both passes, so the check after the loop covers zero and the negative
    // value together.
    PromptRecorder boxes;
    for (float bad : {0.0f, -1.0f}) {
        CTechParams grid = BareRecord(TECH_SECM);
        grid.m_fXDistance = grid.m_fYDistance = 1000;
        // The increment divides the distance in the grid rule, and the increment time divides the
        // increment in the speed rule. Doubling drives a negative value further down, so it could
        // not become usable that way either. Both fields must come back as entered, not replaced
        // by a default.
        grid.m_fIncrDist = bad;
        grid.m_fIncrTime = bad;
        grid.ValidateParameters(); // would loop forever doubling zero
        EXPECT_EQ(grid.m_fIncrDist, bad);
        EXPECT_EQ(grid.m_fIncrTime, bad);
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(ValidateParameters, SpecialStepCyclesFitTheData)
{
    CTechParams p = BareRecord(TECH_SSTEP);
    // More than the data length allows, so the final check on this record sees the cap and not the
    // entered count.
    p.m_fCycles = 1e6f;
    // All six steps start alike with usable times, so each zero expected below can be traced to
    // one of the changes made after the loop.
    for (int i = 0; i < 6; ++i) {
        p.m_fStepTime[i] = 1;
        p.m_fSweepScanRate[i] = 0.002f; // raised to 0.005
    }
    p.m_fStepTime[0] = 0.005f; // below 0.01 s: off
    p.m_fStepTime[3] = 0;      // an odd step without time samples nothing
    p.m_fStepTime[5] = 0.008f; // too short for its sample time
    p.ValidateParameters();
    EXPECT_EQ(p.m_fStepTime[0], 0.0f);
    // Step 0 is off, yet its rate is still raised to the minimum. For the odd steps 3 and 5 the
    // rate is cleared instead.
    EXPECT_FLOAT_EQ(p.m_fSweepScanRate[0], 0.005f);
    EXPECT_EQ(p.m_fSweepScanRate[3], 0.0f);
    EXPECT_EQ(p.m_fStepTime[5], 0.0f);
    EXPECT_EQ(p.m_fSweepScanRate[5], 0.0f);
    // With steps 3 and 5 off, step 1 adds one point per cycle, so the cap is the data length
    // divided by 1.
    EXPECT_EQ(p.m_fCycles, float(g_nDataLength / 1)); // only step 1 samples

    CTechParams none = BareRecord(TECH_SSTEP);
    // Zero points per cycle cannot serve as a divisor, so the cap is skipped and the entered 7
    // must survive.
    none.m_fCycles = 7;
    for (float& t : none.m_fStepTime) t = 0; // nothing samples: the count is 0
    none.ValidateParameters();
    EXPECT_EQ(none.m_fCycles, 7.0f);
}

TEST(ShowWarning, UnknownCodeShowsAnEmptyBox)
{
    PromptRecorder boxes;
    CTechParams p;
    // A code without a text still beeps and raises a box, with an empty message. The known code 1
    // comes last to show that the earlier calls do not disturb it.
    p.ShowWarning(20);
    p.ShowWarning(0);
    p.ShowWarning(1);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"", "",
                                        "Maximum 100 V/s for two channel measurements. "
                                        "Automatically changed to 100 V/s."}));
    EXPECT_EQ(boxes.Beeps(), 3);
}
