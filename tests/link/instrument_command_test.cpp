// Direct commands: their arithmetic, and the frames they send to the in-process instrument.
#include "link/AuxCommand.h"
#include "link/CInstrumentCommand.h"
#include "link/InstrumentCommand.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/AdcCalibration.h"
#include "settings/SettingsGlobals.h"
#include "support/LoopbackInstrument.h"

#include <gtest/gtest.h>

namespace {

using vnk::test::LoopbackInstrument;
using vnk::test::Select;
using vnk::test::TraceEntry;

TEST(CInstrumentCommandMath, PotentialToDac)
{
    EXPECT_EQ(CInstrumentCommand::PotentialToDac(0.0f), 32768);
    EXPECT_EQ(CInstrumentCommand::PotentialToDac(10.0f), 65535);
    EXPECT_EQ(CInstrumentCommand::PotentialToDac(-10.0f), 1);
}

TEST(CInstrumentCommandMath, SampleTimerModes)
{
    struct Case {
        float t;
        int mode, divider, reload;
    };
    const Case cases[] = {
        {0.0001f, 0, 1, 55536},
        {0.005f, 1, 1, 23870},
        {0.1f, 2, 153, 177},
        {30.0f, 2, 45777, 65536 - 3000000000LL / 45777},
        {100.0f, 3, 12716, 65536 - int32_t(1e10 / 12) / 12716},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        CInstrumentCommand cmd;
        cmd.SetSampleTimer(c.t);
        EXPECT_EQ(cmd.m_nTimerMode, c.mode);
        EXPECT_EQ(cmd.m_nTimerDivider, c.divider);
        EXPECT_EQ(cmd.m_nTimerReload, c.reload);
    }
}

TEST(CInstrumentCommandMath, CurrentRangeByDecade)
{
    struct Case {
        float amps;
        int exponent;
        float scaled;
    };
    const Case cases[] = {{1e-9f, 9, 1.0f},   {2.9e-9f, 9, 2.9f}, {4e-9f, 8, 0.4f},
                          {-2e-6f, 6, -2.0f}, {0.29f, 1, 2.9f},   {0.5f, 0, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amps);
        CInstrumentCommand cmd;
        EXPECT_FLOAT_EQ(cmd.ChooseCurrentRange(c.amps), c.scaled);
        EXPECT_EQ(cmd.m_nCurrentRange, c.exponent);
    }
}

TEST(CommandWordCount, PayloadTablesPerSender)
{
    EXPECT_EQ(CommandWordCount(42), -1) << "no entry: the code word alone";
    EXPECT_EQ(CommandWordCount(81), 152);
    EXPECT_EQ(CommandWordCount(13), 37);
    EXPECT_EQ(CommandWordCount(10), 1);
    EXPECT_EQ(CommandWordCount(10, CommandSender::Direct), 12);
    EXPECT_EQ(CommandWordCount(66, CommandSender::Direct), 20);
    EXPECT_EQ(CommandWordCount(114, CommandSender::Aux), 2);
}

struct DirectCommands : ::testing::Test {
    void SetUp() override { cmd.m_nModel = vnk::protocol::kModelClosedLoopProbe; }
    std::vector<TraceEntry> Commands() { return Select(instrument.Trace(), "CMD"); }
    LoopbackInstrument instrument;
    CInstrumentCommand cmd;
};

TEST_F(DirectCommands, CellStirAndRotationFrames)
{
    cmd.m_fCellOnE = 0.5f;
    cmd.CellOnAtPotential();
    cmd.m_bStirActiveHigh = 1;
    cmd.StirOn();
    cmd.m_bStirActiveHigh = 0;
    cmd.StirOff();
    cmd.CellOffAndZero();
    cmd.m_fRdeRate = 1000.0f;
    cmd.RdeOn();
    EXPECT_EQ(g_bRdeOn, 1);
    cmd.RdeOff();
    EXPECT_EQ(g_bRdeOn, 0);
    EXPECT_EQ(cmd.m_bLinked, 1);

    const std::vector<TraceEntry> frames = Commands();
    struct Want {
        int code, count;
        std::vector<int> words;
    };
    const int rdeWord = int(1000.0 * 32767 / 10000 / 1.02564 + 32768);
    // A fresh port knows neither the cell's switch nor the scan converter's word: the cell goes
    // off and the scan converter to 0 V before the direct cell-on command, which sets the
    // offset alone.
    const Want wanted[] = {{1, 0, {}},      {3, 1, {32768}},    {36, 2, {34406, 0}},
                           {33, 1, {1}},    {34, 1, {0}},       {37, 0, {}},
                           {4, 1, {32768}}, {84, 1, {rdeWord}}, {84, 1, {0x8000}}};
    ASSERT_EQ(frames.size(), std::size(wanted));
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].line);
        EXPECT_EQ(frames[i].Int("code"), wanted[i].code);
        EXPECT_EQ(frames[i].Int("count"), wanted[i].count);
        EXPECT_EQ(frames[i].Words(), wanted[i].words);
    }
}

TEST_F(DirectCommands, AccessoryQueryMapsTheReply)
{
    EXPECT_EQ(cmd.QueryAccessory(), 2) << "no accessory: raw 0";
    ASSERT_TRUE(instrument.Control("accessory 3"));
    EXPECT_EQ(cmd.QueryAccessory(), 5);
}

TEST_F(DirectCommands, StepFunctionsLevelsOffsetAndStop)
{
    struct Case {
        float e1, e2, e3;
        int range;
        double offset;
    };
    const Case cases[] = {{-5, 0, 5, 0, 0.0}, {2, 7, 8, 0, 8 - 6.5535}, {-1, 0, 1, 1, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.e3);
        CInstrumentCommand step;
        step.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        step.m_fE1 = c.e1, step.m_fE2 = c.e2, step.m_fE3 = c.e3;
        step.m_fT1 = 0, step.m_fT2 = 0.1f, step.m_fT3 = 0.005f;
        step.m_fCycles = 70000;
        step.StartStepFunctions();
        EXPECT_EQ(step.m_nRangeCode, c.range);
        const double unit = c.range == 1 ? 0.0001 : 0.0002;
        EXPECT_EQ(step.m_wStep3Dac, int((c.e3 - c.offset) / unit + 32768 + 0.1));
        EXPECT_EQ(step.m_wOffsetDac, int(c.offset * 32767 / 10 / 1.02564 + 32768));
        EXPECT_EQ(step.m_wScanDac, step.m_wStep2Dac) << "no step-1 time: step 1 reuses step 2";
        EXPECT_EQ(step.m_bStep1Timed, 0);
        step.StopStepFunctions();
    }
    std::vector<TraceEntry> frames = Commands();
    // First the cell off, as a fresh port does not know its switch; then per case: 74, 4, 3,
    // 66; the stop: 3, 4.
    ASSERT_EQ(frames.size(), 19u);
    EXPECT_EQ(frames[0].Int("code"), 1);
    frames.erase(frames.begin());
    const TraceEntry& block = frames[3];
    EXPECT_EQ(block.Int("code"), 66);
    const std::vector<int> w = block.Words();
    ASSERT_EQ(w.size(), 20u);
    EXPECT_EQ(w[5], 70000 % 65536);
    EXPECT_EQ(w[6], 1);
    // Step 2: 0.1 s less the latency -> mode 2; step 3 -> mode 1.
    EXPECT_EQ(w[13], 2);
    EXPECT_EQ(w[17], 1);
    EXPECT_EQ(frames[4].Int("code"), 3);
    EXPECT_EQ(frames[4].Words(), (std::vector<int>{0x8000}));
    EXPECT_EQ(frames[5].Int("code"), 4);
    EXPECT_EQ(frames[5].Words(), (std::vector<int>{32768}));
    // The abort byte ended the instrument's step output.
    EXPECT_FALSE(Select(instrument.Trace(), "STREAM").empty());
}

TEST_F(DirectCommands, StepFunctionsCarryAConnectedCellWithinTheLevelsAskedFor)
{
    // The cell connected at 0.5 V on the bias converter (fine range, scan part 0), as a run
    // with the cell kept on leaves it; the output then starts at its first level E1 = 2 V
    // (coarse range); its stop would take the cell to 0 V, which none of the levels set, so
    // the cell waits on the internal dummy from there on. Worked by hand: with levels down to
    // -8 V the bias converter carries -1.4465 V, alone after the range and bias frames of
    // the start and after the stop's scan frame.
    struct Case {
        const char* name;
        float e2, e3;
    };
    const Case cases[] = {{"levels 5 and -3 V, no offset", 5, -3},
                          {"levels -8 and 2 V, the bias converter at -1.4465 V", -8, 2}};
    const int32_t keptOn = g_bCellOnBetweenRuns;
    g_bCellOnBetweenRuns = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cmd.m_nRangeCode = 1;
        cmd.SendCommand(kCmdPotentialRange);
        cmd.m_wScanDac = 0x8000;
        cmd.SendCommand(kCmdScanDac);
        cmd.m_wOffsetDac = int(0.5 * 32767 / 10 / 1.02564 + 32768);
        cmd.SendCommand(kCmdBiasDac);
        cmd.SendCommand(kCmdCellOn);
        const size_t mark = instrument.Trace().size();

        CInstrumentCommand step;
        step.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        step.m_fE1 = 2, step.m_fE2 = c.e2, step.m_fE3 = c.e3;
        step.m_fT1 = step.m_fT2 = step.m_fT3 = 0.05f;
        step.m_fCycles = 3;
        step.StartStepFunctions();
        step.StopStepFunctions();
        ASSERT_EQ(step.m_bLinked, 1);

        const std::vector<vnk::test::CellPoint> cell =
            vnk::test::CellPoints(instrument.Trace(), mark);
        ASSERT_FALSE(cell.empty());
        EXPECT_FALSE(cell.back().on) << "the stop left the cell connected";
        EXPECT_NEAR(cell.back().e, 0, 1e-3);
        const std::vector<double> asked{0.5, 2};
        size_t reached = 0;
        const std::string outside = vnk::test::CellOutsideAsked(cell, asked, 1e-3, reached);
        EXPECT_EQ(reached, 1u) << "not every potential asked for was reached";
        EXPECT_TRUE(outside.empty()) << "the connected cell passed" << outside;
    }

    // Not kept on between runs: with the cell off the frames are those they always were
    // (range, bias, scan, the output; at the stop scan and bias); a cell left connected (by
    // the cell panel, or a run kept on before the option was cleared) is a connected cell, and
    // waits on the dummy where the words would take it to 0 V, beyond 0.5 V and 2 V, and at
    // the stop from there on (0 V is none of its levels).
    g_bCellOnBetweenRuns = 0;
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "off");
        cmd.m_wScanDac = 0x8000;
        cmd.SendCommand(kCmdScanDac);
        cmd.m_wOffsetDac = int(0.5 * 32767 / 10 / 1.02564 + 32768);
        cmd.SendCommand(kCmdBiasDac);
        cmd.SendCommand(connected ? kCmdCellOn : kCmdCellOff);
        const size_t mark = Commands().size();
        CInstrumentCommand step;
        step.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        step.m_fE1 = 2, step.m_fE2 = -8, step.m_fE3 = 2;
        step.m_fT1 = step.m_fT2 = step.m_fT3 = 0.05f;
        step.m_fCycles = 3;
        step.StartStepFunctions();
        step.StopStepFunctions();
        std::vector<int> codes;
        const std::vector<TraceEntry> frames = Commands();
        for (size_t i = mark; i < frames.size(); ++i) codes.push_back(frames[i].Int("code"));
        EXPECT_EQ(codes, connected ? (std::vector<int>{1, 74, 4, 3, 2, 66, 1, 3, 4})
                                   : (std::vector<int>{74, 4, 3, 66, 3, 4}));
    }
    g_bCellOnBetweenRuns = keptOn;
}

TEST_F(DirectCommands, AuxCommandWordsAndReply)
{
    CSerialLink link;
    AuxCommandWords words;
    words.outputAction = 10;
    words.outputPulse = 300;
    AuxCommandResult r = SendAuxFrame(link, vnk::protocol::kModelClosedLoopProbe, 114, words);
    EXPECT_EQ(r.linked, 1);
    EXPECT_EQ(r.reply, vnk::protocol::kReplyAck);
    words.muxChannelWord = 0x0170;
    r = SendAuxFrame(link, vnk::protocol::kModelClosedLoopProbe, 109, words);
    EXPECT_EQ(r.reply, 1);
    const std::vector<TraceEntry> frames = Commands();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].Bytes("rx"), (std::vector<uint8_t>{114, 0, 2, 0, 10, 0, 0x2C, 0x01}));
    EXPECT_EQ(frames[1].Words(), (std::vector<int>{0x0170}));

    ASSERT_TRUE(instrument.Control("mux off"));
    EXPECT_EQ(SendAuxFrame(link, vnk::protocol::kModelClosedLoopProbe, 108, words).reply, 0);
}

TEST_F(DirectCommands, WrongModelIsNotAcknowledged)
{
    cmd.m_nModel = vnk::protocol::kModelBuiltIn;
    CSerialLink link;
    AuxCommandResult r = SendAuxFrame(link, vnk::protocol::kModelBuiltIn, 114, {});
    EXPECT_EQ(r.linked, 0);
    EXPECT_EQ(g_bLinkOk, 0);
    EXPECT_TRUE(Commands().empty());
    // The first try and each of the senders' retries, none acknowledged.
    const auto hs = Select(instrument.Trace(), "HANDSHAKE");
    ASSERT_EQ(hs.size(), size_t(1 + vnk::protocol::kHandshakeRetries));
    for (const TraceEntry& e : hs) EXPECT_TRUE(e.Has("noack")) << e.line;
}

} // namespace
