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
        if (full) return 0; // the host has not read: its side of the line is full
        out.insert(out.end(), data, data + n);
        return n;
    }
    bool full = false;
    int hostBaud = 0; // the rate the host set on its port (0: none)
    void WaitReadable(int) override {}
    int HostBaud() const override { return hostBaud; }
};

// An instrument at 19200 baud on a fake line, on a clock the test steps; the host has sent
// a handshake and the information request (62).
struct PacedInstrument {
    explicit PacedInstrument(double speed)
    {
        state.baud = 19200;
        state.speed = speed;
        runner.SetClock([this] { return now; });
        for (uint8_t b : {kSync, IdByteForModel(kModelClosedLoopProbe), uint8_t(62), uint8_t(0),
                          uint8_t(0), uint8_t(0)})
            line.in.push_back(b);
    }
    InstrumentState state;
    Trace trace;
    InstrumentSession session{state, trace};
    FakeLine line;
    InstrumentRunner runner{session, line};
    double now = 0;
};

// Bytes on the line by instrument time `ms` after the host sent a handshake and the
// information request: the echo, the acknowledge and the 26 reply bytes, 28 in all.
size_t BytesBy(double speed, double ms, int hostBaud = 0)
{
    PacedInstrument i(speed);
    i.line.hostBaud = hostBaud;
    i.runner.RunOnce();
    i.now = ms;
    i.runner.RunOnce();
    return i.line.out.size();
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

// The line runs at the rate the host set on its port, whatever the instrument started at:
// 115200 baud carries 11.52 bytes a ms, 19200 baud 1.92.
TEST(InstrumentPacing, TheLineRunsAtTheRateTheHostSet)
{
    EXPECT_EQ(BytesBy(1.0, 1, 115200), 12u);
    EXPECT_EQ(BytesBy(1.0, 2.5, 115200), 28u);
    EXPECT_EQ(BytesBy(1.0, 5, 19200), 10u);
    EXPECT_EQ(BytesBy(1.0, 5, 9600), 5u);
}

// The host's side of the line full for a while (a loaded machine's reader not run): what
// the instrument sent meanwhile waits, however fast its clock runs, for as long as a real
// port's 4 KB buffer would last at the line's rate (2.1 s at 19200 baud); the host that
// has read nothing for longer loses it, as in an overrun.
TEST(InstrumentPacing, BytesTheHostCannotTakeYetWaitForItAsLongAsARealPortsBuffer)
{
    for (const double stalledMs : {1500.0, 2500.0}) {
        SCOPED_TRACE(stalledMs);
        PacedInstrument i(25);
        FakeLine& line = i.line;
        line.full = true;
        for (; i.now <= stalledMs; i.now += 10) i.runner.RunOnce();
        line.full = false;
        i.runner.RunOnce();
        if (stalledMs < 2000) {
            ASSERT_EQ(line.out.size(), 28u) << "the echo, the acknowledge and the reply";
            EXPECT_EQ(line.out[0], kSync);
            EXPECT_EQ(line.out[1], kAck);
        } else {
            EXPECT_TRUE(line.out.empty());
        }
    }
}

} // namespace
