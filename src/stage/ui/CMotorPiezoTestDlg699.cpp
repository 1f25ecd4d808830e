/*
 * Tests one stepper motor at a time through relay instructions and sets the three piezo voltages
 * directly. Stepper traffic goes through SendInstruction, which leaves its outcome in m_bLinked
 * and m_bReplied and the position in m_fPosition; the handlers test the two flags before they take
 * the next step. Moves send instruction 60 before the move itself.
 */
#include "stage/ui/CMotorPiezoTestDlg699.h"

#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "stage/PositionerRelay.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

#include <QWidget>

#include <cstdio>

using namespace vnk::stage;

namespace {

using M = SMotorPiezoTestValues;
using R = vnk::ui::Control<M>;

const vnk::ui::DialogTable<M>& Table()
{
    // clang-format off
    static const vnk::ui::DialogTable<M> table{699, "Motor and Piezo Test", {
        R::Radio(201, "", &M::m_nMotor, {"Motor 1", "Motor 2", "Motor 3"}).In("Stepper Motor Number"),
        R::Button(CMotorPiezoTestDlg699::kReset, "Reset").In("Stepper Motor Test"),
        R::Float(1456, "", &M::m_fRelDistance, -28000, 28000).Unit("um").In("Stepper Motor Test"),
        R::Button(CMotorPiezoTestDlg699::kRelativeMove, "Relative Move").In("Stepper Motor Test"),
        R::Float(1457, "", &M::m_fAbsTarget, 0, 28000).Unit("um").In("Stepper Motor Test"),
        R::Button(CMotorPiezoTestDlg699::kAbsoluteMove, "Absolte Move").In("Stepper Motor Test"),
        R::Text(CMotorPiezoTestDlg699::kPosition, "Current Position (um) :", nullptr).In("Stepper Motor Test"),
        R::Float(1243, "X (V):", &M::m_fPiezoVoltX, 0, 150).Unit("V").In("Piezo High Voltage"),
        R::Float(1239, "Y (V):", &M::m_fPiezoVoltY, 0, 150).Unit("V").In("Piezo High Voltage"),
        R::Float(1454, "Z (V):", &M::m_fPiezoVoltZ, 0, 150).Unit("V").In("Piezo High Voltage"),
        R::Button(CMotorPiezoTestDlg699::kSetPiezo, "Set").In("Piezo High Voltage"),
    }};
    // clang-format on
    return table;
}

const char* const kErrors[] = {
    "",
    "Link failed.",
    "Not a valid Command.",
    "Piezo stage reaches its position limit.",
    "Stepper motor does not respond.\nPlease check if the stepper motor is powered and connected properly.\n"
    "If so, you may need to reset the motor. ",
    "Stepper motor would exceed its position limit.\nPlease enter a new value.",
};

void ShowTestError(int code)
{
    // Codes 1 to 5 use this panel's wording and 7 to 13 borrow the shared stage texts. The two
    // sets differ: 2 means an invalid command here but missing position data in the shared list.
    // Other codes give an empty text.
    const char* text = code >= 1 && code <= 5    ? kErrors[code]
                       : code >= 7 && code <= 13 ? StageErrorText(code)
                                                 : "";
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}

} // namespace

CMotorPiezoTestDlg699::CMotorPiezoTestDlg699(QWidget* parent)
    : CTableDialog(Table(), m_v, parent), m_nModel(vnk::protocol::kModelStepperProbe),
      m_sender(m_link)
{
}

void CMotorPiezoTestDlg699::OnInitDialog()
{
    SendInstruction(Device(), 60, 0);
    ShowPosition();
}

void CMotorPiezoTestDlg699::OnControlChanged(int id)
{
    switch (id) {
    case kReset: OnReset(); break;
    case kRelativeMove: OnRelativeMove(); break;
    case kAbsoluteMove: OnAbsoluteMove(); break;
    case kSetPiezo: OnSetPiezo(); break;
    default: break;
    }
}

// Sends one instruction and waits for its outcome: a negative result is a failed link, 0 a motor
// that did not answer. An instruction the relay does not know is refused before anything is sent
// and leaves both flags unchanged, so callers must pass known ones.
void CMotorPiezoTestDlg699::SendInstruction(int device, int instruction, float value)
{
    vnk::Sleep(100);
    if (!IsRelayInstruction(instruction)) {
        ShowTestError(2);
        return;
    }
    const RelayInstruction ins = EncodeRelayInstruction(device, instruction, value);
    uint8_t reply[6];
    const int r =
        SendRelayInstruction(m_sender, m_nModel, ins, m_nReplyTimeout == 1 ? 32000 : 16000, reply);
    m_bLinked = m_sender.m_bLinked;
    if (r < 0) {
        ShowTestError(1);
        return;
    }
    // Instruction 0 is not judged by its reply, so m_bReplied and m_fPosition keep what the
    // previous instruction left.
    if (instruction != 0) {
        m_bReplied = r;
        if (!r) {
            ShowTestError(4);
            return;
        }
        // Other replies carry different data in the same bytes, so the position is taken over just
        // for instructions that return one, converted from microsteps to um.
        if (ReplyCarriesPosition(instruction)) m_fPosition = float(ReplyData(reply) * kMicrostepUm);
    }
    vnk::Sleep(100);
}

void CMotorPiezoTestDlg699::ShowPosition()
{
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", double(m_fPosition));
    SetItemText(kPosition, text);
}

void CMotorPiezoTestDlg699::OnRelativeMove()
{
    if (!UpdateData(true)) return;
    SendInstruction(Device(), 60, 0);
    if (!m_bLinked || !m_bReplied) return;
    // The target is checked before the motor is told to move. From 500 um, a distance of -600
    // gives -100 and is refused with error 5; so is a target above m_fTravelLimit.
    const double target = double(m_fPosition) + double(m_v.m_fRelDistance);
    if (target < 0 || target > m_fTravelLimit) {
        ShowTestError(5);
        return;
    }
    {
        vnk::ScopedWaitCursor wait;
        SendInstruction(Device(), 21, m_v.m_fRelDistance);
    }
    ShowPosition();
}

// The target is entered as a position and its row limits it to 0 to 28000 um, so no sum with the
// current position is needed. Instruction 60 still goes first, to find out whether the link and
// the motor answer.
void CMotorPiezoTestDlg699::OnAbsoluteMove()
{
    if (!UpdateData(true)) return;
    SendInstruction(Device(), 60, 0);
    if (!m_bLinked || !m_bReplied) return;
    {
        vnk::ScopedWaitCursor wait;
        SendInstruction(Device(), 20, m_v.m_fAbsTarget);
    }
    ShowPosition();
}

// Resets in three steps with half a second before the second and third: instruction 0 to the
// chosen motor, 2 to device 0, then 1 to the chosen motor again. A failed step ends the sequence.
// The user must confirm first, because the motor's movement could hit electrodes or a tip left in
// place.
void CMotorPiezoTestDlg699::OnReset()
{
    if (!UpdateData(true)) return;
    if (vnk::Prompt::MessageBox(
            "Stepper motor will reset. Please make sure there are no electrodes and tip on the "
            "cell/sample holder.",
            "Warning", vnk::MB_OKCANCEL) != vnk::IDOK)
        return;
    SendInstruction(Device(), 0, 0);
    if (!m_bLinked || !m_bReplied) return;
    {
        vnk::ScopedWaitCursor wait;
        vnk::Sleep(500);
        SendInstruction(0, 2, 0);
    }
    if (!m_bLinked || !m_bReplied) return;
    {
        vnk::ScopedWaitCursor wait;
        vnk::Sleep(500);
        SendInstruction(Device(), 1, 0);
    }
    ShowPosition();
}

void CMotorPiezoTestDlg699::OnSetPiezo()
{
    if (!UpdateData(true)) return;
    const int32_t words[3] = {PiezoHighVoltageWord(m_v.m_fPiezoVoltX),
                              PiezoHighVoltageWord(m_v.m_fPiezoVoltY),
                              PiezoHighVoltageWord(m_v.m_fPiezoVoltZ)};
    // The models take the voltages through different commands: one has a command per axis, 63 to
    // 65, the other uses command 90 with sub-commands 4 to 6. For any other model nothing is sent.
    // The short sleeps space the frames apart.
    if (m_nModel == vnk::protocol::kModelStepperProbe) {
        for (int a = 0; a < 3; ++a) {
            if (a) vnk::Sleep(10);
            m_sender.Send(m_nModel, kCmdDirectPiezoX + unsigned(a), {words[a]});
            vnk::Sleep(2);
        }
    } else if (m_nModel == vnk::protocol::kModelPiezoProbe) {
        for (int a = 0; a < 3; ++a) {
            if (a) vnk::Sleep(10);
            m_sender.Send(m_nModel, kCmdClosedLoop, {4 + a, 1, words[a], 0, 0});
            vnk::Sleep(5);
        }
    }
    m_bLinked = m_sender.m_bLinked;
    vnk::Sleep(10);
}

void OpenMotorPiezoTestPanel(QWidget* parent, int32_t model)
{
    CMotorPiezoTestDlg699 dlg(parent);
    // The model must be set before DoModal, because OnInitDialog already sends an instruction with
    // it.
    dlg.m_nModel = model;
    dlg.DoModal();
}
