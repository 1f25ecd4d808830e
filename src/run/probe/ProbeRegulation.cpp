// What the height-regulated probe runs share: the averaged current reading, the regulation
// stream of command 89 (its count, the Z piezo targets sent inside it and its readings), the
// mains-period settling of the current and the choice of the stage that moves the probe
// along the line.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/RunErrors.h"
#include "run/probe/ProbeRegulator.h"
#include "settings/ProcessGlobals.h"
#include "stage/CStageSender.h"
#include "stage/StageGlobals.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The conversions of `seconds`, as the 16-bit word that carries them can hold them.
int32_t ConversionCount(float seconds, float conversion)
{
    // The quotient is truncated, so a conversion of 2 us gives 8333 for 0.0166667f and 9999 for
    // 0.02f, whose single-precision value lies just under 0.02. A time of zero or less still takes
    // one conversion.
    const double n = double(seconds) / double(conversion);
    return std::clamp<int32_t>(n > 0 ? int32_t(n) : 1, 1, 65535);
}

} // namespace

float CRunEngine::LinePeriod() const
{
    // Both constants single-precision, as the settling counts (8333 and 9999) show.
    return m_nLineFrequency == 60 ? 0.0166667f : 0.02f;
}

float CRunEngine::CurrentOfSum(double sum, int32_t count) const
{
    const double n = count > 0 ? count : 1;
    return engine::Signed(*this, engine::Volts(*this, sum / n, 1), m_fSensitivity);
}

// Returns 0 with m_bLinkOk cleared when the reply fails. As 0 can also be a reading, callers have
// to test m_bLinkOk before using the result, as SettleCurrent does.
float CRunEngine::MeasureCurrent(float seconds)
{
    m_wSampleCount = ConversionCount(seconds, m_fAdcConvTime);
    m_wAdcChannel = 0;
    SendCommand(kCmdAdcSum);
    if (!m_bLinkOk) return 0;
    double sum = 0;
    CStageSender reader(m_link);
    // The reply comes after the conversions, so their time is added to the usual limit: 8333 of 2
    // us add 16 ms.
    const uint32_t limit =
        vnk::stage::kStageReplyMs + uint32_t(m_wSampleCount * double(m_fAdcConvTime) * 1000);
    if (!reader.ReadReply(4, limit, sum)) {
        m_bLinkOk = 0;
        return 0;
    }
    return CurrentOfSum(sum, m_wSampleCount);
}

// The stream stays open until the caller sends WriteAbort. The returned count divides every sum
// read from it.
int32_t CRunEngine::OpenRegulationStream(float seconds)
{
    m_wSampleCount = ConversionCount(seconds, m_fAdcConvTime);
    m_nProbeAxis = 3;
    SendCommand(kCmdProbeRegulation);
    return m_wSampleCount;
}

void CRunEngine::SendZPiezoTarget(float stepTime)
{
    m_link.WriteByte(2);
    if (!g_bPiezoStage) {
        // Travel 0 to full range maps to 0.5 to 9.5 V on a 10 V scale of 65535, so half range is 5
        // V and the word 32767.
        m_nPiezoDacZ = int32_t((double(g_fPiezoZ) / m_afPiezoRange[2] * 9 + 0.5) * 65535 / 10);
        SendWord(m_nPiezoDacZ);
        return;
    }
    const uint32_t t = PiezoTarget(2, g_fPiezoZ);
    SelectStepDivider(stepTime);
    SendWord(int32_t(t % 65536));
    SendWord(int32_t(t / 65536));
    SendWord(m_nStepDividerExp * 256 + m_nStepDivider);
}

// On a stop or timeout returns false and leaves amps and g_fProbeCurrent as they were. Otherwise
// both take the magnitude, so the regulation compares currents without sign.
bool CRunEngine::ReadRegulationCurrent(DC* dc, int32_t count, bool statusByte, float& amps)
{
    const float sum = ReadSum32(dc);
    if (m_bStopped || m_bReadTimedOut) return false;
    // A stepper step is answered by its status byte too: read it with the sum, so none is
    // left in the input whatever the reading decides.
    if (statusByte) {
        ReadByte(dc);
        if (m_bStopped || m_bReadTimedOut) return false;
    }
    amps = std::fabs(CurrentOfSum(sum, count));
    g_fProbeCurrent = amps;
    return true;
}

// Returns 0 after a good reading, a positive run error when the step would leave the travel, and
// -1 when the reading was stopped or timed out. The limit is tested before anything is sent.
int CRunEngine::StepperApproachStep(DC* dc, double& dz, int32_t count, float& amps)
{
    const double next = StepperPosition(3) + dz;
    if (next < 0 || next > m_fStepperTravel) return RUNERR_STEPPER_LIMIT;
    if (dz == 0) dz = -0.001;
    SendStepperStep(float(dz));
    // The position follows the step as soon as it is sent, so it stays right even when the reading
    // after it fails.
    StepperPosition(3) += dz;
    return ReadRegulationCurrent(dc, count, true, amps) ? 0 : -1;
}

// Without untilSteady the first nonzero reading ends the wait. With it, two successive readings
// must agree within 0.01 %: 1 nA then 1.00005 nA is steady. There is no time limit; a stop request
// or a lost link gives false.
bool CRunEngine::SettleCurrent(DC* dc, float& amps, bool untilSteady)
{
    const uint32_t start = vnk::GetTickCount();
    double last = 1e-15;
    char text[96];
    for (;;) {
        const float i = std::fabs(MeasureCurrent(LinePeriod()));
        if (!m_bLinkOk) return false;
        const double elapsed = (vnk::GetTickCount() - start) / 1000.0;
        std::snprintf(text, sizeof text, "Quiet Time =%.1f  i=%.3eA  ", elapsed, double(i));
        StatusLine(dc, m_nStatusY, text);
        PumpMessages();
        if (g_bStopRequest) return false;
        amps = i;
        if (!untilSteady) {
            if (i != 0) return true;
            continue;
        }
        // A previous reading of zero gives ratio 0, so a run of zeros does not count as steady.
        const double ratio = last != 0 ? i / last : 0;
        if (ratio >= 0.9999 && ratio <= 1.0001) break;
        last = i;
    }
    return true;
}

// Returns 1 for the piezo and 0 for the stepper. The forced case also changes m_nPositioner, which
// stays 1 after the return. The message appears just when positioner 2 was chosen and the distance
// exceeds the range.
int CRunEngine::ChooseLineStage(int axis, double distance, bool stepperModelForced)
{
    int byPiezo = 1;
    if (stepperModelForced && m_nModel == MODEL_SECM_STEPPER) m_nPositioner = 1, byPiezo = 0;
    if (std::fabs(distance) > double(m_afPiezoRange[axis])) byPiezo = 0;
    if (m_nPositioner == 1) byPiezo = 0;
    else if (m_nPositioner == 2 && !byPiezo)
        vnk::Prompt::MessageBox(
            "Scan distance exceeds piezo range.\nStepper motor will be used for scanning.",
            "Warning", vnk::MB_OK);
    return byPiezo;
}

bool CRunEngine::PiezoHasRoom(int axis, double distance) const
{
    const double p = PiezoPosition(axis), travel = m_afPiezoRange[axis], D = std::fabs(distance);
    return (distance > 0 && travel - p > D) || (distance < 0 && p > D);
}

// Moves piezo and stepper by opposite amounts, so the tip ends where it was but the piezo can
// travel the line. With range 100, position 80 and distance 50, s is 30: the piezo goes back to 50
// and the stepper forward 30.
void CRunEngine::ShiftPiezoRoomToStepper(int axis, double distance)
{
    if (distance == 0 || PiezoHasRoom(axis, distance)) return;
    const double p = PiezoPosition(axis), travel = m_afPiezoRange[axis], D = std::fabs(distance);
    const double s = distance > 0 ? D - (travel - p) : -(D - p);
    // Positive Z is towards the sample, so the piezo withdraws before the stepper advances. For a
    // negative Z distance the stepper withdraws first, below. The reverse order would push the tip
    // nearer by s in between.
    if (axis == 2 && distance > 0) {
        RampPiezo(2, 80, float(-s));
        MoveStepper(3, s);
        return;
    }
    MoveStepper(axis + 1, s);
    RampPiezo(axis, 80, float(-s));
}

bool CRunEngine::StageReadyForLine(bool byPiezo) const
{
    if (!m_bLinkOk || !m_bStepperOk || !g_bStepperReset) return false;
    const bool piezoModel = m_nModel == MODEL_SECM_CLOSED_LOOP || m_nModel == MODEL_SECM_PIEZO;
    return !(piezoModel && g_bPiezoStage && byPiezo &&
             (!m_bClosedLoopOk || !m_abPiezoCal[0] || !m_abPiezoCal[1] || !m_abPiezoCal[2]));
}

bool CRunEngine::NextZCorrection(probe::Regulator& reg, ZRegulation& z, float i, double& dz)
{
    reg.Push(i / z.setAmps);
    const int code = probe::ContradictedSubstrate(z.insulating, i, z.i0);
    // An agreeing reading does not reset the count here, so contradictions add up over the calls:
    // with 3 allowed, the fourth ends the run.
    if (code != 0 && ++z.contradictions > z.allowedContradictions) {
        z.error = code;
        return false;
    }
    dz = probe::CurrentCorrection(reg, z.maxStep, 1, z.insulating, z.maxStep);
    return true;
}

bool CRunEngine::ApproachSetCurrent(DC* dc, probe::Regulator& reg, ZRegulation& z, double dz,
                                    float& i)
{
    const int32_t count = OpenRegulationStream(LinePeriod());
    const double z0 = StepperPosition(3);
    char text[160];
    bool reached = false;
    for (;;) {
        const int step = StepperApproachStep(dc, dz, count, i);
        if (step != 0) {
            // A step of -1 becomes 0, so a stop or timeout ends the loop without an error box.
            z.error = std::max(step, 0);
            break;
        }
        std::snprintf(text, sizeof text, "Approaching...  incr=%.4fum  z dist=%.2f  i=%.3eA     ",
                      dz, StepperPosition(3) - z0, double(i));
        StatusLine(dc, m_nStatusY, text);
        // The test is one-sided, so an overshoot counts as reached. With a set current of 1 nA and
        // tolerance 0.05, an insulator needs less than 1.05 nA and a conductor more than 0.95 nA.
        if (z.insulating ? i < (1 + z.tolerance) * z.setAmps : i > (1 - z.tolerance) * z.setAmps) {
            reg.Push(i / z.setAmps);
            reached = true;
            break;
        }
        if (!NextZCorrection(reg, z, i, dz) || PollRunControl(dc)) break;
    }
    m_link.WriteAbort();
    if (z.error) ShowRunError(z.error);
    return reached && !m_bStopped && m_bLinkOk && !m_bReadTimedOut;
}

// Moves first and reads afterwards, calling show with false before the reading and true after it.
// False with z.error at 0 means a stop or a failed reading.
bool CRunEngine::RegulateZ(DC* dc, probe::Regulator& reg, ZRegulation& z, double dz, float seconds,
                           const std::function<void(bool, double, float)>& show, float& i)
{
    const int32_t count = OpenRegulationStream(seconds);
    SleepMs(1);
    bool settled = false;
    for (;;) {
        if (z.byStepper) {
            SendStepperStep(float(dz));
            StepperPosition(3) += dz;
            show(false, dz, i);
        } else {
            const double next = double(g_fPiezoZ) + dz;
            if (next < 0 || next > double(m_afPiezoRange[2])) {
                z.error = RUNERR_PIEZO_HIT_LIMIT;
                break;
            }
            g_fPiezoZ = float(next);
            z.zLow = std::min(z.zLow, next);
            show(false, dz, i);
            SendZPiezoTarget(seconds / 4);
        }
        if (!ReadRegulationCurrent(dc, count, z.byStepper, i)) break;
        show(true, dz, i);
        if (i > (1 - z.tolerance) * z.setAmps && i < (1 + z.tolerance) * z.setAmps) {
            settled = true;
            break;
        }
        if (!NextZCorrection(reg, z, i, dz) || PollRunControl(dc)) break;
    }
    m_link.WriteAbort();
    if (z.error) ShowRunError(z.error);
    return settled;
}

// Brings the piezo to 40 um while the stepper makes up the difference less retreat. At z = 60 with
// retreat 5 the piezo goes back 20 and the stepper forward 15. Each branch makes its withdrawing
// move first. Below minimumOffset nothing moves, so there is no retreat either.
void CRunEngine::CentreZPiezo(double retreat, double minimumOffset)
{
    const float z = g_fPiezoZ;
    if (z > 40 && z - 40 >= minimumOffset) {
        RampPiezo(2, 80, -(z - 40));
        MoveStepper(3, double(z - 40) - retreat);
    } else if (z <= 40 && 40 - z >= minimumOffset) {
        MoveStepper(3, -double(40 - z) - retreat);
        RampPiezo(2, 80, 40 - z);
    }
}

void CRunEngine::RetractZPiezo()
{
    m_anPiezoDivider[2] = 4;
    m_anPiezoDividerExp[2] = 2;
    const float z = g_fPiezoZ;
    for (int n = 0; n < 19; ++n) MovePiezo(2, -z / 20);
    // Nineteen twentieths are done; setting the position to exactly 0 makes the last move free of
    // their accumulated rounding.
    g_fPiezoZ = 0;
    MovePiezo(2, 0);
    m_anPiezoDivider[2] = 64;
    m_anPiezoDividerExp[2] = 6;
}
