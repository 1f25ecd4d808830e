#include "stage/ui/CProbeStatusDlg628.h"

#include "stage/StageGlobals.h"

#include <QWidget>

#include <cstdio>

namespace {

struct SNoValues {};
using R = vnk::ui::Control<SNoValues>;

constexpr const char* kPiezoGroup = "Piezo Stage Position";
constexpr const char* kStepperGroup = "Stepper Motor Position";

struct AxisRow {
    int abs, rel, zero;
};
const AxisRow kPiezoRows[3] = {{1009, 1010, 1011}, {355, 356, 1013}, {357, 358, 1014}};
const AxisRow kStepperRows[3] = {{1004, 1005, 1346}, {351, 352, 1347}, {353, 354, 1008}};
const char* const kAxes[3] = {"X", "Y", "Z"};

std::vector<R> Rows()
{
    std::vector<R> rows;
    auto axis = [&rows](const AxisRow& r, const char* name, const char* group) {
        const std::string n = name;
        rows.push_back(R::Text(r.abs, n + ": Absolute (um)", nullptr).In(group));
        rows.push_back(R::Text(r.rel, n + ": Relative (um)", nullptr).In(group));
        rows.push_back(R::Button(r.zero, "&Zero").In(group));
    };
    for (int a = 0; a < 3; ++a) axis(kPiezoRows[a], kAxes[a], kPiezoGroup);
    for (int a = 0; a < 3; ++a) axis(kStepperRows[a], kAxes[a], kStepperGroup);
    rows.push_back(R::Text(CProbeStatusDlg628::kProbeCurrent, "Probe i (A)", nullptr));
    rows.push_back(R::Text(CProbeStatusDlg628::kSubstrateCurrent, "Substr i (A)", nullptr));
    return rows;
}

const vnk::ui::DialogTable<SNoValues>& StatusTable()
{
    static vnk::ui::DialogTable<SNoValues> table = [] {
        vnk::ui::DialogTable<SNoValues> t{628, "Probe Status", Rows()};
        t.hasHelp = false;
        return t;
    }();
    return table;
}

SNoValues s_none;

} // namespace

CProbeStatusDlg628::CProbeStatusDlg628() : CTableDialog(StatusTable(), s_none, nullptr)
{
    setModal(false);
}

void CProbeStatusDlg628::OnInitDialog()
{
    // A read-out panel: no OK or Cancel, every value read-only.
    for (int id : {int(vnk::ui::IDC_OK), int(vnk::ui::IDC_CANCEL)})
        if (QWidget* w = Item(id)) w->hide();
    for (const AxisRow* rows : {kPiezoRows, kStepperRows})
        for (int a = 0; a < 3; ++a)
            for (int id : {rows[a].abs, rows[a].rel})
                if (QWidget* w = Item(id)) w->setEnabled(false);
    for (int id : {int(kProbeCurrent), int(kSubstrateCurrent)})
        if (QWidget* w = Item(id)) w->setEnabled(false);
    UpdateDisplay();
    SetTimer(kTimerId, kPeriodMs);
}

void CProbeStatusDlg628::OnTimer(int) { UpdateDisplay(); }

void CProbeStatusDlg628::UpdateDisplay()
{
    char text[20];
    auto show = [&](int id, double v, const char* format) {
        std::snprintf(text, sizeof text, format, v);
        SetItemText(id, text);
    };
    for (int a = 0; a < 3; ++a) {
        show(kPiezoRows[a].abs, PiezoPosition(a), "%.3f");
        show(kPiezoRows[a].rel, PiezoPosition(a) - PiezoZero(a), "%.3f");
        show(kStepperRows[a].abs, StepperPosition(a + 1), "%.1f");
        // Stepper Z grows downward: its relative read-out counts upward.
        const double rel = a == 2 ? StepperZero(3) - StepperPosition(3) : StepperPosition(a + 1) - StepperZero(a + 1);
        show(kStepperRows[a].rel, rel, "%.1f");
    }
    if (g_bShowProbeCurrent) show(kProbeCurrent, g_fProbeCurrent, "%.3e");
    else SetItemText(kProbeCurrent, "      ");
    if (g_bShowSubstrateCurrent) show(kSubstrateCurrent, g_fProbeCurrent2, "%.3e");
    else SetItemText(kSubstrateCurrent, "      ");
}

void CProbeStatusDlg628::OnControlChanged(int id)
{
    for (int a = 0; a < 3; ++a) {
        if (id == kPiezoRows[a].zero) PiezoZero(a) = PiezoPosition(a);
        if (id == kStepperRows[a].zero) StepperZero(a + 1) = StepperPosition(a + 1);
    }
    UpdateDisplay();
}

bool CProbeStatusDlg628::OnOK()
{
    Close();
    return true;
}

void CProbeStatusDlg628::OnCancel() { Close(); }

void CProbeStatusDlg628::Close()
{
    KillTimer(kTimerId);
    hide();
    deleteLater();
}
