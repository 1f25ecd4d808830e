/*
 * Fills a modeless window with positions that a timer recomputes. Each UpdateDisplay first runs
 * ComputePositions, which fills the two member arrays, and then formats those arrays, so they hold
 * the numbers on screen. A Zero button writes the shared stepper zero from the same array.
 * OnInitDialog starts the timer; OnOK stops it and schedules the object's deletion, so the panel
 * has to be created with new.
 */
#include "stage/ui/CProbeStatusDlg297.h"

#include "settings/SecmGlobals.h"
#include "stage/InchwormMotion.h"
#include "stage/StageGlobals.h"
#include "stage/ui/ProbeStatusReadouts.h"

#include <cstdio>
#include <string>

namespace {

using R = vnk::stage::StatusRow;

const vnk::ui::DialogTable<vnk::stage::SNoValues>& StatusTable()
{
    static vnk::ui::DialogTable<vnk::stage::SNoValues> table = [] {
        std::vector<R> rows;
        const char* axes[3] = {"X", "Y", "Z"};
        for (int a = 0; a < 3; ++a) {
            const std::string n = axes[a];
            rows.push_back(R::Text(CProbeStatusDlg297::kAbsIds[a], n + ": Absolute (um)", nullptr));
            rows.push_back(R::Text(CProbeStatusDlg297::kRelIds[a], n + ": Relative (um)", nullptr));
            rows.push_back(R::Button(CProbeStatusDlg297::kZeroIds[a], "Zero"));
        }
        vnk::stage::AddCurrentRows(rows);
        vnk::ui::DialogTable<vnk::stage::SNoValues> t{297, "Probe Status", rows};
        t.hasHelp = false;
        return t;
    }();
    return table;
}

// Holds 19 characters, which is 14 integer digits with the point and four decimals; a longer
// number is cut short, not written past the buffer.
std::string Fixed4(double v)
{
    char text[20];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

} // namespace

const int CProbeStatusDlg297::kAbsIds[3] = {1004, 351, 353};
const int CProbeStatusDlg297::kRelIds[3] = {1005, 352, 354};
const int CProbeStatusDlg297::kZeroIds[3] = {1001, 1002, 1003};

CProbeStatusDlg297::CProbeStatusDlg297()
    : CTableDialog(StatusTable(), vnk::stage::NoValues(), nullptr)
{
    setModal(false);
}

void CProbeStatusDlg297::OnInitDialog()
{
    vnk::stage::MakeReadOnly(
        *this, {kAbsIds[0], kAbsIds[1], kAbsIds[2], kRelIds[0], kRelIds[1], kRelIds[2]});
    UpdateDisplay();
    SetTimer(kTimerId, kPeriodMs);
}

void CProbeStatusDlg297::OnTimer(int) { UpdateDisplay(); }

void CProbeStatusDlg297::ComputePositions()
{
    // The inchworm panel's own position rule: counters, clicks and the calibration distances.
    for (int a = 0; a < 3; ++a) {
        // The inchworm arrays count axes from 0, while StepperZero counts from 1, hence a + 1 on
        // the next line.
        m_afPosition[a] = vnk::stage::InchwormPosition(a, g_afPiezoRange[a], g_afInchwormClicks[a]);
        m_afRelative[a] = float(double(m_afPosition[a]) - StepperZero(a + 1));
    }
}

void CProbeStatusDlg297::UpdateDisplay()
{
    ComputePositions();
    for (int a = 0; a < 3; ++a) {
        SetItemText(kAbsIds[a], Fixed4(m_afPosition[a]));
        SetItemText(kRelIds[a], Fixed4(m_afRelative[a]));
    }
    vnk::stage::ShowProbeCurrents(*this);
}

void CProbeStatusDlg297::OnControlChanged(int id)
{
    for (int a = 0; a < 3; ++a) {
        if (id != kZeroIds[a]) continue;
        // Takes the position of the last tick, the one on screen, without computing a new one, so
        // the relative read-out becomes 0.0000 at once.
        StepperZero(a + 1) = m_afPosition[a];
        m_afRelative[a] = float(double(m_afPosition[a]) - StepperZero(a + 1));
        SetItemText(kRelIds[a], Fixed4(m_afRelative[a]));
    }
}

bool CProbeStatusDlg297::OnOK()
{
    KillTimer(kTimerId);
    hide();
    // Deletion waits for the event loop, so the handler that led here can still return through
    // this object.
    deleteLater();
    return true;
}

void CProbeStatusDlg297::OnCancel() { OnOK(); }

CProbeStatusDlg297* ShowInchwormStatusPanel()
{
    auto* panel = new CProbeStatusDlg297;
    panel->setObjectName("InchwormStatusPanel");
    panel->InitDialog();
    panel->show();
    return panel;
}
