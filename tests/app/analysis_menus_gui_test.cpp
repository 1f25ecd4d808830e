// The analysis commands of the Analysis and Graphics menus the way a person uses them: each
// item chosen from the main window's menu, its dialog filled by control id, the file dialogs
// answered from a script, against data files of the emulated instrument's redox couple.
#include "DialogInput.h"
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "analysis/AnalysisText.h"
#include "analysis/ui/CorrosionRateDlg.h"
#include "analysis/ui/PlotDialogs.h"
#include "analysis/ui/ReportDialogs.h"
#include "analysis/ui/XyPlotDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/Paths.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/QPainterSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/CvFiles.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolder.h"
#include "view/CDataProc.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using vnk::test::Click;
using vnk::test::ClickOk;
using vnk::test::Control;
using vnk::test::CoupleCv;
using vnk::test::FreshSettings;
using vnk::test::ModalScript;
using vnk::test::Text;
using vnk::test::Type;
using FileAnswers = vnk::test::ScriptedFileDialogs;
using vnk::test::PromptRecorder;
using vnk::test::SFileSpec;
using vnk::test::TempFolder;
using vnk::test::WriteDataFile;

namespace {

// click() goes the way of a user's press and emits clicked(), which setChecked() would not.
// Callers pass the group's first id plus an offset, so IDC_REP_CONC + 1 presses the second button.
void Radio(QWidget& w, int id) { Control<QRadioButton>(w, id)->click(); }

// Slope, intercept and correlation of the present data.
CDataProc& Regression(const CRoDoc& d, CDataProc& dp)
{
    // Copies the plotted points, not the raw sweep, so what is fitted depends on the plot last
    // made. dp needs room for n points: the callers build it with 8 for five files and with 1024
    // for part of an 801-point sweep. The reference returned is dp itself, so further results of
    // the same fit can be read from it afterwards.
    const int n = d.m_nDataPoints;
    std::copy_n(d.m_pfDataX, n, dp.m_pfX);
    std::copy_n(d.m_pfDataY, n, dp.m_pfY);
    dp.LinearRegression(0, n);
    return dp;
}

// Starts each test with a sigmoidal reduction wave loaded and the temporary folder as working
// directory. A test queues its dialog steps in a ModalScript, calls Trigger, then checks the
// document, the files written and the prompts collected in boxes.
class AnalysisMenu : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { g_nDataLengthSetting = 0; });
        // The report test gives its output the bare name "couple" and later reads couple.txt from
        // the temporary folder, so the process has to be working there.
        m_cwd = std::filesystem::current_path();
        std::filesystem::current_path(folder.Path());
        // A reversible wave with half-wave potential 0.2 V and limiting current 1e-6 A. 38.92 per
        // volt is F/RT at 25 °C, so one decade of (id-i)/i takes ln 10 / 38.92 = 0.0592 V. At 0.6
        // V the current is about 2e-13 A, at 0.2 V 5e-7 A, and at -0.2 V practically the full 1e-6
        // A.
        Load(1, [](float e) { return float(1e-6 / (1 + std::exp(38.92 * (e - 0.2)))); });
        // Several tests compare the whole list of prompts, so anything collected during the setup
        // has to go.
        boxes.Clear();
    }
    void TearDown() override
    {
        DocumentWindowTest::TearDown();
        // The working directory belongs to the whole process; left alone, the next test would
        // start in this test's folder.
        std::filesystem::current_path(m_cwd);
    }

    // Working data of technique t from 0.6 V down to -0.2 V (Tafel: -0.5 V up to -0.1 V),
    // 1 mV a point.
    template <class F> void Load(int t, F current)
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = t;
        const bool tafel = t == TECH_TAFEL;
        // Both ends count as points: 0.4 V in 1 mV steps gives 401, 0.8 V gives 801.
        const int n = tafel ? 401 : 801;
        d.m_nPoints = n;
        d.m_nFirstPoint = 0;
        d.m_nLastPoint = n;
        // The Tafel sweep rises, so its initial potential is the low limit and its final one the
        // high limit; the other sweep falls and has them the other way round. m_fInitPN goes with
        // the direction, 1 rising and 0 falling, and has to agree with the points written below.
        d.m_fInitE = tafel ? -0.5f : 0.6f;
        d.m_fFinalE = tafel ? -0.1f : -0.2f;
        d.m_fHighE = tafel ? -0.1f : 0.6f;
        d.m_fLowE = tafel ? -0.5f : -0.2f;
        d.m_fInitPN = tafel ? 1.0f : 0.0f;
        d.m_fSampleInterval = 0.001f;
        d.m_fScanRate = 0.01f;
        d.m_fSegments = 1;
        for (int i = 0; i < n; ++i) {
            d.m_pfX[i] = tafel ? -0.5f + 0.001f * float(i) : 0.6f - 0.001f * float(i);
            // The current is computed from the potential as stored in float, so each pair lies on
            // the curve despite the rounding of the step.
            d.m_pfY[i] = current(d.m_pfX[i]);
        }
        // The setup fields above have to be complete before they are copied to the data, and the
        // plot arrays are prepared last, from the finished sweep. A test that changes m_pfX or
        // m_pfY by hand needs the same order.
        d.CopySetupToData();
        d.PreparePlotData();
        d.m_bPlotEnabled = 1;
    }
    bool Trigger(const char* item, const char* menu)
    {
        // Refreshes the state of the menu items first, so that isEnabled() below reflects the data
        // now loaded. A disabled QAction ignores trigger(), so false is returned for it, and the
        // ASSERT at the call stops the test there. The arguments are item then menu, the reverse
        // of MenuAction.
        frame.Router().UpdateAll();
        QAction* a = vnk::test::MenuAction(frame, menu, item);
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QApplication::processEvents();
        return true;
    }

    // Each inner list in answers is the selection for one file dialog: {{b, a}} answers a single
    // dialog with two files. It is set just before the click that opens the dialog.
    FileAnswers files;
    std::filesystem::path m_cwd;
};

TEST_F(AnalysisMenu, DataFileReportWritesItsTextAndShowsItInTheReportWindow)
{
    const std::string a = folder.File("a.bin"), b = folder.File("b.bin");
    ASSERT_TRUE(WriteDataFile(a, CoupleCv(0.1)));
    ASSERT_TRUE(WriteDataFile(b, CoupleCv(0.4)));
    ModalScript script;
    std::string shown;
    script.Expect("report", ModalScript::TitleIs("Data File Report"), [&](QWidget& w) {
        Type(w, IDC_REP_SPECIES, "Fe");
        Type(w, IDC_REP_EP_FROM, "0.1");
        Type(w, IDC_REP_EP_TO, "0.5");
        Type(w, IDC_REP_NAME, "couple");
        Click(w, IDC_REP_REPORT);   // concentrations need a slope
        Radio(w, IDC_REP_CONC + 1); // Current
        files.answers = {{folder.File("set")}};
        Click(w, IDC_REP_SAVE); // ".rep" added
        // Overwrites the value just saved, so that the 0.5 seen after Read can only have come from
        // set.rep.
        Type(w, IDC_REP_EP_TO, "0.1");
        files.answers = {{folder.File("set.rep")}};
        Click(w, IDC_REP_READ);
        EXPECT_EQ(Text(w, IDC_REP_EP_TO), "0.5");
        // The report window opens while the parameter dialog is still up, so it needs a script of
        // its own. Ignore(&w) keeps that script from taking the outer dialog for the window it
        // waits for.
        ModalScript inner;
        inner.Ignore(&w);
        inner.Expect("window", ModalScript::TitleIs("Analytical Report"), [&](QWidget& r) {
            shown = Control<QPlainTextEdit>(r, IDC_REPORT_TEXT)->toPlainText().toStdString();
            static_cast<QDialog&>(r).accept();
        });
        // Chosen in reverse alphabetical order, so the check further down that b comes before a
        // shows the report keeps the order of selection and does not sort by name.
        files.answers = {{b, a}};
        Click(w, IDC_REP_REPORT);
        EXPECT_TRUE(inner.Done()) << inner.Report();
    });
    ASSERT_TRUE(Trigger("&Data File Report...", "&Analysis"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Slope can not be zero or negative."});
    EXPECT_TRUE(vnk::FileExists(folder.File("set.rep")));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(folder.File("couple.txt"), bytes));
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 20), "Data File Report\r\n\r\n");
    // The first mention of the path has to begin a line. A path that is missing fails too: both
    // searches give npos, and npos + 2 wraps round to 1.
    EXPECT_EQ(text.find(b), text.find("\r\n" + b) + 2);
    EXPECT_LT(text.find(b), text.find(a));
    // The editor's text has bare line feeds and the file has CR LF. The 16 letters of the title
    // and two line ends make 18 characters in the window and 20 in the file.
    EXPECT_EQ(analysis::WithCrLf(shown.substr(0, 18)), text.substr(0, 20));

    // The command remembered the values for next time; header and note start empty.
    std::string name;
    script.Expect("again", ModalScript::TitleIs("Data File Report"), [&](QWidget& w) {
        name = Text(w, IDC_REP_SPECIES);
        static_cast<QDialog&>(w).reject();
    });
    ASSERT_TRUE(Trigger("&Data File Report...", "&Analysis"));
    // name starts empty, so this also fails if the second dialog never ran its step.
    EXPECT_EQ(name, "Fe");
}

TEST_F(AnalysisMenu, TimeDependencePlotsThePeakAgainstTimeAndCombinesNumberedFiles)
{
    SFileSpec s = CoupleCv(0.1);
    for (int k = 1; k <= 4; ++k) {
        s.when[2] = 31, s.when[1] = 12, s.when[0] = 2024;
        if (k > 2) s.when[0] = 2025, s.when[1] = 1, s.when[2] = 1; // across the new year
        // when[4] is the minute, so neighbouring runs differ by 60 s on the clock. Runs 1 and 2
        // fall on 31 December 2024, runs 3 and 4 on 1 January 2025.
        s.when[4] = k;
        ASSERT_TRUE(WriteDataFile(folder.File("run" + std::to_string(k) + ".bin"), s));
    }
    ModalScript script;
    script.Expect("td", ModalScript::TitleIs("Time Dependence"), [&](QWidget& w) {
        Type(w, IDC_TD_EP_FROM, "0.5");
        Type(w, IDC_TD_EP_TO, "0.1");
        Radio(w, IDC_TD_CONC + 1);
        // With a count of 4, the base name run.bin stands for run1.bin to run4.bin. run.bin itself
        // does not exist yet; Combine has to create it.
        Type(w, IDC_TD_BASE, folder.File("run.bin"));
        Type(w, IDC_TD_FILES, "4");
        Click(w, IDC_TD_COMBINE);
        // Picked out of time order. The points must still come out as runs 1, 3 and 4, with time
        // counted from the earliest.
        files.answers = {
            {folder.File("run4.bin"), folder.File("run1.bin"), folder.File("run3.bin")}};
        Click(w, IDC_TD_PLOT);
    });
    ASSERT_TRUE(Trigger("&Time Dependence...", "&Analysis"));
    EXPECT_TRUE(script.Done()) << script.Report();
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list. The same form is used in other tests.
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(files.titles.back(), "Time Dependence");
    EXPECT_TRUE(vnk::FileExists(folder.File("run.bin")));
    EXPECT_EQ(doc->m_bParamPlot, 1);
    ASSERT_EQ(doc->m_nDataPoints, 3);
    // Run 3 is one day and two minutes after run 1: 86400 + 2 * 60 s. Run 4 adds another minute.
    EXPECT_FLOAT_EQ(doc->m_pfDataX[1], 86400.0f + 120.0f);
    EXPECT_FLOAT_EQ(doc->m_pfDataX[2], 86400.0f + 180.0f);
    EXPECT_EQ(doc->m_astrDataPlotText[0], "Time");
    EXPECT_EQ(doc->m_astrDataPlotText[2], "Peak Current");
    EXPECT_EQ(doc->m_astrDataPlotText[3], "A");
}

TEST_F(AnalysisMenu, PeakCurrentGrowsWithTheSquareRootOfTheScanRate)
{
    std::vector<std::string> cvs;
    for (double v : {0.02, 0.05, 0.1, 0.2, 0.5}) {
        cvs.push_back(folder.File("cv" + std::to_string(int(v * 1000)) + ".bin"));
        ASSERT_TRUE(WriteDataFile(cvs.back(), CoupleCv(v)));
    }
    ModalScript script;
    script.Expect("ipv", ModalScript::TitleIs("Peak Parameters Plot"), [&](QWidget& w) {
        Type(w, IDC_PP_FROM, "0.5");
        Type(w, IDC_PP_TO, "0.1");
        Radio(w, IDC_PP_TYPE + 1);
        files.answers = {cvs};
        Click(w, IDC_PP_SELECT);
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Peak Pa&rameter Plot", "&Graphics"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(files.titles.back(), "Peak Parameter vs Scan Rate Plot");
    EXPECT_EQ(doc->m_bPeakParamPlot, 1);
    ASSERT_EQ(doc->m_nDataPoints, 5);
    // The second radio button makes the abscissa the square root of the scan rate, in which a
    // diffusion-controlled peak current is a straight line.
    EXPECT_FLOAT_EQ(doc->m_pfDataX[0], std::sqrt(0.02f));
    CDataProc dp(8);
    // This call also fills dp, and the slope check below reads the same fit, so the two have to
    // stay in this order.
    EXPECT_GT(Regression(*doc, dp).m_fCorrelation, 0.999f);
    // Randles-Sevcik: ip / sqrt(v) = 2.69e5 n^1.5 A C sqrt(D).
    EXPECT_NEAR(dp.m_fSlope, 2.69e5 * 0.0707 * 1e-6 * std::sqrt(1e-5), 0.03 * dp.m_fSlope);
    EXPECT_EQ(doc->m_astrDataPlotText[0], "Sqrt (Scan Rate)");

    // Two files are too few.
    script.Expect("two", ModalScript::TitleIs("Peak Parameters Plot"), [&](QWidget& w) {
        files.answers = {{cvs[0], cvs[1]}};
        Click(w, IDC_PP_SELECT);
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Peak Pa&rameter Plot", "&Graphics"));
    EXPECT_EQ(boxes.Texts().back(),
              "At least three CV or LSV data files are needed to make a plot.");

    // The plot holds 100 points: a 101st file is refused and the plot stays as it was.
    std::vector<std::string> many;
    for (int k = 0; k < 101; ++k) {
        many.push_back(folder.File("copy" + std::to_string(k) + ".bin"));
        // Only the number of files matters here, so one valid CV is copied 101 times.
        std::filesystem::copy_file(cvs[2], many.back());
    }
    script.Expect("many", ModalScript::TitleIs("Peak Parameters Plot"), [&](QWidget& w) {
        files.answers = {many};
        Click(w, IDC_PP_SELECT);
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Peak Pa&rameter Plot", "&Graphics"));
    EXPECT_EQ(boxes.Texts().back(), "At most 100 data files can be plotted.");
    // These are still the five points of the first plot, which neither the two-file nor the
    // 101-file attempt replaced.
    EXPECT_EQ(doc->m_nDataPoints, 5);
}

TEST_F(AnalysisMenu, SemilogOfAReversibleWaveHasTheNernstSlope)
{
    doc->m_anPeakSettings[0] = 2; // sigmoidal
    doc->m_anPeakSettings[1] = 0; // reduction
    ModalScript script;
    script.Expect("semilog", ModalScript::TitleIs("Current-Potential Semilog Plot"),
                  [&](QWidget& w) {
                      // 80 mV to either side of the half-wave potential. There (id-i)/i runs from
                      // about 22 down to 0.044, so its logarithm spans roughly -1.35 to 1.35 and
                      // keeps away from the plateaus, where id-i or i nearly vanishes.
                      Type(w, IDC_SL_FROM, "0.28");
                      Type(w, IDC_SL_TO, "0.12");
                      ClickOk(w);
                  });
    ASSERT_TRUE(Trigger("S&emilog Plot", "&Graphics"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(doc->m_bSemilogPlot, 1);
    ASSERT_GT(doc->m_nDataPoints, 20);
    CDataProc dp(1024);
    // The logarithm is on X and the potential on Y, so the slope is in volts per decade. fabs
    // leaves its sign open, and 2 % allows about 1.2 mV.
    EXPECT_NEAR(std::fabs(Regression(*doc, dp).m_fSlope), 0.0592, 0.02 * 0.0592);
    EXPECT_EQ(doc->m_astrDataPlotText[0], "log (id-i)/i");

    // No wave in the window.
    script.Expect("none", ModalScript::TitleIs("Current-Potential Semilog Plot"), [&](QWidget& w) {
        // On the limiting plateau, where the current is within about 1e-5 of its final value and
        // has no half-wave point.
        Type(w, IDC_SL_FROM, "-0.15");
        Type(w, IDC_SL_TO, "-0.1");
        ClickOk(w);
    });
    // The first plot put logarithms in the plot arrays; this brings back the sweep before the
    // command is chosen again.
    doc->PreparePlotData();
    ASSERT_TRUE(Trigger("S&emilog Plot", "&Graphics"));
    // The message says where the wave was found: at its half-wave potential, 0.200 V.
    EXPECT_EQ(boxes.Texts().back(),
              "Sigmoidal wave is not found in the given potential window.\n\nA wave was found at "
              "0.200 V (its half-wave potential), outside -0.150 to -0.100 V: the window must "
              "take in the wave's half-wave potential. Only the points within the window are "
              "plotted.");
}

TEST_F(AnalysisMenu, PolarizationResistanceKeepsTheWindowAroundTheZeroCurrentPotential)
{
    // The line crosses zero at -0.0123 V, between two of the 1 mV points, so the potential offered
    // has to be found between points. The dialog shows it to three decimals, as -0.012.
    Load(1, [](float e) { return float(1e-5 * (e + 0.0123)); });
    std::string offered;
    ModalScript script;
    script.Expect("rp", ModalScript::TitleIs("Polarization Resistance Plot"), [&](QWidget& w) {
        offered = Text(w, IDC_PR_E);
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("&Special Plots...", "&Graphics"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(offered, "-0.012");
    EXPECT_EQ(doc->m_bSpecialPlot, 1);
    // 30 mV of 1 mV points; the ends that float rounding puts a hair outside are left out.
    ASSERT_GE(doc->m_nDataPoints, 29);
    ASSERT_LE(doc->m_nDataPoints, 31);
    for (int i = 0; i < doc->m_nDataPoints; ++i) {
        // The window is 15 mV to each side of the offered -0.012 V, that is -0.027 to 0.003 V, and
        // not centred on the exact -0.0123 V. The extra 1e-6 V covers float rounding.
        EXPECT_LE(doc->m_pfDataX[i], 0.003f + 1e-6f);
        EXPECT_GE(doc->m_pfDataX[i], -0.027f - 1e-6f);
    }

    script.Expect("wide", ModalScript::TitleIs("Polarization Resistance Plot"), [&](QWidget& w) {
        Type(w, IDC_PR_WINDOW, "2");
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("&Special Plots...", "&Graphics"));
    EXPECT_EQ(boxes.Texts().back(), "Invalid potential window.");
}

TEST_F(AnalysisMenu, CorrosionRateRecoversTheButlerVolmerConstants)
{
    const double icorr = 2e-6, ba = 0.06, bc = 0.08, ecorr = -0.3;
    Load(TECH_TAFEL, [&](float e) {
        // ba and bc are volts per decade. At eta = 0 the two terms cancel; at eta = 0.12 V the
        // anodic term is 100 and the cathodic one only 0.03, so log i is nearly straight there and
        // a tangent can recover the constants.
        const double eta = double(e) - ecorr;
        return float(icorr * (std::pow(10.0, eta / ba) - std::pow(10.0, -eta / bc)));
    });
    std::string eq, cathStart, anEnd, rate;
    ModalScript script;
    script.Expect("corrosion", ModalScript::TitleIs("Corrosion Rate Calculation"), [&](QWidget& w) {
        eq = Text(w, IDC_CR_EQ);
        cathStart = Text(w, IDC_CR_CATH_START);
        anEnd = Text(w, IDC_CR_AN_END);
        // Calculated before the metal's weight, electron count and density are entered, so the
        // rate read next is still 0. Those values are typed afterwards and count when OK is
        // pressed.
        Click(w, IDC_CR_CALCULATE);
        rate = Text(w, IDC_CR_RESULT + 6);
        Type(w, IDC_CR_WEIGHT, "55.85");
        Type(w, IDC_CR_ELECTRONS, "2");
        Type(w, IDC_CR_DENSITY, "7.87");
        Control<QComboBox>(w, IDC_CR_SEGMENT)->setCurrentIndex(1);
        // QComboBox emits activated() only for a user's choice, not for setCurrentIndex(), so the
        // signal is sent by hand to reach the dialog's handler.
        Q_EMIT Control<QComboBox>(w, IDC_CR_SEGMENT)->activated(1); // one segment only
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Special Anal&ysis...", "&Analysis"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Only 1 segment data is available."});
    EXPECT_EQ(eq, "-0.3");
    // The offered fit limits lie 0.12 V to either side of the equilibrium potential: -0.3 - 0.12
    // and -0.3 + 0.12.
    EXPECT_EQ(cathStart, "-0.42");
    EXPECT_EQ(anEnd, "-0.18");
    EXPECT_EQ(rate, "0");
    // The document keeps the slopes in decades per volt, the cathodic one positive as well, so the
    // reciprocal gives the constant: 0.06 V corresponds to about 16.7 per volt and 0.08 V to 12.5.
    EXPECT_NEAR(1 / doc->m_fAnodicTafelSlope, ba, 0.05 * ba);
    EXPECT_NEAR(1 / doc->m_fCathodicTafelSlope, bc, 0.05 * bc);
    EXPECT_NEAR(doc->m_fCorrosionCurrent, icorr, 0.05 * icorr);
    EXPECT_GT(doc->m_fCorrRateMilYear, 0);
    EXPECT_EQ(doc->m_bTafelResults, 1);
    // One and a half data steps: the origin is the index of a measured point, so it can only come
    // near the true potential.
    EXPECT_NEAR(doc->m_pfX[doc->m_nTafelOriginIndex], ecorr, 0.0015);
}

TEST_F(AnalysisMenu, CorrosionRateResultsAreListedBesideTheTafelPlot)
{
    const double icorr = 2e-6, ba = 0.06, bc = 0.08, ecorr = -0.3;
    Load(TECH_TAFEL, [&](float e) {
        const double eta = double(e) - ecorr;
        return float(icorr * (std::pow(10.0, eta / ba) - std::pow(10.0, -eta / bc)));
    });
    auto* view = dynamic_cast<CRoView*>(frame.FindChildFrame(doc.get())->View());
    ASSERT_TRUE(view);
    view->resize(900, 640);
    // Paints twice and keeps the second result, since a first paint after a change may only ask
    // for another.
    const auto paint = [&] {
        vnk::RecordingSurface first(view->width(), view->height());
        view->OnDraw(&first);
        vnk::RecordingSurface dc(view->width(), view->height());
        view->OnDraw(&dc);
        return dc.OpsOf(vnk::DrawOp::Text);
    };
    // Gives the index of the first text that begins with head, or -1. rfind with position 0
    // compares at the start only, so a match further into a text does not count.
    const auto starting = [](const std::vector<vnk::DrawOp>& ops, const std::string& head) {
        for (size_t i = 0; i < ops.size(); ++i)
            if (ops[i].text.rfind(head, 0) == 0) return int(i);
        return -1;
    };
    EXPECT_EQ(starting(paint(), "Cat Slp"), -1) << "no lines before the analysis";

    ModalScript script;
    script.Expect("corrosion", ModalScript::TitleIs("Corrosion Rate Calculation"), [&](QWidget& w) {
        Click(w, IDC_CR_CALCULATE);
        Type(w, IDC_CR_WEIGHT, "55.85");
        Type(w, IDC_CR_ELECTRONS, "2");
        Type(w, IDC_CR_DENSITY, "7.87");
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Special Anal&ysis...", "&Analysis"));
    EXPECT_TRUE(script.Done()) << script.Report();
    const std::vector<vnk::DrawOp> ops = paint();
    std::vector<std::string> texts;
    for (const vnk::DrawOp& op : ops) texts.push_back(op.text);

    // Every value in its order, one line step apart, below the parameter block and in its colour.
    const char* heads[] = {"Cat Slp (1/V)=",   "Ano Slp (1/V)=",   "Cat Int (log i)=",
                           "Ano Int (log i)=", "Lin Pol R (ohm)=", "Corr i (A)=",
                           "Rate (mil/year)=", "Rate (Angs/min)=", "Rate (gram/hr)="};
    int previous = -1;
    for (const char* head : heads) {
        const int at = starting(ops, head);
        // previous starts at -1, the same value a missing heading gives, so this one check catches
        // both a missing line and one out of order. It has to stop the test, because at is used as
        // an index next.
        ASSERT_GT(at, previous) << head << testing::PrintToString(texts);
        EXPECT_EQ(ops[at].color, g_crParameter) << head;
        // The first heading has no line before it, and ops[-1] would be out of range.
        if (previous >= 0) {
            EXPECT_LT(ops[at].pts[0].y, ops[previous].pts[0].y) << head;
        }
        previous = at;
    }
    // Relies on the loop above having found every heading; for an absent one the index would be
    // -1. The heading is cut off and stod reads the number after it.
    const auto value = [&](const char* head) {
        return std::stod(ops[starting(ops, head)].text.substr(std::string(head).size()));
    };
    EXPECT_NEAR(1 / value("Ano Slp (1/V)="), ba, 0.05 * ba);
    EXPECT_NEAR(1 / value("Cat Slp (1/V)="), bc, 0.05 * bc);
    EXPECT_NEAR(value("Corr i (A)="), icorr, 0.05 * icorr);
    // Stern-Geary: R = ba bc / (2.303 icorr (ba + bc)).
    const double rp = ba * bc / (2.303 * icorr * (ba + bc));
    EXPECT_NEAR(value("Lin Pol R (ohm)="), rp, 0.1 * rp);
    char rate[64];
    // Builds the whole expected line from the document's value, so the number of digits is checked
    // along with the figure.
    std::snprintf(rate, sizeof rate, "Rate (mil/year)=%.3e", double(doc->m_fCorrRateMilYear));
    EXPECT_EQ(ops[starting(ops, "Rate (mil/year)=")].text, rate);
    EXPECT_EQ(starting(ops, "Segment 1:"), -1) << "the lines take the place of a peak search";
}

TEST_F(AnalysisMenu, TafelTangentsInvertWhatTheyCross)
{
    const double icorr = 2e-6, ba = 0.06, bc = 0.08, ecorr = -0.3;
    Load(TECH_TAFEL, [&](float e) {
        const double eta = double(e) - ecorr;
        return float(icorr * (std::pow(10.0, eta / ba) - std::pow(10.0, -eta / bc)));
    });
    ModalScript script;
    // OK alone, without Calculate and without any metal data, has to produce the Tafel results the
    // tangents are drawn from.
    script.Expect("corrosion", ModalScript::TitleIs("Corrosion Rate Calculation"),
                  [&](QWidget& w) { ClickOk(w); });
    ASSERT_TRUE(Trigger("Special Anal&ysis...", "&Analysis"));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(doc->m_bTafelResults, 1);
    auto* view = dynamic_cast<CRoView*>(frame.FindChildFrame(doc.get())->View());
    ASSERT_TRUE(view);
    view->resize(900, 640);

    // Both tangents, and only they, are drawn inverting; the texts after them keep their colours.
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    std::vector<vnk::DrawOp> inverting;
    // Texts are left out of the filter, so only drawn shapes count as inverting.
    for (const vnk::DrawOp& op : dc.Ops())
        if (op.rop2 == vnk::R2_NOT && op.kind != vnk::DrawOp::Text) inverting.push_back(op);
    // Has to stop the test when it fails, as both elements are indexed below.
    ASSERT_EQ(inverting.size(), 2u);
    for (const vnk::DrawOp& op : inverting) EXPECT_EQ(op.kind, vnk::DrawOp::Line);
    EXPECT_NE(inverting[0].pts[1].x, inverting[1].pts[1].x) << "one tangent to each side";
    // A raster operation left at R2_NOT would make whatever is drawn next on this surface invert
    // as well.
    EXPECT_EQ(dc.GetROP2(), vnk::R2_COPYPEN) << "the paint leaves the surface as it found it";

    // On pixels: each tangent turns the white page black where it runs, in no colour of its own.
    QImage image(view->width(), view->height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the surface's life before the image's pixels are read.
        vnk::QPainterSurface screen(&image);
        view->OnDraw(&screen);
    }
    // The colour that would show up if a tangent were drawn with the curve's pen instead of
    // inverting the page.
    const QColor pen = vnk::ToQColor(g_crCurve[1]);
    int penPixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) penPixels += QColor(image.pixel(x, y)) == pen;
    EXPECT_EQ(penPixels, 0);
}

TEST_F(AnalysisMenu, XyOverlayDrawsTheTableWithXyFiles)
{
    SXyTable other;
    other.x = {1, 2, 3};
    other.y = {5, 7, 9};
    other.xTitle = "other";
    const std::string xy = folder.File("other.xy");
    ASSERT_TRUE(vnk::WriteFileBytes(xy, EncodeXyFile(other)));
    ModalScript script;
    script.Expect("xy", ModalScript::TitleIs("X-Y Plot"), [&](QWidget& w) {
        Click(w, IDC_XY_OVERLAY); // an empty editor has no point
        // The last Y here is 5 and in other.xy it is 9, so the third point tells which table the
        // document holds.
        Control<QPlainTextEdit>(w, IDC_XY_EDITOR)->setPlainText("1,2\n2,4\n3,5\n");
        files.answers = {{xy}};
        Click(w, IDC_XY_OVERLAY);
    });
    ASSERT_TRUE(Trigger("&X-Y Plot...", "&Graphics"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Present data not available."});
    EXPECT_EQ(files.titles.back(), "Overlay Data Display");
    EXPECT_EQ(doc->m_bParamPlot, 1);
    EXPECT_EQ(doc->m_nPlotLayout, 1);
    EXPECT_EQ(doc->m_nDataPoints, 3);
    // The paint reads the listed file as a table and keeps the present one.
    frame.repaint();
    // Several rounds of events give any paint requested by another paint its turn before the
    // document is checked.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(doc->m_astrOverlayFiles, std::vector<std::string>{xy});
    EXPECT_FLOAT_EQ(doc->m_pfDataY[2], 5.0f);
    // Makes the overlay's path the file to read. Unlike the paint, ReadSelectedFile replaces the
    // present table, so the third Y turns from 5 into 9.
    doc->m_strFileList = doc->m_strSelectedPath;
    ASSERT_EQ(doc->ReadSelectedFile(), 1);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[2], 9.0f);
    EXPECT_EQ(doc->m_astrDataPlotText[0], "other");
}

} // namespace

namespace {

// Has no Load step, unlike AnalysisMenu, because the test needs the window just as it opens.
class XyPlotInANewWindow : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { g_nDataLengthSetting = 0; });
    }
};

// A new window holds no data of its own: a table plotted there is drawn as in any other
// window, against its own axes, and nothing of an empty image of the window's technique.
TEST_F(XyPlotInANewWindow, DrawsTheTableOnItsAxes)
{
    ModalScript script;
    script.Expect("xy", ModalScript::TitleIs("X-Y Plot"), [&](QWidget& w) {
        Control<QPlainTextEdit>(w, IDC_XY_EDITOR)->setPlainText("1,2\n2,4\n3,5\n");
        Click(w, IDC_XY_PLOT);
    });
    // Here the menu comes first and the item second, the opposite of Trigger above.
    ASSERT_TRUE(ChooseMenu("&Graphics", "&X-Y Plot..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(doc->m_bParamPlot, 1);
    CRoView* view = View();
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    const std::vector<std::string> texts = dc.Texts();
    const auto has = [&](const char* part) {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.find(part) != std::string::npos; });
    };
    // The table's X from 1 to 3 and Y from 2 to 5 on the axes; no image frame, no colour bar.
    for (const char* label : {"1.0", "3.0", "2.1", "4.8"}) EXPECT_TRUE(has(label)) << label;
    // Axis limits left at the extremes of float, about 3.4e38, would show up in a label with this
    // exponent.
    EXPECT_FALSE(has("e+38")) << testing::PrintToString(texts);
    EXPECT_FALSE(has("\xC2\xB5m")) << testing::PrintToString(texts);
}

} // namespace
