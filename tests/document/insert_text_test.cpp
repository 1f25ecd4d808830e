// Inserted texts without windows: the item under a double click, editing, erasing with the
// later items moving down, a new item, a 51st refused and a damaged count from a file.
#include "document/CRoDoc.h"
#include "document/InsertText.h"
#include "support/FreshSettings.h"

#include <gtest/gtest.h>

namespace {

// One data unit is one logical unit.
vnk::POINT Same(float x, float y) { return {int(x), int(y)}; }

void Put(CRoDoc& d, float x, float y, const char* text, int plot = 0)
{
    CInsertText t;
    t.m_fX = x, t.m_fY = y, t.m_strText = text;
    const int32_t mode = d.m_nPlotMode;
    d.m_nPlotMode = plot;
    ASSERT_TRUE(StoreInsertedText(d, -1, t));
    d.m_nPlotMode = mode;
}

} // namespace

TEST(InsertedTexts, FindEditAndEraseShiftingTheLaterOnesDown)
{
    vnk::test::FreshSettings();
    CRoDoc d;
    Put(d, 1000, 1000, "first");
    Put(d, 1100, 1100, "second"); // overlaps the first: the last match wins
    Put(d, 5000, 5000, "third");
    Put(d, 5000, 5000, "other mode", 3);
    EXPECT_EQ(FindInsertedText(d, Same, 1050, 1050), 1);
    EXPECT_EQ(FindInsertedText(d, Same, 5200, 4801), 2);  // the far corner of the window
    EXPECT_EQ(FindInsertedText(d, Same, 4800, 5000), -1); // 200 to the left is outside
    d.m_nPlotMode = 3;
    EXPECT_EQ(FindInsertedText(d, Same, 5000, 5000), 3);
    d.m_nPlotMode = 0;

    CInsertText t;
    t.m_fX = 1100, t.m_fY = 1100, t.m_strText = "second", t.m_nRotation = 90;
    EXPECT_TRUE(StoreInsertedText(d, 1, t));
    EXPECT_EQ(d.m_afTextAngle[1], 90.0f);
    EXPECT_FALSE(StoreInsertedText(d, 1, t)); // nothing differs

    t.m_strText.clear(); // erased
    EXPECT_TRUE(StoreInsertedText(d, 0, t));
    ASSERT_EQ(d.m_nTextCount, 3);
    EXPECT_EQ(d.m_astrStrings50[0], "second");
    EXPECT_EQ(d.m_afTextAngle[0], 90.0f);
    EXPECT_EQ(d.m_astrStrings50[2], "other mode");
    EXPECT_EQ(d.m_anTextPlot[2], 3);

    CInsertText empty; // an empty new text adds nothing
    EXPECT_FALSE(StoreInsertedText(d, -1, empty));
    EXPECT_EQ(d.m_nTextCount, 3);
}

TEST(InsertedTexts, AFiftyFirstIsRefusedAndADamagedCountIsClamped)
{
    vnk::test::FreshSettings();
    CRoDoc d;
    for (int i = 0; i < CRoDoc::kInsertedTexts; ++i) Put(d, float(i * 400), 0, "t");
    CInsertText t;
    t.m_strText = "one more";
    EXPECT_FALSE(StoreInsertedText(d, -1, t));
    EXPECT_EQ(d.m_nTextCount, 50);

    d.m_nTextCount = 1000; // as a damaged file may bring
    EXPECT_EQ(FindInsertedText(d, Same, 49 * 400, 0), 49);
    EXPECT_FALSE(StoreInsertedText(d, 60, t));
    t.m_strText.clear();
    EXPECT_TRUE(StoreInsertedText(d, 49, t));
    EXPECT_EQ(d.m_nTextCount, 49);
    d.m_nTextCount = -5;
    EXPECT_EQ(FindInsertedText(d, Same, 0, 0), -1);
}
