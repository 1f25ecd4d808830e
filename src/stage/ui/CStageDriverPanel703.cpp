/*
 * Turns buttons, typed distances and jog bars into calls on the panel's own stage driver. A
 * typical action passes the busy test, reads the controls with UpdateData, copies the settings
 * with TakeSettings, raises the driver's busy flag and moves. UpdatePositionDisplay then ends the
 * action: besides refreshing the read-outs it clears the busy and stop flags. Code that wants to
 * stay busy after a refresh must therefore raise the flag again. Stepper accessors count axes from
 * 1, the panel's arrays from 0.
 */
#include "stage/ui/CStageDriverPanel703.h"

#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"

#include <QWidget>

#include <cstdio>
#include <string>

using vnk::stage::ShowStageError;

namespace {

using M = SStageDriverPanelValues;
using R = vnk::ui::Control<M>;
using vnk::ui::Elem;

constexpr const char* kPosGroup = "Stage Position";
constexpr const char* kStoreGroup = "Position Set and Relocate";
const int kAbs[3] = {1004, 351, 353}, kRel[3] = {1005, 352, 354}, kZero[3] = {1346, 1347, 1008};
// Stored read-outs take three consecutive ids per slot: slot p, axis a is 1471 + 3p + a. Z of the
// fourth slot is 1471 + 9 + 2 = 1482, just below the first Set button, so there is no room for a
// fifth slot.
constexpr int kStoreFirst = 1471;

std::vector<R> Rows()
{
    std::vector<R> rows = {
        R::Radio(201, "", &M::resetAxis, {"X", "Y", "Z", "All"}).In("Stage Home and Reset"),
        R::Button(CStageDriverPanel703::kReset, "&Reset").In("Stage Home and Reset"),
        R::Float(1464, "", &M::speed, 0.001, 3200)
            .UpTo([](const M& m) { return m.topSpeed; })
            .Unit("um/s")
            .In("Moving Speed (um/sec)"),
        R::Check(1470, "Max Speed", &M::maxSpeed).In("Moving Speed (um/sec)"),
    };
    const char* const axes[3] = {"X:", "Y:", "Z:"};
    for (int p = 0; p < 4; ++p) {
        const std::string row = "Position " + std::to_string(p + 1) + " ";
        for (int a = 0; a < 3; ++a)
            rows.push_back(
                R::Text(kStoreFirst + 3 * p + a, row + axes[a], nullptr).In(kStoreGroup));
        rows.push_back(R::Button(CStageDriverPanel703::kSetIds[p], "Set").In(kStoreGroup));
        rows.push_back(R::Button(CStageDriverPanel703::kGotoIds[p], "Goto").In(kStoreGroup));
    }
    for (int a = 0; a < 3; ++a) {
        rows.push_back(
            R::Text(kAbs[a], std::string("Absolute (um) ") + axes[a], nullptr).In(kPosGroup));
        rows.push_back(
            R::Text(kRel[a], std::string("Relative (um) ") + axes[a], nullptr).In(kPosGroup));
        rows.push_back(R::Button(kZero[a], "&Zero").In(kPosGroup));
        rows.push_back(R::Double(1019 + a, std::string("Relative Move (um) ") + axes[a],
                                 Elem(&M::travel, size_t(a)), -50000, 50000)
                           .Unit("um")
                           .In(kPosGroup));
        rows.push_back(R::Button(CStageDriverPanel703::kMoveX + a, "&Move").In(kPosGroup));
    }
    const char* const ends[3] = {"X: Left .. Right", "Y: Rear .. Front", "Z: Up .. Down"};
    for (int a = 0; a < 3; ++a)
        rows.push_back(R::Scroll(CStageDriverPanel703::kJogBarX + a, ends[a],
                                 Elem(&M::jogBar, size_t(a)), CStageDriverPanel703::kBarMin,
                                 CStageDriverPanel703::kBarMax,
                                 (CStageDriverPanel703::kBarMax - CStageDriverPanel703::kBarMin) /
                                     CStageDriverPanel703::kBarLineDivisor,
                                 0)
                           .In(kPosGroup));
    rows.push_back(R::Text(CStageDriverPanel703::kTimeLeft, "Time Left (sec):", nullptr));
    rows.push_back(R::Button(CStageDriverPanel703::kStop, "Stop"));
    return rows;
}

const vnk::ui::DialogTable<M>& Table()
{
    static const vnk::ui::DialogTable<M> table{703, "SECM Probe Control", Rows()};
    return table;
}

std::string Fixed3(double v)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

bool Ask(const char* text)
{
    return vnk::Prompt::MessageBox(text, "Warning", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) ==
           vnk::IDOK;
}

} // namespace

const int CStageDriverPanel703::kSetIds[4] = {1483, 1485, 1486, 1487};
const int CStageDriverPanel703::kGotoIds[4] = {1484, 1488, 1489, 1490};

CStageDriverPanel703::CStageDriverPanel703(QWidget* parent) : CTableDialog(Table(), m_v, parent)
{
    // Replaces the default top speed with the driver's, which the speed field's upper limit reads
    // through its UpTo function.
    m_v.topSpeed = m_driver.m_fMaxSpeed;
}

// Shows an error when it returns true, so it belongs only where the user has just asked for
// something that must wait.
bool CStageDriverPanel703::Busy()
{
    if (!m_driver.m_bBusy) return false;
    ShowStageError(22);
    return true;
}

// The driver keeps its own copies of these settings, so a changed speed or reset axis has no
// effect on it until this runs. Call it after UpdateData, or the driver gets the old values.
void CStageDriverPanel703::TakeSettings()
{
    m_driver.m_fSpeed = m_v.speed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    m_driver.m_nResetAxis = m_v.resetAxis;
}

void CStageDriverPanel703::UpdatePositionDisplay()
{
    for (int a = 0; a < 3; ++a) {
        SetItemText(kAbs[a], Fixed3(StepperPosition(a + 1)));
        SetItemText(kRel[a], Fixed3(StepperPosition(a + 1) - StepperZero(a + 1)));
    }
    for (int a = 0; a < 3; ++a) {
        const double along = StepperPosition(a + 1) / m_driver.m_fTravelLimit * kBarMax;
        // The bar shows the share of the travel, cut to a whole number: 12500 um of a 50000 um
        // limit gives 6250. Setting the remembered bar to the same number keeps OnHScroll from
        // taking this refresh for a jog.
        m_v.jogBar[a] = m_anLastJogBar[a] = int32_t(along);
        SetItemValue(kJogBarX + a, m_v.jogBar[a]);
    }
    for (int p = 0; p < 4; ++p) {
        SetItemText(kStoreFirst + 3 * p, Fixed3(m_adStoredX[p]));
        SetItemText(kStoreFirst + 3 * p + 1, Fixed3(m_adStoredY[p]));
        SetItemText(kStoreFirst + 3 * p + 2, Fixed3(m_adStoredZ[p]));
    }
    // Each caller has finished its move or reset by now; MoveStepperTo, which may have more axes
    // to go, raises the busy flag again.
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}

bool CStageDriverPanel703::ReadAxis(int axis)
{
    m_driver.ReadStepperPosition(axis);
    return m_driver.m_bLinked && m_driver.m_bMotorOk;
}

void CStageDriverPanel703::OnInitDialog()
{
    vnk::Sleep(10);
    for (int axis = 1; axis <= 3; ++axis) {
        if (axis > 1) vnk::Sleep(10);
        // After a failed read the remaining axes are not asked, and their shared positions stay as
        // they were.
        if (!ReadAxis(axis)) break;
    }
    for (int a = 0; a < 3; ++a) SetItemText(1019 + a, Fixed3(m_v.travel[a]));
    SetItemText(kTimeLeft, "0");
    UpdatePositionDisplay();
    bool valid = true;
    for (int axis = 1; axis <= 3; ++axis)
        if (StepperPosition(axis) > m_driver.m_fTravelLimit) valid = false;
    // Set before the question, so declining the reset leaves the stage marked as not reset.
    g_bStepperReset = valid ? 1 : 0;
    if (!valid && Ask("Stage needs reset. Do you want to proceed?")) OnReset();
}

void CStageDriverPanel703::OnControlChanged(int id)
{
    // Stop is handled ahead of the busy tests because it is meant for a running move. It only
    // raises a request flag, and does nothing when the driver is idle.
    if (id == kStop) {
        if (m_driver.m_bBusy) m_driver.m_bStopRequest = 1;
        return;
    }
    if (id >= kJogBarX && id <= kJogBarX + 2) {
        OnHScroll();
        return;
    }
    if (id >= kMoveX && id <= kMoveX + 2) {
        if (!Busy()) OnMove(id - kMoveX + 1);
        return;
    }
    for (int a = 0; a < 3; ++a)
        if (id == kZero[a]) {
            if (Busy()) return;
            StepperZero(a + 1) = StepperPosition(a + 1);
            UpdatePositionDisplay();
            return;
        }
    if (id == kReset) {
        if (!Busy() && UpdateData(true)) OnReset();
        return;
    }
    for (int p = 0; p < 4; ++p) {
        // The id is compared first because Busy shows a message; the other way round, unrelated
        // controls would raise it on each pass.
        if (id == kSetIds[p] && !Busy()) OnSet(p);
        if (id == kGotoIds[p] && !Busy()) OnGoto(p);
    }
}

void CStageDriverPanel703::OnReset()
{
    TakeSettings();
    m_driver.ResetAxis();
    UpdatePositionDisplay();
}

// Reads the axis afresh before judging the move, because both the travel check and the target
// depend on where the motor really is. A failed read or an invalid field ends the action before
// anything moves.
void CStageDriverPanel703::OnMove(int axis)
{
    if (!UpdateData(true) || !ReadAxis(axis)) return;
    if (!m_driver.InsideTravel(m_driver.m_dPosition)) {
        if (!Ask("Stepper motor needs reset. Do you want to proceed?")) return;
        OnReset();
        if (axis != 1) return; // X goes on from where the reset left it
    }
    const double travel = m_v.travel[axis - 1];
    // Computed after a possible reset, so it starts from the new position. At 49000 with a travel
    // of 2000 and a limit of 50000 the target is 51000, and the move is refused as a whole, not
    // shortened to the limit.
    const double target = StepperPosition(axis) + travel;
    if (target < 0 || target > m_driver.m_fTravelLimit) {
        ShowStageError(5);
        return;
    }
    vnk::Sleep(10);
    TakeSettings();
    m_driver.m_bBusy = 1;
    m_driver.MoveStepper(axis, travel);
    UpdatePositionDisplay();
}

void CStageDriverPanel703::OnSet(int slot)
{
    if (!Ask("Current position will be overridden. Do you want to proceed?")) return;
    // Slots live in the panel and start at 0, 0, 0, which Goto would take as a real target.
    m_adStoredX[slot] = StepperPosition(1);
    m_adStoredY[slot] = StepperPosition(2);
    m_adStoredZ[slot] = StepperPosition(3);
    UpdatePositionDisplay();
}

void CStageDriverPanel703::OnGoto(int slot)
{
    // The check may call OnReset, whose display refresh clears the busy flag; that is why the flag
    // is raised only afterwards.
    if (!UpdateData(true) || !m_driver.CheckStepperPositions([this] { OnReset(); })) return;
    TakeSettings();
    m_driver.m_bBusy = 1;
    m_driver.GotoPosition(m_adStoredX[slot], m_adStoredY[slot], m_adStoredZ[slot]);
    UpdatePositionDisplay();
}

void CStageDriverPanel703::OnHScroll()
{
    if (!UpdateData(true)) return;
    TakeSettings();
    const int32_t maxSpeed = m_driver.m_bMaxSpeed;
    // Jogs run at full speed whatever the check box says; the user's choice is put back after the
    // loop.
    m_driver.m_bMaxSpeed = 1;
    m_driver.m_bBusy = 1;
    // A copy is needed because the refresh after each axis's move rewrites all three bar values,
    // which would lose the targets of the axes still to come.
    int32_t bars[3];
    for (int a = 0; a < 3; ++a) bars[a] = m_v.jogBar[a];
    for (int a = 0; a < 3; ++a) {
        if (bars[a] == m_anLastJogBar[a]) continue;
        // A jog the same way within 100 ms of the last one continues it.
        const int direction = bars[a] > m_anLastJogBar[a] ? 1 : -1;
        const uint32_t now = vnk::GetTickCount();
        // The unsigned difference survives the tick counter's wrap: now 5 and last 4294967290 give
        // 11 ms. A first jog is not a repeat, since the remembered direction starts at 0.
        m_driver.m_bJogRepeat =
            now - m_anLastJogTick[a] < 100 && direction == m_anLastJogDirection[a] ? 1 : 0;
        m_anLastJogTick[a] = now;
        m_anLastJogDirection[a] = direction;
        // One arrow step of 250 in 25000 is a hundredth of the travel, so 500 um with a limit of
        // 50000.
        MoveStepperTo(a + 1, double(bars[a]) / kBarMax * m_driver.m_fTravelLimit);
    }
    m_driver.m_bJogRepeat = 0;
    m_driver.m_bMaxSpeed = maxSpeed;
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}

void CStageDriverPanel703::MoveStepperTo(int axis, double um)
{
    // The driver takes a distance, so the absolute target is made relative: from 12000 to 12500 is
    // a travel of 500.
    m_driver.MoveStepper(axis, um - StepperPosition(axis));
    UpdatePositionDisplay();
    m_driver.m_bBusy = 1; // the jog goes on with the next axis
}

bool CStageDriverPanel703::OnOK()
{
    // The driver is a member of this dialog, so closing during a move would end the object that is
    // carrying it out.
    if (Busy()) return false;
    return CTableDialog::OnOK();
}

void CStageDriverPanel703::OnCancel()
{
    if (Busy()) return;
    CTableDialog::OnCancel();
}

void OpenStageDriverPanel(QWidget* parent, int32_t model)
{
    CStageDriverPanel703 dlg(parent);
    dlg.m_driver.m_nModel = model;
    dlg.DoModal();
}
