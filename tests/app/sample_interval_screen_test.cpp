// The sample interval typed into a technique's parameter dialog, reached through Setup >
// Technique... on the X server's screen, is the interval the run against vnk-instrument
// samples at, in its first run and in the next one started again with Run Experiment: a
// sweep's interval in volts, a noise run's and a current ramp's in seconds. The current ramp
// runs in a new document and, on the couple's reduced form, ends silently at its Low E
// Limit with every stored potential inside the limits.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <cmath>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using vnk::test::GuiSession;

using Entries = std::vector<std::pair<int, std::string>>;

struct IntervalCase {
    const char* name;
    const char* entry; // chooser entry
    int technique;
    Entries typed;   // the interval's edit first
    double interval; // the interval typed, V or s
};

void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

class EnteredSampleInterval : public vnk::test::ScreenTest,
                              public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(EnteredSampleInterval, IsTheIntervalOfEveryRun)
{
    const IntervalCase& c = GetParam();
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(s.ChooseTechniqueTyping(c.entry, c.typed), "");
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, c.technique);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_TRUE(s.RunExperiment({}, 60000));
        EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
        const int n = d.m_nDataPoints;
        ASSERT_GT(n, 10);
        // Sweeps step by the interval in potential, the others in time.
        EXPECT_NEAR(std::abs(d.m_pfDataX[n / 2 + 1] - d.m_pfDataX[n / 2]), c.interval,
                    c.interval * 1e-3);
        if (c.technique == TECH_CPCR) {
            // 0 to 10 uA at 1 uA/s would take 10 s; the reduced form takes no reduction
            // current, so the potential falls past -1 V well before.
            EXPECT_LT(d.m_pfDataX[n - 1], 9.0);
            for (int i = 0; i < n; ++i) {
                ASSERT_GE(d.m_pfDataY[i], -1.0f) << "point " << i;
                ASSERT_LE(d.m_pfDataY[i], 1.0f) << "point " << i;
            }
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Techniques, EnteredSampleInterval,
    ::testing::Values(
        IntervalCase{"CV", "CV - ", TECH_CV,
                     {{138, "0.004"}, {134, "0"}, {149, "0.1"}, {150, "-0.1"}, {135, "0"}},
                     0.004},
        IntervalCase{"ECN", "ECN - ", TECH_ECN, {{138, "0.2"}, {158, "10"}}, 0.2},
        IntervalCase{"CPCR", "CPCR - ", TECH_CPCR,
                     {{138, "0.05"}, {449, "0"}, {450, "1e-5"}, {137, "1e-6"}}, 0.05}),
    [](const ::testing::TestParamInfo<IntervalCase>& i) { return std::string(i.param.name); });
// clang-format on

} // namespace
