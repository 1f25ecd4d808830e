// The iR compensation test on a cell that a run kept connected between runs, on
// vnk-instrument's 100 ohm / 1 uF cell: a CV that started at -8 V leaves the words split
// between the scan converter (-3.2767 V, its reach in the fine range) and the bias converter
// (-4.7233 V); the test then puts the scan converter at 0 V and its Test E, -6 V, on the bias
// converter. The connected cell goes from -8 V to Test E without the -4.7233 V between (it
// waits on the internal dummy while the words change) and is connected at Test E.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "run/calibration/IrCompTest.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::CellOutsideAsked;
using vnk::test::CellPoints;

class IrTestOnAKeptOnCell : public vnk::test::InstrumentTest {};

TEST_F(IrTestOnAKeptOnCell, TheCellGoesToTestEWithoutTheWordsBetween)
{
    StartInstrument({"--rc", "100,1e-6", "--speed", "20"});
    vnk::test::PointRunAt(false);
    g_bCellOnBetweenRuns = 1;
    {
        RunHost host;
        const RunResult r = host.Run([](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_fInitE = e.m_fFinalE = e.m_fLowE = -8;
            e.m_fHighE = -7.95f;
            e.m_fScanRate = 1;
            e.m_fSegments = e.m_fCycles = 1;
            e.m_fSensitivity = 0.1f, e.m_nSensIndex = 0;
            e.m_bCheckConnection = 0;
            e.m_bCellOnBetweenRuns = 1;
            e.m_link.OpenPort();
        });
        ASSERT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
    }
    const size_t mark = instrument->Trace().size();
    const auto left = CellPoints(instrument->Trace());
    ASSERT_FALSE(left.empty());
    ASSERT_TRUE(left.back().on);
    ASSERT_NEAR(left.back().e, -8, 1e-3);

    CIrCompTest test;
    SIrTestSetup in;
    in.model = vnk::protocol::kModelClosedLoopProbe;
    in.range = 2; // 1e-3 A/V
    in.testE = -6;
    in.stepAmplitude = 0.05f;
    in.compLevel = 90;
    in.overshoot = 10;
    SIrTestResult out;
    test.Run(in, out);

    const auto cell = CellPoints(instrument->Trace(), mark);
    int connected = 0;
    for (const auto& p : cell) connected += p.on;
    EXPECT_GT(connected, 0) << "the test never connected the cell";
    size_t reached = 0;
    const std::string outside = CellOutsideAsked(cell, {-8, -6}, 0.051, reached);
    EXPECT_TRUE(outside.empty()) << "the connected cell passed" << outside;
    EXPECT_EQ(reached, 1u) << "Test E was not reached";
}

} // namespace
