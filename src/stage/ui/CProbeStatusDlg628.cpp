/*
 * Shows both stages from shared values through one table of control ids per axis. Rows builds the
 * controls from these id tables, UpdateDisplay writes the read-outs through them, and
 * OnControlChanged matches the Zero buttons against them. The timer and the Zero buttons both end
 * in UpdateDisplay, so the text follows the shared values and nothing is cached in the panel. Both
 * ways of closing go through Close.
 */
#include "stage/ui/CProbeStatusDlg628.h"

#include "stage/StageGlobals.h"
#include "stage/ui/ProbeStatusReadouts.h"

#include <QWidget>

#include <cstdio>

namespace {

using vnk::stage::SNoValues;
using R = vnk::stage::StatusRow;

constexpr const char* kPiezoGroup = "Piezo Stage Position";
constexpr const char* kStepperGroup = "Stepper Motor Position";

struct AxisRow {
    int abs, rel, zero;
};
// Index 0 to 2 is X, Y, Z in both tables. The read-out ids appear again in OnInitDialog's
// read-only list and the Zero ids in the class's enum, so a changed id must be changed there too.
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
    vnk::stage::AddCurrentRows(rows);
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

} // namespace

CProbeStatusDlg628::CProbeStatusDlg628()
    : CTableDialog(StatusTable(), vnk::stage::NoValues(), nullptr)
{
    setModal(false);
}

void CProbeStatusDlg628::OnInitDialog()
{
    // A read-out panel: no OK or Cancel, every value read-only.
    vnk::stage::MakeReadOnly(*this,
                             {1009, 1010, 355, 356, 357, 358, 1004, 1005, 351, 352, 353, 354});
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
        // Piezo accessors take the axis from 0 and stepper accessors from 1.
        show(kPiezoRows[a].abs, PiezoPosition(a), "%.3f");
        show(kPiezoRows[a].rel, PiezoPosition(a) - PiezoZero(a), "%.3f");
        show(kStepperRows[a].abs, StepperPosition(a + 1), "%.1f");
        // Stepper Z grows downward: its relative read-out counts upward.
        const double rel = a == 2 ? StepperZero(3) - StepperPosition(3)
                                  : StepperPosition(a + 1) - StepperZero(a + 1);
        // With a zero of 5000 and a position of 4900, Z shows 100.0 where X or Y would show
        // -100.0.
        show(kStepperRows[a].rel, rel, "%.1f");
    }
    vnk::stage::ShowProbeCurrents(*this);
}

void CProbeStatusDlg628::OnControlChanged(int id)
{
    for (int a = 0; a < 3; ++a) {
        // Copies the present shared value, not the displayed text, so rounding to the shown
        // decimals does not enter the zero.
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
    // The timer stops first, so no tick refreshes a panel that is only waiting for its deferred
    // deletion.
    KillTimer(kTimerId);
    hide();
    deleteLater();
}
