// The Graphics commands' bookkeeping: which names the overlay and parallel lists keep, how an
// added selection joins the list now shown, and the zoom mode without data.
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets its own document holding ten points, a file dialog that replies from answer, and
// a recorder for message boxes. A test sets answer before it calls a command.
class GraphicsCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        vnk::test::FreshSettings();
        g_nDataLengthSetting = 0;
        doc = std::make_unique<CRoDoc>();
        doc->m_nPoints = 10;
        // A straight ramp, X and Y both running from 0 to 9, so the commands have data to work on.
        for (int i = 0; i < 10; ++i) doc->m_pfX[i] = float(i), doc->m_pfY[i] = float(i);
        doc->m_fSampleInterval = 0;
        // The setup goes into the data first, then the plot is prepared from it; a test that
        // changes the point count repeats both calls.
        doc->CopySetupToData();
        doc->PreparePlotData();
        // An empty answer plays Cancel, since bOk is false when there are no paths.
        m_old = DataFileDialogs::SetResponder([this](const SFileDialogRequest&) {
            SFileDialogResult r;
            r.bOk = !answer.empty();
            r.paths = answer;
            return r;
        });
        boxes.Clear();
    }
    // The installed responder captures this fixture, so it would dangle in later tests if the
    // former one were not put back.
    void TearDown() override { DataFileDialogs::SetResponder(m_old); }

    std::unique_ptr<CRoDoc> doc;
    std::vector<std::string> answer;
    vnk::test::PromptRecorder boxes;
    DataFileDialogs::Responder m_old;
};

} // namespace

TEST_F(GraphicsCommands, AddedSelectionJoinsTheListShownWithoutADoubleBar)
{
    // The list shown ends in a bar, so joining must not add a second. Two names plus two picked
    // ones give the count of 4, and D.bin drops its folder because C.bin before it already carries
    // /e/.
    doc->m_strSelectedPath = "/d/A.bin|B.bin|";
    answer = {"/e/C.bin", "/e/D.bin"};
    doc->OnAddDataToOverlay();
    EXPECT_EQ(doc->m_strFileList, "/d/A.bin|B.bin|/e/C.bin|D.bin");
    EXPECT_EQ(doc->m_strSelectedPath, doc->m_strFileList);
    EXPECT_EQ(doc->m_nFileCount, 4);
    EXPECT_EQ(doc->m_nPlotLayout, 1);
    // The lists grow only as the view reads the files, each name once.
    EXPECT_TRUE(doc->m_astrOverlayFiles.empty());
    doc->m_strFilePath = "/d/A.bin";
    doc->AddToOverlayList();
    doc->AddToOverlayList();
    EXPECT_EQ(doc->m_astrOverlayFiles, std::vector<std::string>{"/d/A.bin"});
}

TEST_F(GraphicsCommands, NewOverlayEmptiesBothListsNewParallelOnlyItsOwn)
{
    doc->m_astrOverlayFiles = {"/d/A.bin"};
    doc->m_astrParallelFiles = {"/d/B.bin"};
    answer = {"/d/C.bin"};
    boxes.Answer(vnk::IDYES); // "Overwrite existing parallel plots?"
    doc->OnParallelPlots();
    EXPECT_EQ(doc->m_astrOverlayFiles, std::vector<std::string>{"/d/A.bin"});
    EXPECT_TRUE(doc->m_astrParallelFiles.empty());
    EXPECT_EQ(doc->m_nPlotLayout, 2);
    doc->m_astrParallelFiles = {"/d/B.bin"};
    doc->OnOverlayPlots();
    EXPECT_TRUE(doc->m_astrOverlayFiles.empty());
    EXPECT_TRUE(doc->m_astrParallelFiles.empty());
    EXPECT_EQ(doc->m_nPlotLayout, 1);
    // Cancel in the file dialog changes nothing.
    doc->m_astrOverlayFiles = {"/d/A.bin"};
    answer.clear();
    doc->OnOverlayPlots();
    EXPECT_EQ(doc->m_astrOverlayFiles, std::vector<std::string>{"/d/A.bin"});
}

TEST_F(GraphicsCommands, ZoomInWithoutDataSaysSoAndStillToggles)
{
    doc->m_nPoints = 0;
    doc->CopySetupToData();
    doc->PreparePlotData();
    doc->OnZoomIn();
    EXPECT_EQ(doc->m_bZoomMode, 1);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No data available."});
}
