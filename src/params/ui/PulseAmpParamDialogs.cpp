// Parameter dialogs of the pulse amperometric techniques: differential, double differential
// and triple pulse amperometry and integrated pulsed amperometric detection. The step
// potentials and times are the elements of the step arrays in the order of the sequence.
// A set "Open Circuit" box disables the potential it replaces (it is still checked on OK).
// Rows are in exchange order.
#include "params/ui/ParamDialogRegistry.h"

namespace paramdlg {

using namespace paramrows;

namespace {

R StepE(int id, const char* label, std::size_t i, double limit = 10)
{
    return ElemEdit(id, label, &P::m_fStepE, i, -limit, limit).Unit("V");
}
R StepT(int id, const char* label, std::size_t i, double lo, double hi = 32)
{
    return ElemEdit(id, label, &P::m_fStepTime, i, lo, hi).Unit("s");
}
R Cycles() { return R::Int(128, "Number of Cycles", Trunc(&P::m_fSegments), 10, 100000); }
R OpenCircuit(const char* text, const char* group = "")
{
    return R::Check(450, text, &P::m_bOpenCircuit).In(group);
}
// Electrode 2's potential: element 1 of the step array is a pulse here.
R E2PulsePotential(const char* label)
{
    return R::Float(1416, label, &P::m_fSubstrateE2, -10, 10).Unit("V").In(kElectrode2);
}

std::vector<R> DpaRows()
{
    return {
        OpenCircuit("Open Circuit during Cleaning"),
        Cycles(),
        StepE(531, "&Cleaning E (V)", 0).EnabledIf(450, 0),
        StepE(522, "Pulse E&1 (V)", 1),
        StepE(535, "P&ulse E&2 (V)", 2),
        R::Float(134, "Initial E (V)", &P::m_fInitE, -10, 10).Unit("V"),
        QuietTime(),
        StepT(524, "Cleaning &Time (sec)", 0, 0),
        StepT(525, "&Pulse T1 (sec)", 1, 0.01),
        StepT(526, "Pulse T2 (sec)", 2, 0.01),
        Sensitivity(),
    };
}

const char* const kP1 = "Potential 1";
const char* const kP2 = "Potential 2";
const char* const kP3 = "Potential 3";

std::vector<R> TpaRows()
{
    return {
        OpenCircuit("Open Circuit", kP1),
        Cycles(),
        StepE(531, "E (V)", 0).In(kP1),
        StepE(522, "E (V)", 1).In(kP2),
        StepE(535, "E (V)", 2).In(kP3),
        R::Float(135, "Final E (V)", &P::m_fFinalE, -10, 10).Unit("V"),
        InitE(),
        R::Float(153, "Incr E (V)", &P::m_fIncrE, 0, 0.02).Unit("V").In(kP3),
        QuietTime(),
        StepT(524, "Duration (s)", 0, 0).In(kP1),
        StepT(525, "Duration (s)", 1, 0).In(kP2),
        StepT(526, "Duration (s)", 2, 0.01).In(kP3),
        Sensitivity(),
        ScalesDuringRun(),
    };
}

} // namespace

void RegisterPulseAmpParamDialogs()
{
    Register(MakeTable(639, "Differential Pulse Amperometry", DpaRows(), {ScalesDuringRun()}));
    // The second variant's "Pulse" box has no rule: its potential stays enabled.
    // clang-format off
    Register(MakeTable(762, "Differential Pulse Amperometry Parameters", DpaRows(), {
        Sensitivity2("Se&nsitivity (A/V)", kElectrode2),
        ScalesDuringRun(),
        R::Check(521, "On", &P::m_bE2On).In(kElectrode2),
        R::Check(538, "Pulse", &P::m_bE2Scan).In(kElectrode2),
        E2PulsePotential("&Potential (V)"),
    }));
    // clang-format on

    const char* const kFirst = "First DPA";
    const char* const kSecond = "Second DPA";
    // clang-format off
    Register(MakeTable(637, "Double Differential Pulse Amperometry", {
        OpenCircuit("Open Circuit during Cleaning", kFirst),
        R::Check(452, "Open Circuit during Cleaning", &P::m_bOpenCircuit2).In(kSecond),
        Cycles(),
        StepE(531, "&Cleaning E1 (V)", 0).In(kFirst).EnabledIf(450, 0),
        StepE(522, "Pulse E&1 (V)", 1).In(kFirst),
        StepE(535, "Pulse E&2 (V)", 2).In(kFirst),
        StepE(532, "Cleanin&g E2 (V)", 3).In(kSecond).EnabledIf(452, 0),
        StepE(523, "Pulse E&3 (V)", 4).In(kSecond),
        StepE(536, "Pulse E&4 (V)", 5).In(kSecond),
        InitE(),
        QuietTime(),
        StepT(524, "Cleaning &Time (sec)", 0, 0).In(kFirst),
        StepT(525, "&Pulse T1 (sec)", 1, 0.01).In(kFirst),
        StepT(526, "P&ulse T2 (sec)", 2, 0.01).In(kFirst),
        StepT(527, "Clea&ning Time (sec)", 3, 0).In(kSecond),
        StepT(528, "Pu&lse T3 (sec)", 4, 0.01).In(kSecond),
        StepT(529, "Puls&e T4 (sec)", 5, 0.01).In(kSecond),
        Sensitivity(),
        ScalesDuringRun(),
    }));
    // clang-format on

    {
        std::vector<R> first = TpaRows();
        first[2] = first[2].EnabledIf(450, 0);
        Register(MakeTable(655, "Triple Pulse Amperometry Parameters", first));
    }
    // The second variant: "Open Circuit" has no rule; "Pulse" disables electrode 2's potential.
    // clang-format off
    Register(MakeTable(673, "Triple Pulse Amperometry Parameters", TpaRows(), {
        R::Check(451, "&External Trigger Start", &P::m_bExtTrigger),
        R::Check(521, "On", &P::m_bE2On).In(kElectrode2),
        R::Check(538, "Pulse", &P::m_bE2Scan).In(kElectrode2),
        E2PulsePotential("Potential (V)").EnabledIf(538, 0),
        Sensitivity2("Sensitivity (A/V)", kElectrode2),
    }));
    // clang-format on

    // The converter's reach: +-3.276 V.
    const double kIpadLimit = 3.276;
    // clang-format off
    Register(MakeTable(656, "Integrated Pulsed Amperometric Detection Parameters", {
        R::Int(128, "No. of Cycles", Trunc(&P::m_fCycles), 5, 65535),
        StepE(1076, "Start E (V)", 0, kIpadLimit).In("Step 1: Start"),
        StepE(1077, "Peak E (V)", 1, kIpadLimit).In("Step 2: Forward Scan"),
        StepE(1080, "Return E (V)", 2, kIpadLimit).In("Step 3: Reverse Scan"),
        StepE(1084, "Hold E (V)", 3, kIpadLimit).In("Step 4: Hold"),
        StepE(1088, "Oxd E (V)", 4, kIpadLimit).In("Step 5: Oxidation"),
        StepE(1092, "Red E (V)", 5, kIpadLimit).In("Step 6: Reduction"),
        StepT(1072, "Hold Time (s)", 0, 0.05, 1).In("Step 1: Start"),
        StepT(1075, "Scan Time (s)", 1, 0.15, 1).In("Step 2: Forward Scan"),
        StepT(1081, "Scan Time (s)", 2, 0.15, 1).In("Step 3: Reverse Scan"),
        StepT(1085, "Hold Time (s)", 3, 0.05, 1).In("Step 4: Hold"),
        StepT(1089, "Oxd Time (s)", 4, 0.05, 1).In("Step 5: Oxidation"),
        StepT(1093, "Red Time (s)", 5, 0.05, 1).In("Step 6: Reduction"),
        Sensitivity("Sensitivity (A/V)"),
        QuietTime(),
        ScalesDuringRun(),
    }));
    // clang-format on
}

} // namespace paramdlg
