// The DAC calibration's arithmetic: the reading checks with their single-precision bounds,
// gains and offsets, the stored words and the calibrated output words.
#include "run/AdcCalibration.h"
#include "run/calibration/DacCalibration.h"

#include <gtest/gtest.h>

namespace {

// Gives all eight channels the same three readings, so a test can check one channel for all or
// change a single one.
SDacCalibration Readings(float plus, float minus, float zero)
{
    SDacCalibration c;
    for (int i = 0; i < 8; ++i) c.fPlus10[i] = plus, c.fMinus10[i] = minus, c.fZero[i] = zero;
    return c;
}

// The calibration is process-wide and other tests load one from their instrument: each test
// here starts from none and leaves none.
struct Restore {
    Restore() { Clear(); }
    ~Restore() { Clear(); }
    static void Clear()
    {
        // Unit gains and zero offsets are the state that DacCalibrationLoaded reports as no
        // calibration.
        for (int i = 0; i < 8; ++i) SetDacGain(i, 1.0f), g_fDacOffset[i] = 0;
    }
};

} // namespace

TEST(DacCalibration, ReadingsAreCheckedThenGainsAndOffsetsComputed)
{
    struct Case {
        float plus, minus, zero;
        int readingError; // 0 accepted
        double gain, offset;
    } const cases[] = {
        {10.0f, -10.0f, 0.0f, 0, 1.0, 0.0},       {10.05f, -9.95f, 0.01f, 0, 1.0, 0.01},
        {10.09f, -10.09f, 0.0f, 0, 0.99108, 0.0}, {10.2f, -10.0f, 0.0f, 4, 0, 0},
        {10.1f, -10.0f, 0.0f, 4, 0, 0}, // single precision 10.1 lies above the bound
        {10.0f, -9.89f, 0.0f, 5, 0, 0},           {10.09f, -10.09f, 0.03f, 6, 0, 0},
    };
    for (const Case& k : cases) {
        SDacCalibration c = Readings(k.plus, k.minus, k.zero);
        EXPECT_EQ(CheckDacReadings(c), k.readingError) << k.plus << " " << k.minus << " " << k.zero;
        // Refused rows carry no expected gain or offset; their zeros are only fillers.
        if (k.readingError) continue;
        // The gain is the ideal 20 V span over the measured one: 20 / (10.09 + 10.09) = 0.99108.
        // Readings of 10.05 and -9.95 still span 20 V, so their gain stays 1 and the shift appears
        // only in the offset, 0.01.
        ComputeDacCalibration(c);
        EXPECT_NEAR(c.fGain[3], k.gain, 1e-5);
        EXPECT_NEAR(c.fOffset[3], k.offset, 1e-7);
        EXPECT_EQ(CheckDacResults(c), 0);
    }
}

TEST(DacCalibration, TheRecordStoresTheReadingsAndReadsBackTheSameCalibration)
{
    SDacCalibration c = Readings(10.0f, -10.0f, 0.0f);
    ComputeDacCalibration(c);
    std::vector<uint8_t> bytes = DacRecordBytes(c);
    ASSERT_EQ(bytes.size(), 48u);
    // Eight channels of three readings make 24 words, low byte first; an ideal reading is stored
    // as mid-scale, 32768.
    for (int w = 0; w < 24; ++w) EXPECT_EQ(bytes[2 * w] | bytes[2 * w + 1] << 8, 32768) << w;

    c = Readings(10.05f, -9.95f, 0.01f);
    // One channel differs from the rest, so a mix-up of channels in the record would show: its
    // span of 19.92 V gives a gain near 1.004.
    c.fPlus10[7] = 9.97f;
    ComputeDacCalibration(c);
    bytes = DacRecordBytes(c);
    uint16_t words[24];
    for (int w = 0; w < 24; ++w) words[w] = uint16_t(bytes[2 * w] | bytes[2 * w + 1] << 8);
    SDacCalibration back;
    ASSERT_TRUE(DecodeDacRecord(words, back));
    for (int i = 0; i < 8; ++i) {
        // The tolerances are wider than for computed values because the readings come back from
        // 16-bit words.
        EXPECT_NEAR(back.fGain[i], c.fGain[i], 1e-4) << i;
        EXPECT_NEAR(back.fOffset[i], c.fOffset[i], 2e-4) << i;
    }
    // One bad word among 24 is enough to refuse the record.
    words[0] = 65535;
    EXPECT_FALSE(DecodeDacRecord(words, back));
}

TEST(DacCalibration, CalibratedWordsAndTheScalesOfThePotentialRanges)
{
    Restore restore;
    EXPECT_FALSE(DacCalibrationLoaded());
    // 9 V is 32768 + 9 x 3276.7 = 62258.3, and -9 V is 3277.7; both are truncated.
    EXPECT_EQ(CalibratedDacWord(0, 9), 62258);
    EXPECT_EQ(CalibratedDacWord(0, 0), 32768);
    EXPECT_EQ(CalibratedDacWord(0, -9), 3277);
    EXPECT_EQ(UncalibratedDacWord(10), 65535);
    EXPECT_EQ(UncalibratedDacWord(-10), 1);
    // Gains 1 to 4 are the potential ranges' scales.
    SetDacGain(2, 1.01f);
    EXPECT_FLOAT_EQ(g_afRangeCal[1], 1.01f);
    EXPECT_TRUE(DacCalibrationLoaded());
    // Gain 7 is outside the potential ranges, so the last scale, that of gain 4, must stay 1.
    SetDacGain(7, 0.995f);
    EXPECT_FLOAT_EQ(DacGain(7), 0.995f);
    EXPECT_FLOAT_EQ(g_afRangeCal[3], 1.0f);
}
