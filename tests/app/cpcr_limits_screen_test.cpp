// Chronopotentiometry with a current ramp on the couple's reduced form, chosen and run through
// the menus: a cathodic ramp finds nothing to reduce, and the potential is beyond Low E Limit
// at the first reading. The run says so instead of ending with no point and no word; a ramp
// the solution carries ends at its limit as before, silently, with its points.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using vnk::test::GuiSession;

class CurrentRampLimits : public vnk::test::ScreenTest {};

TEST_F(CurrentRampLimits, ARunEndedAtItsFirstReadingSaysSo)
{
    struct Case {
        const char* name;
        const char* initial;
        const char* final;
        const char* rate; // A/s
        bool stored;      // points before the limit
    };
    // 100 uA drives the 1 uF double layer by 100 V/s: past -1 V within the first 0.1 s. An
    // anodic ramp oxidises the reduced form and ends at High E after its points.
    const Case cases[] = {{"cathodic", "1e-4", "1e-3", "1e-4", false},
                          {"anodic", "-1e-6", "-1e-4", "1e-5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiSession s({"--redox", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(s));
        ASSERT_EQ(s.ChooseTechniqueTyping(
                      "CPCR - ", {{138, "0.1"}, {449, c.initial}, {450, c.final}, {137, c.rate}}),
                  "");
        CRoDoc& d = s.Doc();
        ASSERT_EQ(d.m_nTechnique, TECH_CPCR);
        s.Boxes().Clear();
        ASSERT_TRUE(s.RunExperiment({}, 60000));
        const std::vector<std::string> told = s.Boxes().Texts();
        vnk::test::Settle(300);
        // The window goes by its data: a run's, or the empty window's when none came.
        const std::string title = s.DocumentWindow()->windowTitle().toStdString();
        if (c.stored) {
            EXPECT_GT(d.m_nDataPoints, 10);
            EXPECT_TRUE(told.empty()) << told.front();
            EXPECT_EQ(title, "Run Unsaved");
            continue;
        }
        EXPECT_EQ(d.m_nDataPoints, 0);
        EXPECT_EQ(title, "Empty");
        EXPECT_EQ(d.m_bDataSaved, 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].rfind("The run ended at its first reading: the potential, ", 0), 0u)
            << told[0];
        EXPECT_NE(told[0].find("V, was beyond the Low E Limit (-1 V), so no point was stored."),
                  std::string::npos)
            << told[0];
    }
}

} // namespace
