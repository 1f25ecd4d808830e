/*
 * Builds the dialogs for circuit elements from data and runs them on copies. Each row of the
 * element lists describes one dialog; ElementTable turns a row into a control table over an
 * SElementEdit, and RunElement picks the row by element type, fills the edit model from the record
 * and writes it back when the dialog is accepted. The simulation parameters have a fixed table of
 * their own. InstallQtCircuitDialogs registers both with CircuitDialogs, while FitBoundDialogTable
 * only hands out a table and opens nothing.
 */
#include "sim/ui/CircuitDialogsUi.h"

#include "platform/ui/CTableDialog.h"
#include "sim/CircuitElements.h"

#include <QApplication>
#include <cstring>

using vnk::ui::Control;
using vnk::ui::DialogTable;

namespace {

using P = Control<SImpSimParams>;
// clang-format off
const DialogTable<SImpSimParams> kParamDlg411{
    411,
    "Impedance Simulation Param",
    {
        P::Float(349, "&High Freq (Hz) ........................", &SImpSimParams::fHighFreq, 1e-5, 1e8),
        P::Float(350, "&Low Freq (Hz) ..........................", &SImpSimParams::fLowFreq, 1e-5, 1e8),
        P::Int(353, "&Point per Decade Freq ........", &SImpSimParams::nPointsPerDecade, 2, 200),
    }};
// clang-format on

// One element dialog: its value edits and fix boxes by parameter, in exchange order.
struct SValueEdit {
    int id;
    // Index from 0 to 2 into the element's parameters, independent of the edit's position:
    // Gerischer shows k first although it is parameter 1 and Y0 is parameter 0.
    int param;
    const char* label;
    double lo, hi;
};
struct SFixBox {
    int id;
    // The parameter this box fixes, numbered as in SValueEdit; boxes and values are matched by it
    // and not by their order.
    int param;
    const char* label;
};
struct SElementDialog {
    // RunElement's search key. The fitting rows may share CET_NONE, since they are found by
    // templateId.
    int32_t type;
    int templateId;
    const char* caption;
    int nameChars;
    std::vector<SValueEdit> values;
    std::vector<SFixBox> fixes;
};

const char* const kY0Half = "Y0(Siemens.sec^(1/2))";
// clang-format off
const std::vector<SElementDialog> kElementDialogs = {
    {circuit::CET_RESISTOR, 392, "Resistor", 9, {{350, 0, "&Value (ohm) .......", -1e12, 1e12}}, {{1462, 0, "Fixed"}}},
    {circuit::CET_CAPACITOR, 393, "Capacitor", 9, {{350, 0, "&Value (Farad) ...", 1e-12, 1.0}}, {{1462, 0, "Fixed"}}},
    {circuit::CET_INDUCTOR, 394, "Inductor", 9, {{350, 0, "&Value (Henry) ...", 1e-12, 1.0}}, {{1462, 0, "Fixed"}}},
    {circuit::CET_WARBURG, 395, "Warburg", 9, {{350, 0, kY0Half, 1e-6, 1.0}}, {{1462, 0, "Fixed"}}},
    {circuit::CET_CPE, 396, "Constant Phase Component", 9,
     {{353, 0, "&Yo (Siemens.sec^n) ........", 1e-12, 1000}, {350, 1, "n &Value ...............", 0, 1}},
     {{1462, 0, "Fixed"}, {1463, 1, "Fixed"}}},
    {circuit::CET_COLE_COLE, 766, "Cole-Cole", 11,
     {{350, 0, "&R(ohm) ", 0.001, 1e12}, {353, 1, "&Alpha", 0, 1}, {354, 2, "&Tau", 1e-4, 10}},
     {{1462, 0, "Fixed"}, {1551, 1, "Fixed"}, {1463, 2, "Fixed"}}},
    {circuit::CET_COLE_DAVIDSON, 767, "Cole-Davidson", 11,
     {{350, 0, "&R(ohm) ", 0.001, 1e12}, {353, 1, "&Alpha", 0, 1}, {354, 2, "&Tau", 1e-4, 10}},
     {{1462, 0, "Fixed"}, {1551, 1, "Fixed"}, {1463, 2, "Fixed"}}},
    {circuit::CET_OPEN_FLD, 398, "Open Finite Length Diffusion", 11,
     {{350, 0, kY0Half, 1e-12, 1e12}, {353, 1, "delta/sqrt(D) (sec^(1/2))", 1e-6, 1000}},
     {{1462, 0, "Fixed"}, {1551, 1, "Fixed"}}},
    {circuit::CET_FLD, 397, "Finite Length Diffusion", 11,
     {{353, 0, kY0Half, 1e-12, 1e12}, {350, 1, "delta/sqrt(D) (sec^(1/2))", 1e-6, 1000}},
     {{1462, 0, "Fixed"}, {1463, 1, "Fixed"}}},
    {circuit::CET_GERISCHER, 792, "Gerischer Impedance", 11,
     {{350, 1, "k &Value ...............", 1e-12, 1e12}, {353, 0, kY0Half, 1e-12, 1e12}},
     {{1462, 0, "Fixed"}, {1463, 1, "Fixed"}}},
};
// clang-format on

// The fitting-bound dialogs: a name, then an initial value and its two bounds (value 0, 1
// and 2 of the model), in exchange order. The program carries them, but no command of it
// opens one.
const std::vector<SValueEdit> kYoBounds = {{350, 0, "Yo &Initial", 1e-12, 1000},
                                           {353, 1, "Yo Mi&nimum", 1e-12, 1000},
                                           {354, 2, "Yo Ma&ximum", 1e-12, 1000}};
// clang-format off
const std::vector<SElementDialog> kFitBoundDialogs = {
    {circuit::CET_RESISTOR, 399, "Resistor Fitting", 9,
     {{350, 0, "R &Initial", 0.001, 1e12}, {353, 1, "R Mi&nimum", -1e12, 1e12}, {354, 2, "R Ma&ximum", 0.001, 1e12}},
     {}},
    {circuit::CET_CAPACITOR, 400, "Capacitor Fitting", 9,
     {{353, 1, "C Mi&nimum", 1e-12, 1.0}, {354, 2, "C Ma&ximum", 1e-12, 1.0}, {350, 0, "C &Initial", 1e-12, 1.0}},
     {}},
    {circuit::CET_INDUCTOR, 401, "Inductor Fitting", 9,
     {{353, 1, "L Mi&nimum", 1e-12, 1000}, {354, 2, "L Ma&ximum", 1e-12, 1000}, {350, 0, "L &Initial", 1e-12, 1000}},
     {}},
    {circuit::CET_CPE, 402, "Conatant Phase Element Fitting", 9, kYoBounds, {}},
    {circuit::CET_NONE, 404, "Thin Layer Cell Parameter Fitting", 9, kYoBounds, {}},
    {circuit::CET_NONE, 405, "Constant Thickness Diffusion Layer Fitting", 9, kYoBounds, {}},
};
// clang-format on

DialogTable<SElementEdit> ElementTable(const SElementDialog& d)
{
    using E = Control<SElementEdit>;
    // The order of the controls follows the row: name, values, then fix boxes; a row with empty
    // fixes gets none.
    DialogTable<SElementEdit> t{d.templateId, d.caption, {}};
    t.controls.push_back(E::Text(349, "&Name", &SElementEdit::name, d.nameChars));
    for (const SValueEdit& v : d.values)
        t.controls.push_back(E::Float(
            v.id, v.label, vnk::ui::Elem(&SElementEdit::value, size_t(v.param)), v.lo, v.hi));
    for (const SFixBox& f : d.fixes)
        t.controls.push_back(
            E::Check(f.id, f.label, vnk::ui::Elem(&SElementEdit::fixed, size_t(f.param))));
    return t;
}

bool RunElement(circuit::CircuitElementRecord& e)
{
    for (const SElementDialog& d : kElementDialogs) {
        if (d.type != e.nType) continue;
        SElementEdit m;
        // strnlen stops at the end of the array, so a name that fills szName without a terminator
        // is still read within bounds.
        m.name.assign(e.szName, strnlen(e.szName, sizeof e.szName));
        // All three parameters make the round trip, including those the dialog has no edit for, so
        // that a resistor's parameters 1 and 2 are not lost when the record is written back.
        for (int k = 0; k < 3; ++k) {
            m.value[k] = e.fParam[k];
            m.fixed[k] = e.bFixed[k] ? 1 : 0;
        }
        const DialogTable<SElementEdit> table = ElementTable(d);
        vnk::ui::CTableDialog dlg(table, m, QApplication::activeWindow());
        if (dlg.DoModal() != 1) return false;
        // Clearing first and copying at most one byte less than the array holds leaves szName
        // terminated and without remains of a longer old name; a name that is too long is cut.
        std::memset(e.szName, 0, sizeof e.szName);
        std::strncpy(e.szName, m.name.c_str(), sizeof e.szName - 1);
        for (int k = 0; k < 3; ++k) {
            e.fParam[k] = m.value[k];
            e.bFixed[k] = m.fixed[k] ? 1 : 0;
        }
        return true;
    }
    // A type without a row ends here, with no dialog shown and the record unchanged.
    return false;
}

} // namespace

// Looks up by template id, as 404 and 405 have the same element type. When no row matches, table
// is left untouched.
bool FitBoundDialogTable(int templateId, DialogTable<SElementEdit>& table)
{
    for (const SElementDialog& d : kFitBoundDialogs)
        if (d.templateId == templateId) {
            table = ElementTable(d);
            return true;
        }
    return false;
}

void InstallQtCircuitDialogs()
{
    CircuitDialogs::Install(
        [](SImpSimParams& p) {
            // As in RunElement, the caller's values change only when the dialog returns 1, and the
            // result tells the caller whether they did.
            SImpSimParams work = p;
            vnk::ui::CTableDialog dlg(kParamDlg411, work, QApplication::activeWindow());
            if (dlg.DoModal() != 1) return false;
            p = work;
            return true;
        },
        RunElement);
}
