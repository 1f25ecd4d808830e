// The analyses of the Analysis and Graphics menus on ordinary cyclic voltammograms of
// vnk-instrument's couple, run and saved through the menus on the X server's screen: the
// program's default CV starts at 0 V towards -0.5 V, at rest, so its first segment holds no
// peak and its second the anodic one. Every dialog is the program's own, every file dialog
// Qt's, filled by typing.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"
#include "support/EmulatedCouple.h"

#include "analysis/ui/CorrosionRateDlg.h"
#include "analysis/ui/PlotDialogs.h"
#include "analysis/ui/ReportDialogs.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "document/ui/DataProcDialogs.h"
#include "platform/ui/CTableDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::Type;
using vnk::test::TypeFileName;
using vnk::test::TypeFileNames;

class CvAnalyses : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(dir.isValid());
        // The couple as `scripts/run` starts it (a quarter-millimolar solution).
        StartSession({"--redox", "--conc", "2.5e-7", "--speed", "20"});
    }
    // The program's default CV (0 V, negative first, two segments) at a scan rate, saved.
    void RunAndSave(const std::string& rate, const QString& path)
    {
        GuiSession& s = *m_session;
        if (s.Doc().m_nTechnique != 0 || s.Doc().m_nPoints == 0) {
            CvSettings cv;
            cv.scanRate = rate;
            cv.polarity = 0;
            cv.sensitivityIndex = 4; // 1e-5 A/V: the peaks stay below full scale
            ASSERT_EQ(s.ChooseCv(cv), "");
        } else {
            ModalScript script;
            script.Expect("cv", ModalScript::TitleIs("Cyclic Voltammetry Parameters"),
                          [&](QWidget& w) {
                              Type(w, 137, rate);
                              Click(w, 1);
                          });
            ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
            ASSERT_TRUE(script.Done()) << script.Report();
        }
        ASSERT_TRUE(s.RunExperiment({}, 120000));
        ModalScript script;
        script.Expect("save as", IsFileDialog, TypeFileName(path));
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report() << testing::PrintToString(s.Boxes().Texts());
    }
    QString File(const char* name) const { return dir.path() + '/' + name; }

    QTemporaryDir dir;
};

TEST_F(CvAnalyses, FourRunsGiveThePeakPlotAndTheSegmentSearchedIsTold)
{
    const double rates[] = {0.05, 0.1, 0.2, 0.4};
    const char* texts[] = {"0.05", "0.1", "0.2", "0.4"};
    std::vector<QString> files;
    for (const char* r : texts) {
        files.push_back(File((std::string("cv") + r + ".bin").c_str()));
        ASSERT_NO_FATAL_FAILURE(RunAndSave(r, files.back()));
    }
    GuiSession& s = *m_session;
    CRoDoc& doc = s.Doc();

    // Baseline fitting on its own defaults: the windows proposed on the segment it fits
    // (segment 1 has no peak, so none), the baseline drawn behind it.
    {
        ModalScript script;
        script.Expect(
            "baseline", ModalScript::TitleIs("Baseline Fitting & Subtraction"),
            [](QWidget& w) { EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK()); });
        ASSERT_TRUE(s.ChooseMenu("DataProc", "Baseline Fitting & Subtraction..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
        const int shown = doc.m_nDataLastPoint - doc.m_nDataFirstPoint;
        EXPECT_GT(shown, 900) << "no baseline behind the segment";
        EXPECT_EQ(shown % 2, 0);
    }

    // Peak parameter plot of the four files, chosen in Qt's file dialog: each file's last
    // segment holds its oxidation peak.
    {
        ModalScript script;
        script.Expect("ipv", ModalScript::TitleIs("Peak Parameters Plot"), [&](QWidget& w) {
            Type(w, IDC_PP_FROM, "0.1");
            Type(w, IDC_PP_TO, "0.5");
            ModalScript inner;
            inner.Ignore(&w);
            inner.Expect("files", IsFileDialog, TypeFileNames(files));
            Click(w, IDC_PP_SELECT);
            EXPECT_TRUE(inner.Done()) << inner.Report();
            EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
        });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Peak Parameter Plot"));
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_TRUE(s.Boxes().Texts().empty()) << testing::PrintToString(s.Boxes().Texts());
        ASSERT_EQ(doc.m_nDataPoints, 4);
        // On one line through the origin: ip / sqrt(v) the same for every file, a little
        // under the whole current of Randles-Sevcik (the height lies above the search's
        // baseline).
        const double k0 = doc.m_pfDataY[0] / doc.m_pfDataX[0];
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(texts[i]);
            EXPECT_FLOAT_EQ(doc.m_pfDataX[i], std::sqrt(float(rates[i])));
            EXPECT_NEAR(doc.m_pfDataY[i] / doc.m_pfDataX[i], k0, 0.03 * k0);
        }
        EXPECT_GT(k0, 0.7 * couple::RandlesSevcikPeak(2.5e-7, 1));
        EXPECT_LT(k0, 1.02 * couple::RandlesSevcikPeak(2.5e-7, 1));
        // Beside its fit the plot says which segment the peaks came from: the last, 2.
        const std::vector<std::string> t = vnk::test::DrawnTexts(s);
        EXPECT_NE(std::find(t.begin(), t.end(), "Peaks: segment 2"), t.end())
            << testing::PrintToString(t);
    }

    // Data file report: the files' first displayed segment has no peak, and the report says
    // so, which segment, and how to choose another.
    const auto report = [&](const std::vector<QString>& selection) {
        std::string shown;
        ModalScript script;
        script.Expect("report", ModalScript::TitleIs("Data File Report"), [&](QWidget& w) {
            Type(w, IDC_REP_EP_FROM, "0.1");
            Type(w, IDC_REP_EP_TO, "0.5");
            Type(w, IDC_REP_NAME, File("report").toStdString());
            Click(w, IDC_REP_CONC + 1);
            ModalScript inner;
            inner.Ignore(&w);
            inner.Expect("files", IsFileDialog, TypeFileNames(selection));
            inner.Expect("window", ModalScript::TitleIs("Analytical Report"), [&](QWidget& r) {
                auto* box = Control<QPlainTextEdit>(r, IDC_REPORT_TEXT);
                shown = box->toPlainText().toStdString();
                // The report's box shows its lines whole, within a 1280 x 800 screen.
                Settle(100);
                EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0) << "lines cut";
                EXPECT_EQ(box->verticalScrollBar()->maximum(), 0) << "lines hidden";
                EXPECT_LE(r.frameGeometry().width(), 1280);
                EXPECT_LE(r.frameGeometry().height(), 800);
                static_cast<QDialog&>(r).accept();
            });
            Click(w, IDC_REP_REPORT);
            EXPECT_TRUE(inner.Done()) << inner.Report();
        });
        EXPECT_TRUE(s.ChooseMenu("Analysis", "Data File Report..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        return shown;
    };
    s.Boxes().Clear();
    report(files);
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    const std::string told = s.Boxes().Texts()[0];
    for (const QString& f : files)
        EXPECT_NE(told.find(f.toStdString() + ": segment 1 (0.000 to -0.4"), std::string::npos)
            << told;
    EXPECT_NE(told.find("\"Segments:\" in Graphics > Graph Options..."), std::string::npos);

    // Semilog of the present CV says which segment it searched.
    s.Boxes().Clear();
    {
        ModalScript script;
        script.Expect("semilog", ModalScript::TitleIs("Current-Potential Semilog Plot"),
                      [&](QWidget& w) {
                          Type(w, IDC_SL_FROM, "0.1");
                          Type(w, IDC_SL_TO, "0.5");
                          EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
                      });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Semilog Plot"));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    EXPECT_EQ(s.Boxes().Texts()[0].rfind("Sigmoidal wave is not found in the given potential "
                                         "window.\n\nSearched: segment ",
                                         0),
              0u)
        << s.Boxes().Texts()[0];
}

} // namespace
