/*
 * Edits a set of iR compensation values and runs the step test that measures them. Clicks on the
 * mode, enable and next-run controls are stored in m_v at once by OnControlChanged, while the
 * typed numbers arrive through UpdateData. OnTest copies its inputs into a setup, runs CIrCompTest
 * and takes the result into m_v only when the test is done and was not stopped. The test pumps
 * messages, so m_bTesting shuts out other commands until it returns.
 */
#include "hardware/CIRCompDlg.h"

#include "hardware/DialogRows.h"
#include "link/CellGate.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/calibration/IrCompTest.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using M = SIrCompValues;
using R = vnk::ui::Control<M>;

// The four result rows have no member: their text is set through SetItemText, by the running test
// and by ShowResults. The Derived rows only show a value, and OnControlChanged does the storing
// for them.
const vnk::ui::DialogTable<M>& IrCompTable()
{
    const char* results = "iR Comp Test Results";
    const char* test = "iR Comp Test";
    // clang-format off
    static const vnk::ui::DialogTable<M> table{161, "iR Compensation", {
        R::Text(370, "Resistance (ohm)", nullptr).In(results),
        R::Text(371, "RC Constant (usec)", nullptr).In(results),
        R::Text(353, "Comp Level (%)", nullptr).In(results),
        R::Text(354, "Uncomp R (ohm)", nullptr).In(results),
        R::Float(154, "&Step Amplitude (V)", &M::stepAmplitude, 0.01, 0.25).Unit("V").In(test),
        R::Float(369, "Comp &Level (%)", &M::compLevel, 0, 200).Unit("%").In(test),
        R::Make(373, vnk::ui::Kind::EditFloat, "&Resistance (ohm)", &M::manualR).Unit("ohm").In("Manual Compensation"),
        R::Float(368, "Test &E (V)", &M::testE, -10, 10).Unit("V").In(test),
        R::Float(351, "O&vershoot (%)", &M::overshoot, 0, 100).Unit("%").In(test),
        R::Button(CIRCompDlg::kTest, "&Test").In(test),
        R::Check(CIRCompDlg::kNextRun, "&iR Compensation for Next Run", vnk::ui::Derived<M>([](const M& m) {
            return double(m.nextRun);
        })).In(test),
        R::Radio(CIRCompDlg::kEnable, "", vnk::ui::Derived<M>([](const M& m) { return double(m.always ? 1 : 0); }),
                 {"&Once", "Al&ways"}).In("iR Comp Enable"),
        R::Radio(CIRCompDlg::kMode, "", hwdlg::FirstMeansOne(&M::automatic), {"&Automatic", "&Manual"})
            .In("iR Comp Mode"),
    }};
    // clang-format on
    return table;
}

} // namespace

CIRCompDlg::CIRCompDlg(SIrCompValues& values, QWidget* parent)
    : CTableDialog(IrCompTable(), values, parent), m_v(values)
{
    for (int id : {370, 371, 353, 354})
        if (auto* e = qobject_cast<QLineEdit*>(Item(id))) e->setReadOnly(true);
    // The third state is needed for the "no meaning yet" display in ShowNextRun.
    if (auto* box = qobject_cast<QCheckBox*>(Item(kNextRun))) box->setTristate(true);
}

void CIRCompDlg::ShowNextRun()
{
    auto* box = qobject_cast<QCheckBox*>(Item(kNextRun));
    if (!box) return;
    // In automatic mode without a test the option has no meaning yet.
    if (m_v.automatic && !m_v.testDone) box->setCheckState(Qt::PartiallyChecked);
    else box->setCheckState(m_v.nextRun ? Qt::Checked : Qt::Unchecked);
}

// rcCapped only affects how the RC constant is written: true straight after a test, false when
// earlier results are shown on opening.
void CIRCompDlg::ShowResults(bool rcCapped)
{
    SetItemText(370, CIrCompTest::OneDecimal(m_v.r));
    SetItemText(371, CIrCompTest::RcText(m_v.rc, rcCapped));
    SetItemText(353, CIrCompTest::OneDecimal(m_v.compLevelResult));
    SetItemText(354, CIrCompTest::OneDecimal(m_v.uncompR));
}

void CIRCompDlg::OnInitDialog()
{
    ShowNextRun();
    if (m_v.testDone) ShowResults(false);
}

void CIRCompDlg::OnControlChanged(int id)
{
    if (m_bTesting) return;
    switch (id) {
    case kTest: OnTest(); break;
    case kNextRun:
        // The new value is toggled from m_v, not read from the box, because a click on a
        // three-state box can also land on the partial state. ShowNextRun then puts the box right.
        // In automatic mode without a test, the click changes nothing.
        if (!(m_v.automatic && !m_v.testDone)) m_v.nextRun = m_v.nextRun ? 0 : 1;
        ShowNextRun();
        break;
    case kMode:
        // Button 0 is "Automatic", so position 0 is stored as 1 and position 1 as 0.
        m_v.automatic = ItemValue(kMode) == 0 ? 1 : 0;
        // Automatic compensation needs a measured resistance, so without a test the option is
        // cleared. Going back to manual does not restore it.
        if (m_v.automatic && !m_v.testDone) m_v.nextRun = 0;
        ShowNextRun();
        break;
    case kEnable: m_v.always = ItemValue(kEnable) == 1 ? 1 : 0; break;
    default: break;
    }
}

bool CIRCompDlg::OnOK()
{
    // A pumped click on OK could otherwise close the dialog while OnTest is still running on it.
    if (m_bTesting) return false;
    return CTableDialog::OnOK();
}

void CIRCompDlg::OnCancel()
{
    if (m_bTesting) return;
    CTableDialog::OnCancel();
}

void CIRCompDlg::OnTest()
{
    // OnTest is public, so it checks the flag itself. If the controls cannot be read, no test
    // starts.
    if (m_bTesting || !UpdateData(true)) return;
    SIrTestSetup setup;
    setup.model = m_v.model;
    setup.accessoryClass = m_v.accessoryClass;
    setup.range = m_v.range;
    setup.testE = m_v.testE;
    setup.stepAmplitude = m_v.stepAmplitude;
    setup.compLevel = m_v.compLevel;
    setup.overshoot = m_v.overshoot;

    CIrCompTest test;
    test.show = [this](int id, const std::string& text) { SetItemText(id, text); };
    // Keeps the window painting and responding during the measurement, which is why m_bTesting
    // must be set before Run.
    test.pump = [] { vnk::PumpMessages(); };
    test.limitedByFeedback = [] {
        vnk::Prompt::MessageBox("Maximum compensation is limited due to Ru > Rf", "Information",
                                vnk::MB_OK);
    };
    SIrTestResult result;
    // The test shows its values as it measures them; a test that fails takes none of them
    // back out, so the four results return to what they were before it.
    const int kResultIds[] = {370, 371, 353, 354};
    std::string before[4];
    for (int k = 0; k < 4; ++k) before[k] = ItemText(kResultIds[k]);
    m_bTesting = true;
    CIrCompTest::Outcome outcome;
    bool stopped;
    {
        // A potential the cell's gate refused ends the test there; its box says so, and no
        // result measured on the internal dummy is taken.
        const CellGateOperation operation("iR compensation test");
        outcome = test.Run(setup, result);
        // Has to be read inside this block, as the operation ends with it.
        stopped = operation.Stopped();
    }
    m_bTesting = false;
    activateWindow();
    if (outcome != CIrCompTest::Outcome::Done || stopped)
        for (int k = 0; k < 4; ++k) SetItemText(kResultIds[k], before[k]);
    if (stopped) return;
    const std::string noResult =
        "\n\nNo result was taken from this test: the results show what they showed before it.";
    // Each case but Done returns, so the code after the switch runs for a finished test only and
    // m_v otherwise keeps its earlier results.
    switch (outcome) {
    case CIrCompTest::Outcome::BadRange:
        // The dialog has no range of its own: the technique's Sensitivity sets it.
        vnk::Prompt::BeepAndShow(
            "The iR compensation test needs a current range of " +
                CIrCompTest::RangeText(8, m_v.accessoryClass) +
                " or less sensitive; the present parameters take " +
                CIrCompTest::RangeText(m_v.range, m_v.accessoryClass) +
                ". Choose a less sensitive Sensitivity in the technique's parameters (Setup > "
                "Parameters...).",
            vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return;
    case CIrCompTest::Outcome::Overloaded:
        vnk::Prompt::BeepAndShow(
            "The iR compensation test step overloads the current range of the present "
            "parameters (" +
                CIrCompTest::RangeText(m_v.range, m_v.accessoryClass) +
                "). Choose a less sensitive Sensitivity in the technique's parameters (Setup > "
                "Parameters...) or a smaller Step Amplitude." +
                noResult,
            vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return;
    case CIrCompTest::Outcome::LinkFailed:
        vnk::Prompt::BeepAndShow("Link failed.", vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return;
    case CIrCompTest::Outcome::NoTransient:
        vnk::Prompt::BeepAndShow("iR compensation test failed: no current transient was measured." +
                                     noResult,
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return;
    case CIrCompTest::Outcome::Done: break;
    }
    m_v.r = result.r;
    m_v.rc = result.rc;
    m_v.compLevelResult = result.compLevel;
    m_v.compR = result.compR;
    m_v.uncompR = result.uncompR;
    m_v.scale = result.scale;
    m_v.testStage = result.testStage;
    // testDone and the results must be stored before the two Show calls, which read m_v: with
    // testDone still 0, automatic mode would show the box as partial. A finished test also turns
    // the option for the next run on.
    m_v.testDone = 1;
    m_v.nextRun = 1;
    ShowResults(true);
    ShowNextRun();
    vnk::Prompt::Beep();
}
