// The instrument paces its output to the line's byte rate, scaled by its clock speed.
#include "InstrumentRunner.h"
#include "InstrumentSession.h"
#include "Trace.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace vnk::protocol;

// Host bytes queued by the test; what the instrument writes is collected.
struct FakeLine : InstrumentTransport {
    std::deque<uint8_t> in;
    std::vector<uint8_t> out;
    size_t Read(uint8_t* buf, size_t max) override
    {
        size_t n = 0;
        while (n < max && !in.empty()) {
            buf[n++] = in.front();
            in.pop_front();
        }
        return n;
    }
    size_t Write(const uint8_t* data, size_t n) override
    {
        out.insert(out.end(), data, data + n);
        return n;
    }
    void WaitReadable(int) override {}
};

// Bytes written within `ms` after the information request (26 reply bytes).
size_t BytesWithin(double speed, uint32_t ms)
{
    InstrumentState state;
    state.baud = 19200;
    state.speed = speed;
    Trace trace;
    InstrumentSession session(state, trace);
    FakeLine line;
    InstrumentRunner runner(session, line);
    for (uint8_t b : {kSync, IdByteForModel(kModelClosedLoopProbe), uint8_t(62), uint8_t(0), uint8_t(0), uint8_t(0)})
        line.in.push_back(b);
    const uint32_t t0 = vnk::GetTickCount();
    while (vnk::GetTickCount() - t0 < ms)
        runner.RunOnce();
    return line.out.size() - 2; // less the echo and the acknowledge
}

TEST(InstrumentPacing, RepliesFollowTheBaudRate)
{
    // 19200 baud: 1.92 bytes per ms, so 26 bytes take about 13.5 ms.
    EXPECT_LT(BytesWithin(1.0, 4), 26u);
    EXPECT_EQ(BytesWithin(1.0, 40), 26u);
    EXPECT_EQ(BytesWithin(10.0, 8), 26u) << "ten times the clock: ten times the byte rate";
}

} // namespace
