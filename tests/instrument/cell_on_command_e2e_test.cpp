// The program's direct cell-on command (Control > Cell's "Cell On", CInstrumentCommand) at a
// potential reaches vnk-instrument's cell at that potential, as its trace of the cell says.
#include "link/CInstrumentCommand.h"

#include "link/InstrumentProtocol.h"
#include "support/InstrumentFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

using vnk::test::Select;

namespace {

class CellOnCommand : public vnk::test::InstrumentTest {};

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
        const std::vector<int> w = LastFrame(36);
        ASSERT_EQ(w.size(), 2u);
        const double e = (w[0] - 32768) * 10.0 / 32767;
        EXPECT_NEAR(e, volts, 1e-3);
        const auto cell = Select(instrument->Trace(), "CELL");
        ASSERT_FALSE(cell.empty());
        EXPECT_EQ(cell.back().Field("on"), "1");
        EXPECT_NEAR(std::atof(cell.back().Field("e").c_str()), e, 1e-6);
        cmd.CellOffAndZero();
    }
    const auto cell = Select(instrument->Trace(), "CELL");
    ASSERT_FALSE(cell.empty());
    EXPECT_EQ(cell.back().Field("on"), "0");
}

} // namespace
