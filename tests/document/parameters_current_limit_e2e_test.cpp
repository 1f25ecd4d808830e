// Setup > Parameters... against vnk-instrument: a current of 0.2501 A or more in the
// constant-current techniques asks the instrument for a current booster; without one every
// tested current above 0.25 A is limited to 0.25 A with its sign, and warning 10 is shown.
#include "document/CRoDoc.h"
#include "document/ui/CTechniqueDlg.h"
#include "link/InstrumentProtocol.h"
#include "support/DocumentFixture.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ParametersOnInstrument = vnk::test::DocumentOnInstrument;

const char kBoosterWarning[] = "Current can not exceed 0.25A without Amp Booster.";

// The currents a case sets or expects. The twelve step currents are split over two arrays: step
// holds steps 1 to 6 and sweepStart steps 7 to 12.
struct Currents {
    float cathodic = 0, anodic = 0;
    float step[6] = {}, sweepStart[6] = {};
};

// Writes all fourteen values, zeros included, so nothing a case leaves out keeps an older value.
// The step currents live in document fields whose names speak of potentials.
void Put(CRoDoc& d, const Currents& c)
{
    d.m_fCurrent = c.cathodic;
    d.m_fAnodicCurrent = c.anodic;
    for (int i = 0; i < 6; ++i) {
        d.m_afStepE[i] = c.step[i];
        d.m_afSweepStartE[i] = c.sweepStart[i];
    }
}

// Test and limit are different numbers. A current of 0.25009 A alone passes unchanged, but once
// 0.3 A triggers the test, -0.25005 A beside it is cut to -0.25 A as well. For ISTEP the value
// 0.2501 itself does not trigger, while for CP it does.
TEST_F(ParametersOnInstrument, CurrentLimitTable)
{
    struct Case {
        const char* name;
        int technique;
        std::vector<std::string> instrument; // its options: "--accessory 3" is a booster
        // The accessory code the document holds before the dialog; 3 means a booster is already
        // known, which saves the query.
        int32_t accessoryBefore;
        Currents in;
        Currents out;
        // Accessory queries expected on the line: at most one, even when two currents are too
        // large.
        int queries;
        bool warned;
    };
    // Builds a set with one step current and zeros elsewhere. Index 2 is step 3 with sweep false
    // and step 9 with sweep true.
    auto istep = [](int index, float value, bool sweep) {
        Currents c;
        (sweep ? c.sweepStart : c.step)[index] = value;
        return c;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"CP cathodic 0.3, anodic -0.1", TECH_CP, {}, 0, {0.3f, -0.1f}, {0.25f, -0.1f}, 1, true},
        {"CP both past 0.25 once one reaches the test: the other by its sign",
         TECH_CP, {}, 0, {0.3f, -0.25005f}, {0.25f, -0.25f}, 1, true},
        {"CP exactly 0.2501 reaches the test", TECH_CP, {}, 0, {-0.2501f, 0}, {-0.25f, 0}, 1,
         true},
        {"CP 0.25009 stays below the test", TECH_CP, {}, 0, {0.25009f, -0.25009f},
         {0.25009f, -0.25009f}, 0, false},
        {"CPCR anodic -0.4 keeps its sign", TECH_CPCR, {}, 0, {0.1f, -0.4f}, {0.1f, -0.25f}, 1,
         true},
        {"PSA cathodic 0.3", TECH_PSA, {}, 0, {0.3f, 0}, {0.25f, 0}, 1, true},
        {"PSA tests no anodic current", TECH_PSA, {}, 0, {0.1f, 0.4f}, {0.1f, 0.4f}, 0, false},
        {"ISTEP step 9 at -0.5", TECH_ISTEP, {}, 0, istep(2, -0.5f, true),
         istep(2, -0.25f, true), 1, true},
        {"ISTEP step 3 at 0.3", TECH_ISTEP, {}, 0, istep(2, 0.3f, false),
         istep(2, 0.25f, false), 1, true},
        {"ISTEP exactly 0.2501 is not above the test", TECH_ISTEP, {}, 0,
         istep(5, 0.2501f, true), istep(5, 0.2501f, true), 0, false},
        {"a booster answers: nothing changes", TECH_CP, {"--accessory", "3"}, 0, {0.3f, -0.4f},
         {0.3f, -0.4f}, 1, false},
        {"a booster known: no query", TECH_CP, {}, 3, {0.3f, -0.4f}, {0.3f, -0.4f}, 0, false},
        {"another technique: no test", TECH_CV, {}, 0, {0.4f, -0.4f}, {0.4f, -0.4f}, 0, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnPort(c.instrument);
        g_bRunNow = 0;
        doc->m_nTechnique = c.technique;
        doc->m_nAccessoryCode = c.accessoryBefore;
        Put(*doc, c.in);
        // Drops anything recorded while connecting, so the texts below come from OnParameters
        // alone.
        boxes.Clear();
        doc->OnParameters();
        EXPECT_EQ(FrameCount(kCmdAccessoryQuery), c.queries);
        EXPECT_FLOAT_EQ(doc->m_fCurrent, c.out.cathodic);
        EXPECT_FLOAT_EQ(doc->m_fAnodicCurrent, c.out.anodic);
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(doc->m_afStepE[i], c.out.step[i]) << "step " << i + 1;
            EXPECT_FLOAT_EQ(doc->m_afSweepStartE[i], c.out.sweepStart[i]) << "step " << i + 7;
        }
        EXPECT_EQ(boxes.Texts(), c.warned ? std::vector<std::string>{kBoosterWarning}
                                          : std::vector<std::string>{});
        // In this table a list of two options is always the booster's, so its size is enough to
        // tell. A case with another pair of options would need a different test here.
        const bool booster = c.instrument.size() == 2 || c.accessoryBefore == 3;
        // The code must become 3 when a booster answers and must not when none does.
        EXPECT_EQ(doc->m_nAccessoryCode == 3, booster);
    }
}

} // namespace
