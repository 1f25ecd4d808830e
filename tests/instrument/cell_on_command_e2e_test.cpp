// The program's direct cell-on command (Control > Cell's "Cell On", CInstrumentCommand) at a
// potential reaches vnk-instrument's cell at that potential, as its trace of the cell says,
// also after a run that left its scan converter's word behind, kept on or off.
#include "link/CInstrumentCommand.h"

#include "link/InstrumentProtocol.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

using vnk::test::CellOutsideAsked;
using vnk::test::CellPoints;
using vnk::test::Select;

namespace {

class CellOnCommand : public vnk::test::InstrumentTest {};

// Both potentials run against the one cell started here, so the second pass also needs
// CellOffAndZero to have left the cell ready for another cell-on.
TEST_F(CellOnCommand, TheCellIsOnAtThePotentialAsked)
{
    StartCell();
    for (const float volts : {0.2f, 0.5f}) {
        SCOPED_TRACE(volts);
        CInstrumentCommand cmd;
        cmd.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        cmd.m_fCellOnE = volts;
        cmd.m_link.OpenPort();
        cmd.CellOnAtPotential();
        ASSERT_EQ(cmd.m_bLinked, 1);
        // The size is asserted before w[0] is read, as indexing a missing frame would be
        // undefined.
        const std::vector<int> w = LastFrame(36);
        ASSERT_EQ(w.size(), 2u);
        // Undoes the word's scaling: 0.2 V goes out as 33423, which reads back as 655 x 10 / 32767
        // = 0.19990 V. One code is about 0.3 mV, so the 1e-3 tolerance covers the truncation.
        const double e = (w[0] - 32768) * 10.0 / 32767;
        EXPECT_NEAR(e, volts, 1e-3);
        const auto cell = Select(instrument->Trace(), "CELL");
        ASSERT_FALSE(cell.empty());
        EXPECT_EQ(cell.back().Field("on"), "1");
        // Compared with the decoded word rather than with volts, so truncation drops out and the
        // tolerance can be a thousand times tighter.
        EXPECT_NEAR(std::atof(cell.back().Field("e").c_str()), e, 1e-6);
        cmd.CellOffAndZero();
    }
    const auto cell = Select(instrument->Trace(), "CELL");
    ASSERT_FALSE(cell.empty());
    EXPECT_EQ(cell.back().Field("on"), "0");
}

struct LeftoverCase {
    const char* name;
    std::function<void(CRunEngine&)> run; // the run before
    double held;                          // where its end leaves the words: its Init E
    float asked;
    // Truncation comes after the offset is added, so a negative potential also goes to the lower
    // code: -0.5 V gives 31129.65, hence 31129.
    int word; // the direct cell-on word, trunc(asked 32767 / 10 + 32768)
};

// Sets a one-segment run between two potentials. Technique 1 ends at `other`; for the rest the
// final potential stays at `init`.
void Sweep(CRunEngine& e, int technique, float init, float other)
{
    vnk::test::RedoxCvParameters(e);
    e.m_nTechnique = technique;
    e.m_fInitE = e.m_fFinalE = init;
    e.m_fHighE = std::max(init, other), e.m_fLowE = std::min(init, other);
    if (technique == 1) e.m_fFinalE = other;
    e.m_fScanRate = 2;
    e.m_fSegments = e.m_fCycles = 1;
}

class CellOnAfterARun : public vnk::test::InstrumentTest {};

TEST_F(CellOnAfterARun, CarriesOnlyThePotentialAsked)
{
    // clang-format off
    const LeftoverCase cases[] = {
        {"0.2 V after an LSV from 0.3 V", [](CRunEngine& e) { Sweep(e, 1, 0.3f, 0.5f); },
         0.3, 0.2f, 33423},
        {"0.2 V after a CV from 0.2 V", [](CRunEngine& e) { Sweep(e, 0, 0.2f, 0.5f); },
         0.2, 0.2f, 33423},
        {"-0.5 V after an LSV from -2 V", [](CRunEngine& e) { Sweep(e, 1, -2, -1.8f); },
         -2.0, -0.5f, 31129},
        {"0.2 V after multi-potential steps from 2 V", [](CRunEngine& e) {
             vnk::test::RedoxCvParameters(e);
             e.m_nTechnique = 29;
             e.m_fInitE = 2;
             // The three times left out are zero, so only the first three levels have a duration.
             const float level[6] = {2.2f, 1.8f, 2, 0, 0, 0}, time[6] = {0.05f, 0.05f, 0.05f};
             for (int k = 0; k < 6; ++k) {
                 e.m_fStepE[k] = level[k], e.m_fStepTime[k] = time[k];
                 e.m_fSweepStartE[k] = e.m_fSweepEndE[k] = 0;
             }
             e.m_fCycles = 1;
             e.m_fSampleInterval = e.m_fSampleInterval2 = 0.001f;
         }, 2.0, 0.2f, 33423},
    };
    // clang-format on
    for (const LeftoverCase& c : cases) {
        for (const bool keptOn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (keptOn ? ", kept on" : ", kept off"));
            StartCell();
            // The setting is given both here and in the engine's own field below, and the two must
            // agree.
            g_bCellOnBetweenRuns = keptOn;
            {
                RunHost host;
                const RunResult r = host.Run([&](CRunEngine& e) {
                    c.run(e);
                    e.m_bCheckConnection = 0;
                    e.m_bCellOnBetweenRuns = keptOn;
                    e.m_link.OpenPort();
                });
                ASSERT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
                ASSERT_GT(r.points, 0);
            }
            // Taken after the run has ended, so the points read from this mark on belong to the
            // direct command alone.
            const size_t mark = instrument->Trace().size();
            const auto left = CellPoints(instrument->Trace());
            ASSERT_FALSE(left.empty());
            ASSERT_EQ(left.back().on, keptOn);
            // Confirms the starting state first: a cell kept on still sits at the run's Init E,
            // one switched off is at 0 V.
            ASSERT_NEAR(left.back().e, keptOn ? c.held : 0.0, 1e-3);

            CInstrumentCommand cmd;
            cmd.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            cmd.m_fCellOnE = c.asked;
            cmd.CellOnAtPotential();
            ASSERT_EQ(cmd.m_bLinked, 1);
            EXPECT_EQ(LastFrame(36), (std::vector<int>{c.word, 0}));
            EXPECT_EQ(LastFrame(3), (std::vector<int>{32768})) << "the scan converter at 0 V";
            const auto cell = CellPoints(instrument->Trace(), mark);
            ASSERT_FALSE(cell.empty());
            EXPECT_TRUE(cell.back().on);
            EXPECT_NEAR(cell.back().e, c.asked, 1e-3) << "the potential the cell is on at";
            size_t reached = 0;
            // The connected cell may be only where it started or where it was asked to go. Were
            // the 0.3 V left by the first case added to the 0.2 V asked, the cell would show 0.5
            // V, which is neither.
            const std::vector<double> asked =
                keptOn ? std::vector<double>{c.held, c.asked} : std::vector<double>{0.0, c.asked};
            const std::string outside = CellOutsideAsked(cell, asked, 1e-3, reached);
            EXPECT_TRUE(outside.empty()) << "the connected cell passed" << outside;
            cmd.CellOffAndZero();
            // Ends this pass's instrument so the next StartCell begins anew. GoogleTest calls
            // TearDown again after the test body, so it has to tolerate a repeated call.
            TearDown();
        }
    }
}

} // namespace
