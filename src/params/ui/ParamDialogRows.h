#pragma once
// Rows that many technique dialogs share: the same id, label and member wherever they appear.
// Ranges that differ between dialogs are arguments.
#include "params/CTechParams.h"
#include "platform/ui/DialogTable.h"

#include <string>
#include <vector>

namespace paramrows {

using P = CTechParams;
using R = vnk::ui::Control<CTechParams>;
using Table = vnk::ui::DialogTable<CTechParams>;
using vnk::ui::Elem;
using vnk::ui::Trunc;

extern const std::vector<std::string> kSensitivityList; // "1.e-001" .. "1.e-012"
extern const char* const kElectrode2;                   // group "Electrode 2"

inline R InitE() { return R::Float(134, "&Init E (V)", &P::m_fInitE, -10, 10).Unit("V"); }
inline R FinalE(const char* label = "&Final E (V)")
{
    return R::Float(135, label, &P::m_fFinalE, -10, 10).Unit("V");
}
inline R HighE() { return R::Float(149, "&High E (V)", &P::m_fHighE, -10, 10).Unit("V"); }
inline R LowE() { return R::Float(150, "&Low E (V)", &P::m_fLowE, -10, 10).Unit("V"); }
inline R QuietTime()
{
    return R::Float(139, "&Quiet Time (sec)", &P::m_fQuietTime, 0, 100000).Unit("s");
}
inline R ScanRate(double lo, double hi)
{
    return R::Float(137, "Scan &Rate (V/s)", &P::m_fScanRate, lo, hi).Unit("V/s");
}
inline R SampleInterval(double lo, double hi)
{
    return R::Float(138, "Sa&mple Interval (V)", &P::m_fSampleInterval, lo, hi).Unit("V");
}
inline R Segments(const char* label, int32_t hi)
{
    return R::Int(128, label, Trunc(&P::m_fSegments), 1, hi);
}
inline R IncrE() { return R::Float(153, "Incr &E (V)", &P::m_fIncrE, 0.001, 0.05).Unit("V"); }
inline R Sensitivity(const char* label = "&Sensitivity (A/V)")
{
    return R::List(321, label, &P::m_nSensIndex, kSensitivityList).Unit("A/V");
}
// The second channel's list, in a group of the dialog's own naming.
inline R Sensitivity2(const char* label, const char* group)
{
    return R::List(510, label, &P::m_nSensIndex2, kSensitivityList).Unit("A/V").In(group);
}
// "1", "2", "3": the number of scales, shown as its position (the count less one).
inline R ScalesDuringRun()
{
    return R::List(377, "Scales &during Run", vnk::ui::Shifted(&P::m_nScalesDuringRun, -1),
                   {"1", "2", "3"});
}
// An element of a float array as an edit.
template <std::size_t N>
R ElemEdit(int id, const char* label, float (P::*array)[N], std::size_t i, double lo, double hi)
{
    return R::Float(id, label, Elem(array, i), lo, hi);
}
inline R AutoSens(const char* text) { return R::Check(523, text, &P::m_bAutoSens); }
inline R AuxRecording(const char* text) { return R::Check(1062, text, &P::m_bAuxRecording); }
inline R SwapElectrodes()
{
    return R::Check(1063, "Swap Electrode 1 and 2 if Scan Rate is <= 25 V/s ",
                    &P::m_bSwapElectrodes);
}
inline R OcpAsCenter()
{
    return R::Check(1114, "&Open Circuit Potential as the Center Potential", &P::m_bOcpAsCenter);
}

// ---- Electrode 2 group ----
// Potential edit; each dialog adds the rule that enables it.
inline R E2Potential()
{
    return R::Float(522, "Potential (V)", Elem(&P::m_fStepE, 1), -10, 10).Unit("V").In(kElectrode2);
}
inline R E2Sensitivity()
{
    return R::List(510, "Sensitivity (A/V)", &P::m_nSensIndex2, kSensitivityList)
        .Unit("A/V")
        .In(kElectrode2);
}
// "Off", "Constant E", "Scan", "Diff Scan" (201..204): shown from the three electrode-2 flags
// (the last set one wins); a click leaves exactly the clicked mode's flag set; the position
// itself is not stored. The potential edit is enabled in "Constant E" only.
R E2ModeRadio();
inline R E2PotentialForMode() { return E2Potential().EnabledIf(201, 1); }
inline R E2DiffE(double lo, double hi)
{
    return R::Float(1257, "Differential E (V)", &P::m_fDiffE, lo, hi)
        .Unit("V")
        .In(kElectrode2)
        .EnabledIf(201, 3);
}
// "On" (521) and "Scan" (538) check boxes, the potential edit (following "Scan" only) and the
// electrode-2 sensitivity list, in this exchange order.
std::vector<R> E2CheckGroup();

// The twelve-step table of the multi-step dialogs: steps 1 to 6 edit the step block, steps 7
// to 12 the sweep blocks of the sweep-step technique. The levels (potentials or currents)
// within +-limit; the first step's time from 0.001 s, the others' from 0.
std::vector<R> StepTableLevels(const char* label, double limit, const char* unit);
std::vector<R> StepTableTimes();

// A table of the rows, followed by further rows.
Table MakeTable(int templateId, const char* caption, std::vector<R> rows,
                const std::vector<R>& more = {});

} // namespace paramrows
