// The runs that hold no potential of their own (chronopotentiometry, the open-circuit
// potential, potentiometric stripping) on vnk-instrument, with the cell kept on between runs:
// their pre-run phase connects the cell at the potentials the user entered for it
// (preconditioning levels, the deposition), and once it is over the run goes on under current
// control or at open circuit. Without a pre-run phase such a run takes a kept-on cell to the
// dummy before it sets its words to 0 V; after one it does the same, so the connected cell
// carries nothing between the phase's last potential and the run proper. The instrument's
// CELL lines give the potential the setting words hold on the working electrode after every
// frame (those under the galvanostat hold a current and are not potentials).
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kTolerance = 0.001; // the bias converter's step is 0.3 mV

using vnk::test::CellOutsideAsked;
using vnk::test::CellPoint;
using vnk::test::TraceEntry;

// The CELL lines from entry `from` on, those of the galvanostat left out.
std::vector<CellPoint> PotentialPoints(const std::vector<TraceEntry>& trace, size_t from)
{
    std::vector<CellPoint> out;
    for (size_t k = from; k < trace.size(); ++k) {
        const TraceEntry& t = trace[k];
        if (t.kind != "CELL" || t.Has("galvanostat")) continue;
        out.push_back({t.ms, t.Int("on") == 1, std::strtod(t.Field("e").c_str(), nullptr)});
    }
    return out;
}

void Precondition(CRunEngine& e)
{
    e.m_bPrecondition = 1;
    const float level[3] = {0.2f, 0.1f, 0.25f};
    for (int k = 0; k < 3; ++k) e.m_fPrecondE[k] = level[k], e.m_fPrecondT[k] = 0.1f;
}

struct NoPotentialCase {
    const char* name;
    std::function<void(CRunEngine&)> configure;
    std::vector<double> asked; // from the i-t's 0 V on, in turn
};

class RunsThatHoldNoPotential : public vnk::test::InstrumentTest {
protected:
    RunResult Run(int technique, bool openPort, const std::function<void(CRunEngine&)>& configure)
    {
        g_bStopRequest = 0;
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0;
            e.m_nTechnique = technique;
            e.m_fInitE = 0;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_fRunTime = 0.3f;
            e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
            if (configure) configure(e);
            e.m_bCellOnBetweenRuns = 1;
            if (openPort) e.m_link.OpenPort();
        });
    }
};

TEST_F(RunsThatHoldNoPotential, AfterTheirPreRunPhaseAKeptOnCellCarriesOnlyItsPotentials)
{
    // Worked by hand: the i-t leaves the cell connected at 0 V; the phase takes it to each of
    // its levels in turn, and the run proper needs no potential after the last one.
    // clang-format off
    const NoPotentialCase cases[] = {
        {"CP preconditioned at 0.2, 0.1, 0.25 V", [](CRunEngine& e) {
             vnk::test::RedoxCpParameters(e);
             vnk::test::HoldingCpSegments(e, 1, 0, 0);
             Precondition(e);
         }, {0, 0.2, 0.1, 0.25}},
        {"OCP-t preconditioned at 0.2, 0.1, 0.25 V, with a quiet time", [](CRunEngine& e) {
             e.m_nTechnique = TECH_OCPT;
             e.m_fHighE = 5, e.m_fLowE = -5;
             e.m_fQuietTime = 0.1f;
             Precondition(e);
         }, {0, 0.2, 0.1, 0.25}},
        {"PSA deposited at -0.3 V", [](CRunEngine& e) {
             e.m_nTechnique = TECH_PSA;
             e.m_fDepositionE = -0.3f, e.m_fDepositionTime = 0.2f;
             e.m_fFinalE = 0.3f;
             e.m_fCathodicCurrent = 1e-5f;
             e.m_fSampleInterval = 0.01f;
         }, {0, -0.3}},
    };
    // clang-format on
    for (const NoPotentialCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartCell();
        const RunResult held = Run(TECH_IT, true, nullptr);
        ASSERT_EQ(held.runError, 0);
        const size_t mark = instrument->Trace().size();
        const RunResult r = Run(TECH_CP, false, c.configure);
        EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
        EXPECT_EQ(r.stopped, 0) << ::testing::PrintToString(boxes.Texts());
        EXPECT_GT(r.points, 0);
        size_t reached = 0;
        const std::string outside = CellOutsideAsked(PotentialPoints(instrument->Trace(), mark),
                                                     c.asked, kTolerance, reached);
        EXPECT_EQ(reached + 1, c.asked.size()) << "not every potential entered was reached";
        EXPECT_TRUE(outside.empty()) << "the connected cell carried" << outside;
        TearDown();
    }
}

} // namespace
