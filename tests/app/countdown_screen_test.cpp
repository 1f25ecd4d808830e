// The remaining time a run shows on the screen against vnk-instrument: each run counts down
// from its own estimate, also when the run before it was stopped early, and an impedance run's
// estimate holds near the time the run really takes.
#include "EngineWatch.h"
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "link/PortOpen.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using vnk::test::EngineWatch;
using vnk::test::GuiSession;

class CountdownOnScreen : public vnk::test::ScreenTest {};

// The first remaining time a run draws ("%.1fs remaining"); the run is stopped once drawn.
float FirstRemainingShown(GuiSession& s, EngineWatch& watch)
{
    float shown = -1;
    s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || shown >= 0 || !(e->m_fRemainingShown < 1e5f)) return;
            shown = e->m_fRemainingShown;
            s.Command(ID_STOP_RUN);
        },
        120000);
    return shown;
}

TEST_F(CountdownOnScreen, RunAfterAStoppedOneCountsDownItsOwnSegments)
{
    GuiSession s({"--redox", "--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    // A new emulator has never streamed: the first run starts with a plain handshake (the
    // clearing one of a newly opened port is not what this test is about).
    SetPortStreamUnchecked(false);
    // 0 V up to 0.5 V (5 s at 0.1 V/s), then three segments of 1 V (10 s each): 35 s.
    vnk::test::CvSettings cv;
    cv.segments = "4";
    ASSERT_EQ(s.ChooseCv(cv), "");
    const float full = 35;
    EngineWatch watch;
    const float first = FirstRemainingShown(s, watch); // stopped in its first segment
    ASSERT_GE(first, 0) << "the first run showed no remaining time";
    EXPECT_GT(first, 0.75f * full);
    const float second = FirstRemainingShown(s, watch);
    ASSERT_GE(second, 0) << "the second run showed no remaining time";
    EXPECT_GT(second, 0.75f * full) << "the second run took the stopped one's segment count";
    EXPECT_LE(second, full + 0.1f);
}

// An impedance spectrum from 10 kHz to 10 Hz at four points a decade (one cycle each, the
// line at 115200 baud) in each measurement mode: the time left it shows first is its own
// estimate, however the engine was left; that first time is within a quarter of the time the
// run then takes and no later one is more than twice the time really left.
struct ImpedanceMode {
    const char* name;
    int mode;        // 0 FT, 1 single frequency, 2 galvanostatic
    double estimate; // s, the mode's run-time estimate worked by hand
};

// FT: 4 s, then 12 s (1 to 10 kHz), 24 s (100 Hz to 1 kHz) and 16 / 12 s for each of the four
// points from 10 to 100 Hz. Single frequency: 4 points at 2.0833 s, 22 / 12 s and 17 / 12 s.
// Galvanostatic: 4 points at 3 s, 3.9167 s and 2.5 s.
const ImpedanceMode kModes[] = {
    {"FT", 0, 4 + 12 + 24 + 4 * 16 / 12.0},
    {"SingleFreq", 1, 4 * (2.0833333 + 22 / 12.0 + 17 / 12.0)},
    {"Galvanostatic", 2, 4 * (3 + 3.9166667 + 2.5)},
};

class ImpedanceCountdown : public CountdownOnScreen,
                           public ::testing::WithParamInterface<ImpedanceMode> {};

// Runs the impedance run the document is set up for; the time left it shows first is the
// estimate (less at most the time since the run was started), within a quarter of the time
// the run then takes, and no later one is more than twice the time really left.
void ExpectCountdownNearTheRunsTime(GuiSession& s, double estimate)
{
    EngineWatch watch;
    struct Shown {
        double at, left;
    };
    std::vector<Shown> shown;
    QElapsedTimer clock;
    clock.start();
    float last = -1;
    ASSERT_TRUE(s.RunExperiment(
        [&] {
            const CRunEngine* e = watch.Engine();
            if (!e || !(e->m_fRemainingShown < 1e5f) || e->m_fRemainingShown == last) return;
            last = e->m_fRemainingShown;
            shown.push_back({clock.elapsed() / 1000.0, double(last)});
        },
        300000))
        << "the run did not end within 300 s";
    const double end = clock.elapsed() / 1000.0;
    ASSERT_FALSE(shown.empty()) << "no time left was shown";
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    const double real = end - shown.front().at;
    std::string seen;
    for (const Shown& v : shown) {
        char text[48];
        std::snprintf(text, sizeof text, " %.1f@%.1f", v.left, v.at);
        seen += text;
    }
    const Shown& first = shown.front();
    EXPECT_LE(first.left, estimate + 0.1) << "shown (s left @ s):" << seen;
    EXPECT_GE(first.left, estimate - first.at - 0.5) << "shown (s left @ s):" << seen;
    EXPECT_NEAR(shown.front().left, real, 0.25 * real) << "shown (s left @ s):" << seen;
    for (const Shown& v : shown) {
        if (v.left <= 2 * (end - v.at) + 1) continue;
        ADD_FAILURE() << v.left << " s left shown at " << v.at << " s of a run that ended at "
                      << end << " s; shown:" << seen;
        break;
    }
}

TEST_P(ImpedanceCountdown, CountsDownFromItsOwnEstimate)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "1"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    SetPortStreamUnchecked(false);
    vnk::test::ChooseImpedance(s, GetParam().mode);
    ExpectCountdownNearTheRunsTime(s, GetParam().estimate);
}

std::string ModeName(const ::testing::TestParamInfo<ImpedanceMode>& i) { return i.param.name; }
INSTANTIATE_TEST_SUITE_P(Modes, ImpedanceCountdown, ::testing::ValuesIn(kModes), ModeName);

// Frequency by frequency on the emulated couple held at its formal potential and on the
// Randles cell, the sensitivity chosen automatically or set by hand in every band: the same
// grid's estimate holds, whatever the cell's impedance asks of the sensitivity.
struct CellCountdown {
    const char* name;
    std::vector<std::string> cell;
    const char* initE;
    int manualIndex; // 0: automatic; k: sensitivity index k - 1 in every band
};

const CellCountdown kCellRuns[] = {
    {"CoupleAutoSens", {"--redox", "--conc", "2.5e-7"}, "0.2", 0},
    {"CoupleManual", {"--redox", "--conc", "2.5e-7"}, "0.2", 4}, // 1e-4 A/V
    {"RandlesManual", {"--randles", "100,1000,1e-6"}, "0", 4},
};

class ImpedanceCountdownOnCells : public CountdownOnScreen,
                                  public ::testing::WithParamInterface<CellCountdown> {};

TEST_P(ImpedanceCountdownOnCells, CountsDownFromTheGridsEstimate)
{
    std::vector<std::string> args = GetParam().cell;
    args.insert(args.end(), {"--speed", "1"});
    GuiSession s(args);
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    SetPortStreamUnchecked(false);
    vnk::test::ChooseImpedance(s, 1, GetParam().initE);
    for (int32_t& index : s.Doc().m_anBandSensIndex) index = GetParam().manualIndex;
    ExpectCountdownNearTheRunsTime(s, kModes[1].estimate);
}

std::string CellRunName(const ::testing::TestParamInfo<CellCountdown>& i) { return i.param.name; }
INSTANTIATE_TEST_SUITE_P(Cells, ImpedanceCountdownOnCells, ::testing::ValuesIn(kCellRuns),
                         CellRunName);

} // namespace
