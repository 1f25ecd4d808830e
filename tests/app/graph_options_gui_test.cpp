// Graphics > Graph Options... the way a person reaches it: the variant of the data, the
// drawn plot after a frozen X range, grids off, an inverted axis and an axis title, the
// checks that keep the dialog open, Cancel, and the 3D source of an impedance plot type.
#include "DialogInput.h"
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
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
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <algorithm>

using vnk::test::Control;
using vnk::test::ModalScript;
using vnk::test::Type;

namespace {

class GraphOptions : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { InstallGraphOptionsDialogs(); });
        PlotSmallCv();
        SizeView();
        boxes.Clear();
    }

    bool Choose() { return ChooseMenu("&Graphics", "&Graph Options..."); }

    // Runs the dialog once with the given edits and OK (or Cancel).
    void Edit(int dialog, const std::function<void(QWidget&)>& edits, bool ok = true)
    {
        ModalScript script;
        script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [&](QWidget& w) {
            auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
            EXPECT_EQ(dlg.TemplateId(), dialog);
            edits(w);
            if (ok) EXPECT_TRUE(dlg.OnOK()) << boxes.Texts().size();
            else dlg.OnCancel();
        });
        ASSERT_TRUE(Choose());
        EXPECT_TRUE(script.Done()) << script.Report();
    }

    // What the view draws now.
    vnk::RecordingSurface Draw()
    {
        vnk::RecordingSurface dc(View()->width(), View()->height());
        View()->OnDraw(&dc);
        return dc;
    }
};

void Check(QWidget& w, int id, bool on) { Control<QCheckBox>(w, id)->setChecked(on); }

const vnk::DrawOp* FindText(const vnk::RecordingSurface& dc, const std::string& text)
{
    for (const vnk::DrawOp& op : dc.Ops())
        if (op.kind == vnk::DrawOp::Text && op.text == text) return &op;
    return nullptr;
}

int GridLines(const vnk::RecordingSurface& dc)
{
    int n = 0;
    for (const vnk::DrawOp& op : dc.Ops())
        if (op.kind == vnk::DrawOp::Pixel
                ? op.color == g_crGrid
                : (op.kind == vnk::DrawOp::Line && op.pen.color == g_crGrid))
            ++n;
    return n;
}

} // namespace

TEST_F(GraphOptions, FrozenRangeGridInvertAndTitleShowOnThePlot)
{
    g_crGrid = vnk::RGB(1, 2, 3);
    const vnk::RecordingSurface before = Draw();
    EXPECT_GT(GridLines(before), 0);
    EXPECT_EQ(FindText(before, "0.8"), nullptr);

    Edit(176, [](QWidget& w) {
        Check(w, IDC_GO_XFREEZE, true);
        Type(w, IDC_GO_XFROM, "0.8"); // typed the wrong way round: put in order on OK
        Type(w, IDC_GO_XTO, "-0.6");
        Check(w, IDC_GO_XGRID, false);
        Check(w, IDC_GO_YGRID, false);
        Check(w, IDC_GO_XINVERT, true);
        Check(w, IDC_GO_XTITLE, true);
        Type(w, IDC_GO_XTITLE_TEXT, "Electrode Voltage");
        Type(w, IDC_GO_XUNIT, "V");
    });
    EXPECT_TRUE(boxes.Texts().empty());
    EXPECT_EQ(doc->m_bXFreeze, 1);
    EXPECT_FLOAT_EQ(doc->m_fPlotXMin, -0.6f);
    EXPECT_FLOAT_EQ(doc->m_fPlotXMax, 0.8f);
    EXPECT_EQ(g_bXGrid, 0);
    EXPECT_EQ(doc->m_bReverseX, 1);

    const vnk::RecordingSurface after = Draw();
    EXPECT_EQ(GridLines(after), 0);
    // The axis spans the frozen range; the potential axis, drawn positive to the left by
    // default, now runs the other way: -0.6 at the left.
    const vnk::DrawOp* lo = FindText(after, "-0.6");
    const vnk::DrawOp* hi = FindText(after, "0.8");
    ASSERT_NE(lo, nullptr);
    ASSERT_NE(hi, nullptr);
    EXPECT_LT(lo->pts[0].x, hi->pts[0].x);
    bool titled = false;
    for (const std::string& t : after.Texts())
        titled |= t.find("Electrode Voltage") != std::string::npos;
    EXPECT_TRUE(titled);

    // The settings were saved at once: grids off after a restart.
    ResetSettingsToDefaults();
    CRoDoc restarted;
    EXPECT_EQ(g_bXGrid, 0);
}

TEST_F(GraphOptions, CancelChangesNothingAndBadValuesKeepTheDialogOpen)
{
    const float xMin = doc->m_fPlotXMin;
    Edit(
        176,
        [](QWidget& w) {
            Check(w, IDC_GO_XFREEZE, true);
            Check(w, IDC_GO_XGRID, false);
            Control<QRadioButton>(w, IDC_GO_LOCK + 1)->setChecked(true); // "Free"
        },
        false);
    EXPECT_EQ(doc->m_bXFreeze, 0);
    EXPECT_EQ(g_bXGrid, 1);
    EXPECT_EQ(doc->m_fPlotXMin, xMin);

    // A header longer than the edit takes, as a data file may bring: shown whole, refused.
    doc->m_strHeader = std::string(150, 'h');
    ModalScript script;
    script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [&](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        EXPECT_EQ(Control<QLineEdit>(w, IDC_GO_HEADER)->text().size(), 150);
        EXPECT_FALSE(dlg.OnOK());
        Type(w, IDC_GO_HEADER, "short");
        Type(w, IDC_GO_XSCALE, "1.5");
        EXPECT_FALSE(dlg.OnOK());
        Type(w, IDC_GO_XSCALE, "1");
        Type(w, IDC_GO_SEGMENT_FROM, "10000");
        EXPECT_FALSE(dlg.OnOK());
        dlg.OnCancel();
    });
    ASSERT_TRUE(Choose());
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(doc->m_strHeader.size(), 150u); // Cancel: the header as it was
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Please enter no more than 120 characters.",
                                        "Please enter a number between 0.1 and 1.",
                                        "Please enter an integer between 1 and 9999."}));

    doc->m_bRunning = 1;
    frame.Router().UpdateAll();
    EXPECT_FALSE(vnk::test::MenuAction(frame, "&Graphics", "&Graph Options...")->isEnabled());
    doc->m_bRunning = 0;
}

// The Electrode Area shown is the data's (a file brings its own); the CV simulation set-up
// keeps its area until the user types another here.
TEST_F(GraphOptions, ATypedElectrodeAreaIsTheSetUpsTooAndAnUntouchedOneIsNot)
{
    doc->m_fElectrodeArea = 1.0f;
    doc->m_fSimArea = 0.0707f;
    Edit(176, [](QWidget&) {});
    EXPECT_EQ(doc->m_fElectrodeArea, 1.0f);
    EXPECT_EQ(doc->m_fSimArea, 0.0707f);
    Edit(176, [](QWidget& w) { Type(w, IDC_GO_AREA, "0.5"); });
    EXPECT_EQ(doc->m_fElectrodeArea, 0.5f);
    EXPECT_EQ(doc->m_fSimArea, 0.5f);
    EXPECT_EQ(doc->SimSetupFromDocument().fArea, 0.5f);
}

TEST_F(GraphOptions, SecondElectrodeDataOfferTheirCurvesAndTheChoiceRebuildsThePlot)
{
    doc->m_bSecondChannel = 1;
    Edit(177, [](QWidget& w) {
        auto* list = Control<QComboBox>(w, IDC_GO_DATA);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->itemText(2).toStdString(), "Current 1 & 2");
        list->setCurrentIndex(1);
    });
    EXPECT_EQ(doc->m_nPlotChannel, 1);
    EXPECT_EQ(doc->m_nDataPlotChannel, 1); // the arrays were prepared again
}

TEST_F(GraphOptions, ImpedancePlotTypeMakesAndDeletesThe3DSource)
{
    doc->m_nTechnique = TECH_IMP;
    Edit(175, [](QWidget& w) {
        auto* list = Control<QComboBox>(w, IDC_GO_DATA);
        ASSERT_EQ(list->count(), 14);
        list->setCurrentIndex(4); // "Interactive 3D Plot - log freq"
    });
    EXPECT_EQ(doc->m_nPlotStyle, 4);
    EXPECT_EQ(doc->m_bShowVtkZplot, 1);
    EXPECT_EQ(doc->m_bVtkZplotSource, 1);
    Edit(175, [](QWidget& w) { Control<QComboBox>(w, IDC_GO_DATA)->setCurrentIndex(0); });
    EXPECT_EQ(doc->m_bShowVtkZplot, 0);
    EXPECT_EQ(doc->m_bVtkZplotSource, 0);
}
