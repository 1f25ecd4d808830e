// Texts on the plot the way a person puts them there: the popup's "Insert Text..." inside
// the plot box, dialog 501, the text drawn where it was placed, a double click on it to edit
// and erase it, the rotation check, the display switch and Cancel.
#include "DocumentWindow.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CInsertTextDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

// Runs the Insert Text dialog against a small CV plot in a real document window and checks each
// outcome on two sides: the text entries the document holds and the drawing operations that the
// view's OnDraw records. Every dialog is answered by a ModalScript step registered before the
// action that opens it. The tests share the fixture's view, document and message recorder, and the
// display switch is a program-wide global, so the fixture puts it back after each test.
class InsertText : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { InstallInsertTextDialog(); });
        PlotSmallCv();
        SizeView();
        View()->repaint();
        // Drops whatever the setup itself reported, so a test can compare the whole list of
        // messages with its own.
        boxes.Clear();
    }
    void TearDown() override
    {
        // The display-switch test ends with this global at 0; left so, texts would stay hidden for
        // later tests in the same process. Restoring it here also covers a test that stops at a
        // failed ASSERT.
        g_bInsertedTexts = 1;
        DocumentWindowTest::TearDown();
    }

    // The middle of the plot box in the view's logical coordinates; callers go through
    // PlotToDevice for a menu or mouse position.
    vnk::POINT Centre()
    {
        const auto& g = View()->m_mouse.m_geom;
        return {(g.left + g.right) / 2, (g.top + g.bottom) / 2};
    }

    // Redraws the view into an emptied dc and looks for an exact match of the text; null means it
    // was not drawn. Use the result before the next call with the same dc, which clears the
    // recording.
    const vnk::DrawOp* Drawn(vnk::RecordingSurface& dc, const std::string& text)
    {
        dc.Clear();
        View()->OnDraw(&dc);
        for (const vnk::DrawOp& op : dc.Ops())
            if (op.kind == vnk::DrawOp::Text && op.text == text) return &op;
        return nullptr;
    }
};

} // namespace

TEST_F(InsertText, PlacedFromThePopupDrawnEditedAndErased)
{
    // Set by hand, as no mouse move precedes the popup here.
    View()->m_mouse.m_bInPlot = 1;
    QMenu* menu = View()->MakeContextMenu(View()->PlotToDevice(Centre()));
    ASSERT_NE(menu, nullptr);
    QAction* item = menu->findChild<QAction*>("ctx_33123");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "&Insert Text...");
    EXPECT_EQ(item->statusTip().toStdString(),
              "Insert text annotation by double-clicking on the graph");
    {
        ModalScript script;
        script.Expect("501", ModalScript::TitleIs("Insert Text"), [&](QWidget& w) {
            auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
            EXPECT_EQ(Control<QLabel>(w, IDC_IT_FONT)->text().toStdString(), "Arial Narrow");
            Control<QLineEdit>(w, IDC_IT_TEXT)->setText("wave A");
            Control<QLineEdit>(w, IDC_IT_ROTATION)->setText("361");
            // 361 is one past the limit: OnOK returns false and the dialog stays up, so the same
            // step can correct the entry. 360 is still accepted and is stored as 360, not wrapped
            // to 0.
            EXPECT_FALSE(dlg.OnOK());
            Control<QLineEdit>(w, IDC_IT_ROTATION)->setText("360");
            EXPECT_TRUE(dlg.OnOK());
        });
        item->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    // The test owns the popup, and item is its child, so neither may be used from here on.
    delete menu;
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter an integer between 0 and 360."});
    ASSERT_EQ(doc->m_nTextCount, 1);
    EXPECT_EQ(doc->m_afTextAngle[0], 360.0f);
    vnk::RecordingSurface dc(View()->width(), View()->height());
    const vnk::DrawOp* op = Drawn(dc, "wave A");
    ASSERT_NE(op, nullptr);
    EXPECT_NEAR(op->pts[0].x, Centre().x, 2);

    // A double click on it opens it; Erase and OK remove it.
    ModalScript erase;
    // Finding "wave A" in the field shows that the double click opened the existing text and did
    // not start a new one.
    erase.Expect("501", ModalScript::TitleIs("Insert Text"), [&](QWidget& w) {
        EXPECT_EQ(Control<QLineEdit>(w, IDC_IT_TEXT)->text().toStdString(), "wave A");
        Control<QPushButton>(w, IDC_IT_ERASE)->click();
        EXPECT_TRUE(Control<QLineEdit>(w, IDC_IT_TEXT)->text().isEmpty());
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, View()->PlotToDevice(Centre()));
    QApplication::processEvents();
    EXPECT_TRUE(erase.Done()) << erase.Report();
    EXPECT_EQ(doc->m_nTextCount, 0);
    EXPECT_EQ(Drawn(dc, "wave A"), nullptr);
}

TEST_F(InsertText, DisplaySwitchHidesTextsAndCancelKeepsThem)
{
    // Writes the entry straight into the document's parallel arrays at index 0, with its position
    // in data units and filed under the present plot mode.
    doc->m_nTextCount = 1;
    doc->m_astrStrings50[0] = "label";
    doc->m_afTextX[0] = 0.0f;
    doc->m_afTextY[0] = 3e-6f;
    doc->m_anTextPlot[0] = doc->m_nPlotMode;
    vnk::RecordingSurface dc(View()->width(), View()->height());
    ASSERT_NE(Drawn(dc, "label"), nullptr);
    // EditAtPoint takes logical coordinates, so the text's data position is converted by the
    // view's own scaling.
    const vnk::POINT at = View()->DataToLogical(0.0f, 3e-6f);
    {
        ModalScript script;
        script.Expect("501", ModalScript::TitleIs("Insert Text"), [&](QWidget& w) {
            // Erase empties only the dialog's field; the document's entry goes at OK, so Cancel
            // after Erase must leave the count at 1.
            Control<QPushButton>(w, IDC_IT_ERASE)->click();
            static_cast<vnk::ui::CTableDialog&>(w).OnCancel();
        });
        View()->EditAtPoint(at.x, at.y);
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    EXPECT_EQ(doc->m_nTextCount, 1);
    ModalScript hide;
    hide.Expect("501", ModalScript::TitleIs("Insert Text"), [&](QWidget& w) {
        Control<QCheckBox>(w, IDC_IT_SHOW)->setChecked(false);
        Control<QPushButton>(w, IDC_IT_DEFAULT)->click();
        EXPECT_EQ(Control<QLabel>(w, IDC_IT_FONT + 2)->text().toStdString(), "6");
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    View()->EditAtPoint(at.x, at.y);
    EXPECT_TRUE(hide.Done()) << hide.Report();
    EXPECT_EQ(g_bInsertedTexts, 0);
    EXPECT_EQ(g_crInsertedText, 0x00800080u);
    EXPECT_EQ(Drawn(dc, "label"), nullptr);
    // Hiding is not erasing: the text is no longer drawn, but its entry stays in the document.
    EXPECT_EQ(doc->m_nTextCount, 1);
}
