// Values typed into a technique's parameter dialog, reached through Setup > Technique... on
// the X server's screen: where the record's rules make the run use another value, OK says
// which, with the value the run will use and the one typed; values the rules keep close the
// dialog without a word, a sensitivity chosen from a list is the one the run measures at, and
// a sample interval raised on OK is the one the run keeps.
#include "DialogInput.h"
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "document/TechniqueId.h"

#include <QComboBox>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using vnk::test::GuiSession;

using Entries = std::vector<std::pair<int, std::string>>;

struct EnteredCase {
    const char* name;
    const char* entry; // chooser entry
    int technique;
    Entries typed;
    std::vector<std::string> boxes; // what OK says
};

void PrintTo(const EnteredCase& c, std::ostream* os) { *os << c.name; }

class EnteredValues : public vnk::test::ScreenTest,
                      public ::testing::WithParamInterface<EnteredCase> {};

TEST_P(EnteredValues, AreKeptOrTheChangeIsSaid)
{
    const EnteredCase& c = GetParam();
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(s.ChooseTechniqueTyping(c.entry, c.typed), "");
    EXPECT_EQ(s.Doc().m_nTechnique, c.technique);
    EXPECT_EQ(s.Boxes().Texts(), c.boxes);
}

const char* const kSaid = "The run will use these values in place of those entered:\n\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Techniques, EnteredValues,
    ::testing::Values(
        // Above 10 Hz a point takes at least 2 s; at 1 Hz the 3 cycles take 3 s.
        EnteredCase{"ImpedanceTimeAbove10Hz", "IMPT - ", TECH_IMPT,
                    {{157, "100"}, {156, "1"}},
                    {std::string(kSaid) + "Sample Interval (sec): 2 (entered 1)"}},
        EnteredCase{"ImpedanceTimeAt1Hz", "IMPT - ", TECH_IMPT,
                    {{157, "1"}, {465, "3"}, {156, "2"}},
                    {std::string(kSaid) + "Sample Interval (sec): 3 (entered 2)"}},
        EnteredCase{"ImpedanceTimeKept", "IMPT - ", TECH_IMPT,
                    {{157, "100"}, {156, "5"}}, {}},
        // Two pulses and 10 ms do not fit the 0.2 s period: each becomes a third of it.
        EnteredCase{"DoublePulseWiderThanThePeriod", "DNPV - ", TECH_DNPV,
                    {{156, "0.2"}, {157, "0.2"}, {540, "0.05"}},
                    {std::string(kSaid) + "1st Pulse Width (sec): 0.0666667 (entered 0.2)\n"
                                          "2nd Pulse Width (sec): 0.0666667 (entered 0.05)"}},
        EnteredCase{"DoublePulseKept", "DNPV - ", TECH_DNPV,
                    {{156, "0.2"}, {157, "0.05"}, {540, "0.05"}}, {}}),
    [](const ::testing::TestParamInfo<EnteredCase>& i) { return std::string(i.param.name); });
// clang-format on

} // namespace

namespace {

// Impedance versus time with the sensitivity chosen by hand: the run measures at the
// sensitivity the list shows, and its status line says so.
class ChosenSensitivity : public vnk::test::ScreenTest {};

TEST_F(ChosenSensitivity, IsTheOneAnImpedanceTimeRunMeasuresAt)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(s.ChooseTechniqueWith("IMPT - ",
                                    [](QWidget& w) {
                                        vnk::test::Type(w, 157, "100");
                                        vnk::test::Type(w, 156, "2");
                                        vnk::test::Type(w, 158, "4");
                                        vnk::test::Type(w, 139, "0");
                                        auto* list = vnk::test::Control<QComboBox>(w, 321);
                                        ASSERT_NE(list, nullptr);
                                        list->setCurrentIndex(list->findText("1.e-005"));
                                    }),
              "");
    vnk::test::EngineWatch watch;
    std::string status;
    double scale = 0;
    ASSERT_TRUE(s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || e->m_nPoints == 0 || !status.empty()) return;
            status = e->m_szStatus;
            scale = e->m_fCurrentScale;
        },
        60000));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_DOUBLE_EQ(float(scale), 1e-5f);
    EXPECT_NE(status.find("ManuSens=1e-05"), std::string::npos) << status;
}

} // namespace

namespace {

// Impedance versus time at 1000 Hz with 1 s typed: OK says 2 s, and the run keeps that pace.
// Point n (n >= 1) is due half a second before n x 2 s and is stamped with the whole seconds
// passed when its measurement ends, so never below 2n - 1; the first is due at once and is
// stamped when its range search and record are done. Run Time 6 s: points are due at 0, 1.5,
// 3.5 and 5.5 s, and the one due at 7.5 s lies past the run's end (7 whole seconds > 6).
class RaisedSampleInterval : public vnk::test::ScreenTest {};

TEST_F(RaisedSampleInterval, IsThePaceOfTheImpedanceTimeRun)
{
    GuiSession s({"--resistor", "1000", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    ASSERT_EQ(
        s.ChooseTechniqueTyping("IMPT - ", {{157, "1000"}, {156, "1"}, {158, "6"}, {139, "0"}}),
        "");
    ASSERT_EQ(s.Boxes().Texts(), std::vector<std::string>{std::string(kSaid) +
                                                          "Sample Interval (sec): 2 (entered 1)"});
    s.Boxes().Clear();
    ASSERT_TRUE(s.RunExperiment([] {}, 60000));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    const CRoDoc& d = s.Doc();
    EXPECT_EQ(d.m_fSampleInterval, 2.0f);
    ASSERT_GE(d.m_nDataPoints, 3);
    EXPECT_LE(d.m_nDataPoints, 4);
    for (int n = 0; n < d.m_nDataPoints; ++n) {
        EXPECT_EQ(d.m_pfDataX[n], std::trunc(d.m_pfDataX[n])) << n;
        if (n == 0) continue;
        EXPECT_GE(d.m_pfDataX[n], float(2 * n - 1)) << n;
        EXPECT_GE(d.m_pfDataX[n], d.m_pfDataX[n - 1]) << n;
    }
}

} // namespace
