// Graphics > Font... the way a person reaches it: dialog 153 with a header font chosen in the
// font picker, the header drawn in it, kept after a restart; Monochrome, Default and Cancel.
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CFontSelectionDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>

using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

// Each test gets a window with the font dialog installed, a header text and a small plotted CV, so
// the header is there to be drawn. Edits go through Run, which may be called several times in a
// test; the settings globals carry over from one call to the next.
class FontSelection : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { InstallFontSelectionDialog(); });
        doc->m_strHeader = "Run of the morning";
        PlotSmallCv();
        SizeView();
        boxes.Clear();
    }

    // The script is armed before the menu action fires, because the modal dialog holds up
    // trigger() until it closes. So act must end with OnOK or OnCancel.
    void Run(const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        script.Expect("153", ModalScript::TitleIs("Font Selection"), act);
        // Refreshes the menu states first, since isEnabled() is checked before the action is
        // triggered.
        frame.Router().UpdateAll();
        QAction* a = vnk::test::MenuAction(frame, "&Graphics", "&Font...");
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(script.Done()) << script.Report();
    }
};

// Five control ids per row, rows counted from 0, so this is row 2: +0 face, +1 style, +2 size, +4
// the button that opens the picker. The size array uses the same index 2, while the header's entry
// in g_aLogFont is 5.
constexpr int kHeaderRow = IDC_FONT_ROW + 5 * 2;

} // namespace

TEST_F(FontSelection, HeaderFontIsDrawnAndKeptAfterARestart)
{
    Run([&](QWidget& w) {
        EXPECT_EQ(Control<QLabel>(w, kHeaderRow)->text().toStdString(), "Arial");
        EXPECT_EQ(Control<QLabel>(w, kHeaderRow + 1)->text().toStdString(), "Bold");
        EXPECT_EQ(Control<QLabel>(w, kHeaderRow + 2)->text().toStdString(), "12");
        bool picked = false;
        // Must be queued before the click below, which returns only when the nested picker closes;
        // the timer fires inside the picker's own event loop. If another window is on top, picked
        // stays false and the test fails.
        QTimer::singleShot(50, [&picked] {
            QWidget* f = QApplication::activeModalWidget();
            if (!f || f->windowTitle() != "Font") return;
            f->findChild<QFontComboBox*>("font_face")->setEditText("DejaVu Sans Mono");
            f->findChild<QComboBox*>("font_style")->setCurrentIndex(1); // Italic
            f->findChild<QDoubleSpinBox*>("font_size")->setValue(10.5);
            static_cast<QDialog*>(f)->accept();
            picked = true;
        });
        Control<QPushButton>(w, kHeaderRow + 4)->click();
        EXPECT_TRUE(picked);
        EXPECT_EQ(Control<QLabel>(w, kHeaderRow + 1)->text().toStdString(), "Italic");
        // The 10.5 entered in the picker ends up as a whole 10, in the label and in g_anFontSize.
        EXPECT_EQ(Control<QLabel>(w, kHeaderRow + 2)->text().toStdString(), "10");
        Control<QComboBox>(w, IDC_FONT_ROTATION)->setCurrentIndex(0);
        EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
    });
    EXPECT_STREQ(g_aLogFont[5].lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(g_anFontSize[2], 10);
    EXPECT_EQ(g_nYTitleRotation, 0);

    vnk::RecordingSurface dc(View()->width(), View()->height());
    View()->OnDraw(&dc);
    bool drawn = false;
    // Each matching text overwrites the result, so the last drawing of the header decides.
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        if (op.text == "Run of the morning")
            drawn =
                std::strcmp(op.font.lf.lfFaceName, "DejaVu Sans Mono") == 0 && op.font.lf.lfItalic;
    EXPECT_TRUE(drawn);

    // Puts the globals back to defaults, so the values checked after the new document is built
    // must come from the saved settings.
    ResetSettingsToDefaults();
    CRoDoc restarted;
    EXPECT_STREQ(g_aLogFont[5].lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(g_anFontSize[2], 10);
    EXPECT_EQ(g_aLogFont[5].lfItalic, 0); // the italic flag is not kept in the settings file
}

TEST_F(FontSelection, MonochromeDefaultAndCancel)
{
    Run([&](QWidget& w) {
        Control<QPushButton>(w, IDC_FONT_MONOCHROME)->click();
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    EXPECT_EQ(g_crHeader, 0u);
    EXPECT_EQ(g_crAxisLabel, 0u);
    // A height unlike the default, so the -15 below shows that Default really reset it.
    g_aLogFont[7].lfHeight = -40;
    Run([&](QWidget& w) {
        Control<QPushButton>(w, IDC_FONT_DEFAULT)->click();
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    EXPECT_EQ(g_aLogFont[7].lfHeight, -15);
    EXPECT_EQ(g_crAxisLabel, 0x00800000u);
    EXPECT_EQ(g_crNumerical, 0x00800080u);
    // Starts from the colours Default left; if Cancel let Monochrome through, the axis label
    // colour would be 0 again.
    Run([&](QWidget& w) {
        Control<QPushButton>(w, IDC_FONT_MONOCHROME)->click();
        static_cast<vnk::ui::CTableDialog&>(w).OnCancel();
    });
    EXPECT_EQ(g_crAxisLabel, 0x00800000u);
}
