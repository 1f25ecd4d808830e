// The link against vnk-instrument on a pseudo-terminal mapped to COM3: detection, direct and
// auxiliary frames, the accessory query with the instrument answering and muted, Stop during
// a blocking read, and garbled replies.
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/DataFileDocumentScope.h"
#include "link/BlockingReader.h"
#include "link/CInstrumentCommand.h"
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/Ticks.h"
#include "run/CRunEngine.h"
#include "run/RetrieveFile.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/DocumentFixture.h"
#include "support/FreshSettings.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

namespace {

using vnk::test::InstrumentProcess;
using vnk::test::Select;
using vnk::test::TraceEntry;

// A fresh process state with the instrument on COM3 and the first document constructed
// (which detects the instrument).
struct LinkE2E : vnk::test::DocumentOnInstrument {
    void Start(std::vector<std::string> args = {})
    {
        StartInstrument(args);
        MakeDocument();
    }
    void StartInstrument(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--speed", "10"});
        DocumentOnInstrument::StartInstrument(std::move(args));
    }
    void MakeDocument()
    {
        CloseComPort();
        ResetProcessGlobals();
        ResetLinkState();
        g_bStopRequest = 0;
        doc = std::make_unique<CRoDoc>();
    }
    std::vector<TraceEntry> Commands(int code = -1) { return Frames(code); }
};

TEST_F(LinkE2E, FirstDocumentFindsTheInstrumentOnCom3AndStoresIt)
{
    Start();
    EXPECT_EQ(g_nComPort, 3);
    EXPECT_EQ(g_bLinkOk, 1);
    EXPECT_EQ(doc->m_bLinked, 1);
    EXPECT_TRUE(CRoDoc::IsPortDetected());
    EXPECT_TRUE(boxes.Texts().empty())
        << "one answering port, the configured one absent: no message";
    const auto handshakes = Select(instrument->Trace(), "HANDSHAKE");
    ASSERT_EQ(handshakes.size(), 1u);
    EXPECT_TRUE(handshakes[0].Has("ack"));

    g_nComPort = 1;
    doc->ReadConfig();
    EXPECT_EQ(g_nComPort, 3) << "the settings file holds the detected port";

    // The document's port is the chosen one, open afresh: a command reaches the instrument.
    CInstrumentCommand cmd;
    EXPECT_EQ(cmd.QueryAccessory(), 2);
}

TEST_F(LinkE2E, TwoAnsweringPortsPreferTheConfiguredOne)
{
    StartInstrument({});
    InstrumentProcess second({"--speed", "10"}, 5, false); // COM5 as well
    ASSERT_TRUE(second.Started()) << second.Error();
    MakeDocument(); // configured port 1 answers not: the first that answered, with the message
    EXPECT_EQ(g_nComPort, 3);
    EXPECT_EQ(
        boxes.Texts(),
        (std::vector<std::string>{
            "Instrument detected on COM 3.\n\nTo change COM ports, use the Setup > System command."}));

    boxes.Clear();
    g_nComPort = 5;
    doc->AutoScanPorts();
    EXPECT_EQ(g_nComPort, 5);
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(doc->m_bLinked, 1);
    // The port left open is the chosen one, not the last one tried.
    const size_t before = Select(second.Trace(), "CMD").size();
    CInstrumentCommand cmd;
    EXPECT_EQ(cmd.QueryAccessory(), 2);
    EXPECT_EQ(Select(second.Trace(), "CMD").size(), before + 1);
}

// Records how the detection switches the application's auto-scan setting.
struct ScanHost : CRoDocHost {
    std::vector<bool> switched;
    void EnableAutoscan(bool enable) override { switched.push_back(enable); }
};

TEST_F(LinkE2E, GuardedDetectionScansOnlyWhileTheLinkIsDown)
{
    Start();
    ScanHost host;
    CRoDocHost* old = CRoDocHost::Install(&host);
    const auto handshakes = [this] { return Select(instrument->Trace(), "HANDSHAKE").size(); };
    const size_t first = handshakes();
    doc->AutoDetectInstrument(1, 1);
    EXPECT_EQ(handshakes(), first) << "the link is up: nothing to detect";
    EXPECT_TRUE(host.switched.empty());

    CloseComPort();
    g_bLinkOk = 0;
    doc->AutoDetectInstrument(0, 0);
    EXPECT_EQ(handshakes(), first) << "already detected and not forced";

    doc->m_bShowErrors = 1;
    doc->AutoDetectInstrument(1, 0);
    EXPECT_EQ(handshakes(), first + 1);
    EXPECT_EQ(host.switched, (std::vector<bool>{false, true}));
    EXPECT_EQ(doc->m_bShowErrors, 1);
    EXPECT_EQ(g_bLinkOk, 1);
    CRoDocHost::Install(old);
}

TEST_F(LinkE2E, NoAnsweringPortKeepsTheConfiguredOne)
{
    Start({"--mute"});
    EXPECT_EQ(g_nComPort, 1);
    EXPECT_EQ(g_bLinkOk, 0);
    g_nComPort = 7;
    doc->ReadConfig();
    EXPECT_EQ(g_nComPort, 1) << "the settings file is unchanged";
}

// A second copy of the program started while the first holds the instrument's port: the
// start-up and the run say the port may be in use, and the port opens once it is free.
TEST_F(LinkE2E, SecondCopyOnAHeldPortSaysThePortIsInUse)
{
    Start(); // the first copy finds the instrument on COM3 and keeps it in its settings
    ASSERT_EQ(g_nComPort, 3);
    std::unique_ptr<vnk::SerialPort> held = std::move(g_hComPort); // the first copy's port
    MakeDocument(); // the second copy, started in the same folder
    EXPECT_EQ(g_nComPort, 3);
    EXPECT_EQ(g_hComPort, nullptr);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Cannot open the specified com port. It may be in use."});
    boxes.Clear();
    // The first copy's run is writing the retrieve file: the refused run leaves it and the
    // last run's start alone and says only why it was refused.
    const std::string retrieve = vnk::SettingsFile(".tmp");
    const std::vector<uint8_t> live(676 + 80, 7);
    ASSERT_TRUE(vnk::WriteFileBytes(retrieve, live));
    const int firstCopysFile = ::open(retrieve.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(firstCopysFile, 0);
    ASSERT_EQ(::flock(firstCopysFile, LOCK_EX | LOCK_NB), 0);
    const int32_t firstStart[6] = {2026, 12, 18, 6, 0, 0};
    SetLastRetrieveRunStart(firstStart);
    g_bRetrieveEnabled = 1;
    CRunEngine run;
    vnk::test::RedoxCvParameters(run);
    EXPECT_EQ(run.Run(nullptr), 0);
    g_bRetrieveEnabled = 0;
    ::close(firstCopysFile);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Can not open the specified com port. It may be in use."});
    std::vector<uint8_t> now;
    ASSERT_TRUE(vnk::ReadFileBytes(retrieve, now));
    EXPECT_EQ(now, live);
    EXPECT_EQ(LastRetrieveRunStart(), RetrieveStartText(firstStart));
    held.reset(); // the first copy ends
    boxes.Clear();
    EXPECT_EQ(doc->OpenInstrumentPort(), 1);
    EXPECT_TRUE(boxes.Texts().empty());
}

// A second copy on a new user's settings, port detection on, finds no instrument answering:
// the first copy holds its port. It says at start that the port is in use, as the port set
// by hand does, and a run is refused at once with the same word instead of after the waits
// of a link that never answers.
TEST_F(LinkE2E, SecondCopyOnNewSettingsSaysThePortIsInUse)
{
    Start();
    ASSERT_EQ(g_nComPort, 3);
    std::unique_ptr<vnk::SerialPort> held = std::move(g_hComPort); // the first copy's port
    const std::string config = doc->m_strConfigFile, config2 = doc->m_strConfigFile2;
    doc.reset();
    for (const std::string& f : {config, config2}) ::unlink(f.c_str()); // a new user's
    vnk::test::FreshSettings();
    ASSERT_EQ(g_nComPort, 1);
    boxes.Clear();
    MakeDocument();
    EXPECT_EQ(g_nComPort, 3);
    EXPECT_EQ(g_hComPort, nullptr);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Cannot open the specified com port. It may be in use."});
    boxes.Clear();
    CRunEngine run;
    vnk::test::RedoxCvParameters(run);
    EXPECT_EQ(run.Run(nullptr), 0);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Can not open the specified com port. It may be in use."});
}

// With the instrument gone, a document made for a data file opens no port and says nothing;
// a new document still tries and says why it could not.
TEST_F(LinkE2E, DocumentForADataFileOpensNoPort)
{
    Start();
    instrument.reset(); // unplugged: its port is gone
    CloseComPort();
    g_bLinkOk = 0;
    boxes.Clear();
    {
        const CDataFileDocumentScope opening; // as File > Open makes its document
        CRoDoc forFile;
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        EXPECT_EQ(g_hComPort, nullptr);
    }
    CRoDoc fresh;
    EXPECT_EQ(
        boxes.Texts(),
        std::vector<std::string>{
            "Cannot open com port.\n\nMake sure the instrument is connected and powered on."});
}

TEST_F(LinkE2E, DirectAndAuxiliaryCommandsGoOutWithTheirWords)
{
    Start();
    CInstrumentCommand cmd;
    cmd.m_fCellOnE = 0.5f;
    cmd.CellOnAtPotential();
    cmd.m_bStirActiveHigh = 1;
    cmd.StirOn();
    EXPECT_EQ(cmd.m_bLinked, 1);

    doc->m_nOutputAction = 10;
    doc->m_nOutputPulse = 300;
    doc->SendAuxCommand(114);
    EXPECT_EQ(doc->m_bLinked, 1);
    doc->m_nMuxChannelWord = 0x0170;
    doc->SendAuxCommand(109);
    EXPECT_EQ(doc->m_bLinked, 1);
    EXPECT_EQ(doc->m_nMuxReply, 1);

    const auto cellOn = Commands(36);
    ASSERT_EQ(cellOn.size(), 1u);
    EXPECT_EQ(cellOn[0].Int("count"), 2);
    EXPECT_EQ(cellOn[0].Words(), (std::vector<int>{34406, 0}));
    const auto stir = Commands(33);
    ASSERT_EQ(stir.size(), 1u);
    EXPECT_EQ(stir[0].Words(), (std::vector<int>{1}));
    const auto output = Commands(114);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0].Bytes("rx"), (std::vector<uint8_t>{114, 0, 2, 0, 10, 0, 0x2C, 0x01}));
    EXPECT_EQ(output[0].Bytes("tx"), (std::vector<uint8_t>{vnk::protocol::kReplyAck}));
    const auto mux = Commands(109);
    ASSERT_EQ(mux.size(), 1u);
    EXPECT_EQ(mux[0].Words(), (std::vector<int>{0x0170}));
}

TEST_F(LinkE2E, AccessoryQueryAnswersThenFailsSilentlyWhenMuted)
{
    Start({"--accessory", "3"});
    CInstrumentCommand cmd;
    EXPECT_EQ(cmd.QueryAccessory(), 5);
    EXPECT_EQ(cmd.m_bLinked, 1);

    ASSERT_TRUE(instrument->Control("mute"));
    const size_t before = instrument->Trace().size();
    const uint32_t t0 = vnk::GetTickCount();
    EXPECT_EQ(cmd.QueryAccessory(), 0);
    const uint32_t elapsed = vnk::GetTickCount() - t0;
    EXPECT_EQ(cmd.m_bLinked, 0);
    EXPECT_EQ(g_bLinkOk, 0);
    // Eleven handshakes of 110 ms with ten 200 ms waits between them: about 3.2 s, longer
    // only by what a busy machine holds the program back; a query that never gives up hangs.
    EXPECT_GE(elapsed, 3000u);
    EXPECT_LE(elapsed, 30000u);

    vnk::Sleep(50);
    const auto trace = instrument->Trace();
    std::vector<TraceEntry> after(trace.begin() + long(before), trace.end());
    const auto attempts = Select(after, "HANDSHAKE");
    ASSERT_EQ(attempts.size(), 11u);
    for (const TraceEntry& e : attempts) {
        EXPECT_TRUE(e.Has("muted")) << e.line;
        EXPECT_EQ(e.Bytes("rx"), (std::vector<uint8_t>{vnk::protocol::kSync}))
            << "nothing beyond the sync byte";
    }
    // The instrument stamps each sync when it takes it: on a loaded machine the first may be
    // taken late and the span come short of the program's by up to one attempt.
    const double span = attempts.back().ms - attempts.front().ms;
    EXPECT_GE(span, 9 * (110 + 200));
    EXPECT_TRUE(Select(after, "CMD").empty());
    for (const TraceEntry& e : after) EXPECT_TRUE(e.Field("tx").empty()) << e.line;
}

TEST_F(LinkE2E, StopDuringBlockingReadSendsTwoAbortBytes)
{
    Start();
    CSerialLink link;
    ASSERT_EQ(HandshakeWithRetries(link, vnk::protocol::kModelClosedLoopProbe, 10), 1);
    SendFrameBody(link, 101, nullptr, 0); // the instrument now waits for a trigger: no byte comes

    const uint32_t t0 = vnk::GetTickCount();
    auto oldPump = vnk::SetMessagePump([t0] {
        if (vnk::GetTickCount() - t0 > 150) g_bStopRequest = 1; // the Stop command
    });
    CBlockingReader reader(link);
    EXPECT_EQ(reader.ReadByte(), 0);
    EXPECT_EQ(reader.m_bStopped, 1);
    vnk::SetMessagePump(oldPump);
    EXPECT_GE(vnk::GetTickCount() - t0, 350u) << "two 100 ms waits after the stop";

    const auto isAbort = [](const TraceEntry& e) {
        return (e.kind == "STREAM" || e.kind == "BYTE") && !e.Field("rx").empty();
    };
    // The instrument logs the second byte once it gets round to it: wait for it, then look
    // a little longer for a third that must not come.
    // Counted from the trigger wait on: a first sync the machine made late is followed by the
    // abort pair that ends a stale stream, before the wait.
    const auto logged = [&] {
        const auto trace = instrument->Trace();
        size_t from = 0;
        for (size_t k = 0; k < trace.size(); ++k)
            if (trace[k].kind == "CMD" && trace[k].Int("code") == 101) from = k + 1;
        std::vector<TraceEntry> out;
        for (size_t k = from; k < trace.size(); ++k)
            if (isAbort(trace[k])) out.push_back(trace[k]);
        return out;
    };
    for (uint32_t t1 = vnk::GetTickCount();
         logged().size() < 2 && vnk::GetTickCount() - t1 < 30000;)
        vnk::Sleep(10);
    vnk::Sleep(150);
    const std::vector<TraceEntry> aborts = logged();
    ASSERT_EQ(aborts.size(), 2u);
    for (const TraceEntry& e : aborts)
        EXPECT_EQ(e.Bytes("rx"), (std::vector<uint8_t>{vnk::protocol::kAbort})) << e.line;
    const double spacing = aborts[1].ms - aborts[0].ms;
    // About 100 ms apart. The instrument stamps a byte when it gets round to reading it, so a
    // loaded machine can shorten the gap it sees; bytes sent together would show none.
    EXPECT_GE(spacing, 40.0);
    EXPECT_LE(spacing, 2000.0) << "about 100 ms apart (a loaded machine sleeps longer)";
    EXPECT_EQ(aborts[0].kind, "STREAM") << "the first abort ends the trigger wait";
}

TEST_F(LinkE2E, GarbledRepliesNeitherHangNorCrash)
{
    Start({"--garble", "--seed", "7"});
    CInstrumentCommand cmd;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        uint32_t t0 = vnk::GetTickCount();
        const int accessory = cmd.QueryAccessory();
        EXPECT_GE(accessory, 0);
        EXPECT_LE(accessory, 257);
        EXPECT_LE(vnk::GetTickCount() - t0, 4000u);
        t0 = vnk::GetTickCount();
        doc->m_nMuxChannelWord = 0x0170;
        doc->SendAuxCommand(109);
        EXPECT_LE(vnk::GetTickCount() - t0, 4000u);
    }
    ASSERT_TRUE(instrument->Control("clean"));
    int accessory = -1;
    for (int i = 0; i < 5 && accessory != 2; ++i) accessory = cmd.QueryAccessory();
    EXPECT_EQ(accessory, 2) << "the link comes back in step once the replies are clean";
    EXPECT_TRUE(instrument->Running());
}

TEST_F(LinkE2E, VanishedInstrumentFailsTheLinkWithoutHanging)
{
    Start();
    CInstrumentCommand cmd;
    EXPECT_EQ(cmd.QueryAccessory(), 2);
    instrument->Stop();
    const uint32_t t0 = vnk::GetTickCount();
    EXPECT_EQ(cmd.QueryAccessory(), 0);
    EXPECT_EQ(cmd.m_bLinked, 0);
    EXPECT_LE(vnk::GetTickCount() - t0, 8000u) << "the retries end; nothing waits on the dead line";
    doc->SendAuxCommand(114);
    EXPECT_EQ(doc->m_bLinked, 0);
}

TEST_F(LinkE2E, SignalsMuteAndUnmuteTheInstrument)
{
    Start();
    instrument->Signal(SIGUSR1);
    ASSERT_TRUE(instrument->WaitFor(
        [](const TraceEntry& e) { return e.line.find("CONTROL mute") != std::string::npos; },
        30000))
        << "the instrument never noted the mute signal";
    CSerialLink link;
    link.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    EXPECT_EQ(link.Handshake(), 0);
    instrument->Signal(SIGUSR2);
    ASSERT_TRUE(instrument->WaitFor(
        [](const TraceEntry& e) { return e.line.find("CONTROL unmute") != std::string::npos; },
        30000))
        << "the instrument never noted the unmute signal";
    EXPECT_EQ(link.Handshake(), 1);
}

} // namespace
