// The instrument paces its output to the line's byte rate, scaled by its clock speed, and
// sends a summed impedance record when its periods and the adding of its codes are done.
#include "InstrumentRunner.h"
#include "InstrumentSession.h"
#include "Trace.h"
#include "link/InstrumentProtocol.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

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

// When the reply to one impedance record frame comes, on the instrument clock: the frame is
// sent after a handshake at 0 ms, the session polled until just before `ms` and at `ms`.
struct RecordTiming {
    const char* name;
    uint16_t code;
    std::vector<std::pair<int, uint16_t>> words; // word index, value (the rest 0)
    int count, replyBytes;
    double ms; // worked by hand: the periods, then 8 us for every code added into the sums
};

// Timer words: reload 65536 - n, mode 0: n x 10 ns per table point.
const RecordTiming kRecords[] = {
    // 10 kHz, 400 points a period of 0.1 ms (reload -25), 25 codes a quarter, 2560 periods
    // and 1 settling: 2561 x 0.1 ms + 2560 x 100 x 8 us = 256.1 + 2048 ms.
    {"Galvanostatic58",
     58,
     {{0, 400}, {2, 2560}, {3, 25}, {5, 65536 - 25}, {9, 1}},
     10,
     20,
     2304.1},
    // 100 Hz, 4000 points of 2.5 us (reload -250), every code of the period, 100 periods and
    // 3 settling: 103 x 10 ms + 100 x 4000 x 8 us = 1030 + 3200 ms.
    {"Galvanostatic59", 59, {{0, 4000}, {2, 100}, {5, 65536 - 250}, {9, 3}}, 10, 24, 4230},
    // 5120 table points of 2 us (10.24 ms), a code every 4th, 97 periods:
    // 97 x 10.24 ms + 97 x 1280 x 8 us = 993.28 + 993.28 ms.
    {"FtQuarters55", 55, {{9, 65536 - 200}, {17, 5120}, {23, 4}, {24, 97}}, 37, 24, 1986.56},
    // 1024 samples a period, a table point every 2 us with a step of 5 (10.24 ms), 64 periods
    // repeated 4 times: the first period settles, then (64 - 1) x 4 = 252 are summed:
    // 253 x 10.24 ms + 252 x 1024 x 8 us = 2590.72 + 2064.384 ms.
    {"FtRecord56",
     56,
     {{9, 65536 - 200}, {14, 5}, {17, 1024}, {18, 4}, {24, 64}},
     37,
     4096,
     4655.104},
    // The same with 16 conversions a sample (exponent 4), 16 periods, repeated once:
    // 16 x 10.24 ms + 15 x 1024 x 16 x 8 us = 163.84 + 1966.08 ms.
    {"FtRecord56Conversions",
     56,
     {{9, 65536 - 200}, {14, 5}, {17, 1024}, {18, 1}, {21, 16}, {22, 4}, {24, 16}},
     37,
     4096,
     2129.92},
};

class SummedRecordTiming : public ::testing::TestWithParam<RecordTiming> {};

TEST_P(SummedRecordTiming, ReplyComesWhenItsPeriodsAndSumsAreDone)
{
    for (const double speed : {1.0, 10.0}) {
        SCOPED_TRACE(speed);
        InstrumentState state;
        state.speed = speed;
        Trace trace;
        InstrumentSession session{state, trace};
        const RecordTiming& r = GetParam();
        std::vector<uint16_t> words(size_t(r.count), 0);
        for (const auto& [i, v] : r.words) words[size_t(i)] = v;
        std::vector<uint8_t> frame = {uint8_t(r.code), 0, uint8_t(r.count), 0};
        for (uint16_t w : words)
            frame.push_back(uint8_t(w & 0xFF)), frame.push_back(uint8_t(w >> 8));
        session.Feed(kSync, 0);
        session.Feed(IdByteForModel(kModelClosedLoopProbe), 0);
        for (uint8_t b : frame) session.Feed(b, 0);
        std::vector<uint8_t> out(4096 + 64);
        session.TakeOutput(out.data(), out.size()); // the acknowledge of the handshake
        const double due = r.ms / speed;            // the clock speed scales every time
        session.Poll(0);
        session.Poll(due - 2);
        EXPECT_EQ(session.TakeOutput(out.data(), out.size()), 0u) << "sent before its time";
        session.Poll(due + 2);
        EXPECT_EQ(session.TakeOutput(out.data(), out.size()), size_t(r.replyBytes));
    }
}

std::string RecordName(const ::testing::TestParamInfo<RecordTiming>& i) { return i.param.name; }
INSTANTIATE_TEST_SUITE_P(Records, SummedRecordTiming, ::testing::ValuesIn(kRecords), RecordName);

} // namespace
