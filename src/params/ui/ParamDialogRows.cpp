#include "params/ui/ParamDialogRows.h"

#include <cstdio>

namespace paramrows {

const std::vector<std::string> kSensitivityList = {
    "1.e-001", "1.e-002", "1.e-003", "1.e-004", "1.e-005", "1.e-006",
    "1.e-007", "1.e-008", "1.e-009", "1.e-010", "1.e-011", "1.e-012",
};
const char* const kElectrode2 = "Electrode 2";

namespace {

// Steps 1 to 6 edit the step block, steps 7 to 12 the sweep blocks of the sweep-step
// technique; the potential (or current) controls come first, then the times.
struct StepIds {
    int level, time;
};
const StepIds kStepIds[12] = {
    {1076, 1072}, {1077, 1075}, {1080, 1081}, {1084, 1085}, {1088, 1089}, {1092, 1093},
    {1094, 1096}, {1097, 1098}, {1099, 1100}, {1101, 1102}, {1103, 1104}, {1105, 1106},
};

std::string StepBox(int k) { return "Step " + std::to_string(k + 1); }

R StepLevel(int k, const char* label, double limit, const char* unit)
{
    const auto member =
        k < 6 ? Elem(&P::m_fStepE, std::size_t(k)) : Elem(&P::m_fSweepInitE, std::size_t(k - 6));
    return R::Float(kStepIds[k].level, label, member, -limit, limit).Unit(unit).In(StepBox(k));
}

R StepTime(int k)
{
    const auto member = k < 6 ? Elem(&P::m_fStepTime, std::size_t(k))
                              : Elem(&P::m_fSweepFinalE, std::size_t(k - 6));
    // A first step of no time would be no step.
    return R::Float(kStepIds[k].time, "Step Time (s)", member, k == 0 ? 0.001 : 0, 10000)
        .Unit("s")
        .In(StepBox(k));
}

int32_t E2Mode(const P& p)
{
    int32_t mode = 0;
    if (p.m_bE2On) mode = 1;
    if (p.m_bE2Scan) mode = 2;
    if (p.m_bE2DiffScan) mode = 3;
    return mode;
}

void SetE2Mode(P& p, int mode)
{
    p.m_bE2On = mode == 1;
    p.m_bE2Scan = mode == 2;
    p.m_bE2DiffScan = mode == 3;
}

} // namespace

R E2ModeRadio()
{
    return R::Radio(201, "", vnk::ui::Derived<P>([](const P& p) { return double(E2Mode(p)); }),
                    {"Off", "Constant E", "Scan", "Diff Scan"})
        .In(kElectrode2)
        .OnChange(SetE2Mode);
}

std::vector<R> E2CheckGroup()
{
    return {
        R::Check(521, "On", &P::m_bE2On).In(kElectrode2),
        R::Check(538, "Scan", &P::m_bE2Scan).In(kElectrode2),
        E2Potential().EnabledIf(538, 0),
        E2Sensitivity(),
    };
}

std::vector<R> StepTableLevels(const char* label, double limit, const char* unit)
{
    std::vector<R> rows;
    for (int k = 0; k < 12; ++k) rows.push_back(StepLevel(k, label, limit, unit));
    return rows;
}

std::vector<R> StepTableTimes()
{
    std::vector<R> rows;
    for (int k = 0; k < 12; ++k) rows.push_back(StepTime(k));
    return rows;
}

Table MakeTable(int templateId, const char* caption, std::vector<R> rows,
                const std::vector<R>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return Table{templateId, caption, std::move(rows)};
}

} // namespace paramrows
