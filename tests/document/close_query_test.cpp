// The question before a document with unsaved data closes.
#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace vnk::test;

TEST(CloseQuery, OnlyYesClosesUnsavedData)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    PromptRecorder boxes;
    g_bWarnUnsavedData = 1;
    doc.m_nPoints = 100; // a run not saved
    doc.m_bDataSaved = 0;
    doc.m_strDataTitle = "cv1.bin"; // the window's title, named in the question
    struct Case {
        int answer;
        bool closes;
    } cases[] = {{vnk::IDYES, true}, {vnk::IDNO, false}, {vnk::IDCANCEL, false}};
    for (const Case& c : cases) {
        boxes.Clear();
        boxes.Answer(c.answer);
        EXPECT_EQ(doc.OnCloseDocument(), c.closes) << c.answer;
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text,
                  "cv1.bin\n\nPresent data has not been saved! Close without saving?!");
        EXPECT_EQ(boxes.Requests()[0].caption, "Are you sure??");
        EXPECT_EQ(boxes.Beeps(), 1);
    }
    // Nobody answering takes the default button, No.
    boxes.Clear();
    EXPECT_FALSE(doc.OnCloseDocument());

    // Saved data, or the warning off: no question.
    boxes.Clear();
    doc.m_bDataSaved = 1;
    EXPECT_TRUE(doc.OnCloseDocument());
    doc.m_bDataSaved = 0;
    g_bWarnUnsavedData = 0;
    EXPECT_TRUE(doc.OnCloseDocument());
    EXPECT_TRUE(boxes.Requests().empty());

    // A window without a point (a run that lost the instrument before its first) has nothing
    // to lose: whatever would drop its data asks nothing; Retrieve keeps its own rule.
    g_bWarnUnsavedData = 1;
    doc.m_nPoints = 0;
    for (EPresentDataLoss loss : {EPresentDataLoss::Override, EPresentDataLoss::TechniqueChange,
                                  EPresentDataLoss::Import, EPresentDataLoss::Close})
        EXPECT_TRUE(doc.MayDropPresentData(loss)) << int(loss);
    EXPECT_TRUE(boxes.Requests().empty());
    doc.m_nPoints = 3;
    EXPECT_TRUE(doc.MayDropPresentData(EPresentDataLoss::Retrieve));
    doc.m_nPoints = 4;
    boxes.Answer(vnk::IDCANCEL);
    EXPECT_FALSE(doc.MayDropPresentData(EPresentDataLoss::Retrieve));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Present data will be overridden!"});
    g_bWarnUnsavedData = 0;
}

} // namespace
