// The words the stage service panels put on the wire: positioner instructions inside the
// relay, the motor controller's DAC, coefficient and waveform words and its step timer.
#include "stage/MotorControllerWords.h"
#include "stage/PositionerRelay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vnk::stage;

TEST(PositionerRelay, InstructionsEncodeTheirDataLeastSignificantByteFirst)
{
    // The um flag says whether value is in micrometres. Moves divide it by the microstep and drop
    // the fraction: -10 um is about -100.8 microsteps, sent as -100, whose low byte is 156.
    // Instruction 22 keeps -5 as -5 even with um set, and 53 is held between 40 and 45.
    struct Case {
        int device, instruction;
        double value;
        bool um;
        int expectDevice;
        std::vector<int> data;
    };
    // clang-format off
    const Case cases[] = {
        {1, 21, -10, true, 1, {156, 255, 255, 255}}, // -100 microsteps
        {1, 21, 1, true, 1, {10, 0, 0, 0}},
        {1, 21, -1, true, 1, {246, 255, 255, 255}},
        {2, 20, -100, true, 2, {239, 3, 0, 0}},      // absolute: the distance's size, 1007
        {1, 21, 10, false, 1, {10, 0, 0, 0}},        // raw microsteps
        {1, 22, -5, true, 1, {251, 255, 255, 255}},
        {1, 41, 300, true, 1, {255, 0, 0, 0}},
        {1, 41, 0, true, 1, {1, 0, 0, 0}},
        {1, 48, 255, true, 1, {254, 0, 0, 0}},
        {1, 53, 39, true, 1, {40, 0, 0, 0}},
        {1, 53, 50, true, 1, {45, 0, 0, 0}},
        {3, 2, 7, true, 0, {0, 0, 0, 0}},            // renumber goes to every device
        {1, 60, 123, true, 1, {0, 0, 0, 0}},
        {1, 20, 33000, true, 1, {0x36, 0x13, 0x05, 0}}, // 332598 microsteps
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.instruction << " " << c.value);
        const RelayInstruction r = EncodeRelayInstruction(c.device, c.instruction, c.value, c.um);
        EXPECT_EQ(r.device, c.expectDevice);
        EXPECT_EQ((std::vector<int>{r.data[0], r.data[1], r.data[2], r.data[3]}), c.data);
    }
    int32_t words[3];
    // Each word packs two bytes, the lower one first: 1 + 21 * 256 = 5377 for device and
    // instruction, then 156 + 255 * 256 = 65436 for the low half of -100.
    EncodeRelayInstruction(1, 21, -10).Words(words);
    EXPECT_EQ((std::vector<int>{words[0], words[1], words[2]}),
              (std::vector<int>{5377, 65436, 65535}));
}

TEST(PositionerRelay, RepliesDecodeAsSignedCountsAndOnlyListedInstructionsPass)
{
    // The count starts at the third byte: 16 + 39 * 256 = 10000.
    const uint8_t position[6] = {1, 60, 16, 39, 0, 0};
    EXPECT_EQ(ReplyData(position), 10000);
    EXPECT_NEAR(ReplyData(position) * kMicrostepUm, 992.1875, 1e-9);
    const uint8_t minusOne[6] = {1, 60, 255, 255, 255, 255};
    EXPECT_EQ(ReplyData(minusOne), -1);
    EXPECT_FALSE(IsRelayInstruction(44));
    EXPECT_FALSE(IsRelayInstruction(61));
    EXPECT_TRUE(IsRelayInstruction(0));
    // 150 is full scale, so 75 falls on 32767.5 and the fraction is dropped.
    EXPECT_EQ(PiezoHighVoltageWord(75), 32767);
    EXPECT_EQ(PiezoHighVoltageWord(150), 65535);
    EXPECT_EQ(PiezoHighVoltageWord(0), 0);
}

TEST(MotorControllerWords, DacGainAndOffsetWordsBothWays)
{
    EXPECT_EQ(DacWord(2.5f), 32767);
    EXPECT_EQ(DacWord(5.f), 65535);
    EXPECT_EQ(DacWord(0.f), 0);
    EXPECT_EQ(OffsetWord(0.f), 0);
    EXPECT_EQ(OffsetWord(0.1f), 1310);
    // Negative offsets wrap at 65536 before the cut: -0.1 / 2.5 * 32768 = -1310.72 becomes
    // 64225.28, hence 64225. Negating the word of +0.1 would give 64226.
    EXPECT_EQ(OffsetWord(-0.1f), 64225);
    // 32768 still reads as positive full scale; the sign changes one word later.
    EXPECT_FLOAT_EQ(OffsetOfWord(32768), 2.5f);
    EXPECT_NEAR(OffsetOfWord(32769), -2.49992, 1e-5);
    EXPECT_NEAR(OffsetOfWord(64225), -0.1, 1e-4);
    EXPECT_EQ(GainWord(1.f), 32768);
    // 0.9 * 32768 = 29491.2 is stored as 29491, so the way back cannot give exactly 0.9.
    EXPECT_FLOAT_EQ(GainOfWord(GainWord(0.9f)), 29491.f / 32768.f);
}

TEST(MotorControllerWords, StepTimerModesByRate)
{
    struct Case {
        float hz;
        int mode, reload;
        uint32_t divider;
    };
    // The reload is 65536 less the counts of one period: 10000 counts in mode 0, 8333 in mode 1.
    // In mode 2 the divider is just large enough for the counts to fit 16 bits: 1000000 / 16 =
    // 62500, while 15 would leave 66666.
    const Case cases[] = {
        {10000, 0, 55536, 0}, {1000, 1, 57203, 0}, {100, 2, 3036, 16}, {1, 2, 6, 1526}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        StepTimer t;
        SetStepTimer(t, 1.0f / c.hz);
        EXPECT_EQ(t.mode, c.mode);
        EXPECT_EQ(t.reload, c.reload);
        EXPECT_EQ(t.divider, c.divider);
    }
}

TEST(MotorControllerWords, WaveformTablesAndOperatingWords)
{
    const std::vector<double> sine = WaveformTable(0, 10000, 2.5, 4.7, 0);
    ASSERT_EQ(sine.size(), 10000u);
    EXPECT_EQ(WaveformWord(sine[0]), 32768);
    // The quarter point is 2.5 + 4.7 / 2 = 4.85 V, or 63568.95, which rounds up. DacWord would cut
    // it.
    EXPECT_EQ(WaveformWord(sine[2500]), 63569);
    const std::vector<double> tri = WaveformTable(2, 16000, 2.5, 4, 0);
    ASSERT_EQ(tri.size(), 16000u);
    EXPECT_DOUBLE_EQ(tri[4000], 4.5);  // top at a quarter
    EXPECT_DOUBLE_EQ(tri[12000], 0.5); // bottom at three quarters
    EXPECT_EQ(WaveformTable(1, 10000, 1.5, 2.8, 0.014).size(), 10000u);
    // The DAC7 and DAC8 operating levels after the table, 8.5 V and 5.6 V controllers.
    EXPECT_EQ(WaveformWord((8.5f / 2 + 5.0f / 2) / 2), 44236);
    EXPECT_EQ(WaveformWord(8.5f / 2 - 5.0f / 2), 22937);
    EXPECT_EQ(WaveformWord((5.8f / 2 + 3.0f / 2) / 2), 28835);
    EXPECT_EQ(WaveformWord(5.8f / 2 - 3.0f / 2), 18350);
}

} // namespace
