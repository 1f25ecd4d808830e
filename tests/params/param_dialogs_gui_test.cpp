// The sweep and pulse parameter dialogs on the table framework, driven offscreen.
#include "ParamDialogDriver.h"
#include "params/CTechParams.h"
#include "params/ParamDialogHost.h"
#include "params/ui/ParamDialogRegistry.h"

#include "document/TechniqueId.h"
#include "support/PromptRecorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using paramtest::Find;
using paramtest::Open;
using paramtest::Text;
using paramtest::Type;
using paramtest::WhenShown;
using vnk::test::PromptRecorder;
using vnk::ui::CTableDialog;

namespace {

// GoogleTest runs SetUp and TearDown around each test, so the dialogs are installed afresh and a
// runner set during one test is replaced by null before the next one starts.
class ParamDialogs : public ::testing::Test {
protected:
    void SetUp() override { paramdlg::InstallParamDialogs(); }
    void TearDown() override { paramdlg::SetRunner(nullptr); }
};

// Everything but these three fields keeps its default, so a test that depends on another value
// must set it on the returned copy. Technique and flag together decide which dialog EditParameters
// opens.
CTechParams Record(int technique, bool second)
{
    CTechParams p;
    p.m_nTechnique = technique;
    p.m_bElectrode2 = second;
    p.m_nModel = MODEL_SECM_CLOSED_LOOP;
    return p;
}

// Compares through the VNK_TECH_PARAM_FIELDS list, so a field added there is covered without a
// change here. It runs on after a mismatch so that each differing field is reported by name.
bool SameRecord(const CTechParams& a, const CTechParams& b)
{
    bool same = true;
// sizeof takes in whole arrays as well as scalars, and going field by field keeps padding out of
// the comparison. Bytes are compared, not values: 0.0f and -0.0f count as different.
#define VNK_COMPARE_FIELD(type, name, dims, ...)                                                   \
    if (std::memcmp(&a.name, &b.name, sizeof a.name) != 0) {                                       \
        ADD_FAILURE() << #name " differs";                                                         \
        same = false;                                                                              \
    }
    VNK_TECH_PARAM_FIELDS(VNK_COMPARE_FIELD)
#undef VNK_COMPARE_FIELD
    return same;
}

} // namespace

TEST_F(ParamDialogs, CyclicVoltammetryRoundTrip)
{
    CTechParams p = Record(TECH_CV, false);
    // The segment count is stored as a float but edited as an integer: 2.9 is cut to "2", not
    // rounded to 3.
    p.m_fSegments = 2.9f;
    p.m_fHighE = 0.8f;
    p.m_fInitE = 0.1f;
    p.m_fLowE = -0.4f;
    p.m_fQuietTime = 2;
    p.m_fScanRate = 0.01f; // ratio 10: the auto-sensitivity box keeps its state
    p.m_fSampleInterval = 0.001f;
    p.m_fInitPolarity = 1;
    // Entry i of the sensitivity list stands for 10^-(i+1), so index 6 must show as 1.e-007.
    p.m_nSensIndex = 6;
    p.m_bAutoSens = 1;
    p.m_fFinalE = 0.3f;

    // The callback has to be registered before EditParameters, because it acts on the dialog while
    // that call is still running. What it enters is looked up in p after the call returns.
    WhenShown([](CTableDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Cyclic Voltammetry Parameters");
        EXPECT_EQ(Text(d, 128), "2");
        EXPECT_EQ(Text(d, 149), "0.8");
        EXPECT_EQ(Text(d, 134), "0.1");
        EXPECT_EQ(Text(d, 150), "-0.4");
        EXPECT_EQ(Text(d, 137), "0.01");
        EXPECT_EQ(Text(d, 138), "0.001");
        EXPECT_EQ(Find<QComboBox>(d, 436)->currentText(), "Positive");
        EXPECT_EQ(Find<QComboBox>(d, 321)->currentText(), "1.e-007");
        EXPECT_TRUE(Find<QCheckBox>(d, 523)->isChecked());
        EXPECT_FALSE(Find<QCheckBox>(d, 1461)->isChecked());
        EXPECT_EQ(Text(d, 135), "0.3");

        Type(d, 128, "3");
        // The new rate and interval raise their ratio from 10 to 0.2 / 0.002 = 100. That clears
        // the auto-sensitivity flag on OK, although its box is not touched here.
        Type(d, 137, "0.2");
        Type(d, 138, "0.002");
        Find<QComboBox>(d, 436)->setCurrentIndex(0);
        Find<QComboBox>(d, 321)->setCurrentIndex(2);
        Find<QCheckBox>(d, 1062)->setChecked(true);
        // Control 1 accepts the dialog and EditParameters returns 1; control 2 cancels it and the
        // result is 0.
        Find<QPushButton>(d, 1)->click();
    });
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(p.m_fSegments, 3.0f);
    // Nothing types a cycle count: accepting the CV dialog sets it to the segment count.
    EXPECT_EQ(p.m_fCycles, 3.0f);
    EXPECT_EQ(p.m_fScanRate, 0.2f);
    EXPECT_FLOAT_EQ(p.m_fSampleInterval, 0.002f);
    EXPECT_EQ(p.m_nSensIndex, 2);
    // Choosing entry 2 also sets the sensitivity value that goes with it, 10^-3.
    EXPECT_EQ(p.m_fSensitivity, 0.001f);
    EXPECT_EQ(p.m_bAuxRecording, 1);
    EXPECT_EQ(p.m_bAutoSens, 0); // ratio 100 after OK
    // Init E 0.1 lies inside the limits: the entered polarity (now Negative) holds.
    EXPECT_EQ(p.m_fInitPolarity, 0.0f);
}

TEST_F(ParamDialogs, OutOfRangeSampleIntervalKeepsTheDialogOpen)
{
    // The recorder has to exist before the box is raised, or there would be no text and icon flags
    // to check at the end.
    PromptRecorder boxes;
    CTechParams p = Record(TECH_CV, false);
    bool stayedOpen = false;
    QWidget* focus = nullptr;
    WhenShown([&](CTableDialog& d) {
        // 0.1 is a well-formed number above the upper limit of 0.064, so the refusal comes from
        // the range check.
        Type(d, 138, "0.1");
        Find<QPushButton>(d, 1)->click();
        // Noted straight after the click, since the Cancel below closes the dialog and the state
        // could no longer be seen.
        stayedOpen = d.isVisible() && d.result() != QDialog::Accepted;
        focus = d.focusWidget();
        EXPECT_EQ(focus, Find(d, 138));
        // The refusal leaves the dialog open, so something has to close it before EditParameters
        // can return its 0.
        Find<QPushButton>(d, 2)->click();
    });
    EXPECT_EQ(p.EditParameters(), 0);
    EXPECT_TRUE(stayedOpen);
    // This has to be an ASSERT, because the next line reads the first request and needs it to
    // exist.
    ASSERT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter a number between 0.001 and 0.064."});
    EXPECT_EQ(boxes.Requests()[0].type & vnk::MB_ICONMASK, vnk::MB_ICONEXCLAMATION);
}

TEST_F(ParamDialogs, CancelKeepsTheRecordAsItWas)
{
    // Both variants are covered because the two-electrode dialog changes flags at the moment a
    // radio button is clicked, before any OK. Cancel must keep that from reaching the caller's
    // record too.
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        CTechParams p = Record(TECH_CV, second);
        // Gives the click on the off button below a flag to clear in the two-electrode pass.
        p.m_bE2Scan = 1;
        const CTechParams before = p;
        WhenShown([](CTableDialog& d) {
            Type(d, 134, "0.5");
            Find<QComboBox>(d, 321)->setCurrentIndex(0);
            // Control 201 belongs to the radio group of the two-electrode dialog. The null check
            // lets the same callback serve the variant without it.
            if (auto* off = Find<QRadioButton>(d, 201)) off->click();
            Find<QPushButton>(d, 2)->click();
        });
        EXPECT_EQ(p.EditParameters(), 0);
        EXPECT_TRUE(SameRecord(p, before));
    }
}

TEST_F(ParamDialogs, VariantPerTechniqueAndFlag)
{
    // Technique and second-electrode flag pick the template: CV gives 820 without the flag and 821
    // with it. Tafel (654) and differential normal pulse (638) have a single template, so both of
    // their rows expect the same id.
    struct Case {
        int technique;
        bool second;
        int templateId;
        const char* caption;
    };
    const Case cases[] = {
        {TECH_CV, false, 820, "Cyclic Voltammetry Parameters"},
        {TECH_CV, true, 821, "Cyclic Voltammetry Parameters"},
        {TECH_LSV, false, 646, "Linear Sweep Voltammetry Parameters"},
        {TECH_LSV, true, 720, "Linear Sweep Voltammetry Parameters"},
        {TECH_SCV, false, 649, "Staircase Voltammetry Parameters"},
        {TECH_SCV, true, 658, "Staircase Voltammetry Parameters"},
        {TECH_TAFEL, false, 654, "Tafel Plot Parameters"},
        {TECH_TAFEL, true, 654, "Tafel Plot Parameters"},
        {TECH_DPV, false, 640, "Differential Pulse Voltammetry Parameters"},
        {TECH_DPV, true, 659, "Differential Pulse Voltammetry"},
        {TECH_NPV, false, 648, "Normal Pulse Voltammetry Parameters"},
        {TECH_NPV, true, 657, "Normal Pulse Voltammetry Parameters"},
        {TECH_DNPV, false, 638, "Differential Normal Pulse Voltammetry"},
        {TECH_DNPV, true, 638, "Differential Normal Pulse Voltammetry"},
        {TECH_SWV, false, 652, "Square Wave Voltammetry Parameters"},
        {TECH_SWV, true, 653, "Square Wave Voltammetry Parameters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId);
        // These starting values match no row, so a callback that did not run shows up as a
        // failure. The results are copied out because they are compared after the dialog has
        // closed.
        int shown = 0;
        QString caption;
        bool hasE2 = false;
        WhenShown([&](CTableDialog& d) {
            shown = d.TemplateId();
            caption = d.windowTitle();
            hasE2 = Find(d, 510) != nullptr;
            Find<QPushButton>(d, 2)->click();
        });
        CTechParams p = Record(c.technique, c.second);
        EXPECT_EQ(p.EditParameters(), 0);
        EXPECT_EQ(shown, c.templateId);
        EXPECT_EQ(caption, c.caption);
        // Control 510 is expected in the two-electrode layouts. Templates 654 and 638 serve both
        // flag values and lack it even when the flag is set.
        EXPECT_EQ(hasE2, c.second && c.templateId != 654 && c.templateId != 638);
    }
}

TEST_F(ParamDialogs, RangesOfTheSweepAndPulseDialogs)
{
    // A row types one text into one control of one template. Several rows sit on either side of a
    // limit: in 820 the interval 0.064 passes and 0.0641 fails. Others show that the same control
    // id has different limits per template: 1257 takes 5 in 821 but refuses 0.3 in 720, where the
    // limit is 0.2.
    struct Case {
        int templateId;
        int id;
        const char* text;
        const char* refusal; // nullptr: accepted
    };
    const char* const kInt1e6 = "Please enter an integer between 1 and 1000000.";
    const Case cases[] = {
        {820, 128, "1000000", nullptr},
        {820, 128, "1000001", kInt1e6},
        {820, 138, "0.064", nullptr},
        {820, 138, "0.0641", "Please enter a number between 0.001 and 0.064."},
        {821, 1257, "5", nullptr},
        {821, 1257, "-5.1", "Please enter a number between -5 and 5."},
        {720, 1257, "0.3", "Please enter a number between -0.2 and 0.2."},
        {649, 128, "1001", "Please enter an integer between 1 and 1000."},
        {658, 128, "1000", nullptr},
        {654, 128, "3", "Please enter an integer between 1 and 2."},
        {654, 137, "0.02", "Please enter a number between 1e-06 and 0.01."},
        {646, 138, "0.000001", nullptr},
        {720, 138, "0.000001", "Please enter a number between 0.001 and 0.064."},
        {646, 137, "20000", nullptr},
        {720, 137, "20000", "Please enter a number between 1e-06 and 10000."},
        {640, 154, "-0.05", nullptr},
        {652, 154, "-0.05", "Please enter a number between 0.001 and 0.5."},
        {638, 154, "-0.05", "Please enter a number between 0.001 and 0.5."},
        {638, 155, "0.6", "Please enter a number between 0.001 and 0.5."},
        {640, 155, "10", nullptr},
        {648, 155, "10", nullptr},
        {652, 157, "100000", nullptr},
        {653, 157, "0.5", "Please enter a number between 1 and 100000."},
        {638, 157, "0.009", "Please enter a number between 0.01 and 10."},
        {638, 156, "0.04", "Please enter a number between 0.05 and 50."},
        {657, 522, "10.5", "Please enter a number between -10 and 10."},
        {649, 134, "x", "Please enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.templateId << " ctl " << c.id << " '" << c.text << "'");
        PromptRecorder boxes;
        // Builds the dialog straight from a template id, without EditParameters, so that OnOK can
        // be called here and its result read.
        Open o(c.templateId);
        ASSERT_TRUE(o.dlg);
        // Start from values every dialog accepts.
        for (auto [id, text] : {std::pair<int, const char*>{138, "0.002"}, {137, "0.005"}}) {
            if (auto* e = Find<QLineEdit>(*o.dlg, id)) e->setText(QString::fromLatin1(text));
        }
        // Zero lies below the lower limit of several edits, and OK could then refuse one of those
        // in place of the control under test.
        for (auto* e : o.dlg->findChildren<QLineEdit*>())
            if (e->text() == "0") e->setText("0.01");
        // Typed after the fill above, which would otherwise overwrite it: both 137 and 138 are
        // also controls under test.
        Type(*o.dlg, c.id, QString::fromLatin1(c.text));
        const bool ok = o.dlg->OnOK();
        if (c.refusal) {
            EXPECT_FALSE(ok);
            // The whole list is compared, so a refused OK must raise exactly one box.
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.refusal});
            // A disabled control cannot take the focus; it is still checked.
            if (Find(*o.dlg, c.id)->isEnabled()) {
                EXPECT_EQ(o.dlg->focusWidget(), Find(*o.dlg, c.id));
            }
        } else {
            // On an unexpected refusal the failure message carries the text of the box; the check
            // for an empty list guards the access to its first element.
            EXPECT_TRUE(ok) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
        }
    }
}

// A refused value's box names its field, as the dialog labels it, in its caption; the text
// is the framework's own.
TEST_F(ParamDialogs, ARefusalNamesItsField)
{
    // Each row puts one edit outside its own range, such as a quiet time of 0.5 in 731, where the
    // minimum is 1.
    const struct {
        int templateId, id;
        const char* text;
        const char* refusal;
        const char* field;
    } cases[] = {
        {731, 139, "0.5", "Please enter a number between 1 and 100000.", "Quiet Time (s)"},
        {650, 157, "6000", "Please enter a number between 0.1 and 5000.", "Frequency (Hz)"},
        {654, 137, "0.02", "Please enter a number between 1e-06 and 0.01.", "Scan Rate (V/s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        PromptRecorder boxes;
        Open o(c.templateId);
        ASSERT_TRUE(o.dlg);
        for (auto* e : o.dlg->findChildren<QLineEdit*>())
            if (e->text() == "0") e->setText("1");
        Type(*o.dlg, c.id, QString::fromLatin1(c.text));
        EXPECT_FALSE(o.dlg->OnOK());
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{c.refusal});
        // The caption carries the field label here, unlike the boxes of ValidateParameters, which
        // are captioned "Warning".
        EXPECT_EQ(boxes.Requests()[0].caption, c.field);
    }
}

TEST_F(ParamDialogs, SensitivityListIsTheTwelveDecades)
{
    Open o(640);
    auto* list = Find<QComboBox>(*o.dlg, 321);
    // The position in this list is what the record stores as m_nSensIndex, so reordering the
    // entries would change the meaning of stored records.
    ASSERT_EQ(list->count(), 12);
    EXPECT_EQ(list->itemText(0), "1.e-001");
    EXPECT_EQ(list->itemText(11), "1.e-012");
}

TEST_F(ParamDialogs, SensitivityIndexWithoutAnEntryIsKept)
{
    CTechParams p = Record(TECH_CV, false);
    // 13 lies past the last list position, 11, so the combo box selects nothing and reports -1. OK
    // must then leave index and value alone; writing back the -1 would lose the stored setting.
    p.m_nSensIndex = 13;
    p.m_fSensitivity = 1e-7f;
    WhenShown([](CTableDialog& d) {
        EXPECT_EQ(Find<QComboBox>(d, 321)->currentIndex(), -1);
        Find<QPushButton>(d, 1)->click();
    });
    EXPECT_EQ(p.EditParameters(), 1);
    EXPECT_EQ(p.m_nSensIndex, 13);
    EXPECT_EQ(p.m_fSensitivity, 1e-7f);
}

TEST_F(ParamDialogs, StoredSegmentsAndPolarityConvert)
{
    CTechParams rec;
    rec.m_fSegments = 2.9f;
    rec.m_fInitPolarity = 1;
    // Nothing is typed in this test, so the change from 2.9 to 2 comes from showing the value as
    // text and reading it back into o.work on OK.
    Open o(820, rec);
    EXPECT_EQ(Text(*o.dlg, 128), "2");
    EXPECT_EQ(Find<QComboBox>(*o.dlg, 436)->currentIndex(), 1);
    ASSERT_TRUE(o.dlg->OnOK());
    EXPECT_EQ(o.work.m_fSegments, 2.0f);
    EXPECT_EQ(o.work.m_fInitPolarity, 1.0f);
}

TEST_F(ParamDialogs, FourRadioElectrodeTwoModes)
{
    CTechParams rec;
    // Button 201 clears the three electrode 2 flags, 202 stands for m_bE2On and 204 for
    // m_bE2DiffScan. Edit 522 goes with 202 and edit 1257 with 204; with 201 both are disabled.
    rec.m_bE2On = 1;
    Open o(821, rec);
    CTableDialog& d = *o.dlg;
    EXPECT_TRUE(Find<QRadioButton>(d, 202)->isChecked());
    EXPECT_TRUE(Find(d, 522)->isEnabled());
    EXPECT_FALSE(Find(d, 1257)->isEnabled());
    EXPECT_TRUE(Find(d, 510)->isEnabled());
    Find<QRadioButton>(d, 204)->click();
    EXPECT_FALSE(Find(d, 522)->isEnabled());
    EXPECT_TRUE(Find(d, 1257)->isEnabled());
    // The flags change on the click itself, with no OK in between, and the flag of the previous
    // button is cleared in the same step.
    EXPECT_EQ(o.work.m_bE2On, 0);
    EXPECT_EQ(o.work.m_bE2DiffScan, 1);
    Find<QRadioButton>(d, 201)->click();
    EXPECT_FALSE(Find(d, 522)->isEnabled());
    EXPECT_FALSE(Find(d, 1257)->isEnabled());
    EXPECT_EQ(o.work.m_bE2On + o.work.m_bE2Scan + o.work.m_bE2DiffScan, 0);
}

TEST_F(ParamDialogs, SeveralElectrodeTwoFlagsShowTheLastAndComeBackUnchanged)
{
    CTechParams rec;
    // A radio group can show one choice, yet the record can hold several flags. On and scan
    // together show as scan, button 203.
    rec.m_bE2On = rec.m_bE2Scan = 1;
    {
        Open o(720, rec);
        EXPECT_TRUE(Find<QRadioButton>(*o.dlg, 203)->isChecked());
        // An untouched group must not rewrite the flags on OK: deriving them from the checked
        // button would lose m_bE2On.
        ASSERT_TRUE(o.dlg->OnOK());
        EXPECT_EQ(o.work.m_bE2On, 1);
        EXPECT_EQ(o.work.m_bE2Scan, 1);
    }
    {
        Open o(720, rec);
        // QRadioButton emits clicked() even when it is already checked, but not toggled(), so a
        // handler tied to toggled() would miss this case.
        Find<QRadioButton>(*o.dlg, 203)->click(); // the checked button: now only its flag
        ASSERT_TRUE(o.dlg->OnOK());
        EXPECT_EQ(o.work.m_bE2On, 0);
        EXPECT_EQ(o.work.m_bE2Scan, 1);
    }
}

TEST_F(ParamDialogs, CheckBoxElectrodeTwoPotentialFollowsScanOnly)
{
    // These templates use check boxes in place of the radio group: 521 for m_bE2On and 538 for
    // m_bE2Scan.
    for (int templateId : {658, 659, 657, 653}) {
        SCOPED_TRACE(templateId);
        CTechParams rec;
        rec.m_bE2Scan = 1;
        Open o(templateId, rec);
        CTableDialog& d = *o.dlg;
        EXPECT_FALSE(Find(d, 522)->isEnabled());
        // Three clicks leave 521 ticked, which the m_bE2On check at the end relies on. They must
        // not enable edit 522, because scan is still on.
        Find<QCheckBox>(d, 521)->click();
        Find<QCheckBox>(d, 521)->click();
        Find<QCheckBox>(d, 521)->click();
        EXPECT_FALSE(Find(d, 522)->isEnabled());
        // Scan goes from on to off and back, so m_bE2Scan is 1 again when OK is tested.
        Find<QCheckBox>(d, 538)->click();
        EXPECT_TRUE(Find(d, 522)->isEnabled());
        Find<QCheckBox>(d, 538)->click();
        EXPECT_FALSE(Find(d, 522)->isEnabled());

        // A disabled potential edit is still checked on OK.
        PromptRecorder boxes;
        Type(d, 522, "12");
        EXPECT_FALSE(d.OnOK());
        EXPECT_EQ(boxes.Texts(),
                  std::vector<std::string>{"Please enter a number between -10 and 10."});
        // 0.25 has an exact float form, so the stored m_fStepE[1] can be compared without a
        // tolerance.
        Type(d, 522, "0.25");
        ASSERT_TRUE(d.OnOK());
        EXPECT_EQ(o.work.m_bE2On, 1);
        EXPECT_EQ(o.work.m_bE2Scan, 1);
        EXPECT_EQ(o.work.m_fStepE[1], 0.25f);
    }
}
