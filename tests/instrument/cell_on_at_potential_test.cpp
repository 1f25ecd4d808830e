// The direct cell-on command 36 switches the cell on at the potential of its first word,
// (w - 32768) 10 / 32767: the trace notes that potential and the couple held there draws the
// exact current of a step from rest to it (superposition, support/EmulatedCouple.h); the cell
// off and the offset back at 0 V (37, then 4) take it away again.
#include "InstrumentSession.h"
#include "Trace.h"
#include "cells/CellImpedance.h"
#include "cells/CellRedox.h"
#include "cells/CellResistor.h"
#include "link/InstrumentProtocol.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

using namespace vnk::protocol;

struct CellOnAtPotential : ::testing::Test {
    CellOnAtPotential()
    {
        char pattern[] = "/tmp/vnk-cellon-XXXXXX";
        folder = ::mkdtemp(pattern);
        trace.Open(folder + "/trace.txt");
        RedoxOptions o;
        o.cdl = 0;
        state.cell = std::make_shared<CellRedox>(o);
    }
    ~CellOnAtPotential() override { std::filesystem::remove_all(folder); }

    // One frame after its handshake, 1 ms a byte.
    void Send(uint16_t code, std::vector<uint16_t> words)
    {
        std::vector<uint8_t> bytes = {kSync,
                                      IdByteForModel(kModelClosedLoopProbe),
                                      uint8_t(code),
                                      uint8_t(code >> 8),
                                      uint8_t(words.size()),
                                      0};
        for (uint16_t w : words) bytes.insert(bytes.end(), {uint8_t(w), uint8_t(w >> 8)});
        for (uint8_t b : bytes) session.Feed(b, now += 1);
        session.Poll(now += 1);
    }
    // The potential of the last CELL line of the trace, and whether it is on.
    std::pair<int, double> LastCellLine()
    {
        const auto lines =
            vnk::test::Select(vnk::test::ReadTraceFile(folder + "/trace.txt"), "CELL");
        if (lines.empty()) return {-1, 0};
        return {std::atoi(lines.back().Field("on").c_str()),
                std::atof(lines.back().Field("e").c_str())};
    }

    std::string folder;
    InstrumentState state;
    Trace trace;
    InstrumentSession session{state, trace};
    double now = 0;
};

TEST_F(CellOnAtPotential, TheCellAndTheTraceCarryTheCommandsPotential)
{
    for (const double volts : {0.2, 0.5}) {
        SCOPED_TRACE(volts);
        const uint16_t word = uint16_t(std::trunc(volts * 32767 / 10 + 32768)); // the host's form
        const double e = (word - 32768.0) * 10 / 32767;
        Send(kCmdCellOnAtPotential, {word, 0});
        ASSERT_TRUE(state.cellOn);
        const auto [on, traced] = LastCellLine();
        EXPECT_EQ(on, 1);
        EXPECT_NEAR(traced, e, 1e-6);
        EXPECT_NEAR(AppliedPotential(state), e, 1e-9);
        // Three seconds on: the step from rest to e, read at 1 s and 3 s.
        const double since = state.clockS;
        couple::Superposition exact;
        exact.StepTo(0, e);
        for (const double t : {1.0, 3.0}) {
            session.Poll(now = since * 1000 + t * 1000);
            const double i = CellDcCurrent(state, AppliedPotential(state));
            EXPECT_NEAR(i, exact.Current(t), 0.01 * exact.Current(t)) << "at " << t << " s";
        }
        Send(kCmdCellOffDirect, {});
        Send(4, {32768});
        EXPECT_FALSE(state.cellOn);
        EXPECT_EQ(LastCellLine(), std::make_pair(0, 0.0));
        // The solution stirred: the next case starts from rest.
        Send(kCmdStirOn, {1});
    }
}

} // namespace
