// The engine's check of the runs that would take no reading or never end: each technique's
// parameters as its dialog lets them pass, then one time, count or step taken to what a macro
// or a file can give, refused with the field's dialog range or the run's error.
#include "run/CRunEngine.h"

#include "run/RunErrors.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Parameters every technique of the table runs with: a 0.5 V window, 10 ms pulses and steps
// of 1 s, ten cycles, a 1 ms sample interval, a 10 um probe increment every 20 ms.
void Runnable(CRunEngine& e, int technique)
{
    e.m_nTechnique = technique;
    // Final E equals High E here, and Init E lies between High and Low, so techniques that read
    // different pairs of these fields still get a window that is not empty.
    e.m_fInitE = 0, e.m_fFinalE = 0.5f, e.m_fHighE = 0.5f, e.m_fLowE = -0.5f;
    e.m_fIncrE = 0.004f;
    e.m_fScanRate = 0.1f;
    e.m_fFrequency = 15;
    // Ten is the lowest count that DPA and TPA accept, and it lies inside the ranges quoted below
    // for IPAD (5 to 65535), CC (1 to 320) and ISTEP (1 to 10000), so one value serves them all.
    e.m_fCycles = e.m_fSegments = 10;
    e.m_fPulseWidth = e.m_fPulseWidth2 = 0.05f;
    e.m_fSampleWidth = 0.02f;
    // The period leaves room for both pulses of 0.05 s and lies inside the ranges quoted below for
    // NPV, DNPV and SCV.
    e.m_fPulsePeriod = 0.2f;
    // CA and STEP are tested through m_fSampleInterval2 and ISTEP through m_fSampleInterval, so
    // both need a value; 0.001 s is inside all three ranges.
    e.m_fSampleInterval = e.m_fSampleInterval2 = 0.001f;
    for (int i = 0; i < 6; ++i) {
        e.m_fStepE[i] = 0.1f * i;
        // IPAD's Red Time may be at most 1 s, so its steps get 0.2 s. The DPA, DDPA and TPA pulses
        // may last 0.01 to 32 s and take 1 s.
        e.m_fStepTime[i] = technique == TECH_IPAD ? 0.2f : 1;
        e.m_fSweepStartE[i] = 0;
        // This array also serves STEP as step times in seconds, which is why the STEP cases below
        // clear it together with m_fStepTime.
        e.m_fSweepEndE[i] = 0.5f;
        e.m_fSweepRate[i] = 0.1f;
    }
    // Over the distance of 100 set below this makes ten increments. 0.02 s fits both increment
    // time ranges in the table, 0.002 to 60 and the approach curve's 0.001 to 0.2.
    e.m_fIncrDist = 10, e.m_fIncrTime = 0.02f;
    e.m_fXDistance = e.m_fYDistance = 100;
}

// Each case starts from the Runnable parameters and changes as little as it can, so the refusal
// can be put down to that change. The rows marked as a run hold the other side of the rule: a zero
// that the technique can do without must not be refused. Only CheckRunParameters is called; no run
// is started.
TEST(RunEnds, RunsThatWouldTakeNoReadingOrNeverEndAreRefusedByTheEngine)
{
    struct Case {
        const char* what;
        int technique;
        // Edits the engine in place, after Runnable has filled it, so a case states just its
        // difference from the common parameters.
        std::function<void(CRunEngine&)> change;
        // 0 means the run is accepted. RUNERR_PARAMETER_RANGE comes with the text of one field;
        // the other errors concern the run as a whole, such as a scan with no points.
        int error;
        const char* text; // the refusal's text for a field with its range
    };
    const char* const kStepsEmpty = nullptr;
    // clang-format off
    const Case cases[] = {
        {"DPA with every time at 0", TECH_DPA,
         [](CRunEngine& e) { for (float& t : e.m_fStepTime) t = 0; }, RUNERR_PARAMETER_RANGE,
         "Pulse T1 (sec)\n\nPlease enter a number between 0.01 and 32."},
        {"DPA with pulse 2 at 0", TECH_DPA, [](CRunEngine& e) { e.m_fStepTime[2] = 0; },
         RUNERR_PARAMETER_RANGE, "Pulse T2 (sec)\n\nPlease enter a number between 0.01 and 32."},
        {"DPA with no cycle", TECH_DPA, [](CRunEngine& e) { e.m_fCycles = 0; },
         RUNERR_PARAMETER_RANGE, "Number of Cycles\n\nPlease enter an integer between 10 and 100000."},
        {"DPA cleaning time 0 is a run", TECH_DPA, [](CRunEngine& e) { e.m_fStepTime[0] = 0; }, 0, nullptr},
        {"DDPA with pulse 4 at 0", TECH_DDPA, [](CRunEngine& e) { e.m_fStepTime[5] = 0; },
         RUNERR_PARAMETER_RANGE, "Pulse T4 (sec)\n\nPlease enter a number between 0.01 and 32."},
        {"DDPA with a negative pulse 3", TECH_DDPA, [](CRunEngine& e) { e.m_fStepTime[4] = -1; },
         RUNERR_PARAMETER_RANGE, "Pulse T3 (sec)\n\nPlease enter a number between 0.01 and 32."},
        {"TPA with potential 3 of no time", TECH_TPA, [](CRunEngine& e) { e.m_fStepTime[2] = 0; },
         RUNERR_PARAMETER_RANGE, "Duration (s) of Potential 3\n\nPlease enter a number between 0.01 and 32."},
        {"TPA with potentials 1 and 2 of no time is a run", TECH_TPA,
         [](CRunEngine& e) { e.m_fStepTime[0] = e.m_fStepTime[1] = 0; }, 0, nullptr},
        {"TPA with no cycle and no increment", TECH_TPA,
         [](CRunEngine& e) { e.m_fCycles = 0, e.m_fIncrE = 0; }, RUNERR_PARAMETER_RANGE,
         "Number of Cycles\n\nPlease enter an integer between 10 and 100000."},
        {"TPA stepping to Final E needs no cycle count", TECH_TPA,
         [](CRunEngine& e) { e.m_fCycles = 0, e.m_fStepE[2] = 0.1f; }, 0, nullptr},
        {"IPAD with half a cycle", TECH_IPAD, [](CRunEngine& e) { e.m_fCycles = 0.5f; },
         RUNERR_PARAMETER_RANGE, "No. of Cycles\n\nPlease enter an integer between 5 and 65535."},
        {"IPAD with no reduction time", TECH_IPAD, [](CRunEngine& e) { e.m_fStepTime[5] = 0; },
         RUNERR_PARAMETER_RANGE, "Red Time (s)\n\nPlease enter a number between 0.05 and 1."},
        {"DPV with no pulse width", TECH_DPV, [](CRunEngine& e) { e.m_fPulseWidth = 0; },
         RUNERR_PARAMETER_RANGE, "Pulse Width (sec)\n\nPlease enter a number between 0.001 and 10."},
        {"NPV with no period", TECH_NPV, [](CRunEngine& e) { e.m_fPulsePeriod = 0; },
         RUNERR_PARAMETER_RANGE, "Pulse Period (sec)\n\nPlease enter a number between 0.01 and 50."},
        {"DNPV with no period", TECH_DNPV, [](CRunEngine& e) { e.m_fPulsePeriod = 0; },
         RUNERR_PARAMETER_RANGE, "Pulse Period (sec)\n\nPlease enter a number between 0.05 and 50."},
        {"DNPV with no sampling width", TECH_DNPV, [](CRunEngine& e) { e.m_fSampleWidth = 0; },
         RUNERR_PARAMETER_RANGE, "Sampling Width (sec)\n\nPlease enter a number between 0.001 and 0.5."},
        {"SCV with no step period", TECH_SCV, [](CRunEngine& e) { e.m_fPulsePeriod = 0; },
         RUNERR_PARAMETER_RANGE, "Step Period (sec)\n\nPlease enter a number between 0.001 and 2500."},
        {"SWV with no frequency", TECH_SWV, [](CRunEngine& e) { e.m_fFrequency = 0; },
         RUNERR_PARAMETER_RANGE, "Frequency (Hz)\n\nPlease enter a number between 1 and 100000."},
        {"CA with no pulse width", TECH_CA, [](CRunEngine& e) { e.m_fPulseWidth = 0; },
         RUNERR_PARAMETER_RANGE, "Pulse Width (sec)\n\nPlease enter a number between 0.0001 and 1000."},
        {"CA with no sample interval", TECH_CA, [](CRunEngine& e) { e.m_fSampleInterval2 = 0; },
         RUNERR_PARAMETER_RANGE, "Sample Interval (sec)\n\nPlease enter a number between 1e-06 and 10."},
        {"CC with no step", TECH_CC, [](CRunEngine& e) { e.m_fCycles = 0; },
         RUNERR_PARAMETER_RANGE, "Number of Steps\n\nPlease enter an integer between 1 and 320."},
        {"STEP with every step of no time", TECH_STEP,
         [](CRunEngine& e) { for (float& t : e.m_fStepTime) t = 0; for (float& t : e.m_fSweepEndE) t = 0; },
         RUNERR_STEPS_EMPTY, kStepsEmpty},
        {"STEP whose only step is shorter than the interval", TECH_STEP,
         [](CRunEngine& e) {
             // The step times lie in two arrays of six, so both must be cleared before a single
             // step can be the only one.
             for (float& t : e.m_fStepTime) t = 0;
             for (float& t : e.m_fSweepEndE) t = 0;
             // The step lasts a tenth of one interval, 0.001 s against 0.01 s, and so gives no
             // reading. The interval itself is within its range of 0.0001 to 1, so the error is
             // about the steps and not the field.
             e.m_fStepTime[0] = 0.001f, e.m_fSampleInterval2 = 0.01f;
         },
         RUNERR_STEPS_EMPTY, kStepsEmpty},
        {"STEP with only step 12 is a run", TECH_STEP,
         [](CRunEngine& e) {
             for (float& t : e.m_fStepTime) t = 0;
             for (float& t : e.m_fSweepEndE) t = 0;
             // The last entry is step 12. Its 0.5 s holds 500 intervals of 0.001 s, and the eleven
             // empty steps before it do not make the run empty.
             e.m_fSweepEndE[5] = 0.5f;
         },
         0, nullptr},
        {"STEP with no sample interval", TECH_STEP, [](CRunEngine& e) { e.m_fSampleInterval2 = 0; },
         RUNERR_PARAMETER_RANGE, "Smpl Intv (s)\n\nPlease enter a number between 0.0001 and 1."},
        {"ISTEP with no sample interval", TECH_ISTEP, [](CRunEngine& e) { e.m_fSampleInterval = 0; },
         RUNERR_PARAMETER_RANGE, "Smpl Intv (s)\n\nPlease enter a number between 1e-05 and 1."},
        {"ISTEP with no cycle", TECH_ISTEP, [](CRunEngine& e) { e.m_fCycles = 0; },
         RUNERR_PARAMETER_RANGE, "No. of Cycles\n\nPlease enter an integer between 1 and 10000."},
        {"square wave generator with no frequency", TECH_SWG, [](CRunEngine& e) { e.m_fFrequency = 0; },
         RUNERR_ZERO_DIVISOR, nullptr},
        {"probe scan curve with no increment time", TECH_PSC, [](CRunEngine& e) { e.m_fIncrTime = 0; },
         RUNERR_PARAMETER_RANGE, "Incr. Time (s)\n\nPlease enter a number between 0.002 and 60."},
        {"probe scan curve shorter than one increment", TECH_PSC,
         [](CRunEngine& e) { e.m_fXDistance = 5; }, RUNERR_X_POINTS, nullptr},
        {"probe scan curve with no increment", TECH_PSC, [](CRunEngine& e) { e.m_fIncrDist = 0; },
         RUNERR_X_POINTS, nullptr},
        {"probe scan curve backwards is a run", TECH_PSC, [](CRunEngine& e) { e.m_fXDistance = -100; }, 0, nullptr},
        {"SECM image with no increment time", TECH_SECM, [](CRunEngine& e) { e.m_fIncrTime = 0; },
         RUNERR_PARAMETER_RANGE, "Incr. Time (s)\n\nPlease enter a number between 0.002 and 60."},
        {"SECM image with no increment", TECH_SECM, [](CRunEngine& e) { e.m_fIncrDist = 0; },
         RUNERR_X_POINTS, nullptr},
        {"patterned conditioning with no increment", TECH_SPC, [](CRunEngine& e) { e.m_fIncrDist = 0; },
         RUNERR_X_POINTS, nullptr},
        {"approach curve with no increment time", TECH_PAC, [](CRunEngine& e) { e.m_fIncrTime = -0.1f; },
         RUNERR_PARAMETER_RANGE, "Incr Time (s)\n\nPlease enter a number between 0.001 and 0.2."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRunEngine runnable;
        Runnable(runnable, c.technique);
        // Without this check a case could pass because the common parameters were already refused.
        // ASSERT leaves the test at once, so the cases after a failing one are not tried.
        ASSERT_EQ(runnable.CheckRunParameters(), 0) << "the parameters before the change";
        // A second engine keeps anything the first check stored, such as a refusal text, out of
        // the result.
        CRunEngine e;
        Runnable(e, c.technique);
        c.change(e);
        EXPECT_EQ(e.CheckRunParameters(), c.error);
        // A null text means that just the error code is compared. When a dialog range changes, the
        // quoted text must change with it, since the whole string has to match.
        if (c.text) {
            EXPECT_EQ(e.m_strRunRefusal, c.text);
        }
    }
}

} // namespace
