// The instrument paces its output to the line's byte rate, scaled by its clock speed.
#include "InstrumentRunner.h"
#include "InstrumentSession.h"
#include "Trace.h"
#include "link/InstrumentProtocol.h"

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

// Bytes on the line by instrument time `ms` after the host sent a handshake and the
// information request: the echo, the acknowledge and the 26 reply bytes, 28 in all.
size_t BytesBy(double speed, double ms)
{
    InstrumentState state;
    state.baud = 19200;
    state.speed = speed;
    Trace trace;
    InstrumentSession session(state, trace);
    FakeLine line;
    InstrumentRunner runner(session, line);
    double now = 0;
    runner.SetClock([&now] { return now; });
    for (uint8_t b : {kSync, IdByteForModel(kModelClosedLoopProbe), uint8_t(62), uint8_t(0),
                      uint8_t(0), uint8_t(0)})
        line.in.push_back(b);
    runner.RunOnce();
    now = ms;
    runner.RunOnce();
    return line.out.size();
}

TEST(InstrumentPacing, RepliesFollowTheBaudRate)
{
    // 19200 baud, 10 bits a byte: the first byte at once, then 1.92 bytes per ms.
    EXPECT_EQ(BytesBy(1.0, 0), 1u);
    EXPECT_EQ(BytesBy(1.0, 5), 10u);
    EXPECT_EQ(BytesBy(1.0, 14), 27u);
    EXPECT_EQ(BytesBy(1.0, 14.1), 28u);
    EXPECT_EQ(BytesBy(10.0, 1.41), 28u) << "ten times the clock: ten times the byte rate";
}

} // namespace
