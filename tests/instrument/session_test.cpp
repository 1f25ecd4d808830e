// The emulated instrument's link layer without a transport: handshake states, the frame
// parser and its count word, stray bytes, time-outs and the mute switch.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "Trace.h"
#include "link/InstrumentProtocol.h"
#include "support/InstrumentTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace vnk::protocol;
using vnk::test::Select;
using vnk::test::TraceEntry;

struct InstrumentLinkLayer : ::testing::Test {
    InstrumentLinkLayer()
    {
        char pattern[] = "/tmp/vnk-session-XXXXXX";
        folder = ::mkdtemp(pattern);
        trace.Open(folder + "/trace.txt");
    }
    ~InstrumentLinkLayer() override { std::filesystem::remove_all(folder); }

    // Feeds bytes one ms apart and returns what the instrument sent.
    std::vector<uint8_t> Feed(std::vector<uint8_t> bytes)
    {
        for (uint8_t b : bytes) session.Feed(b, now += 1);
        return Output();
    }
    std::vector<uint8_t> Output()
    {
        std::vector<uint8_t> out(session.PendingOutput());
        out.resize(session.TakeOutput(out.data(), out.size()));
        return out;
    }
    void Pass(double ms) { session.Poll(now += ms); }
    std::vector<TraceEntry> Entries() { return vnk::test::ReadTraceFile(folder + "/trace.txt"); }
    std::vector<uint8_t> Handshake()
    {
        return Feed({kSync, IdByteForModel(kModelClosedLoopProbe)});
    }

    std::string folder;
    InstrumentState state;
    Trace trace;
    InstrumentSession session{state, trace};
    double now = 0;
};

TEST_F(InstrumentLinkLayer, HandshakeThenFrameWithReply)
{
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}));
    state.accessoryCode = 4;
    EXPECT_EQ(Feed({63, 0, 0, 0}), (std::vector<uint8_t>{4}));
    const auto cmds = Select(Entries(), "CMD");
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].Int("code"), 63);
    EXPECT_EQ(cmds[0].Int("count"), 0);
    EXPECT_EQ(cmds[0].Field("name"), "accessory-query");
}

TEST_F(InstrumentLinkLayer, UnknownCodeIsReadByItsCountAndIgnored)
{
    Handshake();
    // Code 200 with three words: all six word bytes belong to the frame, even 0xA5.
    EXPECT_TRUE(Feed({200, 0, 3, 0, 0xA5, 0xA5, 1, 0, 2, 0}).empty());
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}))
        << "back in step for the next frame";
    const auto cmds = Select(Entries(), "CMD", 200);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].Words(), (std::vector<int>{0xA5A5, 1, 2}));
    EXPECT_EQ(cmds[0].Field("name"), "unknown");
}

TEST_F(InstrumentLinkLayer, TheDispatcherKeepsTheLatestWordsOfEachKnownCommand)
{
    // A setting (74) and a start command whose stream the abort ends (19, 37 words) keep
    // their latest frame's words; an unknown code keeps none.
    Handshake();
    Feed({74, 0, 1, 0, 2, 0});
    Handshake();
    Feed({74, 0, 1, 0, 3, 0});
    EXPECT_EQ(state.lastWords[74], (std::vector<uint16_t>{3}));
    Handshake();
    std::vector<uint8_t> start = {19, 0, 37, 0};
    for (uint16_t w = 1; w <= 37; ++w) {
        start.push_back(uint8_t(w));
        start.push_back(0);
    }
    Feed(start);
    Feed({kAbort});
    ASSERT_EQ(state.lastWords[19].size(), 37u);
    EXPECT_EQ(state.lastWords[19][36], 37);
    Handshake();
    Feed({200, 0, 1, 0, 9, 0});
    EXPECT_EQ(state.lastWords.count(200), 0u);
}

TEST(CommandRegistry, EveryCodeAndCountHasOneHandler)
{
    const auto& clashes = CommandRegistry::Instance().Clashes();
    EXPECT_TRUE(clashes.empty()) << ::testing::PrintToString(clashes);
}

TEST_F(InstrumentLinkLayer, StrayBytesInIdleAreDropped)
{
    EXPECT_TRUE(Feed({27, 27, 19, 17, 0}).empty());
    EXPECT_EQ(Select(Entries(), "BYTE").size(), 5u);
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}));
}

TEST_F(InstrumentLinkLayer, BareHandshakeFollowedByANewOne)
{
    Handshake();
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}));
    EXPECT_EQ(Select(Entries(), "HANDSHAKE").size(), 2u);
    EXPECT_TRUE(Select(Entries(), "CMD").empty());
}

TEST_F(InstrumentLinkLayer, ForeignIdGetsNoAcknowledge)
{
    EXPECT_EQ(Feed({kSync, 77}), (std::vector<uint8_t>{kSync}));
    EXPECT_TRUE(Select(Entries(), "HANDSHAKE")[0].Has("noack"));
    state.ackAnyId = true;
    EXPECT_EQ(Feed({kSync, 77}), (std::vector<uint8_t>{kSync, kAck}));
}

TEST_F(InstrumentLinkLayer, CodeWithoutCountIsDispatchedAfterASilence)
{
    Handshake();
    Feed({42, 0});
    Pass(30);
    const auto cmds = Select(Entries(), "CMD", 42);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].Int("count"), -1);
}

TEST_F(InstrumentLinkLayer, ACodeThatTakesACountWaitsForItAcrossAPause)
{
    // A busy host may pause between a frame's code and its count: 63 never comes alone.
    Handshake();
    state.accessoryCode = 4;
    Feed({63, 0});
    Pass(100);
    EXPECT_EQ(Feed({0, 0}), (std::vector<uint8_t>{4}));
    const auto cmds = Select(Entries(), "CMD", 63);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].Int("count"), 0);
}

TEST_F(InstrumentLinkLayer, TruncatedFrameFallsBackToIdle)
{
    Handshake();
    Feed({114, 0, 2, 0, 10});
    Pass(600);
    EXPECT_EQ(Select(Entries(), "TRUNCATED").size(), 1u);
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}));
    Pass(600); // silence after an acknowledge also ends in idle
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}));
}

TEST_F(InstrumentLinkLayer, MutedAnswersNothing)
{
    session.Control("mute", now);
    EXPECT_TRUE(Handshake().empty());
    const auto hs = Select(Entries(), "HANDSHAKE");
    ASSERT_EQ(hs.size(), 1u);
    EXPECT_TRUE(hs[0].Has("muted"));
    session.Control("unmute", now);
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}));
}

TEST_F(InstrumentLinkLayer, TriggerWaitEndsWithZeroByteOrAbort)
{
    Handshake();
    Feed({101, 0, 0, 0});
    Pass(5);
    EXPECT_TRUE(Output().empty());
    session.Control("trigger", now);
    Pass(1);
    EXPECT_EQ(Output(), (std::vector<uint8_t>{kTriggerArrived}));

    Handshake();
    Feed({101, 0, 0, 0});
    Feed({kAbort});
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck})) << "the abort ended the wait";
}

// A stream held at the start of its clock makes nothing however long it is held, and once
// released goes on where it stood, as after a pause; an abort still ends it while held.
TEST_F(InstrumentLinkLayer, AHeldStreamWaitsForTheReleaseAndTakesAnAbort)
{
    // The CC test charging for 50000 x 2000 clock counts of 10 ns: one second.
    const std::vector<uint8_t> ccTest{103, 0, 5, 0, 0x00, 0x80, 0xB0, 0x3C, 2, 0, 0xD0, 0x07, 0, 0};
    Handshake();
    session.Control("hold 0", now);
    Feed(ccTest);
    Pass(5000);
    EXPECT_TRUE(Output().empty());
    session.Control("release", now);
    Pass(500);
    EXPECT_TRUE(Output().empty()) << "the held time is no part of the charge";
    Pass(600);
    EXPECT_EQ(Output().size(), 4u) << "the two readings, a second of charge after the release";

    session.Control("hold 0", now);
    Handshake();
    Feed(ccTest);
    Pass(5000);
    Feed({kAbort});
    EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck})) << "the abort ended the charge";
    session.Control("release", now);
}

TEST_F(InstrumentLinkLayer, InformationReplyLayout)
{
    Handshake();
    const std::vector<uint8_t> r = Feed({62, 0, 0, 0});
    ASSERT_EQ(r.size(), 26u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data())), "SIM00001");
    EXPECT_EQ(r[15], 1);
    EXPECT_EQ(r[16], 0x00) << "version word high byte first";
    EXPECT_EQ(r[17], 100);
    for (int i = 18; i < 24; ++i) EXPECT_LE(r[i], 9);
    EXPECT_EQ(r[24], kInfoCheck1);
    EXPECT_EQ(r[25], kInfoCheck2);
}

TEST_F(InstrumentLinkLayer, GarbledRepliesKeepTheFrameParserInStep)
{
    state.garble = true;
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(Handshake(), (std::vector<uint8_t>{kSync, kAck}))
            << "the handshake itself is never garbled";
        Feed({63, 0, 0, 0});
    }
    EXPECT_EQ(Select(Entries(), "CMD", 63).size(), 30u);
}

} // namespace

// A stream that has fallen behind its clock (a loaded machine) makes its readings in slices
// of real time, what each poll made going out before the next is made, and the bytes on the
// line are those of one unsliced poll. A stored sweep's burst, due at the sweep's end, starts
// then with what is made and does not wait for the rest.
TEST(InstrumentStreamSlices, AStreamBehindItsClockGoesOutPollByPollWithTheSameBytes)
{
    // A cyclic sweep 0 -> 0.2 -> -0.2 V at 1 V/s reporting every millivolt in real time,
    // polled at once long after its end, so all its readings are due in the first poll.
    std::vector<uint16_t> words = {32768, 32768, 0,   0, 0,   0,   0, 5,  0, 55536, 0, 0, 0,
                                   0,     0,     600, 0, 200, 400, 2, 10, 1, 5,     0, 2, 1,
                                   0,     0,     0,   0, 0,   0,   0, 0,  0, 0,     0};
    ASSERT_EQ(words.size(), 37u);
    struct Polled {
        std::vector<uint8_t> bytes;
        size_t firstPoll = 0, firstSent = 0; // bytes of the first poll, of the first that sent
    };
    const auto run = [&](double sliceMs) {
        InstrumentState state;
        Trace trace;
        InstrumentSession session{state, trace};
        session.SetStreamSliceMs(sliceMs);
        double now = 0;
        const auto feed = [&](std::vector<uint8_t> bytes) {
            for (uint8_t b : bytes) session.Feed(b, now += 1);
        };
        const auto take = [&](std::vector<uint8_t>& into) {
            std::vector<uint8_t> out(session.PendingOutput());
            out.resize(session.TakeOutput(out.data(), out.size()));
            into.insert(into.end(), out.begin(), out.end());
            return out.size();
        };
        std::vector<uint8_t> frame = {13, 0, 37, 0};
        for (uint16_t w : words) {
            frame.push_back(uint8_t(w & 0xFF));
            frame.push_back(uint8_t(w >> 8));
        }
        feed({kSync, IdByteForModel(state.model)});
        feed(frame);
        Polled p;
        take(p.bytes);
        p.bytes.clear();
        now += 60000;
        session.Poll(now);
        p.firstPoll = p.firstSent = take(p.bytes);
        // Polled until the stream has sent nothing for a second of this machine's time: how
        // many polls a slice needs depends on how fast this build works readings out, so a
        // few quiet polls do not mean the end.
        auto lastSent = std::chrono::steady_clock::now();
        while (session.StreamRunning() &&
               std::chrono::steady_clock::now() - lastSent < std::chrono::seconds(1)) {
            session.Poll(now);
            const size_t n = take(p.bytes);
            if (p.firstSent == 0) p.firstSent = n;
            if (n) lastSent = std::chrono::steady_clock::now();
        }
        return p;
    };
    {
        SCOPED_TRACE("real time");
        const Polled whole = run(0);
        const Polled sliced = run(1e-3);
        ASSERT_GT(whole.bytes.size(), 800u * 2) << "the sweep did not report its 800 mV";
        EXPECT_EQ(whole.firstPoll, whole.bytes.size())
            << "an unsliced stream makes all that is due";
        EXPECT_LT(sliced.firstPoll, whole.bytes.size() / 10) << "one poll made everything due";
        EXPECT_EQ(sliced.bytes, whole.bytes);
    }
    {
        SCOPED_TRACE("stored");
        words[19] = 1; // mode 1: stored, one word a point
        words[22] = 0; // lengths in converter steps, a point every 10 of them
        const Polled whole = run(0);
        const Polled sliced = run(1e-3);
        ASSERT_EQ(whole.bytes.size(), 600u * 2) << "the burst is not the 600 points announced";
        EXPECT_EQ(whole.firstPoll, whole.bytes.size());
        EXPECT_GT(sliced.firstSent, 0u);
        EXPECT_LT(sliced.firstSent, whole.bytes.size() / 10)
            << "the burst waited for its last point";
        EXPECT_EQ(sliced.bytes, whole.bytes);
    }
}

namespace {

// A pulse amperometry start whose pulse rows carry the given timer reload (mode 0, divider 0);
// a reload of 0 with mode and divider 0 is a timer never loaded: a phase of no time.
std::vector<uint8_t> PulseStart(uint16_t code, uint16_t reload)
{
    std::vector<uint16_t> words(56, 0);
    for (int row = 0; row < 6; ++row) words[9 + 4 * size_t(row)] = reload;
    words[2] = words[4] = words[8] = words[10] = 1; // one conversion a pulse
    std::vector<uint8_t> bytes = {uint8_t(code), 0, 56, 0};
    for (uint16_t w : words) {
        bytes.push_back(uint8_t(w & 0xFF));
        bytes.push_back(uint8_t(w >> 8));
    }
    return bytes;
}

TEST_F(InstrumentLinkLayer, APulseCycleOfNoTimeIsRefusedNotStreamed)
{
    for (const uint16_t code : {kCmdStartDpa, kCmdStartDdpa, kCmdStartTpa}) {
        SCOPED_TRACE(code);
        Handshake();
        Feed(PulseStart(code, 0));
        EXPECT_FALSE(session.StreamRunning());
        // 0.1 ms rows (reload 55536) stream.
        Handshake();
        Feed(PulseStart(code, 55536));
        Pass(10);
        EXPECT_TRUE(session.StreamRunning());
        Feed({kAbort});
        Pass(10);
        Output();
    }
    const auto refused = Select(Entries(), "STREAM");
    EXPECT_EQ(std::count_if(refused.begin(), refused.end(),
                            [](const TraceEntry& t) { return t.Has("refused"); }),
              3);
}

} // namespace
