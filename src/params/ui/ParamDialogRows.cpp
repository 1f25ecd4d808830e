#include "params/ui/ParamDialogRows.h"

namespace paramrows {

const std::vector<std::string> kSensitivityList = {
    "1.e-001", "1.e-002", "1.e-003", "1.e-004", "1.e-005", "1.e-006",
    "1.e-007", "1.e-008", "1.e-009", "1.e-010", "1.e-011", "1.e-012",
};
const char* const kElectrode2 = "Electrode 2";

namespace {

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

Table MakeTable(int templateId, const char* caption, std::vector<R> rows,
                const std::vector<R>& more)
{
    rows.insert(rows.end(), more.begin(), more.end());
    return Table{templateId, caption, std::move(rows)};
}

} // namespace paramrows
