// Calibration curve and standard addition: the rows that count, the fitted lines and the
// ".cal" / ".sa" files byte for byte.
#include "analysis/StandardCurves.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Fills the rows from the first one on and leaves the others at their defaults. The list must not
// be longer than the value arrays.
SRowsValues Calibration(std::initializer_list<std::pair<float, float>> standards, float unknown)
{
    SRowsValues v;
    int i = 0;
    for (const auto& [c, p] : standards) {
        v.m_afConc[i] = c;
        v.m_afPeak[i] = p;
        ++i;
    }
    v.m_fUnknownPeak = unknown;
    return v;
}

TEST(StandardCurves, RowsCountUpToTheFirstBlankOne)
{
    // A row is blank only if both its concentration and its peak are 0. The third row ends the
    // count at 2 although a fourth is filled; once it has a peak, all four count.
    SRowsValues v = Calibration({{1, 10}, {2, 20}, {0, 0}, {4, 40}}, 25);
    EXPECT_EQ(CollectRows(ERowsKind::Calibration, v).count, 2);
    v.m_afConc[2] = 0;
    v.m_afPeak[2] = 5; // concentration 0 with a peak counts
    EXPECT_EQ(CollectRows(ERowsKind::Calibration, v).count, 4);

    SRowsValues sa;
    sa.m_fUnknownPeak = 2;
    sa.m_afConc[0] = 1, sa.m_afPeak[0] = 4;
    sa.m_afConc[2] = 3, sa.m_afPeak[2] = 8; // addition 2 blank: only addition 1 counts
    const SRows rows = CollectRows(ERowsKind::StdAddition, sa);
    // The unknown itself is the first row of a standard addition, so one addition gives a count of
    // 2, and addition 1 stands at index 1.
    EXPECT_EQ(rows.count, 2);
    EXPECT_EQ(rows.peak[0], 2.0f);
    EXPECT_EQ(rows.conc[1], 1.0f);
}

TEST(StandardCurves, CalibrationLineAndUnknown)
{
    SRowsValues v = Calibration({{1, 10}, {2, 20}, {3, 30}}, 25);
    ASSERT_EQ(FitRows(ERowsKind::Calibration, CollectRows(ERowsKind::Calibration, v), v), 0);
    EXPECT_NEAR(v.m_fSlope, 10, 1e-5);
    EXPECT_NEAR(v.m_fIntercept, 0, 1e-5);
    EXPECT_NEAR(v.m_fCorrelation, 1, 1e-6);
    // The line is read backwards: (25 - 0) / 10 = 2.5.
    EXPECT_NEAR(v.m_fUnknownConc, 2.5, 1e-5);

    // An unknown of 0, a falling line and one concentration for all give 0, never NaN.
    for (SRowsValues w :
         {Calibration({{1, 10}, {2, 20}, {3, 30}}, 0), Calibration({{1, 30}, {2, 20}, {3, 10}}, 25),
          Calibration({{2, 10}, {2, 20}, {2, 30}}, 25)}) {
        // The falling line could be solved, as 40 - 10 * 1.5 = 25, but only a rising line gives a
        // concentration. Equal concentrations leave no spread in X to divide by, so the slope must
        // be caught before it becomes NaN.
        FitRows(ERowsKind::Calibration, CollectRows(ERowsKind::Calibration, w), w);
        EXPECT_EQ(w.m_fUnknownConc, 0.0f);
        EXPECT_FALSE(std::isnan(w.m_fSlope));
    }
}

// The fit is held at the unknown's peak at concentration 0, and the result is that peak divided by
// the slope. For additions (1, 5) and (2, 6) with a peak of 2, an exact hold would give (1 * 3 + 2
// * 4) / 5 = 2.2. The expected 2.19976 is 11001 / 5001, the slope when the unknown's point weighs
// a thousand times as much as an addition, and 2 / 2.19976 = 0.90919.
TEST(StandardCurves, StandardAdditionHoldsTheLineThroughTheUnknown)
{
    struct Case {
        std::vector<std::pair<float, float>> additions;
        float slope, correlation, conc;
        int code;
    } cases[] = {
        {{{1, 4}}, 2, 1, 1, 0},
        {{{1, 4}, {2, 6}}, 2, 1, 1, 0},
        {{{1, 5}, {2, 6}}, 2.19976f, 0.98384f, 0.90919f, 0},
        {{{1, 1}, {2, 0.5f}}, 0, 0, 0, 5},
        {{{0, 3}}, 0, 1, 0, 5}, // one addition at concentration 0: no slope
    };
    for (const Case& c : cases) {
        SRowsValues v;
        v.m_fUnknownPeak = 2;
        for (size_t i = 0; i < c.additions.size(); ++i) {
            v.m_afConc[i] = c.additions[i].first;
            v.m_afPeak[i] = c.additions[i].second;
        }
        const SRows rows = CollectRows(ERowsKind::StdAddition, v);
        EXPECT_EQ(FitRows(ERowsKind::StdAddition, rows, v), c.code);
        // Without a rising line the code is 5 and the concentration must be 0; the slope and
        // correlation are not compared then.
        if (c.code) {
            EXPECT_EQ(v.m_fUnknownConc, 0.0f);
            continue;
        }
        EXPECT_NEAR(v.m_fSlope, c.slope, 1e-4);
        EXPECT_NEAR(v.m_fCorrelation, c.correlation, 1e-4);
        EXPECT_NEAR(v.m_fUnknownConc, c.conc, 1e-4);
    }
}

TEST(StandardCurves, FilesAreByteExactAndReadBack)
{
    SRowsValues v = Calibration({{1, 10}, {2, 20.5f}, {3, 30}}, 25);
    v.m_fUnknownConc = 2.5f;
    v.m_strXTitle = "Conc";
    v.m_strXUnit = "mM";
    v.m_strYTitle = "Peak";
    v.m_strYUnit = "uA";
    v.m_strHeader = "H";
    v.m_strNote = "ab";
    const std::vector<uint8_t> bytes = EncodeRowsFile(ERowsKind::Calibration, v);

    // The expected bytes are written out by hand, independently of the encoder, so a change of
    // layout shows even if encoder and decoder change together.
    vnk::LeWriter w;
    w.I32(100);
    w.I32(1);
    w.Zeros(40);
    // Ten pairs of concentration and peak, unused rows as zeros; the last pair is the unknown's,
    // with its computed concentration first.
    const float rows[10][2] = {{1, 10}, {2, 20.5f}, {3, 30}, {}, {}, {}, {}, {}, {}, {2.5f, 25}};
    for (const auto& r : rows) w.F32(r[0]), w.F32(r[1]);
    w.Zeros(20);
    for (const char* s : {"Conc", "mM", "Peak", "uA", "H", "ab", "ab", "ab", "ab", "ab", "ab"}) {
        w.I32(int32_t(std::strlen(s)));
        w.Bytes(s, std::strlen(s));
    }
    EXPECT_EQ(bytes, w.Data());
    // 48 bytes of head, 80 of rows and 20 of zeros make 148; eleven lengths and 25 characters
    // bring the file to 217 bytes.
    EXPECT_EQ(bytes.size(), 148u + 4 * 11 + 4 + 2 + 4 + 2 + 1 + 2 * 6);

    SRowsValues back;
    ASSERT_TRUE(DecodeRowsFile(ERowsKind::Calibration, bytes, back));
    EXPECT_EQ(EncodeRowsFile(ERowsKind::Calibration, back), bytes);
    EXPECT_EQ(back.m_fUnknownConc, 2.5f);
    EXPECT_EQ(back.m_strNote, "ab");

    // A standard-addition file is not a calibration file; a damaged string length and a
    // short file leave the values as they were.
    SRowsValues sa;
    sa.m_fUnknownPeak = 2;
    sa.m_afConc[0] = 1, sa.m_afPeak[0] = 5;
    const std::vector<uint8_t> saBytes = EncodeRowsFile(ERowsKind::StdAddition, sa);
    SRowsValues kept = back;
    EXPECT_FALSE(DecodeRowsFile(ERowsKind::Calibration, saBytes, kept));
    std::vector<uint8_t> damaged = bytes;
    // Byte 148 is the length of the first title, here set far beyond the file's end. The 60-byte
    // file below ends within the rows.
    vnk::StoreU32(&damaged[148], 100000);
    EXPECT_FALSE(DecodeRowsFile(ERowsKind::Calibration, damaged, kept));
    EXPECT_FALSE(DecodeRowsFile(ERowsKind::Calibration, {bytes.begin(), bytes.begin() + 60}, kept));
    // One comparison after the three refusals is enough, since a change made by any of them would
    // show in the bytes.
    EXPECT_EQ(EncodeRowsFile(ERowsKind::Calibration, kept), bytes);

    SRowsValues saBack;
    ASSERT_TRUE(DecodeRowsFile(ERowsKind::StdAddition, saBytes, saBack));
    EXPECT_EQ(saBack.m_fUnknownPeak, 2.0f);
    EXPECT_EQ(saBack.m_afPeak[0], 5.0f);
    EXPECT_EQ(EncodeRowsFile(ERowsKind::StdAddition, saBack), saBytes);
}

} // namespace
