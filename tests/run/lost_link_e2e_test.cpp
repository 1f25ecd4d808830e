// A link lost in the middle of a run against vnk-instrument: the run says "Link failed." at
// once and sends nothing more, and an instrument that takes up its stream again afterwards
// is cleared by whatever talks to it next.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using vnk::test::Select;
using vnk::test::TraceEntry;

namespace {

class LostLink : public vnk::test::InstrumentTest {
protected:
    // The couple's CV; `control` goes to the instrument once 200 points have come.
    RunResult RunCvThen(const std::string& control)
    {
        RunHost host;
        bool sent = false;
        host.onPump = [&](const CRunEngine& e) {
            if (!sent && e.m_nPoints > 200) {
                sent = true;
                instrument->Control(control);
            }
        };
        return host.Run([](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_link.OpenPort();
        });
    }
    // The trace entries after the first switch the instrument took.
    std::vector<TraceEntry> AfterControl() const
    {
        const std::vector<TraceEntry> trace = instrument->Trace();
        size_t k = 0;
        while (k < trace.size() && trace[k].kind != "CONTROL") ++k;
        return std::vector<TraceEntry>(trace.begin() + std::min(k + 1, trace.size()), trace.end());
    }
};

TEST_F(LostLink, SilentInstrumentIsToldAtOnceAndNotCalledAgain)
{
    StartCell();
    const RunResult r = RunCvThen("mute");
    EXPECT_EQ(r.returned, 1);
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_GE(r.points, 200);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Link failed."}));
    // Once the silence has gone on too long the end of the run tries no command.
    int handshakes = 0;
    for (const TraceEntry& e : AfterControl())
        if (e.kind == "HANDSHAKE") ++handshakes;
    EXPECT_EQ(handshakes, 0);
}

TEST_F(LostLink, StreamTakenUpAgainIsClearedByTheNextConversation)
{
    StartCell();
    const RunResult r = RunCvThen("stall");
    EXPECT_TRUE(r.readTimedOut);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Link failed."}));
    boxes.Clear();
    // The instrument comes back and goes on streaming the old run.
    ASSERT_TRUE(instrument->Control("resume"));
    const uint32_t start = vnk::GetTickCount();
    while (!(g_hComPort && g_hComPort->QueuedCount() > 0) && vnk::GetTickCount() - start < 30000)
        vnk::Sleep(5);
    ASSERT_GT(g_hComPort->QueuedCount(), 0u) << "no stream came within 30 s of the resume";
    CRunEngine engine;
    engine.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    const float ocp = engine.MeasureOpenCircuitPotential();
    EXPECT_TRUE(engine.m_bLinkOk);
    EXPECT_NEAR(ocp, couple::kRest, 0.01);
    EXPECT_TRUE(boxes.Texts().empty());
}

} // namespace
