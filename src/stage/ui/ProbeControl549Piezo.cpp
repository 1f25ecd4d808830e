// The positioner probe panel's piezo stage and jog bars: the bars of both stages, the piezo
// drive by model, and the calibration of an axis against its boundary contact, found by the
// positioner stepping forward with the piezo pushed out and again drawn in; the travel
// between the two contacts is the axis's full range.
#include "stage/ui/CProbeControlDlg549.h"

#include "link/CellGate.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "stage/PositionerRelay.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

#include <cmath>

using namespace vnk::stage;
using vnk::protocol::kModelPiezoProbe;
using vnk::protocol::kModelStepperProbe;

namespace {

constexpr float kDriveLow = 0.5f, kDriveHigh = 9.5f; // V: the piezo drawn in and pushed out
constexpr unsigned kCmdCurrentRange = kCmdSensitivity, kCmdBias = kCmdScanDac;
constexpr int32_t kApproachSteps = 5000;
// The positioner steps of one approach are relayed one by one; the status byte comes when the
// contact is met or the steps are used up.
constexpr uint32_t kApproachMs = 120000;
const int kStepperBars[3] = {1000, 1001, 1002};
const int kPiezoBars[3] = {1012, 1015, 1031};

// The bias word of the variant's command 3: 32768 - volts x 32767 / 10, truncated.
int32_t BiasWord(double volts) { return int32_t(32768 - volts * 32767 / 10); }

} // namespace

bool CProbeControlDlg549::SetDrive(int a, float volts)
{
    bool sent = true;
    if (m_nModel == kModelStepperProbe)
        sent = m_sender.Send(m_nModel, kCmdDirectPiezoX + unsigned(a), {PiezoDriveWord(volts)});
    else if (m_nModel == kModelPiezoProbe) sent = SendPiezoDrive(m_sender, m_nModel, a, volts);
    else return true;
    vnk::Sleep(2);
    return sent;
}

void CProbeControlDlg549::ShowBars()
{
    for (int a = 0; a < 3; ++a) {
        // Z counts down from the top of its travel, as the positioner's sense is the other way.
        const double pos = StepperPosition(a + 1);
        m_v.stepperBar[a] =
            vnk::ui::TruncToInt((a == 2 ? m_fMotorTravel - pos : pos) / m_fMotorTravel * kBarMax);
        m_v.piezoBar[a] =
            m_v.range[a] > 0
                ? vnk::ui::TruncToInt(double(PiezoPosition(a)) / m_v.range[a] * kBarMax)
                : 0;
        SetItemValue(kStepperBars[a], m_v.stepperBar[a]);
        SetItemValue(kPiezoBars[a], m_v.piezoBar[a]);
        // What the bars show now is what the next jog is measured from.
        m_nLastStepperBar[a] = ItemValue(kStepperBars[a]);
        m_nLastPiezoBar[a] = ItemValue(kPiezoBars[a]);
    }
}

void CProbeControlDlg549::OnHScroll()
{
    if (!UpdateData(true)) return;
    for (int a = 0; a < 3; ++a) {
        const int bar = m_v.stepperBar[a];
        if (bar == m_nLastStepperBar[a]) continue;
        const double along = double(bar) / kBarMax * m_fMotorTravel;
        vnk::ScopedWaitCursor wait;
        if (SendZaberInstruction(a + 1, 20, float(a == 2 ? m_fMotorTravel - along : along)))
            StepperPosition(a + 1) = m_fReported;
    }
    for (int a = 0; a < 3; ++a)
        if (m_v.piezoBar[a] != m_nLastPiezoBar[a])
            MovePiezoTo(a, float(double(m_v.piezoBar[a]) / kBarMax * m_v.range[a]));
    UpdatePositionDisplay();
}

void CProbeControlDlg549::MovePiezoTo(int a, float um)
{
    if (ClosedLoop()) m_piezo.MoveTo(a, um, true);
    else if (DrivePath()) DrivePiezoTo(a, um); // a failed drive keeps the position it had
    else PiezoPosition(a) = um;
}

bool CProbeControlDlg549::Approach(int a, float step)
{
    int32_t relay[3];
    EncodeRelayInstruction(a + 1, 21, step).Words(relay);
    if (!m_sender.Send(m_nModel, kCmdBoundaryApproach,
                       {kApproachSteps, relay[0], relay[1], relay[2]})) {
        ShowStageError(1);
        return false;
    }
    const int status = m_sender.ReadStatus(kApproachMs);
    if (status < 0) ShowStageError(1);
    else if (status == kApproachNoContact) ShowStageError(8);
    else if (status == kApproachNoMotor) ShowStageError(4);
    else return true;
    return false;
}

void CProbeControlDlg549::OnCalibrate(int a)
{
    // Z is counted against the positioner: every relayed distance of Z has the other sign.
    const float sense = a == 2 ? -1.0f : 1.0f;
    if (!SendZaberInstruction(a + 1, 21, -300 * sense)) return;
    {
        vnk::ScopedWaitCursor wait;
        {
            // A potential the cell's gate refused ends the measurement there; its box says so.
            const CellGateOperation operation("piezo calibration");
            RunCalibration(a);
        }
        CloseCalibration(a);
    }
    UpdatePositionDisplay();
    vnk::Prompt::Beep();
}

bool CProbeControlDlg549::RunCalibration(int a)
{
    const int device = a + 1;
    const float sense = a == 2 ? -1.0f : 1.0f;
    if (!SetDrive(a, kDriveHigh)) {
        ShowStageError(1);
        return false;
    }
    // The bias: 10 V on this model's scan converter, on a +-10 V scale of its own.
    AskCellPotentials({10.0}, true);
    m_sender.Send(m_nModel, kCmdBias, {BiasWord(10)});
    vnk::Sleep(2);
    m_sender.Send(m_nModel, kCmdCurrentRange, {0});
    vnk::Sleep(18);
    m_sender.Send(m_nModel, kCmdCellOn, {});
    vnk::Sleep(100);
    if (!SendZaberInstruction(device, 40, 768)) return false;
    vnk::Sleep(100);
    if (!Approach(a, 1.0f * sense)) return false;
    vnk::Sleep(100);
    if (!SendZaberInstruction(device, 21, -250 * sense) ||
        !SendZaberInstruction(device, 21, 100 * sense))
        return false;
    vnk::Sleep(100);
    if (!Approach(a, 0.1f * sense)) return false;
    if (!SendZaberInstruction(device, 60, 0)) return false;
    const float pushedOut = m_fReported;
    // Only the closed-loop controller has sensors to read; the drive path is ramped blind.
    double hi = 0, lo = 0;
    const bool sensors = m_nModel == kModelPiezoProbe;
    if (sensors) {
        if (ReadClosedLoop(m_sender, m_nModel, kSubReadAfterMoveX + a, 3, hi) != StageRead::Ok) {
            ShowStageError(1);
            return false;
        }
        vnk::Sleep(2);
    }
    for (int i = 0; i < 500; ++i) {
        if (!SetDrive(a, kDriveHigh - 9.0f / 500 * float(i))) {
            ShowStageError(1);
            return false;
        }
        vnk::Sleep(3);
    }
    if (!SetDrive(a, kDriveLow)) {
        ShowStageError(1);
        return false;
    }
    vnk::Sleep(100);
    if (!Approach(a, 0.1f * sense)) return false;
    if (!SendZaberInstruction(device, 60, 0)) return false;
    const float range = a == 2 ? pushedOut - m_fReported : m_fReported - pushedOut;
    if (!MeasuredRangeAccepted(a, range)) return false;
    // The calibration is stored by the controller's model; Z only while the closed loop runs.
    const bool store = sensors && (a != 2 || m_v.closedLoop);
    if (!store) {
        // No sensor was read: there is no span to test, only the range to keep.
        m_v.range[a] = range;
        return true;
    }
    if (ReadClosedLoop(m_sender, m_nModel, kSubReadAfterMoveX + a, 3, lo) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    return m_piezo.Store(a, lo, hi, range);
}

void CProbeControlDlg549::CloseCalibration(int a)
{
    const float sense = a == 2 ? -1.0f : 1.0f;
    m_sender.Send(m_nModel, kCmdBias, {BiasWord(0)});
    vnk::Sleep(2);
    m_sender.Send(m_nModel, kCmdCurrentRange, {0});
    vnk::Sleep(18);
    m_sender.Send(m_nModel, kCmdCellOff, {});
    vnk::Sleep(100);
    SendZaberInstruction(a + 1, 21, -200 * sense);
    SetDrive(a, kDriveLow);
    SendZaberInstruction(a + 1, 40, 0);
}
