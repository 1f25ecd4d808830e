// Every technique's parameter dialog reached as a person reaches it: the technique set up with
// its defaults, then Setup > Parameters... from the menu bar. Each dialog shows its caption,
// a labelled control and its list; OK on the defaults either closes it or shows the
// exchange's message, and Cancel leaves the setup record as it was.
#include "GuiSession.h"
#include "MenuPath.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"
#include "params/CTechParams.h"
#include "params/ParamDialogHost.h"
#include "params/TechParamsExchange.h"
#include "params/ui/ParamDialogRegistry.h"
#include "platform/ui/CTableDialog.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

namespace {

using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::ui::CTableDialog;

// Gives the text a user reads beside or on a control. A button carries its own; for other controls
// it is the label whose buddy is the control. The text keeps its & marks, so the table's labels
// check the shortcut keys too. The two texts in angle brackets match no label, so a lookup that
// fails shows up in the comparison.
QString LabelOf(QWidget& dialog, int id)
{
    QWidget* w = dialog.findChild<QWidget*>(QStringLiteral("ctl_%1").arg(id));
    if (!w) return "<no control>";
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    for (QLabel* l : dialog.findChildren<QLabel*>())
        if (l->buddy() == w) return l->text();
    return "<no label>";
}

// One row is one way into a dialog: technique, model and second-electrode setting together decide
// the template. TECH_CV opens 820 without the second electrode and 821 with it; TECH_SECM opens
// 732 or 731 depending on the model.
struct Case {
    int technique;
    int model;
    bool second;
    // Also names the generated test, so no two rows may share a template.
    int templateId;
    const char* caption;
    int labelledId;
    const char* label;
    int listId; // 0: no list checked
    int listCount;
};

// Only the SECM, PAC and PSC rows come with both models; the other rows use kLoop throughout.
const int kLoop = MODEL_SECM_CLOSED_LOOP;
const int kStepper = MODEL_SECM_STEPPER;

// clang-format off
const Case kCases[] = {
    {TECH_CV, kLoop, false, 820, "Cyclic Voltammetry Parameters", 128, "S&weep Segments", 321, 12},
    {TECH_CV, kLoop, true, 821, "Cyclic Voltammetry Parameters", 1257, "Differential E (V)", 510, 12},
    {TECH_LSV, kLoop, false, 646, "Linear Sweep Voltammetry Parameters", 137, "Scan &Rate (V/s)", 321, 12},
    {TECH_LSV, kLoop, true, 720, "Linear Sweep Voltammetry Parameters", 1257, "Differential E (V)", 510, 12},
    {TECH_SCV, kLoop, false, 649, "Staircase Voltammetry Parameters", 156, "Step &Period (sec)", 321, 12},
    {TECH_TAFEL, kLoop, false, 654, "Tafel Plot Parameters", 278, "&Hold Time at Final E (s)", 321, 12},
    {TECH_CA, kLoop, false, 632, "Chronoamperometry Parameters", 128, "&Number of Steps", 436, 2},
    {TECH_CA, kLoop, true, 634, "Chronoamperometry Parameters", 538, "Step", 510, 12},
    {TECH_CC, kLoop, false, 633, "Chronocoulometry Parameters", 321, "&Sensitivity (C or A/V)", 321, 16},
    {TECH_DPV, kLoop, false, 640, "Differential Pulse Voltammetry Parameters", 154, "&Amplitude (V)", 321, 12},
    {TECH_NPV, kLoop, false, 648, "Normal Pulse Voltammetry Parameters", 152, "Pulse &Width (sec)", 321, 12},
    {TECH_DNPV, kLoop, false, 638, "Differential Normal Pulse Voltammetry", 540, "2nd Pulse &Width (sec)", 321, 12},
    {TECH_SWV, kLoop, false, 652, "Square Wave Voltammetry Parameters", 157, "&Frequency (Hz)", 321, 12},
    {TECH_ACV, kLoop, false, 631, "AC Voltammetry Parameters", 156, "&Sample Period (sec)", 1338, 4},
    {TECH_SHACV, kLoop, false, 650, "Second Harmonic A.C. Voltammetry Parameters", 523, "&Auto Sensitivity Scale", 1338, 4},
    {TECH_FTACV, kLoop, false, 784, "FT AC Voltammetry Parameters", 1630, "&Data Points Per Sine", 1629, 4},
    {TECH_HMV, kLoop, false, 641, "Hydrodynamic Modulation Voltammetry Parameters", 154, "Modul &Amplitude (rpm)", 321, 12},
    {TECH_IT, kLoop, false, 644, "Amperometric i-t Curve Parameters", 1062, "Auxiliary Signal Recording", 377, 3},
    {TECH_IT, kLoop, true, 645, "Amperometric i-t Curve Parameters", 1062, "Auxiliary Signal Recording When SI >= 0.005 s", 510, 12},
    {TECH_BE, kLoop, false, 725, "Bulk Electrolysis with Coulometry Parameters", 477, "End Current &Ratio (%)", 321, 12},
    {TECH_STEP, kLoop, false, 651, "Multi-Potential Steps Parameters", 1094, "Step E (V)", 321, 12},
    {TECH_ECN, kLoop, false, 667, "Parameters for Electrochemical Noise Measurement", 207, "1000", 321, 9},
    {TECH_OCPT, kLoop, false, 832, "Open Circuit Potential - Time Parameters", 149, "&High E Limit (V)", 0, 0},
    {TECH_SSF, kLoop, false, 343, "Sweep-Step Function Parameters", 1095, "Step S.I. (s)", 321, 12},
    {TECH_DPA, kLoop, false, 639, "Differential Pulse Amperometry", 535, "P&ulse E&2 (V)", 377, 3},
    {TECH_DPA, kLoop, true, 762, "Differential Pulse Amperometry Parameters", 1416, "&Potential (V)", 510, 12},
    {TECH_DDPA, kLoop, false, 637, "Double Differential Pulse Amperometry", 532, "Cleanin&g E2 (V)", 377, 3},
    {TECH_TPA, kLoop, false, 655, "Triple Pulse Amperometry Parameters", 153, "Incr E (V)", 377, 3},
    {TECH_TPA, kLoop, true, 673, "Triple Pulse Amperometry Parameters", 451, "&External Trigger Start", 510, 12},
    {TECH_IPAD, kLoop, false, 656, "Integrated Pulsed Amperometric Detection Parameters", 1089, "Oxd Time (s)", 377, 3},
    {TECH_CP, kLoop, false, 713, "Chronopotentiometry Parameters", 205, "Current Control", 377, 2},
    {TECH_CPCR, kLoop, false, 712, "Chronopotentiometry with Current Ramp Parameters", 137, "Current Scan Rate (A/s)", 0, 0},
    {TECH_ISTEP, kLoop, false, 714, "Multi-Current Steps Parameters", 1105, "Step i (A)", 0, 0},
    {TECH_PSA, kLoop, false, 517, "Potentiometric Stripping Analysis Parameters", 458, "Stripping &Current (A)", 0, 0},
    {TECH_SECM, kLoop, false, 732, "Scanning Electrochemical Microscope Parameters", 209, "Impedance", 321, 12},
    {TECH_SECM, kStepper, false, 731, "Scanning Electrochemical Microscope Parameters", 205, "Impedance", 510, 12},
    {TECH_PAC, kLoop, false, 736, "Probe Approach Curve Parameters", 1061, "Absolute (A)", 321, 12},
    {TECH_PAC, kStepper, false, 735, "Probe Approach Curve Parameters", 207, "Fast", 510, 12},
    {TECH_PSC, kLoop, false, 734, "Probe Scan Curve Parameters", 1225, "Constant Impedance", 321, 12},
    {TECH_PSC, kStepper, false, 733, "Probe Scan Curve Parameters", 1061, "<", 510, 12},
    {TECH_SISECM, kLoop, false, 761, "Surface Interrogation SECM Parameters", 143, "&Quiet Time (sec)", 510, 12},
    {TECH_SPC, kLoop, false, 740, "Surface Patterned Conditioning Parameters", 1335, "Create New Pattern", 321, 12},
    {TECH_ZCCC, kLoop, false, 796, "Z Probe Constant Current Control Parameters", 202, "Conductor", 510, 12},
    {TECH_LVDT, kLoop, false, 780, "Linear Variable Diff Transformer Parameters", 158, "&Run Time (sec)", 321, 12},
    {TECH_SMPL, kLoop, false, 728, "Sampling Scheme Parameters", 1531, "Simulation", 321, 13},
};
// clang-format on

bool SameRecord(const CTechParams& a, const CTechParams& b)
{
    // The fields are compared one at a time rather than the record as a whole, so padding between
    // them cannot matter and each differing field is reported by name. Arrays are covered in full
    // by sizeof. Floats are compared by their bytes, so even a change from 0 to -0 counts.
    bool same = true;
#define VNK_COMPARE_FIELD(type, name, dims, ...)                                                   \
    if (std::memcmp(&a.name, &b.name, sizeof a.name) != 0) {                                       \
        ADD_FAILURE() << #name " differs";                                                         \
        same = false;                                                                              \
    }
    // The field list drives the comparison: a field added to it is compared here without further
    // work.
    VNK_TECH_PARAM_FIELDS(VNK_COMPARE_FIELD)
#undef VNK_COMPARE_FIELD
    return same;
}

// Starting a session is costly in comparison with opening a dialog, so the cases of a suite share
// one. Whatever a case leaves in the document is seen by the next, which is why Open sets the
// technique up afresh each time.
class ParametersMenu : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() { s_session = new GuiSession({"--speed", "20"}); }
    static void TearDownTestSuite()
    {
        delete s_session;
        s_session = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_session->Started()) << s_session->Error();
        g_bRunNow = 0;
    }

    // Sets the technique up with its defaults, opens Setup > Parameters... and runs act on
    // the dialog once it is modal; the dialog shown (nullptr: none).
    int Open(const Case& c, const std::function<void(CTableDialog&)>& act)
    {
        // The technique is set before the reset so that the reset works on the right one. The
        // second electrode and the model are set after it, so the reset cannot change them before
        // the menu item reads them.
        CRoDoc& doc = s_session->Doc();
        doc.m_nTechnique = c.technique;
        doc.ResetDataState();
        doc.m_bElectrode2 = c.second;
        doc.m_nModel = c.model;
        int shown = 0;
        // The timer is started before the menu item is triggered because trigger() does not return
        // while the dialog is modal. The dialog's own event loop then fires it, and act runs with
        // the dialog on the screen.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CTableDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            shown = d->TemplateId();
            act(*d);
            // When act leaves the dialog open, as after a refused OK, it has to be cancelled here,
            // or trigger() would never return and the test would hang.
            if (d->isVisible()) d->OnCancel();
        });
        QAction* parameters = MenuAction(s_session->Frame(), "&Setup", "&Parameters...");
        // EXPECT rather than ASSERT, as ASSERT returns without a value and cannot stand in a
        // function that returns int. Hence the separate null test before the trigger.
        EXPECT_TRUE(parameters && parameters->isEnabled());
        if (parameters) parameters->trigger();
        return shown;
    }

    // Reads the set-up from the document into a new record, so it shows what has been stored and
    // not what an open dialog holds.
    CTechParams Record()
    {
        CTechParams p;
        LoadTechParams(p, s_session->Doc());
        return p;
    }

    static GuiSession* s_session;
};

GuiSession* ParametersMenu::s_session = nullptr;

TEST_P(ParametersMenu, OpensTheTechniquesDialog)
{
    const Case& c = GetParam();
    // Cancel: the controls as the tables give them, the record untouched.
    CTechParams before;
    bool loaded = false;
    const int shown = Open(c, [&](CTableDialog& d) {
        // The record is taken with the dialog already open, because Open resets the document
        // first; one taken before the call would describe the previous case.
        before = Record();
        loaded = true;
        EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
        EXPECT_EQ(LabelOf(d, c.labelledId).toStdString(), c.label);
        if (c.listId) {
            auto* list = d.findChild<QComboBox*>(QStringLiteral("ctl_%1").arg(c.listId));
            // Inside the lambda a failing ASSERT leaves only the lambda. The dialog is then still
            // open, and Open cancels it.
            ASSERT_TRUE(list);
            EXPECT_EQ(list->count(), c.listCount);
        }
        // Control 2 is Cancel and control 1 is OK.
        d.findChild<QAbstractButton*>("ctl_2")->click();
    });
    ASSERT_EQ(shown, c.templateId);
    if (loaded) {
        EXPECT_TRUE(SameRecord(Record(), before));
    }

    // OK on the defaults: closed, or kept open with the exchange's own message.
    s_session->Boxes().Clear();
    bool accepted = false;
    Open(c, [&](CTableDialog& d) {
        d.findChild<QAbstractButton*>("ctl_1")->click();
        // A dialog that refuses OK stays open with its result still at Rejected, so this tells a
        // closed dialog from one kept open by a message.
        accepted = d.result() == QDialog::Accepted;
    });
    if (!accepted) {
        ASSERT_FALSE(s_session->Boxes().Texts().empty());
        // Searching backwards from position 0 can match only at the start of the text, so this
        // tests the prefix and nothing further on.
        EXPECT_EQ(s_session->Boxes().Texts()[0].rfind("Please enter", 0), 0u)
            << s_session->Boxes().Texts()[0];
    }
}

// Values typed one after another with Tab between them land in the fields in the order the
// dialog shows them: down each column, a step's potential then its time, then the next column.
TEST_F(ParametersMenu, TabGoesDownEachColumnOfTheStepsDialog)
{
    // Only the technique, the model and the electrode setting matter to Open; the remaining fields
    // are fillers. The test is a TEST_F and must not call GetParam().
    const Case step = {TECH_STEP, kLoop, false, 651, "", 0, "", 0, 0};
    std::vector<std::string> visited;
    std::vector<QRect> places;
    const int shown = Open(step, [&](CTableDialog& d) {
        auto* first = d.findChild<QWidget*>("ctl_128");
        ASSERT_TRUE(first);
        first->setFocus();
        QApplication::processEvents();
        // The walk ends at the first button. The bound of 40, above the 29 fields expected, stops
        // it if Tab runs in a circle without reaching one.
        for (int k = 0; k < 40; ++k) {
            QWidget* w = QApplication::focusWidget();
            if (!w || qobject_cast<QAbstractButton*>(w)) break;
            visited.push_back(w->objectName().toStdString());
            // Positions are taken relative to the dialog, so fields with different parents can be
            // compared. Entry k of places belongs to entry k of visited.
            places.push_back(QRect(w->mapTo(&d, QPoint(0, 0)), w->size()));
            if (auto* edit = qobject_cast<QLineEdit*>(w)) {
                // Selecting the default first makes the typed text replace it instead of being
                // added to it. Field 0 gets 2, field 5 gets 0.6 and field 10 gets 0.2.
                edit->selectAll();
                // Tenths, which every field of the dialog takes but the count of cycles.
                QTest::keyClicks(edit, k == 0 ? QString("2") : QString("0.%1").arg(k % 9 + 1));
            }
            QTest::keyClick(w, Qt::Key_Tab);
            QApplication::processEvents();
        }
        // OK moves the typed values into the document, where Record finds them below. Were it
        // refused, Open would cancel and the last comparisons would fail.
        d.findChild<QAbstractButton*>("ctl_1")->click();
    });
    ASSERT_EQ(shown, 651);
    // Every field once: cycles, Init E, quiet time, interval, sensitivity and 12 steps of two.
    ASSERT_EQ(visited.size(), 29u) << testing::PrintToString(visited);
    // Down a column, or on to the top of one to the right: never back left or up within one.
    for (size_t k = 1; k < places.size(); ++k) {
        // A step downwards must stay in its column: the left edges may differ by less than the
        // wider field's width. Any other step must go right. With fields 60 wide, (10,100) to
        // (15,125) passes as down and (10,300) to (200,100) as the next column, while (200,100) to
        // (10,100) fails.
        const QRect a = places[k - 1], b = places[k];
        const bool down = b.top() > a.top();
        EXPECT_TRUE(down ? std::abs(b.left() - a.left()) < std::max(a.width(), b.width())
                         : b.left() > a.left())
            << visited[k - 1] << " then " << visited[k] << " at " << a.left() << "," << a.top()
            << " then " << b.left() << "," << b.top();
    }
    // The steps in their order, each one's potential before its time.
    const char* const steps[] = {"ctl_1076", "ctl_1072", "ctl_1077", "ctl_1075", "ctl_1080",
                                 "ctl_1081", "ctl_1084", "ctl_1085", "ctl_1088", "ctl_1089",
                                 "ctl_1092", "ctl_1093", "ctl_1094", "ctl_1096", "ctl_1097",
                                 "ctl_1098", "ctl_1099", "ctl_1100", "ctl_1101", "ctl_1102",
                                 "ctl_1103", "ctl_1104", "ctl_1105", "ctl_1106"};
    std::vector<std::string> stepOrder;
    // The number follows the four characters of "ctl_". Id 1095 lies within the range but is left
    // out, as it is not among the 24 step fields.
    for (const std::string& v : visited)
        if (const int id = std::atoi(v.c_str() + 4); id >= 1072 && id <= 1106 && id != 1095)
            stepOrder.push_back(v);
    EXPECT_EQ(stepOrder, std::vector<std::string>(std::begin(steps), std::end(steps)));
    // What was typed is what the set-up holds: Step 1's potential got the value typed first
    // among the steps, Step 2's time the fourth.
    const CTechParams p = Record();
    const auto typed = [&](const char* id) {
        // Works out the typed value again from the field's place in the walk, by the same rule as
        // the typing. Neighbouring fields got different values, so two of them swapped in the
        // exchange are noticed.
        const size_t at = size_t(std::find(visited.begin(), visited.end(), id) - visited.begin());
        return float(at % 9 + 1) / 10;
    };
    EXPECT_FLOAT_EQ(p.m_fStepE[0], typed("ctl_1076"));
    EXPECT_FLOAT_EQ(p.m_fStepTime[1], typed("ctl_1075"));
    // Control 1105 is the last potential in the order above, that of step 12. It is kept in
    // m_fSweepInitE[5] and not in m_fStepE, so the late steps need a check of their own.
    EXPECT_FLOAT_EQ(p.m_fSweepInitE[5], typed("ctl_1105"));
}

INSTANTIATE_TEST_SUITE_P(EveryTechnique, ParametersMenu, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // The name must be unique within the suite and made of letters,
                             // digits and underscores, which the template number ensures.
                             return "Template" + std::to_string(info.param.templateId);
                         });

// The chooser offers no technique without a dialog. The impedance dialogs are built with
// the impedance runs.
TEST(ParameterDialogChoice, NoChooserTechniqueIsWithoutADialog)
{
    // No session is started in this test, so the dialogs have to be registered here before Create
    // can build any.
    paramdlg::InstallParamDialogs();
    const std::set<int> impedance = {TECH_IMP, TECH_IMPT, TECH_IMPE};
    std::set<int> covered;
    for (const Case& c : kCases) covered.insert(c.technique);
    for (int row = 0; row < CTechniqueDlg::RowCount(); ++row) {
        const int t = CTechniqueDlg::RowTechnique(row);
        SCOPED_TRACE(t);
        const int templateId = paramdlg::ChooseTemplate(t, false, kLoop);
        ASSERT_GT(templateId, 0);
        CTechParams work;
        // An impedance technique may still be without a dialog and is then passed over. As soon as
        // Create builds one, it goes through the checks like the rest.
        if (impedance.count(t) && !paramdlg::Create(templateId, work)) continue;
        EXPECT_TRUE(paramdlg::Create(templateId, work) != nullptr);
        // A technique added to the chooser fails here until it also has a row in kCases, which
        // keeps the menu tests above complete.
        EXPECT_TRUE(covered.count(t) || impedance.count(t));
    }
}

} // namespace
