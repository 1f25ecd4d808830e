// Graphics > Color and Legend the way a person reaches it: dialog 142 with a curve colour
// picked, a legend and thickness chosen, Monochrome and Default, saved and back after a restart.
#include "DialogInput.h"
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CColorSelectionDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vnk::test::Click;
using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

// Opens a document window with the colour dialog installed and a small CV plotted. The boxes are
// cleared last, so a test that finds texts in them knows they came from its own steps.
class ColorLegend : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { InstallColorSelectionDialog(); });
        PlotSmallCv();
        boxes.Clear();
    }

    // The dialog is modal, so a ModalScript has to be waiting before this call; the checks that
    // follow it see the state left after the dialog closed.
    bool Choose() { return ChooseMenu("&Graphics", "&Color and Legend"); }
};

} // namespace

TEST_F(ColorLegend, ChosenColourLegendAndThicknessAreSavedAndComeBackAfterARestart)
{
    ModalScript script;
    script.Expect("142", ModalScript::TitleIs("Color Selection"), [&](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        EXPECT_EQ(dlg.TemplateId(), 142);
        EXPECT_EQ(Control<QComboBox>(w, IDC_COLOR_LEGEND + 2)->count(), 15);
        EXPECT_EQ(Control<QComboBox>(w, IDC_COLOR_INTERVAL)->count(), 17);
        // Each swatch shows its colour and no text over it, under its heading "Color".
        std::vector<int> swatches = {IDC_COLOR_GRID_SWATCH, IDC_COLOR_BKGND_SWATCH,
                                     IDC_COLOR_AXIS_SWATCH};
        // The ten curve swatches have consecutive ids, so curve c is at IDC_COLOR_SWATCH + c;
        // grid, background and axis have ids of their own.
        for (int c = 0; c < 10; ++c) swatches.push_back(IDC_COLOR_SWATCH + c);
        for (const int id : swatches) {
            auto* swatch = Control<QLabel>(w, id);
            ASSERT_NE(swatch, nullptr) << id;
            EXPECT_EQ(swatch->text().toStdString(), "") << id;
            EXPECT_TRUE(swatch->autoFillBackground()) << id;
            EXPECT_EQ(vnk::test::RowHeading(*swatch), "Color") << id;
        }
        // The + 2 picks the row of the third curve, index 2 in the settings arrays. The symbol and
        // the colour bar are stored as the list index itself (3 gives 3), while size, interval and
        // thickness are stored as index + 1: size index 4 gives 5, interval index 5 gives 6,
        // thickness index 2 gives 3.
        Control<QComboBox>(w, IDC_COLOR_LEGEND + 2)->setCurrentIndex(3);   // Solid Circle
        Control<QComboBox>(w, IDC_COLOR_SIZE + 2)->setCurrentIndex(4);     // 5
        Control<QComboBox>(w, IDC_COLOR_INTERVAL + 2)->setCurrentIndex(5); // every 10th
        Control<QComboBox>(w, IDC_COLOR_THICKNESS)->setCurrentIndex(2);    // 3
        Control<QComboBox>(w, IDC_COLOR_BAR)->setCurrentIndex(4);
        bool picked = false;
        // Queued before the click, because the colour picker runs its own event loop inside Click
        // and nothing after that line executes until the picker closes. The timer fires within
        // that loop.
        QTimer::singleShot(50, [&picked] {
            auto* cd = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            // With another window active, or none, picked stays false and the expectation after
            // the click reports it.
            if (!cd || cd->windowTitle() != "Color") return;
            cd->setCurrentColor(QColor(10, 20, 30));
            cd->accept();
            picked = true;
        });
        Click(w, IDC_COLOR_CHANGE + 2);
        EXPECT_TRUE(picked);
        dlg.OnOK();
    });
    ASSERT_TRUE(Choose());
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(g_crCurve[2], vnk::RGB(10, 20, 30));
    EXPECT_EQ(g_anLegendSymbol[2], 3);
    EXPECT_EQ(g_anLegendSize[2], 5);
    EXPECT_EQ(doc->m_anLegendInterval[2], 6);
    EXPECT_EQ(g_nAxisThickness, 3);
    EXPECT_EQ(g_nColorBar, 4);
    EXPECT_TRUE(boxes.Texts().empty());

    // Stands in for a restart: the globals go back to defaults, and constructing a CRoDoc loads
    // the saved settings again. The assertion between the two shows that the picked colour was
    // really gone, so the values found afterwards were read back and not left over.
    ResetSettingsToDefaults();
    ASSERT_EQ(g_crCurve[2], kDefaultColors[2]);
    CRoDoc restarted;
    EXPECT_EQ(g_crCurve[2], vnk::RGB(10, 20, 30));
    EXPECT_EQ(g_anLegendSymbol[2], 3);
    EXPECT_EQ(g_anLegendSize[2], 5);
    EXPECT_EQ(g_nAxisThickness, 3);
    EXPECT_EQ(restarted.m_anLegendInterval[2], 1); // per document, not saved
}

TEST_F(ColorLegend, MonochromeKeepsTheLegendsAndDefaultKeepsTheColourBar)
{
    // Set straight in the globals, all different from what Default would give or leave unnoticed:
    // the dialog has to take them over when it opens, and the two halves of the test follow what
    // becomes of them.
    g_anLegendSymbol[0] = 4;
    g_nColorBar = 2;
    g_crCustom[0] = 0x123456;
    {
        ModalScript script;
        script.Expect("142", ModalScript::TitleIs("Color Selection"), [&](QWidget& w) {
            Click(w, IDC_COLOR_MONOCHROME);
            EXPECT_EQ(Control<QComboBox>(w, IDC_COLOR_LEGEND)->currentIndex(), 4);
            static_cast<vnk::ui::CTableDialog&>(w).OnOK();
        });
        ASSERT_TRUE(Choose());
        EXPECT_TRUE(script.Done()) << script.Report();
        // Monochrome means black curves and axis on a white background; the legend symbol set
        // above survives it.
        EXPECT_EQ(g_crCurve[0], 0u);
        EXPECT_EQ(g_crAxis, 0u);
        EXPECT_EQ(g_crBackground, 0xFFFFFFu);
        EXPECT_EQ(g_anLegendSymbol[0], 4);
    }
    ModalScript again;
    again.Expect("142", ModalScript::TitleIs("Color Selection"), [&](QWidget& w) {
        Click(w, IDC_COLOR_DEFAULT);
        // Default resets the legend list in the open dialog at once, before OK writes anything to
        // the settings.
        EXPECT_EQ(Control<QComboBox>(w, IDC_COLOR_LEGEND)->currentIndex(), 0);
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(Choose());
    EXPECT_TRUE(again.Done()) << again.Report();
    EXPECT_EQ(g_crCurve[0], kDefaultColors[0]);
    // A COLORREF keeps red in its low byte, so 0x008040 is red 64, green 128, blue 0.
    EXPECT_EQ(g_crGrid, 0x008040u);
    EXPECT_EQ(g_anLegendSymbol[0], 0);
    // The colour bar and the custom colours lie outside what Default resets, so both still hold
    // the values from the top of the test.
    EXPECT_EQ(g_nColorBar, 2);
    EXPECT_EQ(g_crCustom[0], 0x123456u);
}

TEST_F(ColorLegend, CancelChangesNothingAndARunLeavesTheCommandInactive)
{
    {
        ModalScript script;
        script.Expect("142", ModalScript::TitleIs("Color Selection"), [&](QWidget& w) {
            // Monochrome changes only the dialog's own copy until OK, so after Cancel the global
            // curve colour is still the default.
            Click(w, IDC_COLOR_MONOCHROME);
            static_cast<vnk::ui::CTableDialog&>(w).OnCancel();
        });
        ASSERT_TRUE(Choose());
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(g_crCurve[0], kDefaultColors[0]);
    }
    doc->m_bRunning = 1;
    ModalScript none;
    // Calls the handler directly, so the refusal during a run is checked in the handler itself and
    // does not depend on a greyed menu item. The empty script expects no dialog.
    doc->OnColorAndLegend();
    EXPECT_TRUE(none.Done()) << none.Report();
    doc->m_bRunning = 0;
}

// A plot form that Manual Results forced on a chronoamperometry curve ("Current -
// 1/sqrt(time)") ends with Color and Legend: the curve is drawn again in the plot type the
// user chose ("Current - time").
TEST_F(ColorLegend, OkDrawsTheChosenPlotTypeAgainAfterAForcedForm)
{
    CRoDoc& d = *doc;
    const int n = 200;
    d.m_nTechnique = TECH_CA;
    d.m_nPoints = d.m_nLastPoint = d.m_nStepPoints = n;
    d.m_nFirstPoint = 0;
    d.m_fSampleInterval = 0.001f;
    d.m_fSegments = 1;
    d.m_fRunTime = 0.2f;
    d.m_nSegmentFrom = d.m_nSegmentTo = 1;
    // A decaying current, 1e-6 / sqrt(t), at t = 0.001 to 0.2 s: 200 points 0.001 s apart fill the
    // run time of 0.2 s. It falls from about 3.2e-5 at the first point to 2.2e-6 at the last.
    for (int i = 0; i < n; ++i) {
        d.m_pfX[i] = 0.001f * float(i + 1);
        d.m_pfY[i] = 1e-6f / std::sqrt(d.m_pfX[i]);
    }
    d.m_nPlotStyle = d.m_nPlotMode = 0;
    d.CopySetupToData();
    d.PreparePlotData();
    // Paints the view onto a recording surface and returns the texts drawn. The two plot forms
    // differ in their texts, so comparing the lists tells which form is on the screen.
    auto drawn = [this] {
        vnk::RecordingSurface dc(View()->width(), View()->height());
        View()->OnDraw(&dc);
        return dc.Texts();
    };
    drawn(); // the first paint of a technique only switches the main window's view
    const std::vector<std::string> chosen = drawn();
    ASSERT_FALSE(chosen.empty());

    // Manual Results on and off: the measurement's form stays on the screen.
    ASSERT_TRUE(ChooseMenu("&Graphics", "&Manual Results"));
    ASSERT_TRUE(ChooseMenu("&Graphics", "&Manual Results"));
    ASSERT_EQ(d.m_bManualResultsMode, 0);
    // Guards the final comparison: if the forced form drew the same texts as the chosen one, that
    // check would pass without OK having restored anything.
    ASSERT_NE(drawn(), chosen) << "Manual Results drew the chosen form";
    boxes.Clear();

    ModalScript script;
    // OK is pressed with nothing changed, so the return to the chosen form comes from OK itself
    // and not from a new setting.
    script.Expect("142", ModalScript::TitleIs("Color Selection"),
                  [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
    ASSERT_TRUE(Choose());
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(drawn(), chosen);
    EXPECT_EQ(d.m_nPlotMode, d.m_nPlotStyle);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}
