// The DataProc and Analysis menus the way a person uses it: each item chosen from the main window's
// menu, its dialog filled by control id and closed, the file dialogs answered from a script.
#include "DialogInput.h"
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "analysis/ui/StandardCurveDialogs.h"
#include "analysis/ui/XyPlotDlg.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/DataProcDialogs.h"
#include "platform/Paths.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>

using vnk::test::ClickOk;
using vnk::test::Control;
using vnk::test::FreshSettings;
using vnk::test::ModalScript;
using FileAnswers = vnk::test::ScriptedFileDialogs;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

namespace {

// In Qt setCurrentIndex does not emit activated, which is kept for a user's choice. The signal is
// emitted by hand so that a dialog reacting to it behaves as it would for a person.
void Choose(QWidget& w, int id, int index)
{
    auto* list = Control<QComboBox>(w, id);
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

// Shared setup for the menu tests: a window holding a known voltammogram, with the message boxes
// recorded in boxes. A test arms its ModalScript first and then calls Trigger, because the dialog
// is answered while the menu command is still running.
class DataProcMenu : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { g_nDataLengthSetting = 0; });
        Cv();
        boxes.Clear();
    }

    // Two sweeps of 50 points between 0.25 V and -0.25 V.
    void Cv()
    {
        // Tests call this again to get back to the same starting data after a command has changed
        // them.
        CRoDoc& d = *doc;
        d.m_nTechnique = TECH_CV;
        d.m_strInfo[0] = "CV";
        d.m_strInfo[1] = "Cyclic Voltammetry";
        d.m_nPoints = 100;
        d.m_nFirstPoint = 0;
        // One past the last index: points 0 to 99 make the range 0..100.
        d.m_nLastPoint = 100;
        d.m_fInitE = 0.25f, d.m_fHighE = 0.25f, d.m_fLowE = -0.25f, d.m_fInitPN = 0;
        d.m_fSampleInterval = 0.01f;
        d.m_fScanRate = 0.1f;
        d.m_fSegments = 2;
        d.m_nSegmentFrom = 1;
        d.m_nSegmentTo = 2;
        for (int i = 0; i < 100; ++i) {
            // k restarts with the second sweep: i = 49 gives 0.25 - 0.49 = -0.24 V, i = 50 starts
            // the way back at -0.25 V, and i = 99 ends at 0.24 V. The current swings between 0 and
            // 2e-6 A, so that a transform has something to change.
            const float k = 0.01f * float(i % 50);
            d.m_pfX[i] = i < 50 ? 0.25f - k : -0.25f + k;
            d.m_pfY[i] = 1e-6f * (1.0f + std::sin(0.3f * float(i)));
        }
        d.CopySetupToData();
        d.PreparePlotData();
        d.m_strDataTitle = "cv.bin";
        d.m_bPlotEnabled = 1;
    }
    // False means that the item is absent or greyed, so callers ASSERT on it. UpdateAll comes
    // first because isEnabled would otherwise tell the state of an earlier refresh. trigger()
    // comes back after the command and its dialog are finished, and the results can be read at
    // once.
    bool Trigger(const char* item, const char* menu = "&DataProc")
    {
        frame.Router().UpdateAll();
        QAction* a = vnk::test::MenuAction(frame, menu, item);
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QApplication::processEvents();
        return true;
    }
};

TEST_F(DataProcMenu, TransformsThroughTheirDialogsGiveTitleAndHistory)
{
    // fill may be null when the dialog's defaults will do, as for Integration; history is the
    // index in m_abProcessed that the transform must set to 1.
    struct Case {
        const char* item;
        const char* dialog;
        std::function<void(QWidget&)> fill;
        const char* title;
        int history;
    };
    const Case cases[] = {
        {"&Smooth...", "Smoothing", [](QWidget& w) { Choose(w, IDC_SMOOTH_POINTS, 3); },
         "Smooth Unsaved", 0},
        {"&Derivatives...", "Derivative",
         [](QWidget& w) {
             Choose(w, IDC_DERIV_POINTS, 0); // 5 points
             Choose(w, IDC_DERIV_ORDER, 4);  // 5th order: the window grows to 7
             // A 5th derivative needs at least six points, so a 5-point window cannot give it; the
             // list moves on to entry 1, the 7-point window.
             EXPECT_EQ(Control<QComboBox>(w, IDC_DERIV_POINTS)->currentIndex(), 1);
         },
         "Derivative Unsaved", 5},
        {"&Integration...", "Integration", nullptr, "Integration Unsaved", 6},
        {"S&emiinteg and Semideriv...", "Semi-derivative and Semi-integral",
         [](QWidget& w) { Control<QRadioButton>(w, IDC_SEMI_MODE + 1)->click(); },
         "Convolution Unsaved", 7},
        {"Mathematical &Operation...", "Math Operation",
         [](QWidget& w) {
             Control<QRadioButton>(w, IDC_MATH_OPERATION + 2)->click();
             Control<QLineEdit>(w, IDC_MATH_MUL)->setText("3");
         },
         "MathOp Unsaved", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // Fresh data for each item, since the one before has changed them, and cleared flags, so
        // that the 1 found below was set by this item.
        Cv();
        std::fill(std::begin(doc->m_abProcessed), std::end(doc->m_abProcessed), 0);
        const float before = doc->m_pfY[20];
        ModalScript script;
        script.Expect(c.dialog, ModalScript::TitleIs(c.dialog), [&](QWidget& w) {
            if (c.fill) c.fill(w);
            ClickOk(w);
        });
        ASSERT_TRUE(Trigger(c.item));
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        EXPECT_EQ(doc->m_strDataTitle, c.title);
        EXPECT_EQ(doc->m_abProcessed[c.history], 1);
        // One sample inside the first sweep stands for the curve; it checks that the values
        // changed, not what they became.
        EXPECT_NE(doc->m_pfY[20], before);
    }
    EXPECT_EQ(doc->m_nDerivOrder, 5);
    // The member holds the number of points, 7, and not the list entry 1 seen in the dialog.
    EXPECT_EQ(doc->m_nDerivPointsIndex, 7);
    EXPECT_FLOAT_EQ(doc->m_fMathMul, 3.0f);
}

// The curve a transform gives is drawn under its own Y title, whether it overrides the data
// or is only shown: a CV's first derivative is "Derivative" in "A/s" (its values of some
// 1e-6 A/s), its integral "Charge" in "C" (some 1e-5 C), and no line beside the plot names a
// current; a replot after a shown transform draws the data again under "Current".
TEST_F(DataProcMenu, ATransformedCurveIsDrawnUnderItsOwnTitle)
{
    struct Case {
        const char* item;
        const char* dialog;
        int overrideBox;
        bool override;
        const char* yTitle;
    };
    // The factors follow from the data: 0.01 V at 0.1 V/s is 0.1 s a point, so the steepest slope
    // is about 0.3e-6 A / 0.1 s = 3e-6 A/s, and a mean of 1e-6 A over 100 points, or 10 s, is
    // about 1e-5 C.
    const Case cases[] = {
        {"&Derivatives...", "Derivative", IDC_DERIV_OVERRIDE, true, "Derivative / 1e-6A/s"},
        {"&Derivatives...", "Derivative", IDC_DERIV_OVERRIDE, false, "Derivative / 1e-6A/s"},
        {"&Integration...", "Integration", IDC_INTEG_OVERRIDE, true, "Charge / 1e-5C"},
        {"&Integration...", "Integration", IDC_INTEG_OVERRIDE, false, "Charge / 1e-5C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << (c.override ? " overriding" : " shown"));
        std::fill(std::begin(doc->m_abProcessed), std::end(doc->m_abProcessed), 0);
        Cv();
        ModalScript script;
        script.Expect(c.dialog, ModalScript::TitleIs(c.dialog), [&](QWidget& w) {
            // The expected unit A/s belongs to a first derivative alone, so the order is set here
            // and not left to the dialog's default.
            if (std::string(c.dialog) == "Derivative") Choose(w, IDC_DERIV_ORDER, 0); // 1st
            Control<QCheckBox>(w, c.overrideBox)->setChecked(c.override);
            ClickOk(w);
        });
        ASSERT_TRUE(Trigger(c.item));
        EXPECT_TRUE(script.Done()) << script.Report();
        std::vector<std::string> texts;
        // A paint that yields no text is tried once more on a new surface; if both stay empty, the
        // title check below fails.
        for (int paint = 0; paint < 2 && texts.empty(); ++paint) { // the first may enable it
            vnk::RecordingSurface dc(800, 600);
            View()->OnDraw(&dc);
            for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) texts.push_back(op.text);
        }
        const auto has = [&](const std::string& t) {
            return std::find(texts.begin(), texts.end(), t) != texts.end();
        };
        EXPECT_TRUE(has(c.yTitle)) << testing::PrintToString(texts);
        for (const std::string& t : texts)
            EXPECT_NE(t.rfind("Current", 0), 0u) << t << " " << testing::PrintToString(texts);
        // Without the override the stored data are still the current, so preparing the plot anew
        // must bring its title back. With it the data themselves have been replaced, and there is
        // no current to go back to.
        if (!c.override) {
            doc->PreparePlotData();
            vnk::RecordingSurface dc(800, 600);
            View()->OnDraw(&dc);
            bool current = false;
            for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
                current = current || op.text.rfind("Current / ", 0) == 0;
            EXPECT_TRUE(current) << "the data drawn again";
        }
    }
}

// Special step data with sweeps: the smoothed values reach the plotted data and, with the
// override, the stored data, as the "Smooth Unsaved" title says.
TEST_F(DataProcMenu, SmoothingSpecialStepDataWithSweepsWritesTheResultBack)
{
    CRoDoc& d = *doc;
    d.m_nTechnique = TECH_SSTEP;
    d.m_afSweepRate[1] = d.m_afSweepRate[3] = 0.1f;
    const int n = 60;
    d.m_nPoints = n;
    // m_nPoints counts one block while the arrays hold two, hence 2 * n = 120 values; X starts
    // again from 0 at index 60.
    for (int i = 0; i < 2 * n; ++i) {
        d.m_pfX[i] = 0.01f * float(i % n);
        d.m_pfY[i] = 1e-6f * float(i % 2); // a saw tooth the smoothing flattens
    }
    d.CopySetupToData();
    d.PreparePlotData();
    d.m_bOverrideSmooth = 1;
    std::fill(std::begin(d.m_abProcessed), std::end(d.m_abProcessed), 0);
    ModalScript script;
    script.Expect("smooth", ModalScript::TitleIs("Smoothing"), [](QWidget& w) {
        Choose(w, IDC_SMOOTH_POINTS, 3);
        Control<QCheckBox>(w, IDC_SMOOTH_OVERRIDE)->setChecked(true);
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("&Smooth..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(d.m_strDataTitle, "Smooth Unsaved");
    // Both blocks flattened, in the plotted and the stored arrays.
    for (int i : {20, 21, n + 20, n + 21}) {
        SCOPED_TRACE(i);
        // Neighbouring points start at 0 and 1e-6, so smoothing must bring both near the mean
        // 0.5e-6; the 0.2e-6 allowed shuts out either starting value. Indices 80 and 81 lie in the
        // second block.
        EXPECT_NEAR(d.m_pfY[i], 0.5e-6f, 0.2e-6f);
        EXPECT_FLOAT_EQ(d.m_pfDataY[i], d.m_pfY[i]);
    }
}

TEST_F(DataProcMenu, InterpolationRemovingAndModifyingReshapeTheData)
{
    ModalScript script;
    script.Expect("interp", ModalScript::TitleIs("Interpolation"), [](QWidget& w) {
        Choose(w, IDC_INTERP_DENSITY, 1); // x4
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Inter&polation..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_nPoints, 400);
    EXPECT_EQ(doc->m_strDataTitle, "Interpolation Unsaved");

    bool beginLocked = false;
    script.Expect("remove", ModalScript::TitleIs("Data Point Removing"), [&](QWidget& w) {
        beginLocked = !Control<QLineEdit>(w, IDC_REMOVE_BEGIN)->isEnabled();
        // This works on the interpolated data, not on a fresh curve: 400 points less 150 leave
        // 250. A call of Cv() in between would break the count.
        Control<QLineEdit>(w, IDC_REMOVE_END)->setText("150");
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Data Point &Removing..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(beginLocked);
    EXPECT_EQ(doc->m_nPoints, 250);
    EXPECT_EQ(doc->m_strDataTitle, "Data Removing Unsaved");

    Cv();
    script.Expect("modify", ModalScript::TitleIs("Data Point Modifying"), [](QWidget& w) {
        // Segment 7 does not exist in a curve of two sweeps. It is brought down to 2, whose data
        // begin at index 50.
        Control<QLineEdit>(w, IDC_MODIFY_SEGMENT)->setText("7");
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("Data Point &Modifying..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_bPointModifyMode, 1);
    EXPECT_EQ(doc->m_nModifySelection, 2);
    EXPECT_EQ(doc->m_nDataFirstPoint, 50);
}

TEST_F(DataProcMenu, BaselineCommandsViewTheFitAndEnterTheDrawingMode)
{
    ModalScript script;
    script.Expect("fit", ModalScript::TitleIs("Baseline Fitting & Subtraction"), [](QWidget& w) {
        for (int k = 0; k < 10; ++k) Control<QLineEdit>(w, IDC_BASE_WINDOW + k)->setText("0");
        Control<QLineEdit>(w, IDC_BASE_ORDER)->setText("2");
        // The dialog is left through the view button and not OK, so nothing is subtracted and the
        // title must stay cv.bin.
        Control<QPushButton>(w, IDC_BASE_VIEW_BASELINE)->click();
    });
    ASSERT_TRUE(Trigger("Baseline Fi&tting && Subtraction..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    // The first sweep with its fitted baseline behind it; the working data unchanged.
    EXPECT_EQ(doc->m_nDataLastPoint - doc->m_nDataFirstPoint, 100);
    EXPECT_EQ(doc->m_strDataTitle, "cv.bin");

    script.Expect("linear", ModalScript::TitleIs("Baseline Correction"), ClickOk);
    ASSERT_TRUE(Trigger("Linear Baseline &Correction..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_bBaselineCorrMode, 1);
}

TEST_F(DataProcMenu, BackgroundAndAveragingCombineDataFiles)
{
    FileAnswers files;
    const std::string same = folder.File("same.bin"), shifted = folder.File("shifted.bin");
    ASSERT_TRUE(doc->OnSaveDocument(same));
    // The file keeps the potentials as its ramp: a ramp 50 mV higher.
    doc->m_fInitE = doc->m_fHighE = 0.3f;
    // Both limits move by the same 50 mV: the range stays 0.5 V and the currents are those of
    // same.bin, so X is the one thing in which the two files' curves differ.
    doc->m_fLowE = -0.2f;
    ASSERT_TRUE(doc->OnSaveDocument(shifted));
    // The document itself must return to the 0.25 V ramp, or same.bin would be the file that
    // differs.
    Cv();

    // The outer list holds an answer per file dialog, the inner one the files picked in it;
    // {{same, shifted}} further down is one dialog with two files.
    files.answers = {{shifted}};
    ASSERT_TRUE(Trigger("&Background Subtraction..."));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Different X data array."});
    files.answers = {{folder.File("notes.txt")}};
    ASSERT_TRUE(Trigger("&Background Subtraction..."));
    EXPECT_EQ(boxes.Texts().back(), "Not a binary file.");

    files.answers = {{same}};
    ASSERT_TRUE(Trigger("&Background Subtraction..."));
    EXPECT_EQ(doc->m_strDataTitle, "BkgndSub Unsaved");
    EXPECT_FLOAT_EQ(doc->m_pfY[20], 0.0f);

    // Averaging: the data are part of the mean; a file with other X ends it untouched.
    Cv();
    const float y = doc->m_pfY[20];
    boxes.Clear();
    // same.bin stands first and its X matches. When shifted.bin ends the command, no part of a sum
    // may have reached the data.
    files.answers = {{same, shifted}};
    ASSERT_TRUE(Trigger("Signal A&veraging..."));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Different X data array."});
    EXPECT_FLOAT_EQ(doc->m_pfDataY[20], y);
    EXPECT_EQ(doc->m_strDataTitle, "cv.bin");
    // Files with twice and four times the current: with the present data the mean of three
    // curves is 7/3 of it (without them it would be 3 times).
    const std::string twice = folder.File("twice.bin"), four = folder.File("four.bin");
    // y is the single value of point 20, so both files are flat. At index 20 the mean is (1 + 2 +
    // 4) / 3 = 7/3 of y; the document's own curve has other values elsewhere, so the checks stay
    // at that index.
    for (int i = 0; i < 100; ++i) doc->m_pfY[i] = 2.0f * y;
    ASSERT_TRUE(doc->OnSaveDocument(twice));
    for (int i = 0; i < 100; ++i) doc->m_pfY[i] = 4.0f * y;
    ASSERT_TRUE(doc->OnSaveDocument(four));
    Cv();
    files.answers = {{twice, four}};
    ASSERT_TRUE(Trigger("Signal A&veraging..."));
    EXPECT_EQ(doc->m_strDataTitle, "Averaging Unsaved");
    EXPECT_NEAR(doc->m_pfY[20], 7.0 / 3.0 * y, 1e-6 * std::fabs(y));
    EXPECT_NEAR(doc->m_pfDataY[20], 7.0 / 3.0 * y, 1e-6 * std::fabs(y));
    EXPECT_EQ(files.titles.back(), "Signal Averaging");
}

TEST_F(DataProcMenu, FourierSpectrumFollowsTheXScaleRulesOfTheTechnique)
{
    ModalScript script;
    bool hzShown = false, hzAfterClick = false;
    script.Expect("ft", ModalScript::TitleIs("Fourier Spectrum"), [&](QWidget& w) {
        // Both states are read inside the script, because the dialog is closed once Trigger
        // returns. The first is the preset for a voltammogram; the second shows that a click on
        // the next button is accepted and not set back.
        hzShown = Control<QRadioButton>(w, IDC_FT_XSCALE + 1)->isChecked();
        Control<QRadioButton>(w, IDC_FT_XSCALE + 2)->click(); // 1/V stays for a voltammogram
        hzAfterClick = Control<QRadioButton>(w, IDC_FT_XSCALE + 1)->isChecked();
        Control<QCheckBox>(w, IDC_FT_OVERRIDE)->setChecked(true);
        ClickOk(w);
    });
    ASSERT_TRUE(Trigger("&Fourier Spectrum..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(hzShown);
    EXPECT_FALSE(hzAfterClick);
    EXPECT_EQ(doc->m_anSpectrumOptions[0], 2);
    EXPECT_EQ(doc->m_strDataTitle, "FT Unsaved");
    // 100 points end as 128, the next power of two.
    EXPECT_EQ(doc->m_nPoints, 128);
}

TEST_F(DataProcMenu, CalibrationCurveCalculatesSavesReadsAndPlots)
{
    FileAnswers files;
    const std::string cal = folder.File("std.cal");
    ModalScript script;
    std::string slope, conc;
    script.Expect("cal", ModalScript::TitleIs("Calibration Curve"), [&](QWidget& w) {
        auto& dlg = static_cast<CStandardCurveDlg&>(w);
        const char* rows[3][2] = {{"1", "10"}, {"2", "20"}, {"3", "30"}};
        // Two of the three rows go in first, to be refused with a message; the third row then
        // makes the same button work.
        for (int i = 0; i < 2; ++i) {
            Control<QLineEdit>(w, IDC_ROWS_CONC + i)->setText(rows[i][0]);
            Control<QLineEdit>(w, IDC_ROWS_PEAK + i)->setText(rows[i][1]);
        }
        Control<QPushButton>(w, IDC_ROWS_CALCULATE)->click(); // two standards are too few
        Control<QLineEdit>(w, IDC_ROWS_CONC + 2)->setText(rows[2][0]);
        Control<QLineEdit>(w, IDC_ROWS_PEAK + 2)->setText(rows[2][1]);
        // The standards lie on peak = 10 * concentration, so the slope is 10 and a peak of 25
        // stands for 25 / 10 = 2.5.
        Control<QLineEdit>(w, IDC_ROWS_UNKNOWN_PEAK)->setText("25");
        Control<QLineEdit>(w, IDC_ROWS_XTITLE)->setText("Concentration");
        Control<QPushButton>(w, IDC_ROWS_CALCULATE)->click();
        slope = Control<QLineEdit>(w, IDC_ROWS_SLOPE)->text().toStdString();
        conc = Control<QLineEdit>(w, IDC_ROWS_UNKNOWN_CONC)->text().toStdString();
        files.answers = {{folder.File("std")}};
        Control<QPushButton>(w, IDC_ROWS_SAVE)->click(); // ".cal" is added
        // A value that is not in the file: finding 20 again shows that Read replaced the field and
        // did not just leave it.
        Control<QLineEdit>(w, IDC_ROWS_PEAK + 1)->setText("99");
        files.answers = {{cal}};
        Control<QPushButton>(w, IDC_ROWS_READ)->click();
        EXPECT_EQ(Control<QLineEdit>(w, IDC_ROWS_PEAK + 1)->text().toStdString(), "20");
        EXPECT_EQ(dlg.m_values.m_strXTitle, "Concentration");
        Control<QPushButton>(w, IDC_ROWS_PLOT)->click();
    });
    ASSERT_TRUE(Trigger("&Calibration Curve...", "&Analysis"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"At least 3 data points for calibration curve."});
    EXPECT_EQ(slope, "10");
    EXPECT_EQ(conc, "2.5");
    EXPECT_TRUE(vnk::FileExists(cal));
    EXPECT_EQ(doc->m_bParamPlot, 1);
    EXPECT_EQ(doc->m_bCalibrationPlot, 1);
    EXPECT_EQ(doc->m_bRegressionLine, 1);
    EXPECT_EQ(doc->m_nDataLastPoint, 3);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[2], 30.0f);
    EXPECT_EQ(doc->m_astrDataPlotText[0], "Concentration");

    // The next time the dialog shows the same values.
    std::string kept;
    // This round closes with reject and calculates nothing: the third peak, 30, must have been
    // kept from the dialog closed before.
    script.Expect("again", ModalScript::TitleIs("Calibration Curve"), [&](QWidget& w) {
        kept = Control<QLineEdit>(w, IDC_ROWS_PEAK + 2)->text().toStdString();
        static_cast<QDialog&>(w).reject();
    });
    ASSERT_TRUE(Trigger("&Calibration Curve...", "&Analysis"));
    EXPECT_EQ(kept, "30");
}

TEST_F(DataProcMenu, StandardAdditionGivesTheHeldLine)
{
    ModalScript script;
    std::string slope, correlation, conc;
    script.Expect("sa", ModalScript::TitleIs("Standard Addition"), [&](QWidget& w) {
        Control<QPushButton>(w, IDC_ROWS_CALCULATE)->click(); // unknown 0
        Control<QLineEdit>(w, IDC_ROWS_UNKNOWN_PEAK)->setText("2");
        Control<QLineEdit>(w, IDC_ROWS_CONC)->setText("1");
        Control<QLineEdit>(w, IDC_ROWS_PEAK)->setText("5");
        Control<QLineEdit>(w, IDC_ROWS_CONC + 1)->setText("2");
        Control<QLineEdit>(w, IDC_ROWS_PEAK + 1)->setText("6");
        Control<QPushButton>(w, IDC_ROWS_CALCULATE)->click();
        slope = Control<QLineEdit>(w, IDC_ROWS_SLOPE)->text().toStdString();
        correlation = Control<QLineEdit>(w, IDC_ROWS_CORRELATION)->text().toStdString();
        conc = Control<QLineEdit>(w, IDC_ROWS_UNKNOWN_CONC)->text().toStdString();
        Control<QPushButton>(w, IDC_ROWS_PLOT)->click();
    });
    ASSERT_TRUE(Trigger("&Standard Addition...", "&Analysis"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Unknown peak height can not be zero."});
    // The unknown itself is the point (0, 2), and the line is held close to it. Through exactly
    // (0, 2) least squares would give (1 * 3 + 2 * 4) / (1 + 4) = 2.2, next to 2.19976; a free
    // line through the three points would have slope 2.
    EXPECT_EQ(slope, "2.19976");
    EXPECT_EQ(correlation, "0.983841");
    // The concentration is the unknown's peak over the slope: 2 / 2.19976 = 0.90919.
    EXPECT_EQ(conc, "0.90919");
    EXPECT_EQ(doc->m_bStdAdditionPlot, 1);
    EXPECT_EQ(doc->m_nDataLastPoint, 3);
    EXPECT_EQ(doc->m_bRegressionLine, 1);
    // The line is the window's choice from then on: X-Y Plot opens with its fit checked.
    bool fit = false;
    script.Expect("xy", ModalScript::TitleIs("X-Y Plot"), [&](QWidget& w) {
        fit = Control<QCheckBox>(w, IDC_XY_LINEAR_FIT)->isChecked();
        static_cast<QDialog&>(w).reject();
    });
    ASSERT_TRUE(Trigger("&X-Y Plot...", "&Graphics"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(fit);
}

TEST_F(DataProcMenu, XyPlotParsesSavesOnceAndPlotsTheTable)
{
    FileAnswers files;
    ModalScript script;
    script.Expect("xy", ModalScript::TitleIs("X-Y Plot"), [&](QWidget& w) {
        auto& dlg = static_cast<CXYPlotDlg&>(w);
        // Numbers may carry units and be parted by a comma or a tab. The line that holds just x
        // has none, and the message names it by its number, counted from 1.
        Control<QPlainTextEdit>(w, IDC_XY_EDITOR)->setPlainText("1,2\n2 V,4 A\nx");
        Control<QPushButton>(w, IDC_XY_PLOT)->click(); // line 3 has no numbers
        Control<QPlainTextEdit>(w, IDC_XY_EDITOR)->setPlainText("1,2\n2 V,4 A\n3\t5\n");
        Control<QLineEdit>(w, IDC_XY_XTITLE)->setText("Time");
        // Two answers for two clicks on Save with the same bare name. The first writes table.xy;
        // the second is refused, which gives the second expected box.
        files.answers = {{folder.File("table")}, {folder.File("table")}};
        Control<QPushButton>(w, IDC_XY_SAVE)->click();
        Control<QPushButton>(w, IDC_XY_SAVE)->click(); // the bare name exists now
        // Emptied so that the three values found after Read come from the file.
        Control<QPlainTextEdit>(w, IDC_XY_EDITOR)->setPlainText("");
        files.answers = {{folder.File("table.xy")}};
        Control<QPushButton>(w, IDC_XY_READ)->click();
        EXPECT_EQ(dlg.m_values.x.size(), 3u);
        Control<QPushButton>(w, IDC_XY_PLOT)->click();
    });
    ASSERT_TRUE(Trigger("&X-Y Plot...", "&Graphics"));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{
                                 "Error in line 3: x\nBoth X and Y data should appear in the line.",
                                 "File exists, please select from list directory."}));
    EXPECT_TRUE(vnk::FileExists(folder.File("table.xy")));
    EXPECT_EQ(doc->m_bParamPlot, 1);
    EXPECT_EQ(doc->m_nDataLastPoint, 3);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[1], 4.0f);
    EXPECT_EQ(doc->m_astrDataPlotText[0], "Time");
    // The document keeps the text and not just the numbers: units and the tab survive, and line
    // ends become CR LF.
    EXPECT_EQ(doc->m_strXYData, "1,2\r\n2 V,4 A\r\n3\t5\r\n");
}

} // namespace
