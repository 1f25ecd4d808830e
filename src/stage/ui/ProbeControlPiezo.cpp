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

constexpr uint32_t kJogRepeatMs = 100; // jogs closer than this in one direction repeat
constexpr double kStepperFullScale = 50000;

} // namespace

void CProbeControlDlg730::OnPiezoMove(int a)
{
    if (!UpdateData(true)) return;
    const float travel = m_piezo.ClampTravel(a, m_v.piezoTravel[a]);
    if (m_v.closedLoop) m_piezo.TwentyStepMove(a, travel);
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
        m_driver.m_bJogRepeat =
            (now - m_dwLastJogTick[a] < kJogRepeatMs && dir == m_nLastJogDir[a]) ? 1 : 0;
        MoveStepperTo(a + 1, double(bar) / kBarMax * kStepperFullScale);
        if (m_driver.m_bLinked && m_driver.m_bMotorOk) UpdatePositionDisplay();
        m_nLastJogDir[a] = dir;
        m_dwLastJogTick[a] = vnk::GetTickCount();
    }
    m_driver.m_bJogRepeat = 0;
    m_driver.m_bMaxSpeed = maxSpeed;
    for (int a = 0; a < 3; ++a) {
        const int bar = m_v.piezoBar[a];
        if (bar != m_nLastPiezoBar[a]) {
            m_piezo.MoveTo(a, float(double(bar) / kBarMax * m_v.range[a]), m_v.closedLoop);
            UpdatePositionDisplay();
        }
    }
    // What the bars show now is what the next jog is measured from.
    for (int a = 0; a < 3; ++a) {
        m_nLastStepperBar[a] = ItemValue(1000 + a);
        m_nLastPiezoBar[a] = ItemValue(a == 0 ? kPiezoBarX : a == 1 ? kPiezoBarY : kPiezoBarZ);
    }
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}
