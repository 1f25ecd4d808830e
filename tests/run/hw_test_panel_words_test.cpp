// The words the hardware test panel computes: the sine generator's seven words by frequency
// band and amplitude range, the offset and full-scale trims, and the stored trim record.
#include "run/CHardwareTestDlg.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

TEST(HardwareTestPanelWords, SineGeneratorWordsByBand)
{
    struct Case {
        float amplitude, frequency;
        std::array<int32_t, 7> words;
    };
    // clang-format off
    const Case cases[] = {
        {0.05f, 1000, {0, 0, 1, 5368, 0, 2047, 0}},
        {0.5f, 1000, {0, 0, 1, 5368, 0, 2047, 1}},  // 0.1 V and more: the high range, no x10
        {1.0f, 10000000, {0, 0, 1, 13107, 3276, 4095, 1}}, // n = 53687091 split at 14 bits
        {0, 50, {0, 0, 10, 2684, 0, 0, 0}},
        {0, 5, {0, 0, 100, 2684, 0, 0, 0}},
        {0, 0.5f, {252, 1, 250, 2684, 0, 0, 0}},
        {0, 0.05f, {216, 1, 250, 2684, 0, 0, 0}},
        {0, 0.01f, {56, 1, 250, 2684, 0, 0, 0}}, // 0.01 Hz itself is in the lowest band
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        int32_t w[7] = {};
        CHardwareTestDlg::SineWords(c.amplitude, c.frequency, w);
        EXPECT_EQ(std::vector<int32_t>(w, w + 7),
                  std::vector<int32_t>(c.words.begin(), c.words.end()));
    }
}

TEST(HardwareTestPanelWords, TrimsAreLimitedAndTruncatedTowardZero)
{
    EXPECT_EQ(CHardwareTestDlg::OffsetTrimByte(-0.001f), 26);
    EXPECT_EQ(CHardwareTestDlg::OffsetTrimByte(0.00488f), 129); // -127.98 -> -127
    EXPECT_EQ(CHardwareTestDlg::OffsetTrimByte(-0.006f), 127);  // limited
    EXPECT_EQ(CHardwareTestDlg::OffsetTrimByte(0.006f), 128);   // -128
    EXPECT_EQ(CHardwareTestDlg::FullScaleTrim(10.0f), 0);
    EXPECT_EQ(CHardwareTestDlg::FullScaleTrim(9.999f), 6);    // 6.55
    EXPECT_EQ(CHardwareTestDlg::FullScaleTrim(10.001f), 58);  // -6 as six bits
    EXPECT_EQ(CHardwareTestDlg::FullScaleTrim(9.9906f), 31);  // limited
    EXPECT_EQ(CHardwareTestDlg::FullScaleTrim(10.0094f), 32); // -32
}

TEST(HardwareTestPanelWords, TrimRecordHoldsTheTrimsThenTheReferenceFactor)
{
    CHardwareTestDlg t;
    const int32_t offsets[4] = {255, 1, 2, 3}, scales[4] = {10, 11, 12, 13};
    for (int i = 0; i < 4; ++i) t.m_anDacOffsetTrim[i] = offsets[i], t.m_anDacFsTrim[i] = scales[i];
    t.m_fRefReading = 5.0f;
    EXPECT_EQ(t.DacTrimRecord(),
              (std::vector<uint8_t>{254, 10, 1, 11, 2, 12, 3, 13, 0, 0, 0, 128}));
    t.m_fRefReading = 5.01f; // factor 1.002
    const std::vector<uint8_t> r = t.DacTrimRecord();
    const uint32_t factor = r[8] | r[9] << 8 | r[10] << 16 | uint32_t(r[11]) << 24;
    EXPECT_NEAR(factor / 2147483648.0, 1.002, 1e-6);
}
