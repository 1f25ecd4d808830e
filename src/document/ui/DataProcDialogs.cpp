/*
 * Describes the data-processing dialogs as control tables and runs them modally over value structs
 * that belong to the caller. The methods pass a table and a struct to the Run template, which
 * edits a copy and writes it back on OK, so Cancel drops the edits. Tables that never vary are
 * function-local statics, built on first use and shared by later calls; the point-modify table
 * depends on the technique and is built per call. Baseline fitting, point removing and Fourier
 * also adjust the caller's struct before the dialog opens, and that adjustment stays after Cancel.
 */
#include "document/ui/DataProcDialogs.h"

#include "platform/ui/CTableDialog.h"
#include "technique/TechniqueId.h"

#include <QApplication>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::ui::Control;
using vnk::ui::DialogTable;
using vnk::ui::Member;

// Caption shared by the override boxes. The baseline fitting table has no such box: there the
// m_nAction radio picks what replaces the original data.
const char* const kOverride = "&Override Present Data";

// A table dialog with the few handlers the DataProc dialogs need: controls reloaded after
// each click (rules that change other controls), buttons that close the dialog as OK after
// setting a flag, and a start-up hook.
class CDataProcDlg : public vnk::ui::CTableDialog {
public:
    template <class M>
    CDataProcDlg(const DialogTable<M>& table, M& model)
        : CTableDialog(table, model, QApplication::activeWindow())
    {
    }
    // Redraws the controls from the model after a change. Needed where the stored value may differ
    // from the clicked one, as with the Fourier X scale.
    bool m_bReload = false;
    // Runs when the window is initialised, for work that needs the control widgets, such as
    // disabling one. A setup function passed to Run comes too early for that, as it is called
    // before DoModal.
    std::function<void(CDataProcDlg&)> m_init;
    std::function<bool(int)> m_button; // true when the id was a button it handled

protected:
    void OnInitDialog() override
    {
        if (m_init) m_init(*this);
    }
    void OnControlChanged(int id) override
    {
        // A button taken by m_button ends here, so no reload follows a click that may already have
        // closed the dialog.
        if (m_button && m_button(id)) return;
        if (m_bReload) UpdateData(false);
    }
};

// Edits a copy of values and returns the dialog's result; values changes only when that result is
// IDC_OK. The optional setup installs hooks before the dialog is shown. Callers that pass a lambda
// must name M explicitly, because a lambda gives the compiler nothing to deduce the std::function
// argument from.
template <class M>
int Run(const DialogTable<M>& table, M& values,
        const std::function<void(CDataProcDlg&, M&)>& setup = {})
{
    M work = values;
    CDataProcDlg dlg(table, work);
    // The setup gets the copy, not the caller's struct, so what its hooks write is also dropped on
    // Cancel. The hooks may keep references to dlg and work, since both live until Run returns.
    if (setup) setup(dlg, work);
    const int result = dlg.DoModal();
    if (result == vnk::ui::IDC_OK) values = work;
    return result;
}

// List position k of an odd window 5, 7, ... 49.
template <class M> Member<M> OddWindow(int32_t M::*p)
{
    // Window 7 gives (7 - 5) / 2 = position 1, and position 1 gives 2 * 1 + 5 = 7. The division is
    // an integer one, so an even 8 also shows as position 1 and becomes 7 if stored from there.
    Member<M> m;
    m.get = [p](const M& x) { return double((x.*p - 5) / 2); };
    m.set = [p](M& x, double v) { x.*p = 2 * int32_t(v) + 5; };
    return m;
}

std::vector<std::string> OddWindows()
{
    // 23 texts, "5" at position 0 to "49" at position 22. Start and step must match the formula in
    // OddWindow, or the list would show one window and store another.
    std::vector<std::string> e;
    for (int k = 5; k <= 49; k += 2) e.push_back(std::to_string(k));
    return e;
}

// ---- the tables ---------------------------------------------------------------------------

using SR = Control<SSmoothValues>;
// The table holds member pointers and no values, so one static instance serves any SSmoothValues.
// The radio takes one id per caption, 1000 and 1001, which is why the next control starts at 1002.
const DialogTable<SSmoothValues>& SmoothTable()
{
    // clang-format off
    static const DialogTable<SSmoothValues> t{245, "Smoothing", {
        SR::Radio(IDC_SMOOTH_METHOD, "", &SSmoothValues::m_nMethod,
                  {"Least &Square Smoothing", "Fourier &Transform Smoothing"}),
        SR::List(IDC_SMOOTH_POINTS, "&Least Square Point:", OddWindow(&SSmoothValues::m_nPoints),
                 OddWindows()),
        SR::Float(IDC_SMOOTH_CUTOFF, "&FT Cutoff (1/s or 1/V):", &SSmoothValues::m_fCutoff, 1e-5,
                  10000),
        SR::Check(IDC_SMOOTH_AFTER_RUN, "Smooth After &Run", &SSmoothValues::m_bSmoothAfterRun),
        SR::Check(IDC_SMOOTH_OVERRIDE, kOverride, &SSmoothValues::m_bOverride),
    }};
    // clang-format on
    return t;
}

using DR = Control<SDerivativeValues>;
const DialogTable<SDerivativeValues>& DerivativeTable()
{
    // Either list keeps the window above the order; the window list shows what that left.
    // clang-format off
    static const DialogTable<SDerivativeValues> t{147, "Derivative", {
        DR::List(IDC_DERIV_ORDER, "&Derivative Order:",
                 vnk::ui::Shifted(&SDerivativeValues::m_nOrder, -1),
                 {"1st Order Derivative", "2nd Order Derivative", "3rd Order Derivative",
                  "4th Order Derivative", "5th Order Derivative"})
            .OnChange([](SDerivativeValues& m, int v) {
                // Position 0 is order 1, the same shift as in the binding above. The order is
                // stored first because the window is then fitted to the new order, not the
                // previous one.
                m.m_nOrder = v + 1;
                m.m_nPoints = DerivativeWindowFor(m.m_nOrder, m.m_nPoints);
            })
            .Refresh({IDC_DERIV_POINTS}),
        DR::List(IDC_DERIV_POINTS, "&Least Square Point:", OddWindow(&SDerivativeValues::m_nPoints),
                 OddWindows())
            .OnChange([](SDerivativeValues& m, int v) {
                // Position 4 asks for window 2 * 4 + 5 = 13; DerivativeWindowFor has the last word
                // for the current order. The list refreshes itself so that it shows the stored
                // window and not the clicked one.
                m.m_nPoints = DerivativeWindowFor(m.m_nOrder, 2 * v + 5);
            })
            .Refresh({IDC_DERIV_POINTS}),
        DR::Check(IDC_DERIV_OVERRIDE, kOverride, &SDerivativeValues::m_bOverride),
    }};
    // clang-format on
    return t;
}

using OR = Control<SOverrideValues>;
const DialogTable<SOverrideValues>& IntegrationTable()
{
    static const DialogTable<SOverrideValues> t{
        158,
        "Integration",
        {
            OR::Check(IDC_INTEG_OVERRIDE, kOverride, &SOverrideValues::m_bOverride),
        }};
    return t;
}

const DialogTable<SOverrideValues>& BaselineCorrectionTable()
{
    // Uses the same struct as IntegrationTable. The text is bound to no member, so the override
    // flag is the one value this dialog gives back.
    static const DialogTable<SOverrideValues> t{
        135,
        "Baseline Correction",
        {
            OR::Static(IDC_BASECORR_HOW, "After OK, drag the baseline across the plot\n"
                                         "with the left mouse button: the line is\n"
                                         "subtracted when the button is released."),
            OR::Check(IDC_BASECORR_OVERRIDE, kOverride, &SOverrideValues::m_bOverride),
        }};
    return t;
}

using SeR = Control<SSemiValues>;
const DialogTable<SSemiValues>& SemiTable()
{
    static const DialogTable<SSemiValues> t{
        143,
        "Semi-derivative and Semi-integral",
        {
            SeR::Radio(IDC_SEMI_MODE, "", &SSemiValues::m_nMode,
                       {"Semi-&Derivative", "Semi-&Integral"})
                .In("Order Selection"),
            SeR::Check(IDC_SEMI_OVERRIDE, kOverride, &SSemiValues::m_bOverride),
        }};
    return t;
}

using IR = Control<SInterpolationValues>;
const DialogTable<SInterpolationValues>& InterpolationTable()
{
    Member<SInterpolationValues> density;
    // Counts the halvings down to 2: factor 8 goes 8, 4, 2 and gives position 2, "x8". A factor
    // below 4 gives position 0, and the limit of 5 keeps a factor above 64 on the last entry,
    // "x64".
    density.get = [](const SInterpolationValues& m) {
        int k = 0;
        for (int f = m.m_nFactor; f > 2 && k < 5; f /= 2) ++k;
        return double(k);
    };
    // The inverse for the listed factors: position 2 gives 2 << 2 = 8, position 5 gives 64.
    density.set = [](SInterpolationValues& m, double v) { m.m_nFactor = 2 << int(v); };
    // clang-format off
    static const DialogTable<SInterpolationValues> t{159, "Interpolation", {
        IR::List(IDC_INTERP_DENSITY, "&Data Insertion Density:", density,
                 {"x2", "x4", "x8", "x16", "x32", "x64"}),
        IR::Check(IDC_INTERP_OVERRIDE, kOverride, &SInterpolationValues::m_bOverride),
    }};
    // clang-format on
    return t;
}

using BR = Control<SBaselineFitValues>;
DialogTable<SBaselineFitValues> MakeBaselineFitTable()
{
    DialogTable<SBaselineFitValues> t{518, "Baseline Fitting & Subtraction", {}};
    const char* const group = "Two Sides of Peak Foot";
    // Ten edits form five From/To pairs: an even k is a From and the next odd k its To, so k = 2
    // and 3 are the second window. Ids and elements of m_afWindow run in step.
    for (int k = 0; k < 10; ++k)
        t.controls.push_back(BR::Float(IDC_BASE_WINDOW + k, k % 2 ? "To" : "From",
                                       vnk::ui::Elem(&SBaselineFitValues::m_afWindow, size_t(k)),
                                       -10, 10)
                                 .In(group));
    t.controls.push_back(
        BR::Int(IDC_BASE_ORDER, "Baseline Fitting Orders:", &SBaselineFitValues::m_nOrder, 1, 9));
    t.controls.push_back(BR::Radio(IDC_BASE_ALGORITHM, "", &SBaselineFitValues::m_nAlgorithm,
                                   {"Orthogonal L.S.", "Least Square"}));
    t.controls.push_back(BR::Radio(IDC_BASE_ACTION, "", &SBaselineFitValues::m_nAction,
                                   {"No Action", "Difference", "Baseline"})
                             .In("Save to Override Original Data"));
    // The view buttons are bound to no member. RunBaselineFit handles their ids and turns a click
    // into a flag plus OK.
    t.controls.push_back(BR::Button(IDC_BASE_VIEW_BASELINE, "View Baseline"));
    t.controls.push_back(BR::Button(IDC_BASE_VIEW_DIFFERENCE, "View Difference"));
    return t;
}

const DialogTable<SBaselineFitValues>& BaselineFitTable()
{
    static const auto t = MakeBaselineFitTable();
    return t;
}

using PR = Control<SPointRemovingValues>;
const DialogTable<SPointRemovingValues>& PointRemovingTable()
{
    // clang-format off
    static const DialogTable<SPointRemovingValues> t{228, "Data Point Removing", {
        PR::Int(IDC_REMOVE_BEGIN, "Remove &Beginning Points............",
                &SPointRemovingValues::m_nBegin, 0, 4096),
        PR::Int(IDC_REMOVE_END, "Remove &Ending Points.................",
                &SPointRemovingValues::m_nEnd, 0, 4096),
        PR::Check(IDC_REMOVE_OVERRIDE, kOverride, &SPointRemovingValues::m_bOverride),
    }};
    // clang-format on
    return t;
}

using MR = Control<SPointModifyValues>;
// Captions in the order of m_nSelection, which is the list position here. A technique not tested
// for gets the impedance pair.
std::vector<std::string> DataSets(int32_t t)
{
    if (t == TECH_SWV) return {"Difference", "Forward", "Reverse"};
    if (t == TECH_ACV || t == TECH_SHACV) return {"Absoulte", "In Phase", "Out-of-Phase"};
    if (t == TECH_BE) return {"Charge - time", "Current - time"};
    return {"Real Impedance", "Imag Impedance"};
}

DialogTable<SPointModifyValues> PointModifyTable(int32_t technique)
{
    // The dialog id decides the controls: 167 has a segment number, 166 a data set list, and other
    // ids just the override box. Both selectors share m_nSelection, counted from 1 as a segment
    // but from 0 as a list position.
    const int id = PointModifyDialogId(technique);
    DialogTable<SPointModifyValues> t{id, "Data Point Modifying", {}};
    // Before any segment was chosen the selection is 0: the dialog offers the first.
    if (id == 167)
        t.prepare = [](SPointModifyValues& v) { v.m_nSelection = std::max(1, v.m_nSelection); };
    if (id == 167)
        t.controls.push_back(
            MR::Int(IDC_MODIFY_SEGMENT, "Segment:", &SPointModifyValues::m_nSelection, 1, 32767));
    else if (id == 166)
        t.controls.push_back(MR::List(IDC_MODIFY_DATASET, "D&ata Set:",
                                      &SPointModifyValues::m_nSelection, DataSets(technique)));
    t.controls.push_back(
        MR::Check(IDC_MODIFY_OVERRIDE, kOverride, &SPointModifyValues::m_bOverride));
    return t;
}

using XR = Control<SMathValues>;
XR Constant(int id, const char* label, float SMathValues::*p)
{
    // Built through Make, as no range is given for these operands, unlike the Float controls of
    // the other tables.
    return XR::Make(id, vnk::ui::Kind::EditFloat, label, p);
}

// The two radios occupy ids 1110 to 1118 and 1119 to 1121, one per caption. Adding a caption would
// run into the id of the next control.
const DialogTable<SMathValues>& MathTable()
{
    // clang-format off
    static const DialogTable<SMathValues> t{165, "Math Operation", {
        XR::Radio(IDC_MATH_OPERATION, "", &SMathValues::m_nOperation,
                  {"&Addition", "&Subtraction", "&Multiplication", "Di&vision", "&Exponential",
                   "&Logarithm", "S&quare", "Square Roo&t", "&Reciprocal"})
            .In("Operation Selection"),
        XR::Radio(IDC_MATH_DATA, "", &SMathValues::m_nData,
                  {"&X Data Array", "&Y Data Array", "Y&2 Data Array"})
            .In("Data Selection"),
        Constant(IDC_MATH_ADD, "A&dd:", &SMathValues::m_fAdd),
        Constant(IDC_MATH_SUB, "Su&b:", &SMathValues::m_fSub),
        Constant(IDC_MATH_MUL, "M&ul:", &SMathValues::m_fMul),
        Constant(IDC_MATH_DIV, "D&iv:", &SMathValues::m_fDiv),
        XR::Check(IDC_MATH_OVERRIDE, kOverride, &SMathValues::m_bOverride),
    }};
    // clang-format on
    return t;
}

using FR = Control<SFourierValues>;
// These controls store their value in the model as soon as they are clicked, because RunFourier
// turns on the reload after each change. Without that, the reload would put the old value back on
// screen.
const DialogTable<SFourierValues>& FourierTable()
{
    // clang-format off
    static const DialogTable<SFourierValues> t{154, "Fourier Spectrum", {
        FR::Radio(IDC_FT_XSCALE, "", &SFourierValues::m_nXScale, {"&nth comp", "1/&sec (Hz)", "1 / &V"})
            .In("X Scale")
            .OnChange([](SFourierValues& m, int v) {
                // Stores what FourierClickedXScale returns for the technique, which need not be
                // the clicked position; the reload then moves the radio to the stored scale.
                m.m_nXScale = FourierClickedXScale(m.m_nTechnique, v);
            }),
        FR::Radio(IDC_FT_YSCALE, "", &SFourierValues::m_nYScale, {"&Linear", "Lo&garithmic"})
            .In("Y Scale")
            .OnChange([](SFourierValues& m, int v) { m.m_nYScale = v; }),
        FR::Radio(IDC_FT_YEXPR, "", &SFourierValues::m_nYExpression, {"Magnitude", "Real", "Imag"})
            .In("Y Expression")
            .OnChange([](SFourierValues& m, int v) { m.m_nYExpression = v; }),
        FR::Check(IDC_FT_OVERRIDE, kOverride, &SFourierValues::m_bOverride)
            .OnChange([](SFourierValues& m, int v) { m.m_bOverride = v; }),
    }};
    // clang-format on
    return t;
}

} // namespace

int CDataProcDialogsUi::RunSmooth(SSmoothValues& v) { return Run(SmoothTable(), v); }

int CDataProcDialogsUi::RunDerivative(SDerivativeValues& v) { return Run(DerivativeTable(), v); }

int CDataProcDialogsUi::RunIntegration(SOverrideValues& v) { return Run(IntegrationTable(), v); }

int CDataProcDialogsUi::RunSemi(SSemiValues& v) { return Run(SemiTable(), v); }

int CDataProcDialogsUi::RunInterpolation(SInterpolationValues& v)
{
    return Run(InterpolationTable(), v);
}

int CDataProcDialogsUi::RunBaselineFit(SBaselineFitValues& v)
{
    // Clears requests left from an earlier run, so a plain OK returns with both flags 0.
    v.m_bViewBaseline = v.m_bViewDifference = 0;
    return Run<SBaselineFitValues>(
        BaselineFitTable(), v, [](CDataProcDlg& d, SBaselineFitValues& m) {
            d.m_button = [&d, &m](int id) {
                if (id != IDC_BASE_VIEW_BASELINE && id != IDC_BASE_VIEW_DIFFERENCE) return false;
                // The flags go into the working copy before OnOK, and Run copies them out once the
                // dialog ends with OK. Comparing the id sets one and clears the other, so at most
                // one view is requested.
                m.m_bViewBaseline = id == IDC_BASE_VIEW_BASELINE;
                m.m_bViewDifference = id == IDC_BASE_VIEW_DIFFERENCE;
                // When OnOK refuses, the dialog stays open; the request is withdrawn so that a
                // later plain OK does not carry it.
                if (!d.OnOK()) m.m_bViewBaseline = m.m_bViewDifference = 0;
                return true;
            };
        });
}

int CDataProcDialogsUi::RunBaselineCorrection(SOverrideValues& v)
{
    return Run(BaselineCorrectionTable(), v);
}

int CDataProcDialogsUi::RunPointRemoving(SPointRemovingValues& v)
{
    v.m_nBegin = v.m_nEnd = 0; // the counts start at 0 each time
    return Run<SPointRemovingValues>(PointRemovingTable(), v,
                                     [](CDataProcDlg& d, SPointRemovingValues& m) {
                                         const bool cv = m.m_nTechnique == TECH_CV;
                                         // The flag is captured by value and applied at
                                         // initialisation, when the edit can be looked up. For CV
                                         // the beginning count cannot be edited and keeps the 0
                                         // set above.
                                         d.m_init = [cv](CDataProcDlg& dlg) {
                                             if (QWidget* w = dlg.Item(IDC_REMOVE_BEGIN))
                                                 w->setEnabled(!cv);
                                         };
                                     });
}

int CDataProcDialogsUi::RunPointModify(SPointModifyValues& v)
{
    // Built anew for each call, since two techniques can share dialog 166 and still need different
    // data set names. The local table lives until the dialog has closed.
    const DialogTable<SPointModifyValues> table = PointModifyTable(v.m_nTechnique);
    return Run(table, v);
}

int CDataProcDialogsUi::RunMath(SMathValues& v) { return Run(MathTable(), v); }

int CDataProcDialogsUi::RunFourier(SFourierValues& v)
{
    // Settles the opening scale for the technique in the caller's struct, before Run copies it.
    v.m_nXScale = FourierOpeningXScale(v.m_nTechnique, v.m_nXScale);
    return Run<SFourierValues>(FourierTable(), v,
                               [](CDataProcDlg& d, SFourierValues&) { d.m_bReload = true; });
}

void InstallDataProcDialogs()
{
    // Static because Install gets its address: the object must outlive this call. Calling again
    // passes the same object.
    static CDataProcDialogsUi dialogs;
    CDataProcDialogs::Install(&dialogs);
}
