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
}

TEST(ReadingPlan, RunsAreRefusedExactlyWhenTheirOwnPlanTakesNoReadingOrNeverEnds)
{
    struct Case {
        const char* what;
        int technique;
        std::function<void(CRunEngine&)> change;
        const char* refusal; // nullptr: the run goes ahead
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
        EXPECT_EQ(e.CheckRunEnds(), c.refusal ? RUNERR_PARAMETER_RANGE : 0);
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
    const int kHeldByTable[] = {
        TECH_CV,   TECH_LSV,  TECH_SCV, TECH_TAFEL,  TECH_CA,   TECH_CC,    TECH_DPV,
        TECH_NPV,  TECH_SWV,  TECH_ACV, TECH_SHACV,  TECH_BE,   TECH_HMV,   TECH_IMP,
        TECH_PSA,  TECH_IMPT, TECH_DPA, TECH_TPA,    TECH_DDPA, TECH_CPCR,  TECH_DNPV,
        TECH_SECM, TECH_PAC,  TECH_PSC, TECH_SSF,    TECH_STEP, TECH_ISTEP, TECH_IPAD,
        TECH_SPC,  TECH_SWG,  TECH_ECN, TECH_SISECM, TECH_LVDT, TECH_ZCCC};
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
