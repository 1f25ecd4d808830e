// The X-Y Plot's table: the editor text's lines into points, and the ".xy" file.
#include "analysis/XyTable.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

namespace {

TEST(XyTable, LinesGiveTheirPointsOrTheNumberOfTheBadLine)
{
    struct Case {
        const char* text;
        int bad;
        std::vector<float> x, y;
    } cases[] = {
        {"1,2", 0, {1}, {2}},
        {"1\t2", 0, {1}, {2}},
        {"1 2", 0, {1}, {2}},
        {"0.5 V,3e-6 A", 0, {0.5f}, {3e-6f}},
        {"1,2,3", 0, {1}, {23}},
        {" 1,2", 0, {1}, {2}},
        {"1,2\r\n3,4\r\n", 0, {1, 3}, {2, 4}},
        {"1,2\r\n 1 2", 2, {1}, {2}},
        {"1,2\r\nabc", 2, {1}, {2}},
        {"1,2\r\n\r\n3,4", 2, {1}, {2}}, // a blank line holds its carriage return
        {"+2,-1e2", 0, {2}, {-100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<float> x, y;
        std::string line;
        EXPECT_EQ(ParseXyText(c.text, x, y, &line), c.bad);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST(XyTable, FileIsByteExactAndReadsBack)
{
    SXyTable t;
    t.x = {1, 2};
    t.y = {0.5f, -1};
    t.text = "1,0.5\r\n2,-1";
    t.xTitle = "E";
    t.yUnit = "A";
    t.note = "n";
    t.bLinearFit = 1;
    const std::vector<uint8_t> bytes = EncodeXyFile(t);

    vnk::LeWriter w;
    w.U16(62080);
    w.U16(100);
    w.I32(2);
    w.F32(1), w.F32(0.5f), w.F32(2), w.F32(-1);
    for (const std::string s : {"1,0.5\r\n2,-1", "E", "", "", "A", "", "n"}) {
        w.I32(int32_t(s.size()));
        w.Bytes(s.data(), s.size());
    }
    w.U16(1);
    w.Zeros(90);
    EXPECT_EQ(bytes, w.Data());

    SXyTable back;
    ASSERT_TRUE(DecodeXyFile(bytes, back));
    EXPECT_EQ(EncodeXyFile(back), bytes);

    // A damaged count, a short file or another identifier leave the table as it was.
    std::vector<uint8_t> damaged = bytes;
    vnk::StoreU32(&damaged[4], 0x7fffffff);
    EXPECT_FALSE(DecodeXyFile(damaged, back));
    EXPECT_FALSE(DecodeXyFile({bytes.begin(), bytes.begin() + 30}, back));
    damaged = bytes;
    damaged[0] = 0;
    EXPECT_FALSE(DecodeXyFile(damaged, back));
    EXPECT_EQ(EncodeXyFile(back), bytes);

    // Files before version 13 have 2-byte integers.
    vnk::LeWriter old;
    old.U16(62080);
    old.U16(12);
    old.I16(1);
    old.F32(3), old.F32(4);
    for (int i = 0; i < 7; ++i) old.I16(0);
    old.U16(0);
    SXyTable o;
    ASSERT_TRUE(DecodeXyFile(old.Data(), o));
    EXPECT_EQ(o.x, std::vector<float>{3});
    EXPECT_EQ(o.y, std::vector<float>{4});
}

// A title longer than the program writes (a crafted file) is taken up to 255 characters, as
// the program writes it again.
TEST(XyTable, OverlongTitlesAreTakenUpToWhatTheProgramWrites)
{
    vnk::LeWriter w;
    w.U16(62080);
    w.U16(100);
    w.I32(0);
    const std::string longTitle(300, 't');
    for (const std::string& s : {std::string("1 2"), longTitle, std::string("V"), std::string(),
                                 std::string(), std::string(), std::string(400, 'n')}) {
        w.I32(int32_t(s.size()));
        w.Bytes(s.data(), s.size());
    }
    w.U16(0);
    SXyTable t;
    ASSERT_TRUE(DecodeXyFile(w.Data(), t));
    EXPECT_EQ(t.xTitle, std::string(255, 't'));
    EXPECT_EQ(t.xUnit, "V");
    EXPECT_EQ(t.note, std::string(255, 'n'));
    SXyTable again;
    ASSERT_TRUE(DecodeXyFile(EncodeXyFile(t), again));
    EXPECT_EQ(again.xTitle, t.xTitle);
    EXPECT_EQ(again.note, t.note);
}

} // namespace
