#include "params/ui/CStepFunctionsDlg.h"

#include "link/CInstrumentCommand.h"
#include "link/CellGate.h"
#include "link/ui/RunPrompts.h"
#include "platform/Prompt.h"

#include <QCheckBox>

#include <algorithm>

namespace {

using M = SStepFunctionValues;
using R = vnk::ui::Control<M>;

const vnk::ui::DialogTable<M>& StepFunctionsTable()
{
    // clang-format off
    static const vnk::ui::DialogTable<M> table{246, "Step Functions", {
        R::Float(535, "Start &E (V)", &M::startE, -10, 10).Unit("V"),
        R::Float(531, "Step E&1 (V) / i1 (A)", &M::level1, -10, 10),
        R::Float(522, "Step E&2 (V) / i2 (A)", &M::level2, -10, 10),
        R::Float(536, "&Duration (s)", &M::duration, 0, 100000).Unit("s"),
        R::Float(524, "Step &Time 1 (s)", &M::time1, 0.0001, 100000).Unit("s"),
        R::Float(525, "Step &Time 2 (s)", &M::time2, 0.0001, 100000).Unit("s"),
        R::Check(CStepFunctionsDlg::kGalvanostatic, "Galvanostatic Mode", &M::galvanostatic),
        R::Int(465, "Step &Segment", &M::steps, 1, 2147483647),
        R::Button(CStepFunctionsDlg::kRun, "&Run"),
    }};
    // clang-format on
    return table;
}

constexpr double kGalvanostatLimit = 2.0; // A

bool Beyond(float level) { return level > kGalvanostatLimit || level < -kGalvanostatLimit; }

} // namespace

CStepFunctionsDlg::CStepFunctionsDlg(SStepFunctionValues& values, QWidget* parent)
    : CTableDialog(StepFunctionsTable(), values, parent), m_values(values)
{
}

void CStepFunctionsDlg::ShowStepError(int number)
{
    static const char* const kTexts[] = {
        "Potential window should be less than 6.552 V.",
        "Potential window should be less than 13.1 V.",
        "Current 1 should be less than 2A.",
        "Current 2 should be less than 2A.",
    };
    if (number < 1 || number > 4) return;
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox(kTexts[number - 1], "Error", vnk::MB_OK | vnk::MB_ICONERROR);
}

void CStepFunctionsDlg::OnControlChanged(int id)
{
    if (id == kRun) OnRun();
    if (id == kGalvanostatic) OnGalvanostaticMode();
}

bool CStepFunctionsDlg::CurrentsWithinLimit()
{
    if (!m_values.galvanostatic) return true;
    if (Beyond(m_values.level1)) {
        ShowStepError(3);
        return false;
    }
    if (Beyond(m_values.level2)) {
        ShowStepError(4);
        return false;
    }
    return true;
}

void CStepFunctionsDlg::OnGalvanostaticMode()
{
    if (!m_values.galvanostatAvailable) {
        m_values.galvanostatic = 0;
        if (auto* box = qobject_cast<QCheckBox*>(Item(kGalvanostatic))) box->setChecked(false);
        return;
    }
    if (!UpdateData(true)) return;
    CurrentsWithinLimit(); // a warning only: the box stays as the user set it
}

bool CStepFunctionsDlg::OnOK()
{
    InitDialog();
    if (!UpdateData(true)) return false;
    if (!CurrentsWithinLimit()) return false;
    return CTableDialog::OnOK();
}

void CStepFunctionsDlg::OnRun()
{
    if (!UpdateData(true)) return;
    const SStepFunctionValues& v = m_values;
    const double window = std::max({double(v.startE), double(v.level1), double(v.level2)}) -
                          std::min({double(v.startE), double(v.level1), double(v.level2)});
    const double limit = v.windowLimit;
    if (limit < 7 && window > limit) {
        ShowStepError(1);
        return;
    }
    if (limit > 7 && limit < 14 && window > limit) {
        ShowStepError(2);
        return;
    }

    CStepPromptDlg prompt(this);
    prompt.m_nSteps = v.steps;
    prompt.m_fT1 = v.duration;
    prompt.m_fT2 = v.time1;
    prompt.m_fT3 = v.time2;

    CInstrumentCommand command;
    command.m_nModel = v.model;
    command.m_bCurrentSteps = v.galvanostatic;
    command.m_fE1 = v.startE;
    command.m_fT1 = v.duration;
    command.m_fE2 = v.level1;
    command.m_fT2 = v.time1;
    command.m_fE3 = v.level2;
    command.m_fT3 = v.time2;
    command.m_fCycles = float(v.steps);
    {
        // A level the cell's gate refused ends the output before it starts; its box says so.
        const CellGateOperation operation("Step Functions output");
        command.StartStepFunctions();
        if (operation.Stopped()) {
            activateWindow();
            return;
        }
    }
    if (command.m_bLinked) {
        // Whether the count ran out or "&Stop" was pressed, the output is stopped.
        prompt.DoModal();
        command.StopStepFunctions();
    } else {
        vnk::Prompt::Beep();
        vnk::Prompt::MessageBox("Link Failed.", "Error", vnk::MB_OK | vnk::MB_ICONWARNING);
    }
    activateWindow();
}

namespace {

using S = SStrippingValues;
using RS = vnk::ui::Control<S>;

const vnk::ui::DialogTable<S>& StrippingTable()
{
    // clang-format off
    static const vnk::ui::DialogTable<S> table{249, "Stripping Control", {
        RS::Check(322, "&Purge During Deposition", &S::purge),
        RS::Check(329, "&Stir During Deposition", &S::stir),
        RS::Check(344, "Stripping &Mode Enabled", &S::stripping),
        RS::Float(341, "Deposition &E (V)", &S::depositionE, -10, 10).Unit("V"),
        RS::Float(342, "Deposition &Time (sec)", &S::depositionTime, 0, 100000).Unit("s"),
        RS::Radio(201, "", &S::depositionPotential, {"&Initial E", "&Deposition E"})
            .In("Deposition Potential"),
        RS::Radio(203, "", &S::quietPotential, {"&Initial E", "&Quiet E"}).In("Quiet Potential"),
        RS::Float(1191, "Quiet E (V)", &S::quietE, -10, 10).Unit("V"),
    }};
    // clang-format on
    return table;
}

} // namespace

int RunStrippingControlDialog(SStrippingValues& values)
{
    SStrippingValues work = values;
    vnk::ui::CTableDialog dlg(StrippingTable(), work);
    const int result = dlg.DoModal();
    if (result == vnk::IDOK) values = work;
    return result;
}
