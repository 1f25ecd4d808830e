// The plot's Axis Options the way a person reaches them: the popup item on an axis and a
// double click on it, dialog 1035 on that axis only, its lists, the drawn divisions and
// title, the font of the labels, and Cancel.
#include "DocumentWindow.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/AxisOptions.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CAxisOptionsDlg.h"
#include "platform/RecordingSurface.h"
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
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

// Fixture for the axis dialog tests. It reaches the dialog through real popup items and mouse
// events, so the helpers turn the plot geometry held by the view into click points. Those points
// are in the plot's logical space and go through PlotToDevice before they reach the widget.
class AxisOptions : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        // The callback installs the dialog as part of opening the window. The plot, the sizing and
        // the repaint come before a test asks for a click point, because BesideYAxis and
        // BelowXAxis read m_mouse.m_geom of the view. Prompts recorded up to here are dropped, so
        // a test starts with an empty record.
        OpenWindow([] { InstallAxisOptionsDialog(); });
        PlotSmallCv();
        SizeView();
        View()->repaint();
        boxes.Clear();
    }

    // The popup of a right click at a point of the plot's logical space.
    QAction* PopupItem(vnk::POINT at, unsigned id)
    {
        QMenu* menu = View()->MakeContextMenu(View()->PlotToDevice(at));
        if (!menu) return nullptr;
        // The returned action belongs to the menu, and deleteLater keeps the menu alive only until
        // an event loop handles the deletion. A caller must use the item at once and not touch it
        // after a dialog has run.
        menu->deleteLater();
        // Items are found by object name, so id 33121 is looked up as "ctx_33121"; an absent item
        // gives null.
        return menu->findChild<QAction*>(QString("ctx_%1").arg(id));
    }
    vnk::POINT BesideYAxis() const
    {
        const auto& g = const_cast<AxisOptions*>(this)->View()->m_mouse.m_geom;
        return {g.left - 200, (g.top + g.bottom) / 2};
    }
    vnk::POINT BelowXAxis() const
    {
        const auto& g = const_cast<AxisOptions*>(this)->View()->m_mouse.m_geom;
        // Logical y grows upward, so a point under the plot box has a smaller y than its bottom
        // edge.
        return {(g.left + g.right) / 2, g.bottom - 200};
    }
};

// Counts the drawn texts that start left of x and consist only of digits, signs and points. "-2.0"
// counts, while a title such as "Cell Current" does not. The test for empty text is needed because
// find_first_not_of also gives npos for an empty string.
int TickLabelsLeftOf(const vnk::RecordingSurface& dc, int x)
{
    int n = 0;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        if (!op.pts.empty() && op.pts[0].x < x && !op.text.empty() &&
            op.text.find_first_not_of("-0123456789.") == std::string::npos)
            ++n;
    return n;
}

} // namespace

TEST_F(AxisOptions, PopupOnTheYAxisEditsThatAxisOnly)
{
    // Kept to show after the redraw that editing the Y axis left the X range alone.
    const float xMin = doc->m_fPlotXMin, xMax = doc->m_fPlotXMax;
    QAction* item = PopupItem(BesideYAxis(), 33121);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "&Axis Options...");
    ModalScript script;
    script.Expect("1035", ModalScript::TitleIs("Axis Options"), [&](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        EXPECT_EQ(dlg.TemplateId(), 1035);
        auto* divisions = Control<QComboBox>(w, IDC_AX_LONG_DIV);
        ASSERT_EQ(divisions->count(), 21);
        EXPECT_EQ(divisions->currentIndex(), 0); // Auto
        // The list index is the number of divisions, with 0 for Auto, so this choice arrives as
        // m_nLongDivY == 4.
        divisions->setCurrentIndex(4);
        Control<QComboBox>(w, IDC_AX_THICKNESS)->setCurrentIndex(0); // "1"
        Control<QComboBox>(w, IDC_AX_ROTATION)->setCurrentIndex(0);  // " 90 degree"
        Control<QCheckBox>(w, IDC_AX_FREEZE)->setChecked(true);
        Control<QLineEdit>(w, IDC_AX_FROM)->setText("-2e-5");
        Control<QLineEdit>(w, IDC_AX_TO)->setText("2e-5");
        Control<QCheckBox>(w, IDC_AX_TITLE)->setChecked(true);
        Control<QLineEdit>(w, IDC_AX_TITLE_TEXT)->setText("Cell Current");
        // An area of 0 is not taken over: OnOK still succeeds, and the document's area is 1.0
        // afterwards.
        Control<QLineEdit>(w, IDC_AX_AREA)->setText("0");
        // The controls of a font row have consecutive ids: face, style (+1), size (+2), colour
        // swatch (+3) and the button that opens the font dialog (+4). The label row shows
        // g_aLogFont[7].
        EXPECT_EQ(Control<QLabel>(w, IDC_AX_LABEL_FACE)->text().toStdString(),
                  std::string(g_aLogFont[7].lfFaceName));
        EXPECT_EQ(Control<QLabel>(w, IDC_AX_LABEL_FACE + 1)->text().toStdString(), "Regular");
        // Each swatch shows its colour and no text over it.
        for (const int id : {int(IDC_AX_GRID_SWATCH), int(IDC_AX_AXIS_SWATCH),
                             IDC_AX_LABEL_FACE + 3, IDC_AX_TITLE_FACE + 3}) {
            auto* swatch = Control<QLabel>(w, id);
            ASSERT_NE(swatch, nullptr) << id;
            EXPECT_EQ(swatch->text().toStdString(), "") << id;
            EXPECT_TRUE(swatch->autoFillBackground()) << id;
        }
        // The grid and axis swatches stand under their heading "Color".
        for (const int id : {int(IDC_AX_GRID_SWATCH), int(IDC_AX_AXIS_SWATCH)})
            EXPECT_EQ(vnk::test::RowHeading(*Control<QLabel>(w, id)), "Color") << id;
        EXPECT_TRUE(dlg.OnOK());
    });
    item->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_nLongDivY, 4);
    EXPECT_EQ(doc->m_nLongDivX, 0);
    EXPECT_EQ(doc->m_bYFreeze, 1);
    EXPECT_EQ(doc->m_bXFreeze, 0);
    EXPECT_NEAR(doc->m_fPlotYMin, -2e-5f, 1e-9f);
    EXPECT_EQ(doc->m_anGraphFlags[1], 1);
    EXPECT_EQ(doc->m_anGraphFlags[0], 0);
    EXPECT_EQ(doc->m_astrPlotText[2], "Cell Current");
    // The thickness is stored as the value of the chosen entry, 1 for index 0, whereas the
    // rotation is stored as the index itself.
    EXPECT_EQ(g_nAxisThickness, 1);
    EXPECT_EQ(g_nYTitleRotation, 0);
    EXPECT_EQ(doc->m_fElectrodeArea, 1.0f);

    vnk::RecordingSurface dc(View()->width(), View()->height());
    View()->OnDraw(&dc);
    EXPECT_FLOAT_EQ(doc->m_fPlotXMin, xMin);
    EXPECT_FLOAT_EQ(doc->m_fPlotXMax, xMax);
    bool titled = false;
    for (const std::string& t : dc.Texts()) titled |= t.find("Cell Current") != std::string::npos;
    EXPECT_TRUE(titled);
    // Four long divisions: five labels on the Y axis, left of the plot box.
    EXPECT_EQ(TickLabelsLeftOf(dc, View()->m_mouse.m_geom.left), 5);
}

TEST_F(AxisOptions, PopupCommandsOfTheViewShowTheirPrompts)
{
    const struct {
        vnk::POINT at;
        unsigned id;
        const char* prompt;
    } cases[] = {
        {BesideYAxis(), 33121, "Format the selected axis by double-clicking it"},
        {BesideYAxis(), 33122, "Rescale the selected axis by left-clicking and dragging it"},
        {BesideYAxis(), 33120, "Display help for right-click commands"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QAction* item = PopupItem(c.at, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->statusTip().toStdString(), c.prompt);
    }
}

TEST_F(AxisOptions, DoubleClickOnTheXAxisOpensItAndTheLabelFontIsChosen)
{
    ModalScript script;
    script.Expect("1035", ModalScript::TitleIs("Axis Options"), [&](QWidget& w) {
        bool picked = false;
        // The click below returns only when the modal font dialog closes, so the code that fills
        // it in must be queued beforehand. If another window is in front when the timer fires,
        // picked stays false.
        QTimer::singleShot(50, [&picked] {
            QWidget* f = QApplication::activeModalWidget();
            if (!f || f->windowTitle() != "Font") return;
            f->findChild<QFontComboBox*>("font_face")->setEditText("DejaVu Serif");
            f->findChild<QComboBox*>("font_style")->setCurrentIndex(3); // Bold Italic
            f->findChild<QDoubleSpinBox*>("font_size")->setValue(12.5);
            static_cast<QDialog*>(f)->accept();
            picked = true;
        });
        Control<QPushButton>(w, IDC_AX_LABEL_FACE + 4)->click();
        EXPECT_TRUE(picked);
        EXPECT_EQ(Control<QLabel>(w, IDC_AX_LABEL_FACE + 1)->text().toStdString(), "Bold Italic");
        // The size is kept in whole points: 12.5 shows as 12 and is stored as 12 in
        // g_anFontSize[0].
        EXPECT_EQ(Control<QLabel>(w, IDC_AX_LABEL_FACE + 2)->text().toStdString(), "12");
        Control<QCheckBox>(w, IDC_AX_GRID)->setChecked(false);
        EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
    });
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, View()->PlotToDevice(BelowXAxis()));
    QApplication::processEvents();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(std::string(g_aLogFont[7].lfFaceName), "DejaVu Serif");
    EXPECT_EQ(g_aLogFont[7].lfWeight, 700);
    EXPECT_EQ(g_aLogFont[7].lfItalic, 1);
    EXPECT_EQ(g_anFontSize[0], 12);
    // The dialog was opened on the X axis, so clearing its grid box leaves the Y grid on.
    EXPECT_EQ(g_bXGrid, 0);
    EXPECT_EQ(g_bYGrid, 1);
}

TEST_F(AxisOptions, CancelChangesNothingAndEditModesRefuseTheDialog)
{
    ModalScript script;
    script.Expect("1035", ModalScript::TitleIs("Axis Options"), [&](QWidget& w) {
        Control<QCheckBox>(w, IDC_AX_GRID)->setChecked(false);
        Control<QComboBox>(w, IDC_AX_LONG_DIV)->setCurrentIndex(20);
        static_cast<vnk::ui::CTableDialog&>(w).OnCancel();
    });
    doc->EditAxisOptions(1);
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(g_bXGrid, 1);
    EXPECT_EQ(doc->m_nLongDivX, 0);

    // A script with no expectations: both calls below must return without opening a dialog. The
    // mode is reset before the second call, so that axis number 3 alone is the reason for that
    // refusal.
    ModalScript none;
    doc->m_bBaselineCorrMode = 1;
    doc->EditAxisOptions(1);
    doc->m_bBaselineCorrMode = 0;
    doc->EditAxisOptions(3);
    EXPECT_TRUE(none.Done()) << none.Report();

    vnk::LOGFONT lf;
    lf.lfWeight = 600;
    lf.lfItalic = 1;
    EXPECT_EQ(FontStyleText(lf), "Demibold Italic");
    lf.lfWeight = 400;
    lf.lfItalic = 0;
    EXPECT_EQ(FontStyleText(lf), "Regular");
}
