// CV Fitting the way a person reaches it: a CV simulated with known constants through the Sim
// menu, then Sim > CV Fitting: the mechanism confirmed, the CV Fitting Parameter dialog, the
// search drawn live, the fitted constants and curve back in the document; Esc mid-fit and
// Cancel in the dialog.
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "platform/Ticks.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "sim/CCvFitter.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

using vnk::test::Control;
using vnk::test::FreshSettings;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::PromptRecorder;

namespace {

constexpr float kE0 = 0.02f, kK0 = 0.005f, kAlpha = 0.4f;

class CvFitMenu : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow(
            [] {
                CCvFitter::ForgetDialogValues();
                g_nDataLengthSetting = 0;
            },
            800, 600);
        stored = doc->SimSetupFromDocument();
        CRoDoc& d = *doc;
        d.m_nTechnique = TECH_CV;
        d.m_fInitE = 0.3f, d.m_fHighE = 0.3f, d.m_fLowE = -0.3f, d.m_fInitPN = 0;
        d.m_fScanRate = 0.1f;
        d.m_fSweepSegments = 2;
        d.m_fSampleInterval2 = 0.001f;
        d.m_fSimArea = 1.0f;
        d.m_fSimCapacitance = 0.0f;
        d.m_afSpeciesConc[1] = 1e-3f;
        d.m_afSpeciesDiff[1] = d.m_afSpeciesDiff[2] = 1e-5f;
        d.m_strMechanism = "A + e = B";
        SetConstants(kK0, kE0, kAlpha);
        boxes.Clear();
        ASSERT_TRUE(Trigger("S&im", "CV &Simulate"));
        ASSERT_EQ(d.m_strDataTitle, "Sim Unsaved");
        ASSERT_GT(d.m_nPoints, 1000);
        // No constants: the fit starts from the values the curve itself suggests.
        SetConstants(0.0f, 0.0f, 0.5f);
    }
    void TearDown() override
    {
        // The document writes its set-up into the settings file other tests start from.
        doc->TakeSimSetup(stored);
        DocumentWindowTest::TearDown();
    }

    void SetConstants(float k0, float e0, float alpha)
    {
        doc->m_afReactionK1[1] = k0;
        doc->m_afReactionK2[1] = e0;
        doc->m_afReactionAlpha[1] = alpha;
    }

    bool Trigger(const char* menu, const char* item)
    {
        frame.Router().UpdateAll();
        QAction* a = MenuAction(frame, menu, item);
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QElapsedTimer t;
        t.start();
        do {
            QApplication::processEvents();
            vnk::Sleep(1);
        } while ((doc->m_bSimPending || doc->m_bRunning || doc->m_bFitPending ||
                  doc->m_cvFitter.m_bFitting) &&
                 t.elapsed() < 60000);
        return true;
    }

    // Confirms the mechanism as it is.
    void ConfirmMechanism()
    {
        script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"),
                      [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
    }

    // Sim > CV Fitting with the mechanism confirmed and the parameter dialog closed by act;
    // false when the dialogs did not come and go so.
    bool Fit(void (*act)(vnk::ui::CTableDialog&))
    {
        ConfirmMechanism();
        script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"),
                      [act](QWidget& w) { act(static_cast<vnk::ui::CTableDialog&>(w)); });
        return Trigger("S&im", "CV &Fitting") && script.Done();
    }

    QWidget* View() { return frame.FindChildFrame(doc.get())->View(); }
    // The texts the view draws now.
    std::vector<std::string> DrawnTexts()
    {
        auto* view = dynamic_cast<CRoView*>(View());
        vnk::RecordingSurface dc(view->width(), view->height());
        view->OnDraw(&dc);
        return dc.Texts();
    }
    // The text that starts with `head`, or "".
    std::string DrawnText(const std::string& head)
    {
        for (const std::string& t : DrawnTexts())
            if (t.rfind(head, 0) == 0) return t;
        return {};
    }

    // The curve has no charging current: the capacitance is held at 0.
    static void HoldCapacitance(QWidget& w)
    {
        Control<QLineEdit>(w, 352)->setText("0");
        Control<QCheckBox>(w, 1593)->setChecked(true);
    }

    vnk::sim::SimSetup stored;
    ModalScript script;
};

} // namespace

TEST_F(CvFitMenu, FitGivesBackTheConstantsTheCurveWasMadeWith)
{
    // The set-up's D is twice the one the curve was made with: the curve's height gives it
    // back, and ko with it.
    doc->m_afSpeciesDiff[1] = doc->m_afSpeciesDiff[2] = 2e-5f;
    ConfirmMechanism();
    std::string lineText, firstCaption;
    bool alphaShown = false;
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"), [&](QWidget& w) {
        lineText = Control<QLabel>(w, 434)->text().toStdString();
        firstCaption = Control<QLabel>(w, 432)->text().toStdString();
        alphaShown = !Control<QLineEdit>(w, 388)->isHidden();
        EXPECT_TRUE(Control<QLineEdit>(w, 350)->isHidden()); // line 2 is not there
        // Sized to the one line it shows: with the rows of all 14 lines it can hold beside its
        // seven rows of fit settings it would be more than 21 edit boxes high.
        EXPECT_LT(w.height(), 21 * QLineEdit().sizeHint().height()) << w.height();
        EXPECT_LE(w.width(), 1280);
        // The fit settings' labels stand clear of their edits, and the edits are as wide as
        // a number needs, not the width of the constants' box beside them.
        for (int id : {1463, 1549, 1550}) {
            SCOPED_TRACE(id);
            QLineEdit* edit = Control<QLineEdit>(w, id);
            const QLabel* label = nullptr;
            for (const QLabel* l : w.findChildren<QLabel*>())
                if (l->buddy() == edit) label = l;
            if (!edit || !label) {
                ADD_FAILURE() << "no edit, or no label for it";
                continue;
            }
            const int gap =
                edit->mapTo(&w, QPoint(0, 0)).x() - label->mapTo(&w, QPoint(label->width(), 0)).x();
            EXPECT_GE(gap, 4) << "the label touches its edit";
            EXPECT_LE(edit->width(), 20 * edit->fontMetrics().averageCharWidth() + 24)
                << edit->width();
        }
        Control<QLineEdit>(w, 1463)->setText("0.0005");
        HoldCapacitance(w);
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    const uint32_t t0 = vnk::GetTickCount();
    ASSERT_TRUE(Trigger("S&im", "CV &Fitting"));
    const uint32_t ms = vnk::GetTickCount() - t0;
    std::printf("fit through the menu: %u ms, %d simulations, %d iterations, error %.3g\n", ms,
                doc->m_cvFitter.m_nEvaluations, doc->m_cvFitter.m_nIterations, doc->m_dFitError);
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(lineText, "A + e = B");
    EXPECT_EQ(firstCaption, "ko");
    EXPECT_TRUE(alphaShown);
    // The D the height gave is the document's now: the one box names it, beside the set-up's,
    // with the area it was read with, and B's, which the set-up gives the same, with it.
    ASSERT_EQ(boxes.Texts().size(), 1u) << testing::PrintToString(boxes.Texts());
    const std::string told = boxes.Texts()[0];
    char line[300];
    std::snprintf(line, sizeof line,
                  "The curve's height, with the set-up's Electrode Area of %.3g cm2 and "
                  "concentrations, gives D of A = %.3g cm2/s (2e-05 in the set-up), and ko "
                  "follows it.",
                  double(doc->m_fSimArea), double(doc->m_afSpeciesDiff[1]));
    EXPECT_EQ(told.rfind(line, 0), 0u) << told;
    std::snprintf(line, sizeof line,
                  "\nD of B = %.3g cm2/s (2e-05 in the set-up): the set-up gives it the same as "
                  "D of A.",
                  double(doc->m_afSpeciesDiff[2]));
    EXPECT_NE(told.find(line), std::string::npos) << told;
    // Beside the plot every value the fit used: the constants, the capacitance it held and
    // the D's the height gave.
    for (const char* head : {"Ko1 = ", "Eo1 = ", "Alpha1 = ", "C fix= "})
        EXPECT_NE(DrawnText(head), "") << head;
    for (const char* head : {"D(A) = ", "D(B) = "}) {
        const std::string text = DrawnText(head);
        EXPECT_NEAR(std::atof(text.substr(7).c_str()) / 1e-5, 1.0, 0.02) << head << text;
    }
    ASSERT_EQ(doc->m_bHasFitCurve, 1);
    EXPECT_LT(doc->m_dFitError, 0.0006);
    EXPECT_NEAR(doc->m_afReactionK2[1], kE0, 0.0005);
    EXPECT_NEAR(doc->m_afReactionK1[1] / kK0, 1.0, 0.02);
    EXPECT_NEAR(doc->m_afReactionAlpha[1], kAlpha, 0.01);
    EXPECT_NEAR(doc->m_afSpeciesDiff[1] / 1e-5, 1.0, 0.02);
    EXPECT_NEAR(doc->m_afSpeciesDiff[2] / 1e-5, 1.0, 0.02);
    EXPECT_FLOAT_EQ(doc->m_afFitEoKb[1], doc->m_afReactionK2[1]);
    // The fitted curve follows the measured one in the arrays.
    const int n = doc->m_nPoints;
    double worst = 0, peak = 0;
    for (int i = 0; i < n; ++i) {
        peak = std::max(peak, std::fabs(double(doc->m_pfY[i])));
        worst = std::max(worst, std::fabs(double(doc->m_pfY[n + i]) - doc->m_pfY[i]));
        ASSERT_EQ(doc->m_pfDataX[n + i], doc->m_pfX[i]);
    }
    EXPECT_LT(worst / peak, 0.01);
    EXPECT_EQ(g_nCvFitActive, 0);
    frame.Router().UpdateAll();
    EXPECT_TRUE(MenuAction(frame, "S&im", "CV &Fitting")->isEnabled());
}

// Esc in the view and Control > Stop Run are the same stop request: either ends the search
// after its current step, and the document holds the stopped search's best vector.
TEST_F(CvFitMenu, EscOrStopRunDuringTheFitKeepsTheBestVectorInAConsistentDocument)
{
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "Stop Run" : "Esc");
        SetConstants(0.0f, 0.0f, 0.5f); // the first case's result must not already fit
        ConfirmMechanism();
        script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"), [](QWidget& w) {
            Control<QLineEdit>(w, 1463)->setText("1e-10"); // runs until stopped
            HoldCapacitance(w);
            static_cast<vnk::ui::CTableDialog&>(w).OnOK();
        });
        bool stopSent = false;
        bool disabledDuringFit = false;
        QTimer poke;
        uint32_t runningSince = 0;
        QObject::connect(&poke, &QTimer::timeout, &frame, [&] {
            if (doc->m_cvFitter.SearchDone() || stopSent) return;
            if (!runningSince) runningSince = vnk::GetTickCount();
            if (vnk::GetTickCount() - runningSince < 500) return;
            frame.Router().UpdateAll();
            disabledDuringFit = !MenuAction(frame, "S&im", "CV &Fitting")->isEnabled();
            if (byMenu) {
                QAction* stop = MenuAction(frame, "&Control", "&Stop Run");
                if (!stop || !stop->isEnabled()) return;
                stop->trigger();
            } else {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(View(), &esc);
            }
            stopSent = true;
        });
        poke.start(20);
        ASSERT_NE(View(), nullptr);
        // The stop arrives through the message pump of the running fit (the program's pump).
        auto oldPump = vnk::SetMessagePump([] { QCoreApplication::processEvents(); });
        ASSERT_TRUE(Trigger("S&im", "CV &Fitting"));
        vnk::SetMessagePump(oldPump);
        EXPECT_TRUE(stopSent);
        EXPECT_TRUE(disabledDuringFit);
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(doc->m_bFitRunning, 0);
        EXPECT_EQ(g_nCvFitActive, 0);
        ASSERT_EQ(doc->m_bHasFitCurve, 1);
        // What the document holds is the stopped search's best vector and its error.
        const CCvFitter& f = doc->m_cvFitter;
        EXPECT_LT(doc->m_dFitError, 1.0);
        EXPECT_DOUBLE_EQ(doc->m_dFitError, f.m_dError);
        EXPECT_FLOAT_EQ(doc->m_afReactionK2[1], float(f.m_adEoKb[1]));
        EXPECT_FLOAT_EQ(doc->m_afReactionAlpha[1], float(f.m_adAlpha[1]));
        EXPECT_LT(f.m_nIterations, 100000);
    }
}

// Esc at the first moment the search runs is not lost while the search sets itself up: the
// fit ends at once with the start vector, and the document holds it.
TEST_F(CvFitMenu, EscRightAfterTheStartEndsTheFitAtOnce)
{
    ConfirmMechanism();
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"), [](QWidget& w) {
        Control<QLineEdit>(w, 1463)->setText("1e-10"); // runs until stopped
        HoldCapacitance(w);
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    // The search is held where it begins until the Esc has reached the view, however the
    // threads are scheduled.
    std::mutex gate;
    std::condition_variable sent;
    bool escSent = false; // written under the gate
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, &frame, [&] {
        if (escSent || doc->m_cvFitter.SearchDone()) return;
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(View(), &esc);
        {
            std::lock_guard<std::mutex> lock(gate);
            escSent = true;
        }
        sent.notify_all();
    });
    poke.start(0);
    ASSERT_NE(View(), nullptr);
    doc->m_cvFitter.m_onSearchStart = [&] {
        std::unique_lock<std::mutex> lock(gate);
        EXPECT_TRUE(sent.wait_for(lock, std::chrono::seconds(60), [&] { return escSent; }))
            << "waited 60 s for the Esc key to reach the view while the search began";
    };
    auto oldPump = vnk::SetMessagePump([] { QCoreApplication::processEvents(); });
    const uint32_t t0 = vnk::GetTickCount();
    const bool triggered = Trigger("S&im", "CV &Fitting");
    const uint32_t ms = vnk::GetTickCount() - t0;
    vnk::SetMessagePump(oldPump);
    doc->m_cvFitter.m_onSearchStart = nullptr;
    ASSERT_TRUE(triggered);
    EXPECT_TRUE(escSent);
    EXPECT_TRUE(script.Done()) << script.Report();
    const CCvFitter& f = doc->m_cvFitter;
    EXPECT_LE(f.m_nIterations, 1);
    EXPECT_LT(ms, 10000u);
    ASSERT_EQ(doc->m_bHasFitCurve, 1);
    EXPECT_EQ(g_nCvFitActive, 0);
    EXPECT_LT(doc->m_dFitError, 1e20);
    EXPECT_DOUBLE_EQ(doc->m_dFitError, f.m_dError);
    EXPECT_FLOAT_EQ(doc->m_afReactionK2[1], float(f.m_adEoKb[1]));
}

TEST_F(CvFitMenu, CancelInTheParameterDialogLeavesTheDocument)
{
    ASSERT_TRUE(Fit([](vnk::ui::CTableDialog& w) { w.OnCancel(); })) << script.Report();
    EXPECT_EQ(doc->m_bHasFitCurve, 0);
    EXPECT_EQ(doc->m_dFitError, 1e40);
    EXPECT_EQ(doc->m_afReactionK1[1], 0.0f);
    EXPECT_EQ(doc->m_afReactionK2[1], 0.0f);
    EXPECT_EQ(doc->m_afReactionAlpha[1], 0.5f);
    EXPECT_EQ(g_nCvFitActive, 0);
}

TEST_F(CvFitMenu, ConstantsThatAlreadyFitGiveTheirCurveWithoutIterating)
{
    SetConstants(kK0, kE0, kAlpha);
    // The document's constants already fit: the dialog offers them, nothing iterates.
    ConfirmMechanism();
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"), [](QWidget& w) {
        EXPECT_EQ(Control<QLineEdit>(w, 387)->text().toStdString(), "0.02");
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(Trigger("S&im", "CV &Fitting"));
    const qint64 took = clock.elapsed();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_bHasFitCurve, 1);
    EXPECT_EQ(doc->m_cvFitter.m_nIterations, 0);
    EXPECT_LT(doc->m_dFitError, 5e-5);
    // The time shown beside the fit is this fit's own: no longer than the command took.
    const std::string time = DrawnText("Time = ");
    ASSERT_EQ(time.size() >= 15, true) << time;
    const int h = std::atoi(time.c_str() + 7), m = std::atoi(time.c_str() + 10),
              sec = std::atoi(time.c_str() + 13);
    EXPECT_LE(h * 3600 + m * 60 + sec, took / 1000 + 1) << time;
}

// The page a print preview shows is the printed page: the fit's texts and the window's
// labels lie level beside the plot, none turned with the Y title drawn before them.
TEST_F(CvFitMenu, PrintPreviewDrawsTheFitTextsLevelAsThePrintedPage)
{
    SetConstants(kK0, kE0, kAlpha);
    ASSERT_TRUE(Fit([](vnk::ui::CTableDialog& w) { w.OnOK(); })) << script.Report();
    ASSERT_EQ(doc->m_bHasFitCurve, 1);
    auto* view = dynamic_cast<CRoView*>(View());
    for (bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "preview" : "printed");
        vnk::RecordingSurface dc(3300, 2550);
        dc.SetPrinting(true);
        dc.SetPreview(preview);
        view->PrintPage(&dc, 3300, 2550, 279, 216);
        int fitTexts = 0;
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) {
            const bool fit = op.text.rfind("Time = ", 0) == 0 ||
                             op.text.rfind("FitError=", 0) == 0 ||
                             (op.text.size() > 1 && op.text.back() == 'V' &&
                              op.text.find_first_not_of("-.0123456789") == op.text.size() - 1);
            if (!fit) continue;
            ++fitTexts;
            EXPECT_EQ(op.font.lf.lfEscapement, 0) << op.text;
        }
        EXPECT_GE(fitTexts, 4); // the time, the error and the window's two ends
    }
}

// The fit's curve and results belong to the data they were fitted to: a data file opened
// afterwards is drawn without them.
TEST_F(CvFitMenu, AFileOpenedAfterTheFitShowsNoneOfItsResults)
{
    const std::string path = folder.File("measured.bin");
    ASSERT_TRUE(doc->OnSaveDocument(path));
    SetConstants(kK0, kE0, kAlpha);
    ConfirmMechanism();
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"),
                  [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
    ASSERT_TRUE(Trigger("S&im", "CV &Fitting"));
    ASSERT_EQ(doc->m_bHasFitCurve, 1);
    ASSERT_NE(DrawnText("FitError="), "");

    ASSERT_TRUE(doc->OnOpenDocument(path));
    QApplication::processEvents();
    EXPECT_EQ(DrawnText("FitError="), "");
    EXPECT_EQ(DrawnText("Time = "), "");
}

// A window set to show both current channels: the fitted curve, which follows the data in
// the second block, is still drawn with the fitted-curve pen, RGB(0, 63, 63), and none of
// it as a second channel in that channel's colour.
TEST_F(CvFitMenu, TheFittedCurveKeepsItsOwnPenUnderBothChannels)
{
    // The window shows both channels, as the curve's present data then do.
    doc->m_nPlotChannel = doc->m_nDataPlotChannel = 2;
    SetConstants(kK0, kE0, kAlpha);
    ConfirmMechanism();
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"),
                  [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
    ASSERT_TRUE(Trigger("S&im", "CV &Fitting"));
    ASSERT_TRUE(script.Done()) << script.Report()
                               << (boxes.Texts().empty() ? "" : boxes.Texts().back());
    ASSERT_EQ(doc->m_bHasFitCurve, 1);
    ASSERT_EQ(doc->m_nDataPlotChannel, 2);

    auto* view = dynamic_cast<CRoView*>(View());
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    constexpr vnk::COLORREF kFitPen = 0x3F3F00; // RGB(0, 63, 63)
    int fit = 0, second = 0;
    for (const vnk::DrawOp& op : dc.Ops()) {
        if (op.kind != vnk::DrawOp::Line && op.kind != vnk::DrawOp::Polyline) continue;
        fit += op.pen.color == kFitPen;
        second += op.pen.color == g_crCurve[1] && g_crCurve[1] != g_crCurve[0];
    }
    EXPECT_GT(fit, 100) << "the fitted curve is not drawn with its own pen";
    EXPECT_EQ(second, 0) << "drawn in the second channel's colour";
}
