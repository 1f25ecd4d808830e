// Control > Repetitive Runs in the running program against vnk-instrument: the series starts
// each run through Run Experiment, the document window's view carries it out from its paint
// while the series pumps messages, and the numbered files and their mean land on disk.
#include "GuiSession.h"

#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/SeriesServices.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using vnk::test::CvSettings;
using vnk::test::GuiSession;

// Dialog 172 closed with "Repetitive Run" and the given values; the prompts go on at once.
struct RepetitiveRunsClosedWith : CSeriesServices {
    explicit RepetitiveRunsClosedWith(const SRepetitiveRunsValues& v)
        : values(v), old(CSeriesServices::Install(this))
    {
    }
    ~RepetitiveRunsClosedWith() override { CSeriesServices::Install(old); }
    int RunRepetitiveRunsDialog(SRepetitiveRunsValues& v) override
    {
        v = values;
        v.m_bRunNow = 1;
        return 1;
    }
    SRepetitiveRunsValues values;
    CSeriesServices* old;
};

TEST(GuiSeriesOnInstrument, RepetitiveRunsFromTheMenuRunThroughTheViewAndSaveEachRun)
{
    GuiSession s({"--redox", "--cdl", "0", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CvSettings cv;
    cv.lowE = "0.2"; // 0 V up to 0.5 V and back to 0.2 V
    cv.scanRate = "0.5";
    ASSERT_EQ(s.ChooseCv(cv), "");
    vnk::test::TempFolder folder;
    SRepetitiveRunsValues v;
    v.m_nRepRuns = 2;
    v.m_bRepAverage = 1;
    v.m_strBaseFileName = folder.File("cv");
    RepetitiveRunsClosedWith dialog(v);
    s.Command(ID_REPETITIVE_RUNS);
    for (const char* name : {"cv1.bin", "cv2.bin", "cv0.bin"})
        EXPECT_TRUE(vnk::FileExists(folder.File(name))) << name;
    EXPECT_EQ(s.Doc().m_strDataTitle, folder.File("cv0.bin"));
    EXPECT_EQ(s.Doc().m_nDataPoints, 800);
    EXPECT_EQ(s.Doc().m_bRunning, 0);
    EXPECT_EQ(s.Doc().m_bSeriesRunning, 0);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

} // namespace
