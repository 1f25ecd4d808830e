// The A.C., sweep-step, step, pulse amperometric, potentiometric and probe parameter dialogs:
// their ranges at the edges, the lists whose entries stand for stored values, the enable rules
// and the conversions around them, driven offscreen.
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
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using paramtest::Find;
using paramtest::Open;
using paramtest::Text;
using paramtest::Type;
using vnk::test::PromptRecorder;
using vnk::ui::CTableDialog;

namespace {

class ParamDialogFamilies : public ::testing::Test {
protected:
    void SetUp() override { paramdlg::InstallParamDialogs(); }
    void TearDown() override { paramdlg::SetRunner(nullptr); }
};

// Brings every edit into its range: OK until it passes, each refused edit set to the lower
// bound its message names (or 0 for a text that is no number).
bool MakeValid(CTableDialog& d)
{
    for (QLineEdit* e : d.findChildren<QLineEdit*>()) e->setEnabled(true);
    const QRegularExpression range("between (\\S+) and (\\S+)\\.");
    for (int i = 0; i < 400; ++i) {
        PromptRecorder boxes;
        if (d.OnOK()) return true;
        auto* bad = qobject_cast<QLineEdit*>(d.focusWidget());
        if (!bad || boxes.Texts().empty()) return false;
        const auto m = range.match(QString::fromStdString(boxes.Texts()[0]));
        bad->setText(m.hasMatch() ? m.captured(1) : QStringLiteral("0"));
    }
    return false;
}

// Runs act on the modal dialog that EditParameters opens.
void WhenShownThenCancel(std::function<void(CTableDialog&)> act)
{
    QTimer::singleShot(0, [act] {
        auto* d = qobject_cast<CTableDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal parameter dialog";
            return;
        }
        act(*d);
        if (d->isVisible()) d->OnCancel();
    });
}

CTechParams ModelRecord(int technique, int model = MODEL_SECM_CLOSED_LOOP)
{
    CTechParams p;
    p.m_nTechnique = technique;
    p.m_nModel = model;
    return p;
}

} // namespace

TEST_F(ParamDialogFamilies, RangesAtTheirEdges)
{
    struct Case {
        int templateId;
        int id;
        const char* text;
        const char* refusal; // nullptr: accepted
    };
    const Case cases[] = {
        // A.C.: the second harmonic stops at 5000 Hz and starts its sample period at 1 s.
        {631, 157, "6000", nullptr},
        {650, 157, "6000", "Please enter a number between 0.1 and 5000."},
        {631, 156, "0.5", nullptr},
        {650, 156, "0.5", "Please enter a number between 1 and 50."},
        {784, 157, "100", "Please enter a number between 0.1 and 50."},
        {784, 128, "3", "Please enter an integer between 1 and 2."},
        {641, 157, "6", "Please enter an integer between 1 and 5."},
        {641, 153, "0.021", "Please enter a number between 0.001 and 0.02."},
        // Sweep-step: a step may last no time, a sweep may not stand still.
        {343, 1072, "0", nullptr},
        {343, 351, "0", "Please enter a number between 0.0001 and 50."},
        {343, 356, "50", nullptr},
        {780, 156, "0.005", "Please enter a number between 0.01 and 5."},
        {780, 156, "0.01", nullptr},
        {780, 154, "0.5", "Please enter a number between 1 and 4."},
        {728, 1530, "8", "Please enter an integer between 16 and 65536."},
        {728, 1530, "65536", nullptr},
        // Steps.
        {632, 128, "1", nullptr},
        {632, 128, "320", nullptr},
        {632, 128, "0", "Please enter an integer between 1 and 320."},
        {634, 128, "321", "Please enter an integer between 1 and 320."},
        {633, 128, "321", "Please enter an integer between 1 and 320."},
        {632, 152, "0.0001", nullptr},
        {632, 152, "0.00009", "Please enter a number between 0.0001 and 1000."},
        {651, 1075, "0", nullptr},
        {651, 1106, "0", nullptr},
        {651, 1072, "0", "Please enter a number between 0.001 and 10000."},
        {667, 138, "0.1", nullptr},
        {667, 138, "10", nullptr},
        {667, 138, "0.09", "Please enter a number between 0.1 and 10."},
        {667, 158, "9", "Please enter a number between 10 and 100000."},
        {644, 138, "50", nullptr},
        {725, 1681, "9", "Please enter a number between 10 and 1e+08."},
        // Pulse amperometry.
        {639, 128, "9", "Please enter an integer between 10 and 100000."},
        {637, 128, "9", "Please enter an integer between 10 and 100000."},
        {655, 128, "9", "Please enter an integer between 10 and 100000."},
        {656, 128, "5", nullptr},
        {656, 128, "65535", nullptr},
        {656, 128, "4", "Please enter an integer between 5 and 65535."},
        {639, 524, "0", nullptr},
        {639, 525, "0", "Please enter a number between 0.01 and 32."},
        {655, 524, "0", nullptr},
        {655, 525, "0", nullptr},
        {655, 526, "0", "Please enter a number between 0.01 and 32."},
        {656, 1076, "3.276", nullptr},
        {656, 1092, "-3.276", nullptr},
        {656, 1077, "3.277", "Please enter a number between -3.276 and 3.276."},
        {656, 1072, "0.05", nullptr},
        {656, 1075, "0.1", "Please enter a number between 0.15 and 1."},
        {673, 153, "0", nullptr},
        {673, 153, "0.02", nullptr},
        {655, 153, "0.021", "Please enter a number between 0 and 0.02."},
        // Open circuit disables the cleaning potential but it is still checked.
        {639, 531, "10.5", "Please enter a number between -10 and 10."},
        // Potentiometric.
        {713, 449, "-2", nullptr},
        {713, 450, "2", nullptr},
        {713, 449, "2.1", "Please enter a number between -2 and 2."},
        {713, 524, "0.004", "Please enter a number between 0.005 and 100000."},
        {713, 1550, "0", nullptr},
        {713, 128, "1000000", nullptr},
        {713, 128, "1000001", "Please enter an integer between 1 and 1000000."},
        {712, 137, "1e-12", nullptr},
        {712, 137, "0.1", nullptr},
        {712, 137, "0", "Please enter a number between 1e-12 and 0.1."},
        {714, 1076, "-2", nullptr},
        {714, 1105, "-2", nullptr},
        {714, 1096, "0", nullptr},
        {714, 1072, "0", "Please enter a number between 0.001 and 10000."},
        // Probe.
        {732, 1010, "2550000", nullptr},
        {732, 1010, "2550001", "Please enter a number between -50000 and 2.55e+06."},
        {731, 1011, "50001", "Please enter a number between -50000 and 50000."},
        {732, 139, "0", "Please enter a number between 1 and 100000."},
        {736, 139, "0", "Please enter a number between 1 and 100000."},
        {734, 139, "0", nullptr},
        {733, 139, "0", nullptr},
        {732, 1110, "1e-6", nullptr},
        {734, 1110, "1e-6", "Please enter a number between 5e-12 and 1e-08."},
        {734, 1110, "5e-12", nullptr},
        {736, 477, "1000", nullptr},
        {735, 477, "0.5", "Please enter a number between 1 and 1000."},
        {736, 1061, "0.011", "Please enter a number between 0 and 0.01."},
        {732, 1710, "-0.2", nullptr},
        {734, 1711, "0.21", "Please enter a number between -0.2 and 0.2."},
        // Surface interrogation, patterned conditioning, Z probe.
        {761, 139, "50000", nullptr},
        {761, 139, "50001", "Please enter a number between 0 and 50000."},
        {761, 143, "-10", nullptr},
        {761, 143, "11", "Please enter a number between -10 and 10."},
        {761, 129, "101", "Please enter an integer between 1 and 100."},
        {761, 141, "3", nullptr},
        {761, 1211, "0.021", "Please enter a number between 0.001 and 0.02."},
        {761, 1212, "0.0005", nullptr},
        {761, 1261, "10000", nullptr},
        {740, 524, "4000", nullptr},
        {740, 525, "4001", "Please enter a number between 0 and 4000."},
        {796, 138, "0.0166667", nullptr},
        {796, 138, "0.0166", "Please enter a number between 0.016666 and 1."},
        {796, 158, "5000", nullptr},
        {796, 1110, "1.1e-8", "Please enter a number between 5e-12 and 1e-08."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.templateId << " ctl " << c.id << " '" << c.text << "'");
        Open o(c.templateId);
        ASSERT_TRUE(o.dlg);
        ASSERT_TRUE(MakeValid(*o.dlg));
        PromptRecorder boxes;
        Type(*o.dlg, c.id, QString::fromLatin1(c.text));
        const bool ok = o.dlg->OnOK();
        if (c.refusal) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.refusal});
        } else {
            EXPECT_TRUE(ok) << (boxes.Texts().empty() ? "" : boxes.Texts()[0]);
        }
    }
}

TEST_F(ParamDialogFamilies, ListsThatStandForStoredValues)
{
    // FT A.C.: a listed value shows its entry, an unlisted one no selection and survives OK.
    CTechParams ft;
    ft.m_fRunTime = 64;
    ft.m_fTolerance = 10000;
    {
        Open o(784, ft);
        EXPECT_EQ(Find<QComboBox>(*o.dlg, 1630)->currentIndex(), 4);
        EXPECT_EQ(Find<QComboBox>(*o.dlg, 1629)->currentIndex(), -1);
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_EQ(o.work.m_fRunTime, 64.0f);
        EXPECT_EQ(o.work.m_fTolerance, 10000.0f);
    }
    {
        Open o(784, ft);
        Find<QComboBox>(*o.dlg, 1629)->setCurrentIndex(3);
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_EQ(o.work.m_fTolerance, 65536.0f);
    }

    struct Case {
        int templateId;
        int listId;
        int32_t CTechParams::*field;
        int32_t stored;
        int shown;        // position the list shows
        const char* text; // its entry
        int chosen;       // position then chosen
        int32_t result;   // the field after OK
    };
    const Case cases[] = {
        // Chronocoulometry: the charge decades are indices 12 to 15 of the scale.
        {633, 321, &CTechParams::m_nSensIndex, 12, 12, "1.e-6 C/V", 12, 12},
        {633, 321, &CTechParams::m_nSensIndex, 15, 15, "1.e-9 C/V", 15, 15},
        {633, 321, &CTechParams::m_nSensIndex, 15, 15, "1.e-9 C/V", 13, 13},
        // The sampling scheme's list starts at 1 A/V.
        {728, 321, &CTechParams::m_nSensIndex, 12, 12, "1.e-012", 3, 3},
        {728, 321, &CTechParams::m_nSensIndex, 3, 3, "1.e-003", 3, 3},
        {728, 1524, nullptr, 1, 1, "10", 0, 0},
        // The bias list stores its position.
        {631, 1338, &CTechParams::m_bBiasDCCurrent, 0, 0, "Off", 2, 2},
        // The number of scales shows as its position.
        {644, 377, &CTechParams::m_nScalesDuringRun, 3, 2, "3", 0, 1},
        {656, 377, &CTechParams::m_nScalesDuringRun, 1, 0, "1", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId << " list " << c.listId << " " << c.stored);
        CTechParams rec;
        int32_t& field = c.field ? rec.*c.field : rec.m_nGainIndex[1];
        field = c.stored;
        Open o(c.templateId, rec);
        auto* list = Find<QComboBox>(*o.dlg, c.listId);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->currentIndex(), c.shown);
        EXPECT_EQ(list->currentText().toStdString(), c.text);
        list->setCurrentIndex(c.chosen);
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_EQ(c.field ? o.work.*c.field : o.work.m_nGainIndex[1], c.result);
    }
}

TEST_F(ParamDialogFamilies, RadioGroupsAndTheirStoredValues)
{
    struct Case {
        int templateId;
        int model;
        std::function<void(CTechParams&)> before;
        int checkedId; // button checked on opening (0: none)
        int clickId;   // button then clicked (0: none)
        std::function<bool(const CTechParams&)> after;
    };
    // clang-format off
    const Case cases[] = {
        // Chronopotentiometry's auxiliary recording comes from two flags, the current one winning.
        {713, 0, [](CTechParams& p) { p.m_bAuxRecording = p.m_bAuxCurrentRecording = 1; }, 205, 204,
         [](const CTechParams& p) { return p.m_bAuxRecording == 1 && p.m_bAuxCurrentRecording == 0; }},
        {713, 0, [](CTechParams& p) { p.m_bAuxRecording = 1; }, 204, 203,
         [](const CTechParams& p) { return p.m_bAuxRecording == 0 && p.m_bAuxCurrentRecording == 0; }},
        {713, 0, [](CTechParams&) {}, 203, 205,
         [](const CTechParams& p) { return p.m_bAuxRecording == 0 && p.m_bAuxCurrentRecording == 1; }},
        // Noise: the potential gain goes into the channel-2 index.
        {667, 0, [](CTechParams&) {}, 0, 207, [](const CTechParams& p) { return p.m_nSensIndex2 == 3; }},
        // The stepper dialogs show the impedance mode (3) on their third button.
        {731, MODEL_SECM_STEPPER, [](CTechParams& p) { p.m_nProbeMode = 3; }, 205, 0,
         [](const CTechParams& p) { return p.m_nProbeMode == 3; }},
        {731, MODEL_SECM_STEPPER, [](CTechParams& p) { p.m_nProbeMode = 3; }, 205, 204,
         [](const CTechParams& p) { return p.m_nProbeMode == 1; }},
        {733, MODEL_SECM_STEPPER, [](CTechParams& p) { p.m_nProbeMode = 2; }, 209, 0,
         [](const CTechParams& p) { return p.m_nProbeMode == 3; }},
        // A mode the stepper dialog has no button for is kept.
        {733, MODEL_SECM_STEPPER, [](CTechParams& p) { p.m_nProbeMode = 4; }, 0, 0,
         [](const CTechParams& p) { return p.m_nProbeMode == 4; }},
        {734, 0, [](CTechParams& p) { p.m_nProbeMode = 4; }, 1225, 1222,
         [](const CTechParams& p) { return p.m_nProbeMode == 1; }},
        {736, 0, [](CTechParams&) {}, 206, 207, [](const CTechParams& p) { return p.m_bFastApproach == 1; }},
        {761, 0, [](CTechParams&) {}, 205, 207, [](const CTechParams& p) { return p.m_nMotorSelect == 2; }},
        {796, 0, [](CTechParams&) {}, 201, 202, [](const CTechParams& p) { return p.m_nScanDirection == 1; }},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId << " click " << c.clickId);
        CTechParams rec;
        c.before(rec);
        Open o(c.templateId, rec);
        if (c.checkedId) {
            ASSERT_TRUE(Find<QRadioButton>(*o.dlg, c.checkedId));
            EXPECT_TRUE(Find<QRadioButton>(*o.dlg, c.checkedId)->isChecked());
        }
        if (c.clickId) Find<QRadioButton>(*o.dlg, c.clickId)->click();
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_TRUE(c.after(o.work));
    }
}

TEST_F(ParamDialogFamilies, OpenCircuitAndPulseBoxesDisableTheirPotential)
{
    struct Case {
        int templateId;
        int box;
        int edit;
        int other; // an edit the box leaves alone
    };
    const Case cases[] = {
        {639, 450, 531, 522}, {762, 450, 531, 1416}, {637, 450, 531, 532},
        {637, 452, 532, 531}, {655, 450, 531, 522},  {673, 538, 1416, 531},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId << " box " << c.box);
        CTechParams rec;
        rec.m_bOpenCircuit = rec.m_bOpenCircuit2 = rec.m_bE2Scan = 1;
        Open o(c.templateId, rec);
        EXPECT_FALSE(Find(*o.dlg, c.edit)->isEnabled());
        Find<QCheckBox>(*o.dlg, c.box)->click();
        EXPECT_TRUE(Find(*o.dlg, c.edit)->isEnabled());
        // The second box of the double differential dialog still disables its own edit.
        EXPECT_EQ(Find(*o.dlg, c.other)->isEnabled(), c.templateId != 637);
        Find<QCheckBox>(*o.dlg, c.box)->click();
        EXPECT_FALSE(Find(*o.dlg, c.edit)->isEnabled());
    }
    // Chronoamperometry's electrode 2: "Step" twice re-enables the potential; "On" does not
    // disable it.
    Open ca(634);
    EXPECT_TRUE(Find(*ca.dlg, 522)->isEnabled());
    Find<QCheckBox>(*ca.dlg, 538)->click();
    EXPECT_FALSE(Find(*ca.dlg, 522)->isEnabled());
    Find<QCheckBox>(*ca.dlg, 538)->click();
    EXPECT_TRUE(Find(*ca.dlg, 522)->isEnabled());
    Find<QCheckBox>(*ca.dlg, 521)->click();
    Find<QCheckBox>(*ca.dlg, 521)->click();
    EXPECT_TRUE(Find(*ca.dlg, 522)->isEnabled());
}

TEST_F(ParamDialogFamilies, StoredFieldsThatTheDialogsShare)
{
    // Multi-potential steps 7 to 12 live in the sweep blocks.
    {
        Open o(651);
        Type(*o.dlg, 1094, "0.7");
        Type(*o.dlg, 1106, "12");
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_FLOAT_EQ(o.work.m_fSweepInitE[0], 0.7f);
        EXPECT_FLOAT_EQ(o.work.m_fSweepFinalE[5], 12.0f);
    }
    // The second pulse amperometry variant keeps electrode 2's potential apart from pulse E1.
    {
        Open o(762);
        Type(*o.dlg, 522, "0.3");
        Type(*o.dlg, 1416, "-0.2");
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_FLOAT_EQ(o.work.m_fStepE[1], 0.3f);
        EXPECT_FLOAT_EQ(o.work.m_fSubstrateE2, -0.2f);
    }
    // Hydrodynamic modulation: the frequency is a whole number of hertz.
    {
        CTechParams rec;
        rec.m_fFrequency = 2.7f;
        Open o(641, rec);
        EXPECT_EQ(Text(*o.dlg, 157), "2");
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_EQ(o.work.m_fFrequency, 2.0f);
    }
    // Surface interrogation: the probe's segments are element 6 of the band cycles.
    {
        Open o(761);
        Type(*o.dlg, 129, "7");
        ASSERT_TRUE(MakeValid(*o.dlg));
        EXPECT_EQ(o.work.m_fBandCycles[6], 7.0f);
    }
}

TEST_F(ParamDialogFamilies, EditorConversionsAroundTheDialogs)
{
    PromptRecorder boxes;
    // Scan curve on the closed-loop model: the frequency opens at 1000 Hz at least.
    {
        CTechParams p = ModelRecord(TECH_PSC);
        p.m_fFrequency = 100;
        WhenShownThenCancel([](CTableDialog& d) {
            EXPECT_EQ(d.TemplateId(), 734);
            EXPECT_EQ(Text(d, 157), "1000");
            d.OnCancel();
        });
        p.EditParameters();
        EXPECT_EQ(p.m_fFrequency, 1000.0f);
    }
    // Potentiometric stripping shows the stripping current as a magnitude.
    {
        CTechParams p = ModelRecord(TECH_PSA);
        p.m_fCathodicCurrent = -0.001f;
        WhenShownThenCancel([](CTableDialog& d) {
            EXPECT_EQ(Text(d, 458), "0.001");
            MakeValid(d);
        });
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_FLOAT_EQ(p.m_fCathodicCurrent, 0.001f);
    }
    // The i-t sample interval goes into both interval fields.
    {
        CTechParams p = ModelRecord(TECH_IT);
        WhenShownThenCancel([](CTableDialog& d) {
            Type(d, 138, "0.5");
            MakeValid(d);
        });
        EXPECT_EQ(p.EditParameters(), 1);
        EXPECT_EQ(p.m_fSampleInterval, 0.5f);
        EXPECT_EQ(p.m_fTimeSampleInterval, 0.5f);
    }
    // A probe technique with a model of no probe family opens nothing.
    {
        CTechParams p = ModelRecord(TECH_SECM, MODEL_BUILT_IN);
        int shown = 0;
        paramdlg::Runner old = paramdlg::SetRunner([&](int id, CTechParams&) {
            shown = id;
            return 2;
        });
        p.EditParameters();
        EXPECT_EQ(shown, 0);
        paramdlg::SetRunner(old);
    }
}

TEST_F(ParamDialogFamilies, CreateNewPatternClosesAsOkOrStaysOpen)
{
    struct Case {
        const char* xDistance;
        bool pattern; // "Create New Pattern" (else OK)
        int result;
        int32_t newPattern;
        const char* refusal;
    };
    const Case cases[] = {
        {"100", true, 1, 1, nullptr},
        {"60000", true, 0, 0, "Please enter a number between -50000 and 50000."},
        {"100", false, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xDistance << " " << c.pattern);
        PromptRecorder boxes;
        CTechParams p = ModelRecord(TECH_SPC);
        p.m_fIncrDist = 1;
        p.m_fYDistance = 100;
        bool stayedOpen = false;
        WhenShownThenCancel([&](CTableDialog& d) {
            Type(d, 1010, QString::fromLatin1(c.xDistance));
            Find<QPushButton>(d, c.pattern ? 1335 : 1)->click();
            stayedOpen = d.isVisible();
            if (stayedOpen) d.OnCancel();
        });
        EXPECT_EQ(p.EditParameters(), c.result);
        EXPECT_EQ(stayedOpen, c.result == 0);
        EXPECT_EQ(p.m_bNewPattern, c.newPattern);
        if (c.refusal) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.refusal});
        }
    }
}
