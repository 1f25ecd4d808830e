// The serial link on the in-memory pair: the handshake, the readers and the word order.
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "platform/SerialPort.h"
#include "platform/Ticks.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace vnk::protocol;

// The program's end of a loopback pair as g_hComPort; the test plays the instrument.
struct LoopbackLink : ::testing::Test {
    void SetUp() override
    {
        vnk::LoopbackPair pair = vnk::MakeLoopbackPair();
        g_hComPort = std::move(pair.a);
        instrument = std::move(pair.b);
        g_bLinkOk = 0;
    }
    void TearDown() override { CloseComPort(); }
    void Queue(std::vector<uint8_t> bytes) { instrument->Write(bytes.data(), bytes.size(), 0); }
    std::vector<uint8_t> Sent()
    {
        std::vector<uint8_t> out(instrument->QueuedCount());
        out.resize(instrument->Read(out.data(), out.size()));
        return out;
    }
    // Plays an instrument that gives `answer` once the host's sync has come; returns what
    // the host wrote, the sync first, when the handshake is over.
    std::vector<uint8_t> HandshakeAnswered(std::vector<uint8_t> answer, int& result)
    {
        std::vector<uint8_t> written;
        std::thread player([&] {
            if (!instrument->WaitForData(2000)) return;
            written.push_back(uint8_t(instrument->ReadByte()));
            Queue(answer);
        });
        result = link.Handshake();
        player.join();
        for (uint8_t b : Sent()) written.push_back(b);
        return written;
    }
    std::unique_ptr<vnk::SerialPort> instrument;
    CSerialLink link;
};

TEST_F(LoopbackLink, HandshakeOutcomesByWhatIsQueued)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> before; // queued before the sync goes out
        std::vector<uint8_t> answer; // sent once the sync has come
        int result;
        bool idSent;
    };
    const Case cases[] = {
        {"echo and acknowledge", {}, {kSync, kAck}, 1, true},
        {"noise before the echo is dropped", {}, {0x33, 0x00, kSync, kAck}, 1, true},
        {"late echo after a stale sync is skipped", {}, {kSync, kSync, kAck}, 1, true},
        {"an answer queued before the sync is not taken for this one's",
         {0x7C, kSync, 0x7C, kAck},
         {kSync, kAck},
         1,
         true},
        {"a queued echo and acknowledge do not stand in for a missing one",
         {kSync, kAck},
         {kSync},
         0,
         true},
        {"echo without acknowledge", {}, {kSync}, 0, true},
        {"silence", {}, {}, 0, false},
    };
    // Without its echo the sync is followed by the ID no instrument takes: an echo that is only
    // late leaves the instrument waiting for an ID, and the next byte must not be taken for one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_hComPort->Purge();
        Sent();
        Queue(c.before);
        link.m_nModel = kModelClosedLoopProbe;
        const uint32_t t0 = vnk::GetTickCount();
        int result = -1;
        const std::vector<uint8_t> written = HandshakeAnswered(c.answer, result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(g_bLinkOk, c.result);
        const std::vector<uint8_t> expected =
            c.idSent ? std::vector<uint8_t>{kSync, IdByteForModel(kModelClosedLoopProbe)}
                     : std::vector<uint8_t>{kSync, 0};
        EXPECT_EQ(written, expected);
        EXPECT_EQ(g_hComPort->QueuedCount(), 0u) << "an answer left for the command's reply";
        if (!c.result) { // the unanswered step gives up after its 110 ms (a busy machine
                         // may hand the processor back late, never early)
            const uint32_t ms = vnk::GetTickCount() - t0;
            EXPECT_GE(ms, 110u);
            EXPECT_LT(ms, 3000u) << "waited as long as all the retries of a command";
        }
    }
}

// An instrument that answers after the host gave up: its echo and acknowledge arrive during
// the spacing before the retry. The retry must not take them for its own, or its own answer
// stays queued and is read as the command's reply.
TEST_F(LoopbackLink, RetryDoesNotTakeTheLateAnswerOfTheFailedAttempt)
{
    const auto t0 = std::chrono::steady_clock::now();
    auto next = [this] {
        if (!instrument->WaitForData(2000)) return -1;
        return instrument->ReadByte();
    };
    std::thread late([&] {
        if (next() != kSync) return; // the first attempt goes unanswered...
        if (next() != 0) return;     // (its sync closed by the ID no instrument takes)
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(150));
        Queue({kSync, kAck}); // ...until after its 110 ms
        if (next() != kSync) return;
        Queue({kSync});
        if (next() != IdByteForModel(kModelClosedLoopProbe)) return;
        Queue({kAck});
    });
    EXPECT_EQ(HandshakeWithRetries(link, kModelClosedLoopProbe, 2), 1);
    late.join();
    EXPECT_EQ(g_hComPort->QueuedCount(), 0u) << "the retry's own answer is left for the reply";
}

TEST_F(LoopbackLink, ModelOutsideTheTableSendsIdZero)
{
    link.m_nModel = 999;
    int result = -1;
    EXPECT_EQ(HandshakeAnswered({kSync, kAck}, result), (std::vector<uint8_t>{kSync, 0}));
    EXPECT_EQ(result, 1);
}

TEST_F(LoopbackLink, ReadersAssembleLittleEndianAndTimeOut)
{
    Queue({0x34, 0x12});
    EXPECT_EQ(link.ReadUInt16(), 4660.0);
    Queue({0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5});
    EXPECT_EQ(link.ReadUInt32(), 4294967295.0);
    EXPECT_EQ(link.ReadUInt40(), 1 + 2 * 256.0 + 3 * 65536.0 + 4 * 16777216.0 + 5 * 4294967296.0);

    Queue({7});
    EXPECT_EQ(link.ReadByteTimeout(0), 255) << "a zero time-out reads nothing";
    EXPECT_EQ(link.ReadByteNoWait(), 7);
    EXPECT_EQ(link.ReadByteNoWait(), -1);
    const uint32_t t0 = vnk::GetTickCount();
    EXPECT_EQ(link.ReadByteTimeout(50), 255);
    EXPECT_GE(vnk::GetTickCount() - t0, 50u);
}

TEST_F(LoopbackLink, SilentReplyReadsAreBounded)
{
    g_bLinkOk = 1;
    const uint32_t t0 = vnk::GetTickCount();
    EXPECT_EQ(link.ReadReplyByte(80), -1);
    EXPECT_GE(vnk::GetTickCount() - t0, 80u);
    EXPECT_LT(vnk::GetTickCount() - t0, 300u);
    Queue({0x42});
    EXPECT_EQ(link.ReadReplyByte(80), 0x42);
}

TEST_F(LoopbackLink, WordsGoLowByteFirst)
{
    SendWord(link, 0x1234);
    SendWord(link, -1);
    SendFrameBody(link, 114, {10, 300});
    SendFrameBody(link, 42, nullptr, -1);
    EXPECT_EQ(Sent(), (std::vector<uint8_t>{0x34, 0x12, 0xFF, 0xFF, 114, 0, 2, 0, 10, 0, 0x2C, 0x01,
                                            42, 0}));
}

TEST(SerialLinkOpen, MissingDeviceReportsOnlyWhenAsked)
{
    vnk::test::PromptRecorder boxes;
    setenv("VNK_COM7", "/nonexistent/vnk-port", 1);
    g_nComPort = 7;
    CSerialLink link;
    link.m_bReportErrors = 0;
    EXPECT_EQ(link.OpenPort(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
    link.m_bReportErrors = 1;
    EXPECT_EQ(link.OpenPort(), 0);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Can not open com port."}));
    EXPECT_EQ(boxes.Requests()[0].caption, "Error");
    EXPECT_EQ(g_bLinkOk, 0);
}

TEST(SerialPortRing, CountsPurgesAndKeepsOverrunForErrorClearing)
{
    vnk::ByteRing ring(4);
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(ring.Push(bytes, 6), 4u);
    EXPECT_EQ(ring.Count(), 4u);
    EXPECT_EQ(ring.TakeOverrun(), 2u);
    EXPECT_EQ(ring.TakeOverrun(), 0u);
    uint8_t out[2];
    EXPECT_EQ(ring.Pop(out, 2), 2u);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(ring.Push(bytes, 2), 2u); // wraps around
    uint8_t rest[4];
    EXPECT_EQ(ring.Pop(rest, 4), 4u);
    EXPECT_EQ(std::vector<uint8_t>(rest, rest + 4), (std::vector<uint8_t>{3, 4, 1, 2}));
    ring.Push(bytes, 3);
    ring.Clear();
    EXPECT_EQ(ring.Count(), 0u);
}

// Clears VNK_COM<n> for one test and puts the old values back afterwards.
struct UnmappedPorts {
    explicit UnmappedPorts(std::vector<int> ports) : m_ports(std::move(ports))
    {
        for (int n : m_ports) {
            const char* v = std::getenv(Var(n).c_str());
            m_saved.push_back(v ? v : "");
            unsetenv(Var(n).c_str());
        }
    }
    ~UnmappedPorts()
    {
        for (size_t i = 0; i < m_ports.size(); ++i) {
            if (m_saved[i].empty()) unsetenv(Var(m_ports[i]).c_str());
            else setenv(Var(m_ports[i]).c_str(), m_saved[i].c_str(), 1);
        }
    }
    static std::string Var(int n) { return "VNK_COM" + std::to_string(n); }
    std::vector<int> m_ports;
    std::vector<std::string> m_saved;
};

TEST(ComDevicePath, EnvironmentThenSettingThenDefault)
{
    UnmappedPorts unmapped({4, 5, 12});
    EXPECT_EQ(vnk::ComDevicePath(4), "/dev/ttyS3");
    EXPECT_EQ(vnk::ComDevicePath(12), "/dev/ttyS11");
    auto old = vnk::SetComPathHook(
        [](int port) { return port == 4 ? std::string("/dev/ttyUSB0") : std::string(); });
    EXPECT_EQ(vnk::ComDevicePath(4), "/dev/ttyUSB0");
    EXPECT_EQ(vnk::ComDevicePath(5), "/dev/ttyS4");
    setenv("VNK_COM4", "/tmp/x", 1);
    EXPECT_EQ(vnk::ComDevicePath(4), "/tmp/x");
    vnk::SetComPathHook(old);
}

} // namespace
