// The probe control panel's piezo stage: the stored calibrations read at opening with the
// check that each calibrated axis follows its target, the typed piezo moves, and the jog
// bars of both stages.
#include "stage/ui/CProbeControlDlg730.h"

#include "platform/Ticks.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

using namespace vnk::stage;

namespace {

constexpr float kPiezoSlack = 0.001f;  // um a target may lie outside the range
constexpr double kFollowLimit = 0.05;  // part of the span a verified axis may be off
constexpr int kVerifyTries = 5;
constexpr uint32_t kJogRepeatMs = 100; // jogs closer than this in one direction repeat
constexpr double kStepperFullScale = 50000;

} // namespace

bool CProbeControlDlg730::ReadStoredCalibration(int a)
{
    uint8_t block[kCalibrationBlockBytes];
    bool empty = false;
    const StageRead r = ReadStoredBlock(m_sender, m_driver.m_nModel, a, block, empty);
    if (r != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    if (empty) return true;
    for (int i = 0; i < kCalibrationBlockBytes; ++i) m_cal[a].bytes[i] = block[i];
    ApplyBlock(m_cal[a], block);
    if (!m_v.closedLoop) return true;
    double v = 0;
    if (ReadClosedLoop(m_sender, m_driver.m_nModel, kSubReadPositionX + a, 4, v) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    PiezoPosition(a) = SensorPosition(m_cal[a], m_v.range[a], v);
    return true;
}

void CProbeControlDlg730::OpenPiezoStage()
{
    for (int a = 0; a < 3; ++a) {
        vnk::Sleep(10);
        if (!ReadStoredCalibration(a)) return;
    }
    vnk::Sleep(10);
    SendLoopGains(m_sender, m_driver.m_nModel, m_cal);
    vnk::Sleep(10);
    // With the closed loop off the piezo positions are only kept, never sent.
    if (m_v.closedLoop) VerifyPiezoAxes();
}

void CProbeControlDlg730::VerifyPiezoAxes()
{
    for (int a = 0; a < 3; ++a) {
        if (!m_cal[a].calibrated) continue;
        double deviation = 1;
        for (int attempt = 0; attempt < kVerifyTries && deviation > kFollowLimit; ++attempt) {
            if (!MovePiezoBy(a, 0)) return;
            vnk::Sleep(100);
            double v = 0;
            if (ReadClosedLoop(m_sender, m_driver.m_nModel, kSubReadAfterMoveX + a, 3, v) != StageRead::Ok) {
                ShowStageError(1);
                return;
            }
            deviation = SensorDeviation(m_cal[a], m_v.range[a], PiezoPosition(a), v);
        }
        if (deviation > kFollowLimit) {
            ShowStageError(13);
            return;
        }
    }
    if (m_cal[0].calibrated && m_cal[1].calibrated && m_cal[2].calibrated) SendLoopCommand10();
}

void CProbeControlDlg730::SendLoopCommand10()
{
    m_sender.Send(m_driver.m_nModel, kCmdClosedLoop, {kSubStartClosedLoop, 0, 0, 0, 0});
    vnk::Sleep(1);
}

bool CProbeControlDlg730::MovePiezoBy(int a, float distance)
{
    const float target = PiezoPosition(a) + distance;
    if (target < -kPiezoSlack || target > m_v.range[a] + kPiezoSlack) {
        ShowStageError(3);
        return false;
    }
    if (!m_v.closedLoop) {
        PiezoPosition(a) = target;
        return true;
    }
    // An axis without a stored or measured calibration has no sensor readings to go to.
    if (!m_cal[a].calibrated) {
        ShowStageError(10 + a);
        return false;
    }
    if (!SendPiezoTarget(m_sender, m_driver.m_nModel, a, SensorTarget(m_cal[a], m_v.range[a], target), m_nGainA[a],
                         m_nGainB[a])) {
        ShowStageError(1);
        return false;
    }
    PiezoPosition(a) = target;
    vnk::Sleep(uint32_t(m_nGainA[a]));
    return true;
}

void CProbeControlDlg730::MovePiezoTo(int a, float position)
{
    if (position < -kPiezoSlack || position > m_v.range[a] + kPiezoSlack) {
        ShowStageError(3);
        return;
    }
    if (m_v.closedLoop && !m_cal[a].calibrated) {
        ShowStageError(10 + a);
        return;
    }
    const float before = PiezoPosition(a);
    PiezoPosition(a) = position;
    if (m_v.closedLoop &&
        !SendPiezoTarget(m_sender, m_driver.m_nModel, a, SensorTarget(m_cal[a], m_v.range[a], position),
                         m_nGainA[a], m_nGainB[a])) {
        PiezoPosition(a) = before;
        ShowStageError(1);
    }
    UpdatePositionDisplay();
}

void CProbeControlDlg730::OnPiezoMove(int a)
{
    if (!UpdateData(true)) return;
    const float range = m_v.range[a];
    float travel = m_v.piezoTravel[a];
    const float target = PiezoPosition(a) + travel;
    if (target > range) {
        ShowStageError(3);
        travel = range - PiezoPosition(a);
    } else if (target < 0) {
        ShowStageError(3);
        travel = -PiezoPosition(a);
    }
    if (m_v.closedLoop) {
        if (!m_cal[a].calibrated) {
            ShowStageError(10 + a);
        } else {
            // Nineteen gentle steps, then the last with the ordinary gains.
            m_nGainA[a] = 16;
            m_nGainB[a] = 4;
            bool linked = true;
            for (int i = 0; i < 19 && linked; ++i) linked = MovePiezoBy(a, travel / 20);
            m_nGainA[a] = 64;
            m_nGainB[a] = 6;
            if (linked) {
                MovePiezoBy(a, travel / 20);
                SendLoopCommand10();
            }
        }
    }
    UpdatePositionDisplay();
}

void CProbeControlDlg730::OnHScroll()
{
    if (!UpdateData(true)) return;
    const int32_t maxSpeed = m_driver.m_bMaxSpeed;
    m_driver.m_fSpeed = m_v.speed;
    m_driver.m_bMaxSpeed = 1;
    m_driver.m_bBusy = 1;
    for (int a = 0; a < 3; ++a) {
        const int bar = m_v.stepperBar[a];
        if (bar == m_nLastStepperBar[a]) continue;
        const int dir = bar > m_nLastStepperBar[a] ? 1 : 0;
        const uint32_t now = vnk::GetTickCount();
        m_driver.m_bJogRepeat = (now - m_dwLastJogTick[a] < kJogRepeatMs && dir == m_nLastJogDir[a]) ? 1 : 0;
        MoveStepperTo(a + 1, double(bar) / kBarMax * kStepperFullScale);
        if (m_driver.m_bLinked && m_driver.m_bMotorOk) UpdatePositionDisplay();
        m_nLastJogDir[a] = dir;
        m_dwLastJogTick[a] = vnk::GetTickCount();
    }
    m_driver.m_bJogRepeat = 0;
    m_driver.m_bMaxSpeed = maxSpeed;
    for (int a = 0; a < 3; ++a) {
        const int bar = m_v.piezoBar[a];
        if (bar != m_nLastPiezoBar[a]) MovePiezoTo(a, float(double(bar) / kBarMax * m_v.range[a]));
    }
    // What the bars show now is what the next jog is measured from.
    for (int a = 0; a < 3; ++a) {
        m_nLastStepperBar[a] = ItemValue(1000 + a);
        m_nLastPiezoBar[a] = ItemValue(a == 0 ? kPiezoBarX : a == 1 ? kPiezoBarY : kPiezoBarZ);
    }
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}
