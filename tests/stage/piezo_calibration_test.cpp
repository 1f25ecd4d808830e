// The piezo calibration block, its loop-gain word, the position mapping and the ".pz" file:
// what a damaged block or file may not do.
#include "stage/PiezoCalibration.h"
#include "stage/PiezoFile.h"

#include <gtest/gtest.h>

using namespace vnk::stage;

namespace {

// A block is eight bytes, low byte first: three for Lo, three for Hi and two for the range in
// hundredths. The vector is sized first because EncodeBlock writes through a bare pointer.
std::vector<uint8_t> Block(uint32_t lo, uint32_t hi, float range)
{
    std::vector<uint8_t> b(8);
    EncodeBlock(lo, hi, range, b.data());
    return b;
}

} // namespace

TEST(PiezoCalibration, LoopGainWordGuardsTheSpan)
{
    // The word is 58982.4 / (hi - lo) * 65536, truncated: a span of 850000 gives 4547. A span of
    // 50 would give about 77 million, so it is held at 65535 and still counts as calibrated.
    struct Case {
        double lo, hi;
        bool calibrated;
        uint32_t word;
    };
    // clang-format off
    const Case cases[] = {
        {200000, 1050000, true, uint32_t(58982.4f / 850000.0 * 65536)},
        {500, 500, false, 0},       // Hi = Lo divides by zero
        {600, 500, false, 0},       // Hi below Lo
        {1000, 1050, true, 65535},  // a span the 16-bit word cannot carry
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hi - c.lo);
        uint32_t word = 0;
        EXPECT_EQ(LoopGainWord(c.lo, c.hi, word), c.calibrated);
        // The word is compared only for a calibrated span; the 0 in the refused cases is not
        // checked.
        if (c.calibrated) {
            EXPECT_EQ(word, c.word);
        }
    }
    PiezoAxisCal cal;
    const auto flat = Block(700000, 700000, 85);
    EXPECT_FALSE(ApplyBlock(cal, flat.data()));
    EXPECT_FALSE(cal.calibrated);
}

TEST(PiezoCalibration, BlockFieldsAndRangeHundredthsTruncate)
{
    const auto b = Block(0x123456, 0xABCDEF, 123.5f);
    EXPECT_EQ(b,
              (std::vector<uint8_t>{0x56, 0x34, 0x12, 0xEF, 0xCD, 0xAB, 12350 % 256, 12350 / 256}));
    EXPECT_EQ(BlockLo(b.data()), 0x123456u);
    EXPECT_EQ(BlockHi(b.data()), 0xABCDEFu);
    EXPECT_EQ(RangeHundredths(50.0f), 5000u);
    EXPECT_EQ(RangeHundredths(200.0f), 20000u);
    // 80.019 um is 8001.9 hundredths, and the fraction is dropped, not rounded.
    EXPECT_EQ(RangeHundredths(80.019f), 8001u);
    EXPECT_TRUE(BlockEmpty(std::vector<uint8_t>(8, 255).data()));
}

TEST(PiezoCalibration, PositionsMapToReadingsAndBack)
{
    PiezoAxisCal cal;
    const auto b = Block(200000, 1050000, 85);
    ASSERT_TRUE(ApplyBlock(cal, b.data()));
    // Half of the 85 um range is half of the span: 200000 + 0.5 * 850000 = 625000.
    EXPECT_EQ(SensorTarget(cal, 85, 42.5), 625000u);
    EXPECT_FLOAT_EQ(SensorPosition(cal, 85, 625000), 42.5f);
    // A reading outside Lo to Hi gives 0 at either end; above Hi it is not held at the full 85 um.
    EXPECT_FLOAT_EQ(SensorPosition(cal, 85, 100000), 0.0f);  // below Lo
    EXPECT_FLOAT_EQ(SensorPosition(cal, 85, 1060000), 0.0f); // above Hi
    // The deviation is a fraction of the span, not a distance: 85000 / 850000 = 0.1.
    EXPECT_NEAR(SensorDeviation(cal, 85, 42.5, 625000 + 85000), 0.1, 1e-9);
}

TEST(PiezoFile, RoundTripAndRefusals)
{
    uint8_t blocks[3][8];
    // 50 and 150 um are the ends of the accepted range and must pass; the cases below go 0.01 um
    // beyond each.
    const float ranges[3] = {50.0f, 123.5f, 150.0f};
    for (int a = 0; a < 3; ++a) EncodeBlock(100000 + a, 900000 + a, ranges[a], blocks[a]);
    const std::vector<uint8_t> file = EncodePiezoFile(blocks);
    ASSERT_EQ(file.size(), kPiezoFileBytes);
    EXPECT_EQ(file[0], 112);
    EXPECT_EQ(file[4], 122);
    uint8_t back[3][8] = {};
    ASSERT_TRUE(DecodePiezoFile(file, back));
    for (int a = 0; a < 3; ++a)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(back[a][i], blocks[a][i]);

    // The bytes replace those at offset at. The blocks start at 8, 16 and 24, with Hi 3 bytes into
    // a block and the range 6 bytes in. The last case sets Hi to 109999 against a Lo of 100000, a
    // span of 9999.
    struct Case {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    // clang-format off
    const Case cases[] = {
        {"second identifier 121", 4, {121}},
        {"first identifier 113", 0, {113}},
        {"range 49.99 um", 8 + 6, {4999 % 256, 4999 / 256}},
        {"range 150.01 um", 16 + 6, {15001 % 256, 15001 / 256}},
        {"Hi equal to Lo", 24 + 3, {blocks[2][0], blocks[2][1], blocks[2][2]}},
        {"span under 10000", 8 + 3, {uint8_t(109999 % 256), uint8_t(109999 / 256 % 256), uint8_t(109999 / 65536)}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = file;
        std::copy(c.bytes.begin(), c.bytes.end(), bad.begin() + long(c.at));
        uint8_t out[3][8] = {};
        EXPECT_FALSE(DecodePiezoFile(bad, out));
        // The first byte of block 0 is 160 in the good file, so a 0 here shows that the block was
        // not copied before the refusal.
        EXPECT_EQ(out[0][0], 0); // nothing taken from a refused file
    }
    uint8_t out[3][8];
    EXPECT_FALSE(DecodePiezoFile(std::vector<uint8_t>(file.begin(), file.end() - 1), out));
    // The dot belongs to a folder name, so it starts no extension.
    EXPECT_EQ(PathExtension("/a.b/stage"), "");
    EXPECT_EQ(PathExtension("/a/stage.PZ"), "PZ");
}
