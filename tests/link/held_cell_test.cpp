// The one rule for a connected cell (link/HeldCell.h): how it goes from what the frames left
// it holding to a new setting, for what its sender asked.
#include "link/HeldCell.h"

#include "link/InstrumentProtocol.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vnk::protocol;

// 0.1 mV per step on both converters, about 32768.
double Volts(const PotentialWords& w)
{
    return (w.scan - 32768.0) * 1e-4 + (w.bias - 32768.0) * 1e-4;
}
int Word(double volts) { return int(32768 + volts / 1e-4 + 0.5); }

void Frame(uint16_t code, std::vector<int32_t> words = {})
{
    NoteHeldCellFrame(code, words.data(), int(words.size()));
}

struct MoveCase {
    const char* name;
    std::function<void()> before; // frames and asks after the cell holds 0.3 V connected
    double scanTo, biasTo;
    bool onDummy, connectAfter;
};

TEST(HeldCell, AConnectedCellGoesOnTheDummyWhereItWouldPassOrReachAPotentialNobodyAsked)
{
    const auto on = [] { Frame(kCmdCellOn); };
    // clang-format off
    const MoveCase cases[] = {
        {"towards 0.5 V asked, the scan word alone", [&] { on(); AskCellPotentials({0.5}); },
         0.5, 0, false, false},
        {"0.3 V held, nothing asked: 0 V is no potential asked", [&] { on(); AskCellPotentials({}); },
         0, 0, true, false},
        {"back to what it held at the ask", [&] { on(); AskCellPotentials({0.8}); },
         0.3, 0, false, false},
        {"0.2 V asked, the bias first then the scan: 0.5 V between", [&] { on(); AskCellPotentials({0.2}); },
         -0.1, 0.3, true, true},
        {"off: nothing to carry", [&] { Frame(kCmdCellOff); AskCellPotentials({}); },
         0, 0, false, false},
        {"another model's layout: the span alone", [&] { on(); AskCellPotentials({}, true); },
         0.1, 0, false, false},
        {"not known (the port opened anew): on the dummy, not connected again",
         [&] { ForgetHeldCell(); }, 0.5, 0, true, false},
        {"switch not known, the words sent since, 0.5 V asked: on the dummy",
         [&] { ForgetHeldCell(); Frame(kCmdPotentialRange, {1}); Frame(kCmdScanDac, {Word(0.3)});
               Frame(kCmdBiasDac, {Word(0)}); AskCellPotentials({0.5}); }, 0.5, 0, true, false},
    };
    // clang-format on
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetHeldCell();
        Frame(kCmdPotentialRange, {1});
        Frame(kCmdScanDac, {Word(0.3)});
        Frame(kCmdBiasDac, {Word(0)});
        c.before();
        const PotentialWords from = HeldWords();
        const PotentialWords to{1, Word(c.scanTo), Word(c.biasTo)};
        // The bias converter goes first here, then the scan converter.
        const CellMove move = PlanCellMove({from, {1, from.scan, to.bias}, to}, Volts);
        EXPECT_EQ(move.onDummy, c.onDummy);
        EXPECT_EQ(move.connectAfter, c.connectAfter);
    }
    ForgetHeldCell();
}

TEST(HeldCell, TheDirectCellOnCommandHoldsItsOffsetOnItsOwnScale)
{
    ForgetHeldCell();
    Frame(kCmdScanDac, {32768});
    Frame(kCmdCellOnAtPotential, {33423, 0}); // trunc(0.2 V x 32767 / 10 + 32768)
    const PotentialWords w = HeldWords();
    EXPECT_TRUE(w.direct);
    EXPECT_NEAR(OffsetWordVolts(w, 1.02564), 0.2, 3.1e-4); // within one step
    Frame(kCmdBiasDac, {33423});
    EXPECT_NEAR(OffsetWordVolts(HeldWords(), 1.02564), 0.2 * 1.02564, 3.1e-4);
    EXPECT_EQ(HeldCellState().cell, HeldCell::Switch::On);
    ForgetHeldCell();
}

} // namespace
