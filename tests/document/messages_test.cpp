/*
 * Checks what the user sees when the document reports errors and warnings, and which state a reset
 * of the result flags leaves behind. Tests that look at boxes create a PromptRecorder before they
 * call ShowError or ShowWarning, then read the texts, captions and beeps back from it. Two things
 * can silence an error: a host that has not finished starting, for certain codes, and the
 * document's m_bShowErrors switch. The host pointer is shared by the whole process, so the fixture
 * removes it after every test.
 */
#include "document/CRoDoc.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// Lets a test decide when start-up ends: ShowError sees the new answer as soon as started is
// flipped, with no second Install.
class StartingHost : public CRoDocHost {
public:
    bool IsStarted() const override { return started; }
    bool started = false;
};

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }
    // The host installed by the suppression test is a local of that test and is already gone here,
    // so the pointer to it must not stay for the next test.
    void TearDown() override { CRoDocHost::Install(nullptr); }
    TempFolder folder;
    CRoDoc doc;
};

// The last three codes of the table, 26, 41 and -1, expect an empty text: a code without a message
// still gives one box with caption, icon and beep.
TEST_F(MessagesTest, ErrorBoxesCarryTheTableTextTitleAndIcon)
{
    struct Case {
        int code;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {ERR_DIVIDE_BY_ZERO, "Cannot divide by zero."},
        {ERR_CANNOT_OPEN_PORT,
         "Cannot open com port.\n\nMake sure the instrument is connected and powered on."},
        {ERR_LINK_FAILED, "rodoc: Link failed.\n\nCheck that the instrument is switched on and "
                          "that its cable is connected, then try again. The data shown are kept."},
        {ERR_NO_ZERO_FILE,
         "Zero correction file does not exist.\nPlease run impendance with three cell leads "
         "shorted.\nSave the data as impzero.bin in the VNK directory.\nQuit and restart the "
         "program again."},
        {ERR_ONE_LOOP_LEVEL,
         "Only one layer of For...Next loop is allowed.\nMacro command is terminated."},
        {ERR_NO_DATA, "No data available."},
        {ERR_CP_INTERNAL_DUMMY,
         "Can not run CP with internal dummy cell. Please use external dummy cell."},
        {26, ""}, {41, ""}, {-1, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // A new recorder for each code makes the counts of one box and one beep belong to that
        // code alone.
        PromptRecorder boxes;
        doc.ShowError(c.code);
        // Has to be an ASSERT, because the lines after it index the first request.
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text, c.text);
        EXPECT_EQ(boxes.Requests()[0].caption, "Error");
        EXPECT_EQ(boxes.Requests()[0].type, vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes.Beeps(), 1);
    }
}

TEST_F(MessagesTest, FileErrorsStartWithTheCurrentFilePath)
{
    PromptRecorder boxes;
    doc.m_strFilePath = "C:\\data\\a.bin";
    doc.ShowError(ERR_FILE_DIFFERENT_TECHNIQUE);
    doc.ShowError(ERR_FILE_DIFFERENT_LENGTH);
    // The recorder keeps texts in call order, so one comparison covers both boxes. The path is
    // joined to the message with no break between them.
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"C:\\data\\a.bin: different type of experiment.",
                                        "C:\\data\\a.bin: different data length."}));
}

TEST_F(MessagesTest, SuppressionBySwitchAndDuringStartUp)
{
    StartingHost host;
    CRoDocHost::Install(&host);
    PromptRecorder boxes;
    for (int code : {ERR_CANNOT_OPEN_PORT, ERR_COM1_IN_USE, ERR_SETUPCOMM, ERR_SETCOMMSTATE})
        doc.ShowError(code); // silent before start-up has finished
    EXPECT_EQ(boxes.Beeps(), 0);
    // This code is not among those held back during start-up, so its box appears while started is
    // still false.
    doc.ShowError(ERR_PORT_IN_USE);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Cannot open the specified com port. It may be in use."}));
    host.started = true;
    doc.ShowError(ERR_CANNOT_OPEN_PORT);
    // Two boxes: the one for ERR_PORT_IN_USE from before and the one for the code that was silent
    // a moment ago.
    EXPECT_EQ(boxes.Texts().size(), 2u);

    boxes.Clear();
    // The host counts as started by now, so the silence that follows can come from this switch
    // alone.
    doc.m_bShowErrors = 0;
    doc.ShowError(ERR_NO_DATA);
    EXPECT_EQ(boxes.Beeps(), 0);
    EXPECT_TRUE(boxes.Texts().empty());
    doc.ShowWarning(WARN_BOOSTER_NEEDED); // warnings have no switch
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Current can not exceed 0.25A without Amp Booster."}));
}

// Codes 0 and 11 expect an empty text in a box that still appears, as with errors.
TEST_F(MessagesTest, WarningBoxesCarryTheTableTextAndTitle)
{
    struct Case {
        int code;
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {WARN_X_115V, "X piezo voltage is greater than 115V for 10 minutes. Please move X piezo "
                      "to lower position."},
        {WARN_Y_75V, "Y piezo voltage is greater than 75V for 20 minutes. Please move Y piezo to "
                     "lower position."},
        {WARN_Z_45V, "Z piezo voltage is greater than 45V for 40 minutes. Please move Z piezo to "
                     "lower position."},
        {0, ""}, {11, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        PromptRecorder boxes;
        doc.ShowWarning(c.code);
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text, c.text);
        EXPECT_EQ(boxes.Requests()[0].caption, "Warning");
        EXPECT_EQ(boxes.Beeps(), 1);
    }
}

TEST_F(MessagesTest, ResetResultFlagsReturnsToThePlainPlot)
{
    // Each flag starts at the opposite of what the reset must leave, so a reset that skips one is
    // caught. m_bPlotEnabled runs the other way, from 0 to 1.
    doc.m_nPlotType = 1;
    doc.m_abMouseMode[0] = doc.m_abMouseMode[3] = 1;
    doc.m_bManualResults = 1;
    doc.m_bPlotEnabled = 0;
    doc.m_bSemilogPlotShown = 1;
    doc.m_bSpecialAnalysisShown = 1;
    doc.m_bZoomMode = 1;
    doc.ResetResultFlags();
    EXPECT_EQ(doc.m_nPlotType, 0);
    EXPECT_EQ(doc.m_abMouseMode[0] + doc.m_abMouseMode[3] + doc.m_bManualResults, 0);
    EXPECT_EQ(doc.m_bPlotEnabled, 1);
    EXPECT_EQ(doc.m_bSemilogPlotShown + doc.m_bSpecialAnalysisShown, 0);
    // Zoom mode is not a result flag and must survive the reset.
    EXPECT_EQ(doc.m_bZoomMode, 1);
}

} // namespace
