// The plot's commands the way a person reaches them: the right-click popup of each state;
// Graphics > Manual Results switched on and off; Graphics > Peak Definition... with dialog 221
// for voltammetry and 222 for amperometric data, their checks and the width and threshold rules.
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/PeakDefinitionDlg.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

class PlotMenus : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { InstallPeakDefinitionDialogs(); });
        PlotSmallCv();
        boxes.Clear();
    }

    // The popup's items as a person reads them ("-" for a separator, "*" after a greyed one).
    std::vector<std::string> Popup(QMenu* menu)
    {
        std::vector<std::string> out;
        if (!menu) return out;
        for (QAction* a : menu->actions())
            out.push_back(a->isSeparator() ? "-"
                                           : a->text().toStdString() + (a->isEnabled() ? "" : "*"));
        return out;
    }

    // The items shown with a picture, those of its submenus included.
    std::vector<std::string> Pictured(QMenu* menu)
    {
        std::vector<std::string> out;
        if (!menu) return out;
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                for (const std::string& t : Pictured(a->menu())) out.push_back(t);
            } else if (!a->icon().isNull()) {
                out.push_back(a->text().toStdString());
            }
        }
        return out;
    }

    bool Choose(const char* item) { return ChooseMenu("&Graphics", item); }
};

} // namespace

TEST_F(PlotMenus, ManualResultsSwitchesTheModeOnAndOff)
{
    doc->m_bZoomMode = 1;
    ASSERT_TRUE(Choose("&Manual Results"));
    EXPECT_EQ(doc->m_bManualResultsMode, 1);
    EXPECT_EQ(doc->m_bManualResults, 1);
    EXPECT_EQ(doc->m_bZoomMode, 0);
    frame.Router().UpdateAll();
    EXPECT_TRUE(vnk::test::MenuAction(frame, "&Graphics", "&Manual Results")->isChecked());
    ASSERT_TRUE(Choose("&Manual Results"));
    EXPECT_EQ(doc->m_bManualResultsMode, 0);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(PlotMenus, PeakDefinitionOfVoltammetryChecksTheRangeAndStoresTheShape)
{
    ModalScript script;
    bool refused = false;
    script.Expect("221", ModalScript::TitleIs("Peak Definition"), [&](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        EXPECT_EQ(dlg.TemplateId(), 221);
        Control<QRadioButton>(w, IDC_PEAK_GAUSSIAN + 2)->setChecked(true);
        Control<QCheckBox>(w, IDC_PEAK_HALF)->setChecked(true);
        Control<QLineEdit>(w, IDC_PEAK_RANGE)->setText("2.5");
        refused = !dlg.OnOK();
        Control<QLineEdit>(w, IDC_PEAK_RANGE)->setText("0.3");
        dlg.OnOK();
    });
    ASSERT_TRUE(Choose("Pea&k Definition..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(refused);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number between 0.01 and 2."});
    EXPECT_EQ(doc->m_anPeakSettings[0], 2);
    EXPECT_EQ(doc->m_anDataPeakSettings[0], 2);
    EXPECT_FLOAT_EQ(doc->m_afPeakSettings[0], 0.3f);
    EXPECT_FLOAT_EQ(doc->m_afDataPeakSettings[0], 0.3f);
    EXPECT_EQ(g_bPeakHalfWidth, 1);
}

TEST_F(PlotMenus, CurrentPeakDefinitionOrdersTheWidthsAndTakesTheThreshold)
{
    doc->m_nTechnique = 19; // triple pulse amperometry with Incr E 0: a time trace
    doc->m_fIncrE = 0;
    ModalScript script;
    script.Expect("222", ModalScript::TitleIs("Peak Definition"), [&](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        EXPECT_EQ(dlg.TemplateId(), 222);
        Control<QLineEdit>(w, IDC_PEAK_MIN_WIDTH)->setText("5");
        Control<QLineEdit>(w, IDC_PEAK_MAX_WIDTH)->setText("2");
        auto* list = Control<QComboBox>(w, IDC_PEAK_THRESHOLD);
        ASSERT_EQ(list->count(), 28);
        EXPECT_EQ(list->itemText(0).toStdString(), "1.e-003");
        EXPECT_EQ(list->itemText(27).toStdString(), "1.e-012");
        list->setCurrentIndex(list->findText("5.e-010"));
        Control<QComboBox>(w, IDC_PEAK_POLARITY)->setCurrentIndex(0);
        dlg.OnOK();
    });
    ASSERT_TRUE(Choose("Pea&k Definition..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_FLOAT_EQ(doc->m_afPeakSettings[0], 2.0f);
    EXPECT_FLOAT_EQ(doc->m_afPeakSettings[1], 5.0f);
    EXPECT_EQ(doc->m_nPeakThresholdIndex, 19);
    EXPECT_FLOAT_EQ(doc->m_afPeakSettings[2], 5e-10f);
    EXPECT_EQ(doc->m_anPeakSettings[1], 0);

    // Equal widths: the maximum becomes 1.1 times the minimum.
    CPeakDefinition pd;
    pd.m_fPeakRange = pd.m_fMaxHalfPeakWidth = 1;
    pd.ApplyCurrentPeakRules();
    EXPECT_FLOAT_EQ(pd.m_fMaxHalfPeakWidth, 1.1f);
    pd.m_nTechnique = 19;
    pd.m_fIncrE = 0.005f;
    EXPECT_EQ(pd.DialogId(), 221);
}

TEST_F(PlotMenus, RightClickPopupFollowsTheState)
{
    CRoView* view = View();
    ASSERT_NE(view, nullptr);
    view->resize(800, 600);
    QApplication::processEvents();
    view->repaint();
    const QPoint inside = view->PlotToDevice({5000, 5000});
    // Data shown: the default popup; a right click on the window opens it.
    QTest::mouseClick(frame.windowHandle(), Qt::RightButton, Qt::NoModifier,
                      view->mapTo(&frame, inside));
    QApplication::processEvents();
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Popup(shown), (std::vector<std::string>{"&File", "-", "&Graph Options...",
                                                      "&Insert Text...", "-", "&Help\tF1"}));
    EXPECT_EQ(Pictured(shown),
              (std::vector<std::string>{"&New...\tCtrl+N", "&Open...\tCtrl+O",
                                        "Save &As...\tCtrl+S", "&Graph Options..."}));
    shown->close();
    // The exit of a mode has its picture only while the mode is on.
    doc->m_bZoomMode = 1;
    EXPECT_EQ(Pictured(view->MakeContextMenu(inside)).back(), "&Exit Zoom Mode");
    doc->m_bZoomMode = 0;
    // Manual results mode adds its exit and the peak definition.
    doc->m_bManualResultsMode = 1;
    EXPECT_EQ(Popup(view->MakeContextMenu(inside)),
              (std::vector<std::string>{"&File", "-", "&Graph Options...", "&Insert Text...",
                                        "&Exit Manual Results Mode", "&Peak Definition...", "-",
                                        "&Help\tF1"}));
    doc->m_bManualResultsMode = 0;
    // Below the X axis: the axis items.
    const QPoint belowAxis = view->PlotToDevice({5000, view->m_mouse.m_geom.bottom - 200});
    EXPECT_EQ(Popup(view->MakeContextMenu(belowAxis)),
              (std::vector<std::string>{"&File", "-", "&Axis Options...", "&Rescale Axis", "-",
                                        "&Help\tF1"}));
    // During a run: the run commands; Skip stands only in a wait it can end.
    doc->m_bRunning = 1;
    const auto measuring = Popup(view->MakeContextMenu(inside));
    std::vector<std::string> run;
    {
        const SkippableWait quiet;
        run = Popup(view->MakeContextMenu(inside));
    }
    doc->m_bRunning = 0;
    ASSERT_GE(measuring.size(), 1u);
    EXPECT_EQ(measuring[0], "Skip Quiet/Precond/Deposit Time*"); // greyed
    ASSERT_GE(run.size(), 4u);
    EXPECT_EQ(run[0], "Skip Quiet/Precond/Deposit Time");
    EXPECT_EQ(run[2], "Stop Run (use toolbar for real-time)");
    EXPECT_EQ(run.back(), "&Help\tF1");
    // After the run, before plotting: Finish Experiment; no data: the before-run popup.
    doc->m_bRunStarted = 1;
    doc->m_bPlotEnabled = 0;
    EXPECT_EQ(Popup(view->MakeContextMenu(inside)),
              (std::vector<std::string>{"&Finish Experiment"}));
    doc->m_bRunStarted = 0;
    doc->m_bPlotEnabled = 1;
    doc->m_nDataPoints = 0;
    QMenu* beforeMenu = view->MakeContextMenu(inside);
    EXPECT_EQ(Pictured(beforeMenu),
              (std::vector<std::string>{"&Open...\tCtrl+O", "&Macro Command...", "&Technique...",
                                        "&Parameters...", "&Run Experiment"}));
    const auto before = Popup(beforeMenu);
    ASSERT_EQ(before.size(), 8u);
    EXPECT_EQ(before[0], "&Open...\tCtrl+O");
    EXPECT_EQ(before[7], "&Run Experiment");
    // The cursor lock blocks the popup over the plot.
    doc->m_nDataPoints = 50;
    g_bCursorLock = 1;
    view->m_mouse.m_bInPlot = 1;
    EXPECT_EQ(view->MakeContextMenu(inside), nullptr);
    g_bCursorLock = 0;
}

TEST_F(PlotMenus, EscapeStopsARun)
{
    CRoView* view = View();
    ASSERT_NE(view, nullptr);
    g_bStopRequest = 0;
    QTest::keyClick(view, Qt::Key_Escape); // no run: nothing to stop
    EXPECT_EQ(g_bStopRequest, 0);
    doc->m_bRunning = 1;
    QTest::keyClick(view, Qt::Key_Escape);
    doc->m_bRunning = 0;
    EXPECT_EQ(g_bStopRequest, 1);
    g_bStopRequest = 0;
    doc->m_bMacroStop = 0;
}
