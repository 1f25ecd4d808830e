// Time Dependence on cyclic voltammograms of vnk-instrument's couple, run and saved one after
// another through the menus on the X server's screen: Analysis > Time Dependence..., its
// dialog filled by typing, the files chosen in Qt's file dialog, the peak currents plotted
// against the seconds between the runs' recorded times.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"
#include "support/CvFiles.h"
#include "support/EmulatedCouple.h"

#include "analysis/ui/ReportDialogs.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/ui/CTableDialog.h"
#include "view/ui/CRoView.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

// Seconds of a recorded date and time, by the calendar of the files' time stamps: 365-day
// years, the days before each month, a leap day after February in years divisible by 4.
int64_t Stamp(const int32_t t[6])
{
    static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int leap = (t[0] % 4 == 0 && t[1] > 2) ? 1 : 0;
    return int64_t(t[0]) * 31536000 + int64_t(before[t[1] - 1] + leap + t[2]) * 86400 +
           t[3] * 3600 + t[4] * 60 + t[5];
}

class TimeDependenceScreen : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        StartSession({"--redox", "--conc", "2.5e-7", "--speed", "20"});
    }
    QString File(const std::string& name) const
    {
        return dir.path() + '/' + QString::fromStdString(name);
    }

    QTemporaryDir dir;
};

TEST_F(TimeDependenceScreen, PeakCurrentsOfRunsOneAfterAnotherAgainstTheirRecordedTimes)
{
    GuiSession& s = *m_session;
    // One positive-going segment from 0 V over the couple's oxidation, three times, each run
    // at least a second after the last so that the recorded times differ.
    CvSettings cv;
    cv.initE = "0";
    cv.highE = "0.5";
    cv.lowE = "0";
    cv.finalE = "0.5";
    cv.segments = "1";
    cv.polarity = 1;
    cv.sensitivityIndex = 4;
    ASSERT_EQ(s.ChooseCv(cv), "");
    std::vector<QString> files;
    std::vector<int64_t> stamps;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) QTest::qWait(1200);
        ASSERT_TRUE(s.RunExperiment({}, 120000));
        stamps.push_back(Stamp(s.Doc().m_anDateTime));
        files.push_back(File("run" + std::to_string(k) + ".bin"));
        ModalScript script;
        script.Expect("save as", vnk::test::IsFileDialog, vnk::test::TypeFileName(files.back()));
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());

    ModalScript script;
    script.Expect("td", ModalScript::TitleIs("Time Dependence"), [&](QWidget& w) {
        Control<QLineEdit>(w, IDC_TD_EP_FROM)->setText("0.1");
        Control<QLineEdit>(w, IDC_TD_EP_TO)->setText("0.5");
        Control<QAbstractButton>(w, IDC_TD_CONC + 1)->click(); // "Current"
        ModalScript inner;
        inner.Ignore(&w);
        // Chosen last file first: the points come in time order whatever the selection.
        inner.Expect("files", vnk::test::IsFileDialog,
                     vnk::test::TypeFileNames({files[2], files[0], files[1]}));
        Control<QAbstractButton>(w, IDC_TD_PLOT)->click();
        EXPECT_TRUE(inner.Done()) << inner.Report();
    });
    ASSERT_TRUE(s.ChooseMenu("Analysis", "Time Dependence..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());

    CRoDoc& doc = s.Doc();
    EXPECT_EQ(doc.m_bParamPlot, 1);
    ASSERT_EQ(doc.m_nDataPoints, 3);
    EXPECT_EQ(doc.m_astrDataPlotText[0], "Time");
    EXPECT_EQ(doc.m_astrDataPlotText[2], "Peak Current");
    const int64_t first = *std::min_element(stamps.begin(), stamps.end());
    const double ip = couple::RandlesSevcikPeak(2.5e-7, 0.1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(doc.m_pfDataX[i], float(stamps[size_t(i)] - first));
        // The same peak every time, a little under the whole Randles-Sevcik current (the
        // height lies above the search's baseline).
        EXPECT_GT(std::fabs(doc.m_pfDataY[i]), 0.7 * ip);
        EXPECT_LT(std::fabs(doc.m_pfDataY[i]), 1.02 * ip);
        EXPECT_NEAR(doc.m_pfDataY[i], doc.m_pfDataY[0], 0.03 * std::fabs(doc.m_pfDataY[0]));
    }
    EXPECT_GT(doc.m_pfDataX[1], 0.9f) << "the runs were recorded a second or more apart";
}

TEST_F(TimeDependenceScreen, CombineJoinsTheRunsInTheOrderTheyWereRecordedOnATimeAxis)
{
    GuiSession& s = *m_session;
    // Four voltammograms numbered out of their recording order: run1 was recorded at 10:03,
    // run2 at 10:01, run3 at 10:02, run4 at 10:04; each carries its minute as its current.
    const int minutes[4] = {3, 1, 2, 4};
    const auto write = [&](int k) {
        vnk::test::SFileSpec cv = vnk::test::CoupleCv(0.1);
        std::fill(cv.y.begin(), cv.y.end(), float(minutes[k - 1]) * 1e-6f);
        cv.when[4] = minutes[k - 1];
        return vnk::test::WriteDataFile(File("run" + std::to_string(k) + ".bin").toStdString(), cv);
    };
    const auto combine = [&](const char* files) {
        ModalScript script;
        script.Expect("td", ModalScript::TitleIs("Time Dependence"), [&](QWidget& w) {
            Control<QLineEdit>(w, IDC_TD_BASE)->setText(File("run"));
            Control<QLineEdit>(w, IDC_TD_FILES)->setText(files);
            Control<QAbstractButton>(w, IDC_TD_COMBINE)->click(); // one point per file
            static_cast<QDialog&>(w).reject();
        });
        ASSERT_TRUE(s.ChooseMenu("Analysis", "Time Dependence..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    };
    // Three files, the fewest the dialog takes, are joined.
    for (int k = 1; k <= 3; ++k) ASSERT_TRUE(write(k));
    ASSERT_NO_FATAL_FAILURE(combine("3"));
    ASSERT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
    ASSERT_TRUE(QFileInfo::exists(File("run.bin")));
    ASSERT_TRUE(write(4));
    ASSERT_NO_FATAL_FAILURE(combine("4"));
    ASSERT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
    {
        ModalScript open;
        open.Expect("open", vnk::test::IsFileDialog, vnk::test::TypeFileName(File("run.bin")));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        ASSERT_TRUE(open.Done()) << open.Report();
    }
    vnk::test::Settle(300);

    // Seconds since the earliest run, in recording order, never negative.
    const CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataPoints, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(doc.m_pfDataX[i], 60.0f * float(i));
        EXPECT_NEAR(doc.m_pfDataY[i], 1e-6 * (i + 1), 1e-12);
    }
    EXPECT_EQ(doc.m_anDateTime[4], 1) << "the combined file is dated by its earliest run";
    // The plot's X axis says what it holds.
    const std::vector<std::string> texts = vnk::test::DrawnTexts(s);
    const auto starts = [&](const char* head) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.rfind(head, 0) == 0; });
    };
    EXPECT_TRUE(starts("Time")) << testing::PrintToString(texts);
    EXPECT_FALSE(starts("Potential")) << testing::PrintToString(texts);
    // Time runs to the right, though the runs' potentials are drawn positive to the left.
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    EXPECT_LT(view->DataToLogical(0.0f, 0.0f).x, view->DataToLogical(180.0f, 0.0f).x);

    // A voltammogram whose X axis the user titles "Time" is still drawn with its potentials
    // positive to the left: a title is no mark of a joined series.
    {
        ModalScript open;
        open.Expect("open", vnk::test::IsFileDialog, vnk::test::TypeFileName(File("run1.bin")));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        ASSERT_TRUE(open.Done()) << open.Report();
    }
    vnk::test::Settle(300);
    auto* cvView = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(cvView, nullptr);
    const auto positiveLeft = [&] {
        return cvView->DataToLogical(0.1f, 0.0f).x < cvView->DataToLogical(0.0f, 0.0f).x;
    };
    ASSERT_TRUE(positiveLeft());
    ModalScript retitle;
    retitle.Expect("graph options", ModalScript::TitleIs("Graph Options"), [&](QWidget& w) {
        Control<QAbstractButton>(w, IDC_GO_XTITLE)->setChecked(true);
        Control<QLineEdit>(w, IDC_GO_XTITLE_TEXT)->setText("Time");
        EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
    });
    ASSERT_TRUE(s.ChooseMenu("Graphics", "Graph Options..."));
    ASSERT_TRUE(retitle.Done()) << retitle.Report();
    vnk::test::Settle(200);
    ASSERT_EQ(s.Doc().m_astrDataPlotText[0], "Time");
    EXPECT_TRUE(positiveLeft());
}

} // namespace
