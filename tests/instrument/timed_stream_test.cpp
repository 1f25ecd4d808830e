// The clock-paced reading stream of the emulated instrument without a transport: readings
// due by the clock, the fast run's own end, the encodings, pause and resume holding the
// clock, a raw host word holding the readings, and the plan read from a start block.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "Trace.h"
#include "link/InstrumentProtocol.h"
#include "timebase/TimedStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace vnk::protocol;

// Reading k is the code k, so the output shows which readings went out.
class CountingStream : public TimedStream {
public:
    CountingStream(InstrumentState& st, const TimedPlan& plan) : TimedStream(st, plan) {}
    const char* Name() const override { return "counting"; }
    uint16_t word = 0;
    void WantWord()
    {
        TakeHostWord([this](InstrumentSession&, uint16_t w) { word = w; });
    }

private:
    void Reading(InstrumentSession& s, uint64_t k, double) override { SendReading(s, uint16_t(k)); }
};

struct TimedStreamTest : ::testing::Test {
    TimedStreamTest()
    {
        char pattern[] = "/tmp/vnk-timed-XXXXXX";
        folder = ::mkdtemp(pattern);
        trace.Open(folder + "/trace.txt");
        state.baud = 0;
    }
    ~TimedStreamTest() override { std::filesystem::remove_all(folder); }
    std::vector<uint8_t> Output()
    {
        std::vector<uint8_t> out(session.PendingOutput());
        out.resize(session.TakeOutput(out.data(), out.size()));
        return out;
    }
    std::string folder;
    InstrumentState state;
    Trace trace;
    InstrumentSession session{state, trace};
};

TEST_F(TimedStreamTest, AFastRunSendsItsReadingsByTheClockAndEndsByItself)
{
    CountingStream s(state, TimedPlan{0.01, 3, {}});
    EXPECT_TRUE(s.Step(session, 0.025));
    EXPECT_EQ(Output(), (std::vector<uint8_t>{1, 0, 2, 0}));
    EXPECT_FALSE(s.Step(session, 1.0)) << "the third reading is the last";
    EXPECT_EQ(Output(), (std::vector<uint8_t>{3, 0}));
}

TEST_F(TimedStreamTest, AStreamedRunGoesOnUntilTheAbortByte)
{
    CountingStream s(state, TimedPlan{0.01, 0, {}});
    EXPECT_TRUE(s.Step(session, 0.5));
    EXPECT_EQ(Output().size(), 100u);
    EXPECT_FALSE(s.OnHostByte(session, kAbort));
}

TEST_F(TimedStreamTest, PauseHoldsTheClockAndResumeGoesOnFromThere)
{
    CountingStream s(state, TimedPlan{0.01, 0, {}});
    s.Step(session, 0.02);
    EXPECT_EQ(Output().size(), 4u);
    EXPECT_TRUE(s.OnHostByte(session, kPause));
    s.Step(session, 0.021);
    s.Step(session, 0.5);
    EXPECT_TRUE(Output().empty());
    EXPECT_TRUE(s.OnHostByte(session, kResume));
    s.Step(session, 0.5);
    s.Step(session, 0.515); // 0.479 s held: the clock stands at 0.036
    EXPECT_EQ(Output(), (std::vector<uint8_t>{3, 0}));
}

TEST_F(TimedStreamTest, ARawHostWordHoldsTheReadingsUntilBothBytesCame)
{
    CountingStream s(state, TimedPlan{0.01, 0, {}});
    s.Step(session, 0.02);
    EXPECT_EQ(Output().size(), 4u);
    s.WantWord();
    s.Step(session, 0.021);
    s.Step(session, 0.5);
    EXPECT_TRUE(Output().empty());
    EXPECT_TRUE(s.OnHostByte(session, kAbort)) << "a word byte, not the abort";
    EXPECT_TRUE(s.OnHostByte(session, 0x80));
    EXPECT_EQ(s.word, 0x801B);
    s.Step(session, 0.5);
    s.Step(session, 0.515); // held from 0.021 to 0.5
    EXPECT_EQ(Output(), (std::vector<uint8_t>{3, 0}));
}

// The encoder, reached from outside a stream.
struct Encoder : TimedStream {
    using TimedStream::SendReading;
};

TEST_F(TimedStreamTest, ReadingsGoOutInTheirEncoding)
{
    struct Case {
        ReadingEncoding e;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {{2, 1}, {0x34, 0x12}},
        {{3, 10}, {0x08, 0xB6, 0x00}},                 // 0x1234 x 10
        {{4, 40000}, {0x00, 0x3D, 0x1C, 0x0B}},        // 0x1234 x 40000
        {{5, 491667}, {0xDC, 0x73, 0x90, 0x88, 0x00}}, // beyond 31 bits
        {{3, 100000}, {0xFF, 0xFF, 0xFF}},             // the 24-bit field saturates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e.bytes);
        Encoder::SendReading(session, 0x1234, c.e);
        EXPECT_EQ(Output(), c.bytes);
    }
}

TEST(TimedStreamPlan, TheStartBlockGivesIntervalEncodingAndCount)
{
    CommandFrame f;
    f.code = 26;
    f.words.assign(37, 0);
    // 0.1 s: timer mode 2, divider 153, reload 0x10000 - 65359; mode 4 sums of 40000.
    f.words[9] = 177, f.words[10] = 2, f.words[11] = 153;
    f.words[19] = 4, f.words[21] = 40000 & 0xFFFF, f.words[22] = 0;
    f.words[15] = 4000;
    TimedPlan p = PlanTimeBase(f);
    EXPECT_NEAR(p.interval, 0.1, 1e-5);
    EXPECT_EQ(p.encoding.bytes, 4);
    EXPECT_EQ(p.encoding.count, 40000u);
    EXPECT_EQ(p.readings, 0u) << "a streamed run ends with the abort byte";
    // 1 ms, averaged word, a fast run of 70000 readings (words 16/17).
    f.words[9] = 0x10000 - 8333, f.words[10] = 1, f.words[11] = 0;
    f.words[19] = 1, f.words[15] = 70000 & 0xFFFF, f.words[16] = 70000 >> 16;
    p = PlanTimeBase(f);
    EXPECT_NEAR(p.interval, 0.001, 1e-6);
    EXPECT_EQ(p.encoding.bytes, 2);
    EXPECT_EQ(p.readings, 70000u);
}

} // namespace
