// The cell's gate in the link, on vnk-instrument: after an i-t at +8 V or -8 V, a sender that
// forgets the cell's rule writes the bias converter's word of half the i-t's potential with
// the opposite sign, which would take the connected cell outside every potential asked for
// since (0 V before the i-t, and its potential): to -4 V after +8 V, which the i-t left all on
// the bias converter.
// Kept on, the frame does not go out: the cell goes to the internal dummy in its place and
// the error box says so; a run's sender ends the run with it. A word the cell already holds
// moves nothing and parks nothing. Kept off, the word goes out as it was written.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/CSerialLink.h"
#include "link/CellGate.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/Ticks.h"
#include "support/HeldRun.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using vnk::test::CellPoint;
using vnk::test::CellPoints;

constexpr double kHeldTolerance = 0.001; // the bias converter's step is 0.3 mV
const char kRefusal[] = "The cell was switched off: a setting would have put ";

class ASenderThatForgetsTheRule : public vnk::test::InstrumentTest {
protected:
    // An i-t at `held`, kept on or off; the trace's length after it.
    size_t ItAt(float held, bool keptOn)
    {
        g_bStopRequest = 0;
        const RunResult r = vnk::test::RunItAt(held, keptOn);
        EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
        const auto trace = instrument->Trace();
        const std::vector<CellPoint> left = CellPoints(trace);
        EXPECT_FALSE(left.empty());
        if (!left.empty()) {
            EXPECT_EQ(left.back().on, keptOn) << "the i-t's end";
            EXPECT_NEAR(left.back().e, keptOn ? held : 0.0, kHeldTolerance);
        }
        boxes.Clear();
        return trace.size();
    }
};

// The bias converter's word of `volts` (10 V full scale over the output stage's gain of
// 1.02564, the reference uncalibrated).
int BiasWord(double volts) { return int(volts * 32767 / 10 / 1.02564 + 32768); }

// Writes a converter frame as a sender of its own; the word.
int WriteWord(uint16_t code, int word)
{
    CSerialLink link;
    EXPECT_TRUE(HandshakeRetrying(link, vnk::protocol::kModelClosedLoopProbe));
    SendFrameBody(link, code, {word});
    return word;
}

TEST_F(ASenderThatForgetsTheRule, IsStoppedAtTheLinkWithTheCellOffAndSaid)
{
    for (const float held : {8.0f, -8.0f}) {
        for (const bool keptOn : {true, false}) {
            SCOPED_TRACE(std::string("after an i-t at ") + std::to_string(held) + " V" +
                         (keptOn ? ", kept on" : ", kept off"));
            StartCell();
            const size_t mark = ItAt(held, keptOn);
            ASSERT_FALSE(HasFailure());
            const int word = WriteWord(kCmdBiasDac, BiasWord(-held / 2));
            const auto after = CellPoints(instrument->Trace(), mark);
            const auto texts = boxes.Texts();
            if (keptOn) {
                // Nothing but the potential held while connected, then off at it.
                for (const CellPoint& p : after)
                    EXPECT_FALSE(p.on && std::abs(p.e - held) > kHeldTolerance)
                        << "connected at " << p.e << " V at " << p.ms << " ms";
                ASSERT_FALSE(after.empty()) << "the cell was left connected";
                EXPECT_FALSE(after.back().on);
                EXPECT_NEAR(after.back().e, held, kHeldTolerance) << "the word went out";
                ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
                EXPECT_EQ(texts[0].rfind(kRefusal, 0), 0u) << texts[0];
            } else {
                // The word reached the instrument as written, off the cell.
                EXPECT_EQ(LastFrame(kCmdBiasDac), std::vector<int>{word});
                ASSERT_FALSE(after.empty());
                EXPECT_FALSE(after.back().on);
                EXPECT_NEAR(after.back().e, -held / 2, 0.001);
                EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
            }
            TearDown();
        }
    }
}

TEST_F(ASenderThatForgetsTheRule, AWordAlreadyHeldParksNothing)
{
    StartCell();
    const size_t mark = ItAt(8.0f, true);
    ASSERT_FALSE(HasFailure());
    WriteWord(kCmdScanDac, HeldWords().scan);
    WriteWord(kCmdBiasDac, HeldWords().bias);
    const auto after = CellPoints(instrument->Trace(), mark);
    EXPECT_TRUE(after.empty()) << "the cell moved: " << after.front().on << " " << after.front().e;
    EXPECT_TRUE(boxes.Texts().empty()) << ::testing::PrintToString(boxes.Texts());
    EXPECT_EQ(HeldCellState().cell, HeldCell::Switch::On);
}

// A connected cell whose words the program learns only now, with nothing asked of it (a
// run that holds no potential): the frame that would give it a potential is refused.
TEST_F(ASenderThatForgetsTheRule, AMoveWhereNothingWasAskedIsRefusedSayingSo)
{
    StartCell();
    CSerialLink link;
    ASSERT_TRUE(link.OpenPort());
    ForgetHeldCell();
    AskCellPotentials({});
    ASSERT_TRUE(HandshakeRetrying(link, vnk::protocol::kModelClosedLoopProbe));
    SendFrameBody(link, kCmdCellOn, nullptr, 0);
    WriteWord(kCmdPotentialRange, 1);
    WriteWord(kCmdScanDac, 32768);
    const int bias = WriteWord(kCmdBiasDac, BiasWord(1.0));
    EXPECT_EQ(HeldCellState().cell, HeldCell::Switch::Off);
    char text[160];
    std::snprintf(text, sizeof text,
                  "The cell was switched off: a setting would have put %.4f V on the connected "
                  "working electrode, where no potential was asked for.",
                  (bias - 32768) * 10 * 1.02564 / 32767);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{text});
}

// A field the run's technique does not use asks nothing, whatever it holds: after an i-t at
// 0.3 V kept on, with every potential field an i-t does not apply at -5 V, a sender that moves
// the connected cell to -5 V is refused as if the fields held nothing.
TEST_F(ASenderThatForgetsTheRule, AFieldTheRunDoesNotUseWidensNothing)
{
    constexpr float kHeld = 0.3f, kStray = -5.0f;
    StartCell();
    g_bStopRequest = 0;
    RunHost host;
    const RunResult r = host.Run([&](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = 11;
        e.m_bCathodicPositive = 1;
        e.m_bCheckConnection = 0;
        e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
        e.m_fQuietTime = 0;
        e.m_fInitE = kHeld;
        e.m_fRunTime = 0.2f;
        e.m_fSensitivity = 1e-3f, e.m_nSensIndex = 2;
        e.m_bCellOnBetweenRuns = 1;
        for (float* f : {&e.m_fSecondE, &e.m_fFinalE, &e.m_fHighE, &e.m_fLowE, &e.m_fPreelecE,
                         &e.m_fDepositionE, &e.m_fProbeE, &e.m_fProbeE2, &e.m_fSubstrateE,
                         &e.m_fSubstrateE2, &e.m_fPulseE, &e.m_fPulse2E})
            *f = kStray;
        for (int k = 0; k < 12; ++k)
            e.m_fStepE[k] = e.m_fSweepStartE[k] = e.m_fSweepEndE[k] = kStray;
        e.m_link.OpenPort();
    });
    ASSERT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
    const size_t mark = instrument->Trace().size();
    const auto held = CellPoints(instrument->Trace());
    ASSERT_FALSE(held.empty());
    ASSERT_TRUE(held.back().on);
    ASSERT_NEAR(held.back().e, kHeld, kHeldTolerance);
    boxes.Clear();
    WriteWord(kCmdBiasDac, BiasWord(kStray));
    const auto after = CellPoints(instrument->Trace(), mark);
    for (const CellPoint& p : after)
        EXPECT_FALSE(p.on && std::abs(p.e - kHeld) > kHeldTolerance)
            << "connected at " << p.e << " V at " << p.ms << " ms";
    ASSERT_FALSE(after.empty()) << "the cell was left connected";
    EXPECT_FALSE(after.back().on);
    const auto texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind(kRefusal, 0), 0u) << texts[0];
}

// Outside a run the refusal ends the sender's operation: after an i-t at +8 V kept on, a
// sender's operation writes the refused bias word and then carries on as if it had gone out,
// connecting the cell again for its readings. Its next handshake finds no instrument at once
// and nothing more goes out for it; the box names what stopped. The next operation is linked.
TEST_F(ASenderThatForgetsTheRule, OutsideARunItsOperationStopsThere)
{
    StartCell();
    const size_t mark = ItAt(8.0f, true);
    ASSERT_FALSE(HasFailure());
    {
        const CellGateOperation operation("sender's readings");
        CSerialLink link;
        ASSERT_TRUE(HandshakeRetrying(link, vnk::protocol::kModelClosedLoopProbe));
        SendFrameBody(link, kCmdBiasDac, {BiasWord(-4)});
        EXPECT_TRUE(operation.Stopped());
        EXPECT_TRUE(CellGateStopped());
        const uint32_t start = vnk::GetTickCount();
        const int linked = HandshakeWithRetries(link, vnk::protocol::kModelClosedLoopProbe,
                                                vnk::protocol::kHandshakeRetries);
        EXPECT_EQ(linked, 0);
        EXPECT_LT(vnk::GetTickCount() - start, 100u) << "the handshake waited for an answer";
        if (linked) SendFrameBody(link, kCmdCellOn, nullptr, 0);
        EXPECT_EQ(link.SingleHandshake(), 0);
    }
    EXPECT_FALSE(CellGateStopped());
    const auto trace = instrument->Trace();
    // After the i-t: the refused frame's cell-off in its place, and nothing else.
    std::vector<std::string> codes;
    for (size_t i = mark; i < trace.size(); ++i)
        if (trace[i].kind == "CMD") codes.push_back(trace[i].Field("code"));
    EXPECT_EQ(codes, std::vector<std::string>{"1"});
    const auto after = CellPoints(trace, mark);
    ASSERT_FALSE(after.empty());
    EXPECT_FALSE(after.back().on) << "connected again at " << after.back().e << " V";
    const auto texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind(kRefusal, 0), 0u) << texts[0];
    const std::string tail = "\nThe sender's readings stops.";
    EXPECT_EQ(texts[0].substr(texts[0].size() - std::min(texts[0].size(), tail.size())), tail);
    CSerialLink next;
    EXPECT_TRUE(HandshakeRetrying(next, vnk::protocol::kModelClosedLoopProbe));
}

// A run's sender (the engine's command frame) that the gate stops ends the run: the stop
// request ends its readings, the box says why, once.
TEST_F(ASenderThatForgetsTheRule, ARunsFrameRefusedEndsTheRunWithItsReason)
{
    StartCell();
    const size_t mark = ItAt(8.0f, true);
    ASSERT_FALSE(HasFailure());
    {
        CRunEngine e;
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_wBiasDacHigh = BiasWord(-4);
        e.SendCommand(kCmdBiasDac);
        e.SendCommand(kCmdBiasDac); // the cell is off now: this one goes out
        EXPECT_EQ(e.m_bCellRefused, 1);
    }
    EXPECT_EQ(g_bStopRequest, 1);
    g_bStopRequest = 0;
    const auto texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0].rfind(kRefusal, 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("\nThe run ends."), std::string::npos) << texts[0];
    const auto after = CellPoints(instrument->Trace(), mark);
    for (const CellPoint& p : after)
        EXPECT_FALSE(p.on && std::abs(p.e - 8.0) > kHeldTolerance) << "connected at " << p.e;
    ASSERT_FALSE(after.empty());
    EXPECT_FALSE(after.back().on);
}

} // namespace
