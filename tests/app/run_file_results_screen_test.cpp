// What the window says of a run is what its file gives: a CV of vnk-instrument's couple run
// through the menus, its peak results beside the plot, then saved with File > Save As... and
// opened again with File > Open...: the same lines.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TypeFileName;

// The result lines of the texts beside the plot: the segments and their peaks.
std::vector<std::string> ResultLines(GuiSession& s)
{
    std::vector<std::string> lines;
    for (const std::string& t : vnk::test::DrawnTexts(s))
        if (t.rfind("Segment", 0) == 0 || t.rfind("Ep", 0) == 0 || t.rfind("ip", 0) == 0 ||
            t.rfind("Ah", 0) == 0)
            lines.push_back(t);
    return lines;
}

class RunFileResults : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        StartSession({"--redox", "--conc", "2.5e-7", "--speed", "20"});
    }
    QTemporaryDir dir;
};

TEST_F(RunFileResults, TheResultsOfARunAreThoseOfItsFileReopened)
{
    GuiSession& s = *m_session;
    CvSettings cv; // 0 -> 0.5 -> -0.5 V, positive first, a point every 2 mV from 1 mV on
    cv.scanRate = "0.5";
    cv.sampleInterval = "0.002";
    ASSERT_EQ(s.ChooseCv(cv), "");
    ASSERT_TRUE(s.RunExperiment({}, 120000));
    Settle(200);
    const std::vector<std::string> run = ResultLines(s);
    ASSERT_GE(run.size(), 4u) << testing::PrintToString(vnk::test::DrawnTexts(s));

    const QString path = dir.path() + "/cv.bin";
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, TypeFileName(path));
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    Settle(200);
    EXPECT_EQ(ResultLines(s), run) << "after Save As";
    // Closed and opened again: the file read, not the window that showed it.
    CRoDoc* shown = &s.Doc();
    ASSERT_TRUE(s.ChooseMenu("File", "Close"));
    Settle(200);
    ASSERT_EQ(s.OpenFile(path.toStdString()), "");
    ASSERT_NE(&s.Doc(), shown);
    Settle(200);
    EXPECT_EQ(ResultLines(s), run) << "the file opened again";
}

} // namespace
