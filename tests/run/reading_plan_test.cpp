// The check before a run asks the procedure's own plan of readings: a run is refused when that
// plan takes no reading or never ends, and only then, with the field's dialog range. The cases
// are worked by hand from the run's rules: a fast run (interval below 0.33 ms at either link)
// takes trunc(Run Time / interval + 0.01) readings; a streamed run ends before the reading
// at k intervals when k intervals exceed Run Time plus half an interval; impedance - potential
// steps Init E by Incr E toward Final E and ends past it.
#include "run/CRunEngine.h"

#include "run/ReadingPlan.h"
#include "run/RunErrors.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

namespace {

// A run of each technique that ends with readings: a 0.5 V window, 1 s at 1 ms, 16384 points.
void PlannedRunnable(CRunEngine& e, int technique)
{
    e.m_nTechnique = technique;
    e.m_fInitE = 0, e.m_fFinalE = 0.5f, e.m_fHighE = 0.5f, e.m_fLowE = -0.5f;
    e.m_fIncrE = 0.01f;
    e.m_fFrequency = 15;
    e.m_fCycles = e.m_fSegments = 4;
    e.m_fRunTime = 1;
    e.m_fSampleInterval = e.m_fSampleInterval2 = 0.001f;
    e.m_nSamplingPoints = 256;
    e.m_fTolerance = 16384;
    for (float& t : e.m_fStepTime) t = 1;
    e.m_fSweepEndE[0] = 0.5f; // a sweep segment of the sweep-step functions
    // A probe image of 10 x 10 pixels and a line of 10 points, 0.1 s each.
    e.m_fXDistance = e.m_fYDistance = 100;
    e.m_fIncrDist = 10;
    e.m_fIncrTime = 0.1f;
}

TEST(ReadingPlan, RunsAreRefusedExactlyWhenTheirOwnPlanTakesNoReadingOrNeverEnds)
{
    struct Case {
        const char* what;
        int technique;
        std::function<void(CRunEngine&)> change;
        const char* refusal; // nullptr: the run goes ahead
        int error = 0;       // or the run error a refusal without a field gives
    };
    const char* const kItTime = "Run Time (sec)\n\nPlease enter a number between 0.001 and 1e+07.";
    // clang-format off
    const Case cases[] = {
        {"i-t fast, Run Time half an interval: 0 readings", TECH_IT,
         [](CRunEngine& e) { e.m_fSampleInterval = 1e-4f; e.m_fRunTime = 5e-5f; }, kItTime},
        {"i-t fast, Run Time two intervals: 2 readings", TECH_IT,
         [](CRunEngine& e) { e.m_fSampleInterval = 1e-4f; e.m_fRunTime = 2e-4f; }, nullptr},
        {"i-t streamed, Run Time 0.6 interval: the first reading at 0.1 s is within 0.11 s", TECH_IT,
         [](CRunEngine& e) { e.m_fSampleInterval = 0.1f; e.m_fRunTime = 0.06f; }, nullptr},
        {"i-t streamed, Run Time 0.4 interval: 0.1 s is past 0.09 s", TECH_IT,
         [](CRunEngine& e) { e.m_fSampleInterval = 0.1f; e.m_fRunTime = 0.04f; }, kItTime},
        {"OCP-t streamed, Run Time 0.4 interval", TECH_OCPT,
         [](CRunEngine& e) { e.m_fSampleInterval = 0.1f; e.m_fRunTime = 0.04f; },
         "Run Time (sec)\n\nPlease enter a number between 0.001 and 500000."},
        {"i-t with a second channel, Run Time 0 (its table row)", TECH_IT,
         [](CRunEngine& e) { e.m_bI2On = 1; e.m_fRunTime = 0; }, kItTime},
        {"impedance - potential stepping away from Final E", TECH_IMPE,
         [](CRunEngine& e) { e.m_fIncrE = -0.01f; },
         "Incr E (V)\n\nPlease enter a number between 0.001 and 0.25."},
        {"impedance - potential stepping down to a lower Final E", TECH_IMPE,
         [](CRunEngine& e) { e.m_fInitE = 0.5f; e.m_fFinalE = 0; }, nullptr},
        {"impedance - potential with Final E at Init E and no increment: one point", TECH_IMPE,
         [](CRunEngine& e) { e.m_fFinalE = 0; e.m_fIncrE = 0; }, nullptr},
        {"FT AC voltammetry with no data point", TECH_FTACV,
         [](CRunEngine& e) { e.m_fTolerance = 0; },
         "Total Data Points\n\nPlease enter an integer between 8192 and 65536."},
        {"chronopotentiometry of one segment", TECH_CP,
         [](CRunEngine& e) { e.m_fCycles = 1; }, nullptr},
        // Pulse steps from Init E to Final E in whole microvolts: floor(span / Incr E).
        {"DPV with Incr E 0.06 V over 0.05 V: no step", TECH_DPV,
         [](CRunEngine& e) { e.m_fFinalE = 0.05f; e.m_fIncrE = 0.06f; },
         "Incr E (V)\n\nPlease enter a number between 0.001 and 0.05."},
        {"DPV with Incr E equal to its 0.05 V span: one step", TECH_DPV,
         [](CRunEngine& e) { e.m_fFinalE = 0.05f; e.m_fIncrE = 0.05f; }, nullptr},
        {"SWV with Init E at Final E: the window's own error", TECH_SWV,
         [](CRunEngine& e) { e.m_fFinalE = 0; }, nullptr, RUNERR_INIT_FINAL_APART},
        {"SWV at no frequency never ends", TECH_SWV, [](CRunEngine& e) { e.m_fFrequency = 0; },
         "Frequency (Hz)\n\nPlease enter a number between 1 and 100000."},
        // A cyclic sweep ends after trunc(segments) segments; a staircase and the modulation
        // count trunc(n + 0.001).
        {"CV of half a segment", TECH_CV, [](CRunEngine& e) { e.m_fSegments = 0.5f; },
         "Sweep Segments\n\nPlease enter an integer between 1 and 1000000."},
        {"CV at no scan rate", TECH_CV, [](CRunEngine& e) { e.m_fScanRate = 0; },
         "Scan Rate (V/s)\n\nPlease enter a number between 1e-06 and 10000."},
        {"SCV of 0.9995 segments is one", TECH_SCV, [](CRunEngine& e) { e.m_fCycles = 0.9995f; },
         nullptr},
        {"SCV of 0.998 segments is none", TECH_SCV, [](CRunEngine& e) { e.m_fCycles = 0.998f; },
         "Sweep Segments\n\nPlease enter an integer between 1 and 1000."},
        {"SCV with Incr E past its span", TECH_SCV, [](CRunEngine& e) { e.m_fIncrE = 0.6f; },
         "Incr E (V)\n\nPlease enter a number between 0.001 and 0.05."},
        {"HMV of no cycle", TECH_HMV, [](CRunEngine& e) { e.m_fCycles = 0; },
         "Number of cycles\n\nPlease enter an integer between 1 and 10."},
        // Noise is streamed by the clock, as the one-channel i-t is.
        {"noise, Run Time 0.4 interval: 0.1 s is past 0.09 s", TECH_ECN,
         [](CRunEngine& e) { e.m_fSampleInterval = 0.1f; e.m_fRunTime = 0.04f; },
         "Run Time (sec)\n\nPlease enter a number between 10 and 100000."},
        {"noise, Run Time 0.6 interval: 0.1 s is within 0.11 s", TECH_ECN,
         [](CRunEngine& e) { e.m_fSampleInterval = 0.1f; e.m_fRunTime = 0.06f; }, nullptr},
        // A step run takes trunc(steps + 0.001) steps of at least one interval each.
        {"CA of 0.998 steps", TECH_CA, [](CRunEngine& e) { e.m_fCycles = 0.998f; },
         "Number of Steps\n\nPlease enter an integer between 1 and 320."},
        {"CC of 0.9995 steps is one", TECH_CC, [](CRunEngine& e) { e.m_fCycles = 0.9995f; }, nullptr},
        // A pulse amperometry's clock counts cycles of whole microseconds up to half a cycle past
        // its run time: round(cycles) of them, none when a cycle rounds to no time.
        {"DPA of 0.6 cycles of 3 s: the first ends at 3 s, within 3.3 s", TECH_DPA,
         [](CRunEngine& e) { e.m_fCycles = 0.6f; }, nullptr},
        {"DPA of 0.4 cycles: 3 s is past 2.7 s", TECH_DPA,
         [](CRunEngine& e) { e.m_fCycles = 0.4f; },
         "Number of Cycles\n\nPlease enter an integer between 10 and 100000."},
        {"DDPA of six 0.05 us phases: a cycle of no whole microsecond never ends", TECH_DDPA,
         [](CRunEngine& e) { for (int k = 0; k < 6; ++k) e.m_fStepTime[k] = 5e-8f; },
         "Pulse T1 (sec)\n\nPlease enter a number between 0.01 and 32."},
        {"TPA stepping 0.05 V over 0.02 V from Potential 3: 0.4 cycle, none", TECH_TPA,
         [](CRunEngine& e) { e.m_fIncrE = 0.05f; e.m_fFinalE = 0.02f; }, nullptr,
         RUNERR_E3_FINAL_APART},
        {"TPA stepping 0.05 V over 0.03 V: 0.6 cycle, one", TECH_TPA,
         [](CRunEngine& e) { e.m_fIncrE = 0.05f; e.m_fFinalE = 0.03f; }, nullptr},
        // The LVDT run samples trunc(Run Time / Sample Interval + 0.001) times.
        {"LVDT of Run Time 0.4 interval: no sample", TECH_LVDT,
         [](CRunEngine& e) { e.m_fPulsePeriod = 0.1f; e.m_fRunTime = 0.04f; },
         "Run Time (sec)\n\nPlease enter a number between 5 and 10000."},
        {"LVDT of Run Time 0.9995 interval: one sample", TECH_LVDT,
         [](CRunEngine& e) { e.m_fPulsePeriod = 0.1f; e.m_fRunTime = 0.09995f; }, nullptr},
        {"TPA of no increment, 0.4 cycles", TECH_TPA,
         [](CRunEngine& e) { e.m_fIncrE = 0; e.m_fCycles = 0.4f; },
         "Number of Cycles\n\nPlease enter an integer between 10 and 100000."},
        {"sweep-step functions without a segment", TECH_SSF,
         [](CRunEngine& e) { e.m_fSweepEndE[0] = 0.009f; }, nullptr, RUNERR_SSF_NO_SEGMENT},
        // Integrated pulse detection reads once a cycle: trunc(cycles) readings.
        {"IPAD of 0.9995 cycles", TECH_IPAD, [](CRunEngine& e) { e.m_fCycles = 0.9995f; },
         "No. of Cycles\n\nPlease enter an integer between 5 and 65535."},
        {"IPAD of 1.5 cycles: one reading", TECH_IPAD, [](CRunEngine& e) { e.m_fCycles = 1.5f; },
         nullptr},
        {"square wave at no frequency never ends", TECH_SWG,
         [](CRunEngine& e) { e.m_fFrequency = 0; }, nullptr, RUNERR_ZERO_DIVISOR},
        // The probe approach sums trunc(Incr Time / 2 us) conversions at the slow speed (twice
        // that at the fast one), rounded: 0.4 us is 0.2 (0.4) of one, rounded to none.
        {"probe approach at 0.4 us an increment: no conversion a reading", TECH_PAC,
         [](CRunEngine& e) { e.m_fIncrTime = 4e-7f; },
         "Incr Time (s)\n\nPlease enter a number between 0.001 and 0.2."},
        {"probe approach at 2.5 us an increment: one conversion or two", TECH_PAC,
         [](CRunEngine& e) { e.m_fIncrTime = 2.5e-6f; }, nullptr},
        // An image side has trunc(|distance| / increment + 0.001) pixels.
        {"SECM image without an increment", TECH_SECM,
         [](CRunEngine& e) { e.m_fIncrDist = 0; }, nullptr, RUNERR_X_POINTS},
        {"SECM image with a backward increment", TECH_SECM,
         [](CRunEngine& e) { e.m_fIncrDist = -10; }, nullptr, RUNERR_X_POINTS},
        {"SECM image of no Y distance: no line", TECH_SECM,
         [](CRunEngine& e) { e.m_fYDistance = 0; }, nullptr, RUNERR_Y_POINTS},
        {"SECM constant-current image of 9.9999 um at 10 um: one pixel a side", TECH_SECM,
         [](CRunEngine& e) { e.m_nScanMode = 2; e.m_fXDistance = e.m_fYDistance = 9.9999f; },
         nullptr},
        {"SECM at no increment time", TECH_SECM, [](CRunEngine& e) { e.m_fIncrTime = 0; },
         "Incr. Time (s)\n\nPlease enter a number between 0.002 and 60."},
        {"SECM impedance image times its points otherwise", TECH_SECM,
         [](CRunEngine& e) { e.m_nScanMode = 3; e.m_fIncrTime = 0; }, nullptr},
        {"pattern of -100 um in X: 10 pixels", TECH_SPC,
         [](CRunEngine& e) { e.m_fXDistance = -100; }, nullptr},
        {"pattern of 5 um at 10 um: no pixel", TECH_SPC,
         [](CRunEngine& e) { e.m_fXDistance = 5; }, nullptr, RUNERR_X_POINTS},
        // A line scan has trunc(|distance| / increment + 0.001) points.
        {"line scan shorter than its increment", TECH_PSC,
         [](CRunEngine& e) { e.m_fXDistance = -9.9f; }, nullptr, RUNERR_X_POINTS},
        {"line scan at no increment time", TECH_PSC, [](CRunEngine& e) { e.m_fIncrTime = 0; },
         "Incr. Time (s)\n\nPlease enter a number between 0.002 and 60."},
        {"constant-current line scan plans its own points", TECH_PSC,
         [](CRunEngine& e) { e.m_nScanMode = 2; e.m_fIncrTime = 0; e.m_fXDistance = 5; },
         nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRunEngine runnable;
        PlannedRunnable(runnable, c.technique);
        ASSERT_EQ(runnable.CheckRunEnds(), 0) << "the run before the change";
        CRunEngine e;
        PlannedRunnable(e, c.technique);
        c.change(e);
        EXPECT_EQ(e.CheckRunEnds(), c.refusal ? RUNERR_PARAMETER_RANGE : c.error);
        if (c.refusal) {
            EXPECT_EQ(e.m_strRunRefusal, c.refusal);
        }
    }
}

TEST(ReadingPlan, EveryTechniqueWithAProcedurePlansItsReadingsOrIsNamedAsHeldByTheTable)
{
    // The techniques whose procedures do not yet plan their readings where the check can ask:
    // their refusals are the run-ends table's rows. A technique given a procedure joins either
    // the plans or this list, so none passes the check unseen.
    const int kHeldByTable[] = {TECH_BE, TECH_IMP, TECH_PSA, TECH_SISECM, TECH_ZCCC};
    for (int t = 0; t < kTechniqueCount; ++t) {
        SCOPED_TRACE(t);
        const bool held = std::find(std::begin(kHeldByTable), std::end(kHeldByTable), t) !=
                          std::end(kHeldByTable);
        if (!CRunEngine::HasRunProcedure(t)) {
            EXPECT_FALSE(readingplan::Planned(t) || held) << "a technique without a procedure";
            continue;
        }
        EXPECT_NE(readingplan::Planned(t), held) << "planned, or held by the table: one of them";
        if (!readingplan::Planned(t)) continue;
        CRunEngine e;
        PlannedRunnable(e, t);
        const readingplan::Plan plan = readingplan::Of(e);
        EXPECT_TRUE(plan.known && plan.ends && plan.readings >= 1) << "a run that reads";
    }
}

} // namespace
