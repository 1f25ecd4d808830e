// The probe control panel's piezo calibration: an axis measured against its boundary
// contact with the stepper (sensor readings with the piezo pushed out and drawn in, the
// stepper travel between the two contacts as the full range) and stored in the instrument;
// the calibrations kept in ".pz" files; and the drive-voltage scan of all three axes.
#include "stage/ui/CProbeControlDlg730.h"

#include "link/CellGate.h"
#include "link/CellSenderWatch.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/RdeCal.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageCounts.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"
#include "stage/ui/PiezoCalibrationFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vnk::stage;

namespace {

constexpr float kDriveLow = 0.5f, kDriveHigh = 9.5f; // V: the piezo drawn in and pushed out
constexpr uint32_t kFirstApproachMs = 60000;
constexpr unsigned kCmdCurrentRange = kCmdSensitivity, kCmdBias = kCmdBiasDac;
} // namespace

bool CProbeControlDlg730::SetDrive(int a, float volts)
{
    if (!SendPiezoDrive(m_sender, m_driver.m_nModel, a, volts)) return false;
    vnk::Sleep(5);
    return true;
}

bool CProbeControlDlg730::Approach(int axis, float distance, float speed, uint32_t firstMs,
                                   int noContactError)
{
    const int64_t dc = PlainCount(distance, g_nStepperType), sc = PlainCount(speed, g_nStepperType);
    const SplitCount d = Split(dc), v = Split(sc);
    if (!m_sender.Send(m_driver.m_nModel, kCmdBoundaryApproach,
                       {axis, d.low, d.high, v.low, v.high, 15})) {
        ShowStageError(1);
        return false;
    }
    // The later approaches are short: they may take their own time and some more.
    const int status =
        m_sender.ReadStatus(firstMs ? firstMs : MoveWaitLimitMs(double(dc), double(sc)));
    if (status < 0) ShowStageError(firstMs ? 15 : 1);
    else if (status == kApproachNoContact) ShowStageError(noContactError);
    else if (status == kApproachNoMotor) ShowStageError(4);
    else return true;
    return false;
}

void CProbeControlDlg730::OnCalibrate(int a)
{
    const int axis = a + 1;
    m_driver.m_fSpeed = m_driver.m_fMaxSpeed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    m_driver.m_bBusy = 1;
    m_driver.MoveStepper(axis, -300);
    if (m_driver.m_bLinked && m_driver.m_bMotorOk) {
        vnk::ScopedWaitCursor wait;
        m_driver.m_bPumpMessages = 0;
        {
            // A potential the cell's gate refused ends the measurement there; its box says so.
            const CellGateOperation operation("probe calibration");
            RunCalibration(a);
        }
        CloseCalibration(a);
        m_driver.m_bPumpMessages = 1;
    }
    UpdatePositionDisplay();
    vnk::Prompt::Beep();
    m_driver.m_fSpeed = m_v.speed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}

bool CProbeControlDlg730::RunCalibration(int a)
{
    const WatchedSender watched(CellSender::ProbeCalibration, {});
    const int axis = a + 1;
    const int32_t model = m_driver.m_nModel;
    // A drive the instrument does not take ends the measurement: the rest would act blind.
    auto drive = [&](float volts) {
        if (SetDrive(a, volts)) return true;
        ShowStageError(1);
        return false;
    };
    for (int i = 0; i < 20; ++i)
        if (!drive(9.0f / 20 * float(i) + kDriveLow)) return false;
    if (!drive(kDriveHigh)) return false;
    // The bias converter at 3 V, on the calibrated scale the run engine uses for it. The cell
    // carries the scan converter's word on top of it: a word a run left there, or one not
    // known (a program that ended in a run kept on), goes to 0 V first, with a connected cell
    // on the internal dummy where that passes a potential nobody asked for (the cell goes on
    // for the approaches below).
    AskCellPotentials({3.0});
    const double gain = vnk::protocol::kDacOutputGain * double(g_fRdeCal);
    const int32_t bias = int32_t(3.0 * 32767 / 10 / gain + 32768);
    const PotentialWords from = HeldWords();
    if (ScanWordLeftOver(from)) {
        const CellMove move =
            PlanCellMove(FramePath(from, {from.range, 0x8000, bias}),
                         [gain](const PotentialWords& w) { return SettingVolts(w, gain); });
        if (move.onDummy) m_sender.Send(model, kCmdCellOff, {});
        m_sender.Send(model, kCmdScanDac, {0x8000});
        vnk::Sleep(2);
    }
    m_sender.Send(model, kCmdBias, {bias});
    vnk::Sleep(2);
    m_sender.Send(model, kCmdCurrentRange, {4});
    vnk::Sleep(18);
    m_sender.Send(model, kCmdCellOn, {});
    vnk::Sleep(100);
    if (!Approach(axis, 5000, 100, kFirstApproachMs, 8)) return false;
    vnk::Sleep(20);
    m_driver.m_fSpeed = 100;
    m_driver.MoveStepper(axis, -100);
    vnk::Sleep(10);
    if (!Approach(axis, 200, 20, 0, 16)) return false;
    vnk::Sleep(20);
    if (!ReadAxis(axis)) return false;
    const double pushedOut = m_driver.m_dPosition;
    double hi = 0, lo = 0;
    if (ReadClosedLoop(m_sender, model, kSubReadAfterMoveX + a, 3, hi) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    vnk::Sleep(2);
    for (int i = 0; i < 500; ++i)
        if (!drive(kDriveHigh - 9.0f / 500 * float(i))) return false;
    if (!drive(kDriveLow)) return false;
    vnk::Sleep(10);
    if (!Approach(axis, 200, 20, 0, 17)) return false;
    vnk::Sleep(20);
    if (!ReadAxis(axis)) return false;
    const float range = float(m_driver.m_dPosition - pushedOut);
    if (ReadClosedLoop(m_sender, model, kSubReadAfterMoveX + a, 3, lo) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    vnk::Sleep(2);
    // A range no piezo of this stage has, or a sensor that did not follow, is no calibration.
    if (!MeasuredRangeAccepted(a, range)) return false;
    return m_piezo.Store(a, lo, hi, range);
}

void CProbeControlDlg730::CloseCalibration(int a)
{
    const int32_t model = m_driver.m_nModel;
    vnk::Sleep(20);
    // The cell goes off before its bias returns to 0 V: connected, it would carry 0 V, which
    // nobody asked for.
    m_sender.Send(model, kCmdCellOff, {});
    vnk::Sleep(2);
    m_sender.Send(model, kCmdBias, {32768});
    vnk::Sleep(2);
    m_sender.Send(model, kCmdCurrentRange, {3});
    vnk::Sleep(100);
    m_driver.MoveStepper(a + 1, -200);
    SetDrive(a, kDriveLow);
}

void CProbeControlDlg730::OnScanPiezo()
{
    ScanPiezoVoltage(
        m_driver.m_link, m_driver.m_nModel,
        [this](int a, float volts) { return SetDrive(a, volts); },
        [this] { UpdatePositionDisplay(); });
}
