// The stage operations of the probe runs: the closed-loop piezo controller (presence,
// calibration read-back, calibrated and direct moves, its own ramp, closed-loop start), the
// stepper motors (position, move, the step sent inside a running stream) and the stage check
// every probe run makes first. They leave flags for the procedure and never end a run.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/Prompt.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "stage/CStageSender.h"
#include "stage/PiezoCalibration.h"
#include "stage/StageCounts.h"
#include "stage/StageGlobals.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vnk::stage;

namespace {

constexpr const char* kNoPositionText = "No position data is available. Please reset the motor.";

bool PiezoCapable(int32_t model)
{
    return model == MODEL_SECM_CLOSED_LOOP || model == MODEL_SECM_PIEZO;
}

} // namespace

// Callers that get false only return: the link flag is already cleared and the error shown. At
// most four bytes are kept in m_nReplyByte, where the stepper methods pick them up instead of
// using value.
bool CRunEngine::ReadStageReply(int n, double& value)
{
    CStageSender reader(m_link);
    if (!reader.ReadReply(n, kStageReplyMs, value)) {
        m_bLinkOk = 0;
        ShowRunError(RUNERR_LINK_FAILED);
        return false;
    }
    for (int i = 0; i < n && i < 4; ++i) m_nReplyByte[i] = reader.m_anReply[i];
    return true;
}

void CRunEngine::CheckClosedLoopController()
{
    m_nPositionerA[0] = kSubPresence;
    m_nPositionerA[1] = 0;
    SendCommand(kCmdClosedLoop);
    if (!m_bLinkOk) {
        ShowRunError(RUNERR_LINK_FAILED);
        return;
    }
    const int b = CStageSender(m_link).ReadStatus(kPresenceMs);
    // Every status other than kClosedLoopPresent, also the negative one of a failed read, counts
    // as an absent controller. It refuses the run but leaves m_bLinkOk set, so a caller must test
    // both flags.
    m_bClosedLoopOk = b == kClosedLoopPresent ? 1 : 0;
    if (!m_bClosedLoopOk) RefuseRun(RUNERR_NO_CLOSED_LOOP);
    SleepMs(5);
}

PiezoAxisCal CRunEngine::PiezoCalibration(int axis) const
{
    PiezoAxisCal cal;
    cal.lo = m_afPiezoCalLo[axis];
    cal.hi = m_afPiezoCalHi[axis];
    cal.loopGain = m_anPiezoScale[axis];
    cal.calibrated = m_abPiezoCal[axis];
    return cal;
}

// Sets the link flag both ways from the outcome of one read, so it also overwrites a value left by
// an earlier transfer.
bool CRunEngine::StageReadDone(StageRead r)
{
    m_bLinkOk = r == StageRead::Ok ? 1 : 0;
    if (!m_bLinkOk) ShowRunError(RUNERR_LINK_FAILED);
    return m_bLinkOk != 0;
}

void CRunEngine::ReadPiezoCalibration(int axis)
{
    CStageSender sender(m_link);
    uint8_t block[kCalibrationBlockBytes];
    bool empty = false;
    // An empty block is not a link failure: the axis keeps the limits and the calibrated flag it
    // had.
    if (!StageReadDone(ReadStoredBlock(sender, m_nModel, axis, block, empty)) || empty) return;
    PiezoAxisCal cal;
    ApplyBlock(cal, block);
    m_afPiezoCalLo[axis] = cal.lo;
    m_afPiezoCalHi[axis] = cal.hi;
    m_anPiezoScale[axis] = cal.loopGain;
    m_abPiezoCal[axis] = 1;
    // Must come after the four assignments above, since the reading is converted with the limits
    // just stored for this axis.
    ReadPiezoPosition(axis);
}

void CRunEngine::ReadPiezoPosition(int axis)
{
    CStageSender sender(m_link);
    double r = 0;
    // The axis is added to the X code here, as in the direct commands and the uncalibrated errors,
    // so these codes must stay consecutive in axis order.
    if (!StageReadDone(ReadClosedLoop(sender, m_nModel, kSubReadPositionX + axis, 4, r))) return;
    const float um = SensorPosition(PiezoCalibration(axis), m_afPiezoRange[axis], r);
    m_afPiezoRead[axis] = um;
    PiezoPosition(axis) = um;
}

uint32_t CRunEngine::PiezoTarget(int axis, float p) const
{
    return SensorTarget(PiezoCalibration(axis), m_afPiezoRange[axis], p);
}

// Moves relative to the tracked position and sends an absolute target. A distance of 0 therefore
// sends the present target again, which the stage check and the closed-loop start rely on.
void CRunEngine::MovePiezo(int axis, float distance)
{
    if (!m_bPiezoStageOn) return;
    const float p = float(double(PiezoPosition(axis)) + distance);
    // The 0.001 margin lets rounding in a sum of small moves pass at either end of the range. A
    // refused move leaves the tracked position as it was.
    if (double(p) > double(m_afPiezoRange[axis]) + 0.001 || double(p) < -0.001) {
        ShowRunError(RUNERR_PIEZO_LIMIT);
        return;
    }
    const bool capable = PiezoCapable(m_nModel);
    if (capable && g_bPiezoStage && !m_abPiezoCal[axis]) {
        ShowRunError(RUNERR_X_PIEZO_UNCALIBRATED + axis);
        return;
    }
    // The position is tracked before the model is tested, so on a model without piezo output it
    // still advances though nothing is sent.
    PiezoPosition(axis) = p;
    if (!capable) return;
    if (g_bPiezoStage) {
        CStageSender sender(m_link);
        m_bLinkOk = SendPiezoTarget(sender, m_nModel, axis, PiezoTarget(axis, p),
                                    m_anPiezoDivider[axis], m_anPiezoDividerExp[axis]);
        SleepMs(float(m_anPiezoDivider[axis]));
        return;
    }
    // The range covers the middle nine tenths of the converter, with a twentieth left free at each
    // end: position 0 gives 3276, half the range 32767 and the full range 62258.
    const int32_t dac = int32_t((double(p) / m_afPiezoRange[axis] * 9 + 0.5) * 65535 / 10);
    CStageSender sender(m_link);
    sender.Send(m_nModel, kCmdDirectPiezoX + unsigned(axis), {dac});
    m_bLinkOk = sender.m_bLinked;
    SleepMs(2);
}

void CRunEngine::RampPiezo(int axis, int steps, float distance)
{
    if (!g_bPiezoStage) {
        // Without the closed-loop stage the ramp is always 20 equal moves, whatever steps says,
        // and each one passes the limit check of MovePiezo.
        for (int i = 0; i < 20; ++i) MovePiezo(axis, distance / 20);
        return;
    }
    // The ramp starts from the sensor's reading, not the tracked position, so that its first
    // target does not make the piezo jump.
    ReadPiezoPosition(axis);
    if (!m_bLinkOk) return;
    PiezoPosition(axis) = m_afPiezoRead[axis];
    const double l = m_afPiezoCalLo[axis], h = m_afPiezoCalHi[axis], range = m_afPiezoRange[axis];
    const uint32_t start = uint32_t(l + (h - l) / range * PiezoPosition(axis));
    const int n = steps > 0 ? steps : 1;
    // Sensor counts per step in 16.16 fixed point, so fractions of a count add up over the ramp.
    // With a range of 128, a calibrated span of 32768 counts, a distance of 32 and 64 steps, each
    // step is 128 counts: the low word is 0 and the high word 128.
    uint32_t incr = uint32_t(std::fabs(double(distance)) / n / range * (h - l) * 65536);
    // A downward ramp sends the two's complement, so that adding it modulo 2^32 subtracts. The
    // example above gives a high word of 65408 for a distance of -32.
    if (distance < 0) incr = uint32_t(0x100000000ull - incr);
    m_wTable78[0] = n;
    m_wTable78[1] = int32_t(start % 65536);
    m_wTable78[2] = int32_t(start / 65536);
    m_wTable78[3] = int32_t(incr % 65536);
    m_wTable78[4] = int32_t(incr / 65536);
    m_wTable78[5] = axis;
    m_nStepDividerExp = 1;
    m_nStepDivider = 2;
    // Exponent in the high byte, divider in the low one, here 258. The divider is 2 to the
    // exponent, as in SelectStepDivider, and both members keep these values after the ramp.
    m_wTable78[6] = m_nStepDividerExp * 256 + m_nStepDivider;
    SendCommand(kCmdPiezoRamp);
    if (!m_bLinkOk) {
        ShowRunError(RUNERR_LINK_FAILED);
        return;
    }
    // The ramp's own time plus the reply's.
    CStageSender reader(m_link);
    if (reader.ReadStatus(uint32_t(n) * 4 + kStageReplyMs) < 0) {
        m_bLinkOk = 0;
        ShowRunError(RUNERR_LINK_FAILED);
        return;
    }
    // The instrument runs the ramp by itself, so the tracked position has to be taken from the
    // sensor again.
    ReadPiezoPosition(axis);
    PiezoPosition(axis) = m_afPiezoRead[axis];
}

void CRunEngine::InitClosedLoopPiezos()
{
    if (m_nModel != MODEL_SECM_CLOSED_LOOP || !g_bPiezoStage) return;
    if (!m_abPiezoCal[0] || !m_abPiezoCal[1] || !m_abPiezoCal[2]) return;
    for (int axis = 0; axis < 3; ++axis) {
        m_anPiezoDivider[axis] = 64;
        m_anPiezoDividerExp[axis] = 6;
    }
    // Zero moves send each axis its present target with the new divider, 64 or 2 to the 6th,
    // before the loop is started. Each one also waits by that divider, as MovePiezo does.
    for (int axis = 0; axis < 3; ++axis) MovePiezo(axis, 0);
    m_nPositionerA[0] = kSubStartClosedLoop;
    m_nPositionerA[1] = 0;
    SendCommand(kCmdClosedLoop);
    SleepMs(5);
}

// The order matters: stepper positions, controller presence, calibrations, loop gains, a check
// move of each axis, and last the closed-loop start. Each step uses what the one before
// established, and an early return leaves the rest undone.
void CRunEngine::PrepareStages()
{
    m_bLinkOk = 1;
    m_bStepperOk = 1;
    // The run cannot start: it is refused before anything reaches the cell.
    auto askForReset = [this] {
        m_bRunRefused = 1;
        vnk::Prompt::MessageBox(
            "Stepper motor needs reset.\nPlease use the SECM Probe command under the "
            "Control menu to reset the motors.",
            "Warning", vnk::MB_OK);
    };
    if (m_bStepperStage) {
        // Stepper axes count from 1 to 3, while the piezo axes below count from 0 to 2.
        for (int axis = 1; axis <= 3; ++axis) {
            ReadStepperPosition(axis);
            if (!m_bLinkOk) return;
            if (!m_bStepperOk) { // the controller's fault, said: the run cannot start
                m_bRunRefused = 1;
                return;
            }
            if (m_dStepperPos > double(m_fStepperTravel) || m_dStepperPos < -1000.0) {
                askForReset();
                // Clearing the global flag also stops later runs that do not use the steppers,
                // through the else branch below, until a check with valid positions sets it again.
                g_bStepperReset = 0;
                return;
            }
        }
        g_bStepperReset = 1;
    } else if (!g_bStepperReset) {
        // The probe runs stop while the stepper positions are not known to be valid, even
        // when this run leaves the steppers alone: say so rather than end without a word.
        askForReset();
        return;
    }
    if (!m_bPiezoStageOn || m_nModel != MODEL_SECM_CLOSED_LOOP || !g_bPiezoStage) return;
    SleepMs(50);
    CheckClosedLoopController();
    if (!m_bLinkOk || !m_bClosedLoopOk) return;
    for (int axis = 0; axis < 3; ++axis) {
        SleepMs(10);
        ReadPiezoCalibration(axis);
        if (!m_bLinkOk) return;
    }
    // An axis without a calibration ends the preparation here without refusing the run; MovePiezo
    // reports it when that axis is moved.
    if (!m_abPiezoCal[0] || !m_abPiezoCal[1] || !m_abPiezoCal[2]) return;
    SleepMs(10);
    const PiezoAxisCal cal[3] = {PiezoCalibration(0), PiezoCalibration(1), PiezoCalibration(2)};
    CStageSender sender(m_link);
    m_bLinkOk = SendLoopGains(sender, m_nModel, cal);
    SleepMs(10);
    for (int axis = 0; axis < 3; ++axis) {
        // Starts above the tolerance so that the first attempt is made. The target is sent again
        // up to five times, each with time to settle: deviations of 0.2 and then 0.04 end the loop
        // after the second attempt.
        double deviation = 1;
        for (int attempt = 0; attempt < 5 && deviation > 0.05; ++attempt) {
            MovePiezo(axis, 0);
            SleepMs(130);
            double r = 0;
            if (!StageReadDone(ReadClosedLoop(sender, m_nModel, kSubReadAfterMoveX + axis, 3, r)))
                return;
            deviation = SensorDeviation(cal[axis], m_afPiezoRange[axis], PiezoPosition(axis), r);
        }
        if (deviation > 0.05) {
            RefuseRun(RUNERR_PIEZO_CONTROL);
            return;
        }
    }
    InitClosedLoopPiezos();
}

void CRunEngine::ReadStepperPosition(int axis)
{
    if (!m_bStepperStage) return;
    SleepMs(5);
    m_nProbeAxis = axis;
    int a = 0, b = 0;
    // Only the no-controller code earns a second request; any other answer ends the loop at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SendCommand(kCmdStepperPosition);
        if (!m_bLinkOk) {
            ShowRunError(RUNERR_LINK_FAILED);
            return;
        }
        if (attempt == 0) SleepMs(20);
        double v = 0;
        if (!ReadStageReply(4, v)) return;
        // Low byte first: bytes 0x34 and 0x12 give 4660. This first word also carries the two
        // fault codes, so it is tested before it is decoded as a position.
        a = m_nReplyByte[1] * 256 + m_nReplyByte[0];
        b = m_nReplyByte[3] * 256 + m_nReplyByte[2];
        if (a != kNoMotorController) break;
    }
    if (a == kNoMotorController) {
        m_bStepperOk = 0;
        ShowRunError(RUNERR_MOTOR_CONTROLLER);
        return;
    }
    if (a == kNoPositionData) {
        m_bStepperOk = 0;
        vnk::Prompt::BeepAndShow(kNoPositionText, vnk::MB_OK | vnk::MB_ICONSTOP, "Error");
        return;
    }
    m_bStepperOk = 1;
    m_dStepperPos = DecodePosition(a, b, g_dStepperScale, g_nStepperType);
    StepperPosition(axis) = m_dStepperPos;
}

float CRunEngine::PointRateStepperSpeed(float distance) const
{
    // Without a step time the distance itself serves as the speed. A distance of 0.5 in 0.02 s
    // asks for 25, cut to the maximum speed if that is lower.
    return std::min(m_fIncrTime > 0 ? distance / m_fIncrTime : distance, m_fStepperMaxSpeed);
}

void CRunEngine::BuildStepperFlags()
{
    // One bit per option: a forward move that reports its position gives 1 + 4 = 5.
    m_nStepperFlags = (m_bStepperForward ? 1 : 0) + (m_bStepperOpt2 ? 2 : 0) +
                      (m_bStepperReportPos ? 4 : 0) + (m_bStepperOpt8 ? 8 : 0);
}

void CRunEngine::MoveStepper(int axis, double distance)
{
    if (std::fabs(distance) < 9.999e-10) return;
    m_nProbeAxis = axis;
    float v = std::fabs(m_fStepperSpeed) / 0.001f + 0.1f;
    if (g_nStepperType == 2) v *= 2.0f;
    const int64_t speed = int64_t(v);
    m_wStage[2] = int32_t(speed % 65536);
    m_wStage[3] = int32_t(speed / 65536);
    // Distance in units of 0.001, doubled for stepper type 2. The added 0.1 keeps truncation from
    // losing a unit to rounding: 100 becomes 100000, sent as low word 34464 and high word 1.
    double n = std::fabs(distance) / 0.001 + 0.1;
    if (g_nStepperType == 2) n *= 2.0;
    const int64_t dist = int64_t(n);
    m_wStage[0] = int32_t(dist % 65536);
    m_wStage[1] = int32_t(dist / 65536);
    if (BelowResolution(double(v), n)) return;
    m_bStepperForward = distance >= 0 ? 1 : 0;
    BuildStepperFlags();
    m_wStage[4] = m_nStepperFlags;
    // Leaves the words and flags filled in m_wStage for the caller, with nothing sent.
    if (m_bStepperPrepareOnly) return;
    m_bStopped = 0;
    SendCommand(kCmdStepperMove);
    if (!m_bLinkOk) {
        ShowRunError(RUNERR_LINK_FAILED);
        return;
    }
    const int status = CStageSender(m_link).ReadStatus(MoveWaitLimitMs(n, double(v)));
    if (status < 0) {
        m_bLinkOk = 0;
        m_bStepperOk = 0;
        ShowRunError(RUNERR_LINK_FAILED);
        return;
    }
    // Reaching a limit is reported but is no failure: the stepper flag stays good and the position
    // is still read.
    if (status == kStatusForwardLimit || status == kStatusReverseLimit) ShowLimitInfo(status);
    else if (status == kStatusControllerFault) {
        m_bStepperOk = 0;
        ShowRunError(RUNERR_MOTOR_CONTROLLER);
        return;
    }
    m_bStepperOk = 1;
    // The position bytes are read only when the flags asked for them; otherwise the tracked
    // position stays at its value before the move.
    if (!m_bStepperReportPos) return;
    double value = 0;
    if (!ReadStageReply(4, value)) return;
    const int a = m_nReplyByte[1] * 256 + m_nReplyByte[0];
    const int b = m_nReplyByte[3] * 256 + m_nReplyByte[2];
    if (a == kNoPositionData) {
        m_bStepperOk = 0;
        vnk::Prompt::BeepAndShow(kNoPositionText, vnk::MB_OK | vnk::MB_ICONSTOP, "Error");
        return;
    }
    m_dStepperPos = DecodePosition(a, b, g_dStepperScale, g_nStepperType);
    StepperPosition(axis) = m_dStepperPos;
}

void CRunEngine::MoveStepperTo(int axis, double position)
{
    if (!m_bStepperStage) return;
    // The distance is taken from a fresh reading, so an earlier move made without a position
    // report does not shift the target.
    ReadStepperPosition(axis);
    MoveStepper(axis, position - StepperPosition(axis));
}

void CRunEngine::SelectStepDivider(float stepTime)
{
    // The step time is compared as the single-precision value it was given in.
    const float t = stepTime;
    // Each doubling of the step time raises the exponent by one: 0.02 s gives exponent 3 and
    // divider 8, and all times above 0.064 s give 5 and 32.
    int exp = 5;
    if (t <= 0.008f) exp = 1;
    else if (t <= 0.016f) exp = 2;
    else if (t <= 0.032f) exp = 3;
    else if (t <= 0.064f) exp = 4;
    m_nStepDividerExp = exp;
    m_nStepDivider = 1 << exp;
}

// Writes the step straight into the running stream as a 1, the flags, then the low and high count
// words. No status is awaited and the tracked position is not changed.
void CRunEngine::SendStepperStep(float distance)
{
    m_bStepperForward = distance < 0 ? 0 : 1;
    const double d = std::fabs(double(distance));
    BuildStepperFlags();
    double n = d / 0.001 + 0.1;
    if (g_nStepperType == 2) n *= 2.0;
    const int64_t count = int64_t(n);
    m_wStage[0] = int32_t(count % 65536);
    m_wStage[1] = int32_t(count / 65536);
    // At least one count is sent: 0.0005 comes to 0.6, truncates to 0 and is raised to 1.
    if (m_wStage[0] == 0 && m_wStage[1] == 0) m_wStage[0] = 1;
    m_link.WriteByte(1);
    m_link.WriteByte(m_nStepperFlags & 0xFF);
    SendWord(m_wStage[0]);
    SendWord(m_wStage[1]);
}
