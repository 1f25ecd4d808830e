/*
 * Drives a three-axis stepper stage over the link. A move or homing is turned into counts, placed
 * in member fields and sent by SendCommand; WaitForStatus then polls for the status byte while
 * messages are pumped, so that a stop request can end the wait. After a move the position reply is
 * decoded and stored for the axis, and GotoPosition and HomeSeconds start from that stored value.
 * ResetAxis chains homings and back-out moves through the same calls. Several methods return
 * nothing and report through m_bLinked and m_bMotorOk, which callers must check afterwards.
 */
#include "stage/CStageDriverDlg703.h"

#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/WaitCursor.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"
#include "stage/StageCounts.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace vnk::stage;

namespace {
// In the same unit as the stored positions, since HomeSeconds compares the two.
constexpr float kHomeDistance = 55000;
constexpr uint32_t kHomeSettleMs = 500;
} // namespace

CStageDriverDlg703::CStageDriverDlg703()
    : m_nModel(vnk::protocol::kModelStepperProbe), m_sender(m_link)
{
    double scale = 0;
    float top = 0;
    // For a motor type that is not known, the scale and the top speed keep the values they had.
    if (MotorTypeScale(g_nStepperType, scale, top)) {
        g_dStepperScale = scale;
        m_fMaxSpeed = top;
    }
}

void CStageDriverDlg703::PumpMessages()
{
    if (m_bPumpMessages) vnk::PumpMessages();
}

void CStageDriverDlg703::ShowTimeLeft(double s)
{
    // An overrun counts as 0 before the later steps are added: 0.3 s over time with 12 s still to
    // follow shows 12, not 11.7.
    if (m_onTimeLeft) m_onTimeLeft((s > 0 ? s : 0) + m_dTimeAfterMove);
}

int CStageDriverDlg703::BuildControlWord() const
{
    // A single forward move gives 1 + 2 + 4 + 8 = 15, the same move in reverse 14, and a forward
    // move with jog repeat 13.
    return m_bCtlForward + 2 * m_bCtlSingle + 4 * m_bCtlBit2 + 8 * m_bCtlBit3;
}

void CStageDriverDlg703::SendCommand(unsigned code)
{
    // clang-format off
    switch (code) {
    // Both commands take the same six arguments from the member fields, so the caller must fill
    // these before sending.
    case kCmdStepperMove: case kCmdStepperHome:
        m_sender.Send(m_nModel, code, {m_nAxis, m_nDistanceLow, m_nDistanceHigh, m_nSpeedLow, m_nSpeedHigh,
                                       m_nControlWord});
        break;
    case kCmdStepperPosition: m_sender.Send(m_nModel, code, {m_nAxis}); break;
    default: m_sender.Send(m_nModel, code, nullptr, -1); break;
    }
    // clang-format on
    m_bLinked = m_sender.m_bLinked;
}

void CStageDriverDlg703::StorePosition(int axis, double um)
{
    // m_dPosition holds the last position read, whatever the axis; ResetAxis takes it from there
    // right after a back-out move.
    m_dPosition = um;
    StepperPosition(axis) = um;
}

void CStageDriverDlg703::ReadStepperPosition(int axis)
{
    // Only the "no motor controller" answer is worth a second try. A lost link, a silent
    // controller and missing position data end the read at once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt == 0) vnk::Sleep(5);
        m_nAxis = axis;
        SendCommand(kCmdStepperPosition);
        if (!m_bLinked) {
            ShowStageError(1);
            return;
        }
        double ignored = 0;
        if (!m_sender.ReadReply(4, kStageReplyMs, ignored)) {
            ShowStageError(1); // the controller stayed silent: the link is as good as lost
            return;
        }
        for (int i = 0; i < 4; ++i) m_anReply[i] = m_sender.m_anReply[i];
        // The reply is two numbers with the low byte first: bytes 16 and 39 give 16 + 256 * 39 =
        // 10000.
        const int a = m_anReply[0] + 256 * m_anReply[1];
        const int b = m_anReply[2] + 256 * m_anReply[3];
        if (a == kNoMotorController) continue;
        if (a == kNoPositionData) {
            m_bMotorOk = 0;
            ShowStageError(2);
            return;
        }
        StorePosition(axis, DecodePosition(a, b, g_dStepperScale, g_nStepperType));
        return;
    }
    m_bMotorOk = 0;
    ShowStageError(14);
}

// Returns the status byte (0 or more), -1 when limitMs has passed or -2 on a stop request. A
// negative expectedS turns the time-left display off.
int CStageDriverDlg703::WaitForStatus(uint32_t limitMs, double expectedS)
{
    const uint32_t start = vnk::GetTickCount();
    uint32_t shown = start;
    for (;;) {
        const int b = m_link.ReadByteNoWait();
        if (b >= 0) {
            if (expectedS >= 0) ShowTimeLeft(0);
            return b;
        }
        vnk::Sleep(1);
        // Messages are pumped before the flag is tested, so a stop requested by one of their
        // handlers is seen in the same pass.
        PumpMessages();
        if (m_bStopRequest) {
            if (expectedS >= 0) ShowTimeLeft(0);
            return -2;
        }
        // Unsigned subtraction gives the right time even when the tick count wraps around: from
        // 4294967290 to 4 is 10 ms. The display is renewed at most every 100 ms.
        const uint32_t now = vnk::GetTickCount();
        if (expectedS >= 0 && now - shown >= 100) {
            shown = now;
            ShowTimeLeft(expectedS - (now - start) / 1000.0);
        }
        if (now - start >= limitMs) return -1;
    }
}

float CStageDriverDlg703::MoveSpeed(int axis, double distance) const
{
    // A set speed above the motor type's top speed (a macro's "speed" takes any) would drive
    // the stepper past what it follows and lose steps: the move runs at the top speed.
    const float set = std::min(m_fSpeed, m_fMaxSpeed);
    float s = set;
    // The time the move would take at the set speed picks the case. A move shorter than half a
    // second is slowed to last 0.5 s: 20 at speed 100 would take 0.2 s, so it runs at 40. Longer
    // moves use the top speed if m_bMaxSpeed is set, with axis 3 held to 90% of it in the negative
    // direction.
    const double plain = std::fabs(distance) / set;
    if (m_bMaxSpeed && plain > 0.5) {
        s = m_fMaxSpeed;
        if (axis == 3 && distance < 0) s = float(double(s) * 0.9);
    } else if (plain < 0.5) {
        s = float(std::fabs(distance) / 0.5);
    }
    return s;
}

double CStageDriverDlg703::HomeSeconds(int axis) const
{
    // The axis runs from where it stands to its home at the home speed (the whole home
    // distance when its position is not known).
    const double s = axis == 3 ? double(float(double(m_fMaxSpeed) * 0.9)) : double(m_fMaxSpeed);
    // At a top speed of 1000, axis 3 homes at 900: from 9000 that takes 10 s, and from an unknown
    // position 55000 / 900, about 61 s.
    const double from = StepperPosition(axis);
    return (from > 0 && from < kHomeDistance ? from : double(kHomeDistance)) / s;
}

// Moves one axis by a signed distance and returns true only when the new position has been read
// back. False can therefore also mean that the axis has moved, for instance when a stop cut the
// move short.
bool CStageDriverDlg703::MoveStepper(int axis, double distance)
{
    if (m_bStopRequest || std::fabs(distance) < 9.999e-10) return false;
    m_nAxis = axis;
    const float s = MoveSpeed(axis, distance);
    const int64_t speed = SpeedCount(s, g_nStepperType);
    const int64_t dist = DistanceCount(distance, g_nStepperType);
    // Counts too small for the motor are refused before anything is sent.
    if (BelowResolution(double(speed), double(dist))) return false;
    const SplitCount sp = Split(speed), dp = Split(dist);
    m_nSpeedLow = sp.low;
    m_nSpeedHigh = sp.high;
    m_nDistanceLow = dp.low;
    m_nDistanceHigh = dp.high;
    // The direction travels in the control word.
    m_bCtlForward = distance >= 0 ? 1 : 0;
    m_bCtlSingle = m_bJogRepeat ? 0 : 1;
    m_bCtlBit2 = m_bCtlBit3 = 1;
    m_nControlWord = BuildControlWord();
    m_bStopRequest = 0;
    SendCommand(kCmdStepperMove);
    if (!m_bLinked) {
        ShowStageError(1);
        return false;
    }
    const int status =
        WaitForStatus(MoveWaitLimitMs(double(dist), double(speed)), double(dist) / double(speed));
    if (status == -2) {
        // Byte 27 tells the controller to stop. After a pause the position is read again, because
        // the axis now stands somewhere short of its target.
        m_link.WriteByte(27);
        vnk::Prompt::Beep();
        vnk::Sleep(100);
        ReadStepperPosition(axis);
        m_bBusy = 0;
        m_bStopRequest = 0;
        return false;
    }
    if (status == -1) {
        ShowStageError(1);
        return false;
    }
    // Reaching a limit is only reported; the controller still sends a position, which is read
    // below like that of a full move.
    if (status == kStatusForwardLimit) ShowStageInfo(1);
    else if (status == kStatusReverseLimit) ShowStageInfo(2);
    else if (status == kStatusControllerFault) {
        m_bMotorOk = 0;
        ShowStageError(14);
        return false;
    }
    m_bMotorOk = 1;
    double ignored = 0;
    if (!m_sender.ReadReply(4, kStageReplyMs, ignored)) {
        ShowStageError(1);
        return false;
    }
    const int a = m_sender.m_anReply[0] + 256 * m_sender.m_anReply[1];
    const int b = m_sender.m_anReply[2] + 256 * m_sender.m_anReply[3];
    if (a == kNoPositionData) {
        m_bMotorOk = 0;
        ShowStageError(2);
        return false;
    }
    StorePosition(axis, DecodePosition(a, b, g_dStepperScale, g_nStepperType));
    return true;
}

void CStageDriverDlg703::HomeAxis(int axis, int showInfo)
{
    m_nAxis = axis;
    float s = m_fMaxSpeed;
    if (axis == 3) s = float(double(s) * 0.9);
    const int64_t speed = PlainCount(s, g_nStepperType);
    const int64_t dist = PlainCount(kHomeDistance, g_nStepperType);
    const SplitCount sp = Split(speed), dp = Split(dist);
    m_nSpeedLow = sp.low;
    m_nSpeedHigh = sp.high;
    m_nDistanceLow = dp.low;
    m_nDistanceHigh = dp.high;
    // Equals 2 + 4 + 8 in BuildControlWord: a single move with the forward bit clear.
    m_nControlWord = 14;
    m_bStopRequest = 0;
    SendCommand(kCmdStepperHome);
    if (!m_bLinked) {
        ShowStageError(1);
        return;
    }
    // The time left counts down from the start of the homing, as a move's does.
    const int status =
        WaitForStatus(MoveWaitLimitMs(double(dist), double(speed)), HomeSeconds(axis));
    if (status == -2) {
        m_link.WriteByte(27);
        m_bStopRequest = 1; // a move that follows on this driver returns at once
    } else if (status == -1) {
        m_bMotorOk = 0; // no reply at all: what follows would act on a lost stage
        ShowStageError(1);
        return;
    } else if (status == kStatusControllerFault) {
        ShowStageError(14);
        return;
    }
    if (showInfo) {
        if (status == kStatusReverseLimit) ShowStageInfo(3);
        else vnk::Prompt::Beep();
    }
}

void CStageDriverDlg703::ResetAxis()
{
    const int32_t maxSpeed = m_bMaxSpeed;
    // Set before the steps are planned, because MoveSpeed reads it for both the plan and the moves
    // themselves.
    m_bMaxSpeed = 1;
    m_bResetting = 1;
    if (vnk::Prompt::MessageBox(
            "Stepper motor will reset. Please make sure there are no electrodes and tip on "
            "the cell/sample holder.",
            "Warning", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) == vnk::IDCANCEL) {
        m_bMaxSpeed = maxSpeed;
        m_bResetting = 0;
        return;
    }
    const vnk::WaitCursor wait;
    m_bBusy = 1;
    auto homed = [this] { return m_bLinked && m_bMotorOk; };
    // Only a back-out that ran and read its position back gives the axis a new zero; a
    // stopped, refused or unanswered one leaves the axis as it was known.
    auto backOut = [this](int axis, float distance) {
        if (!MoveStepper(axis, distance)) return false;
        StepperPosition(axis) = m_dPosition;
        StepperZero(axis) = m_dPosition;
        return true;
    };
    // The time left shown is the whole reset's: each step's own, and the steps after it, as
    // planned from the positions the axes stand at now.
    const double settleS = kHomeSettleMs / 1000.0;
    const bool one = m_nResetAxis >= 0 && m_nResetAxis <= 2;
    std::vector<double> steps; // seconds of each homing and back-out, pauses after homings
    const auto plan = [&](std::initializer_list<int> homes, std::initializer_list<int> outs) {
        for (int axis : homes) steps.push_back(HomeSeconds(axis) + settleS);
        for (int axis : outs) {
            // When one axis is reset its back-out distance is in entry 0, whichever axis it is; a
            // full reset uses one entry per axis.
            const float d = m_afBackOut[one ? 0 : axis - 1];
            steps.push_back(std::fabs(d) / MoveSpeed(axis, d));
        }
    };
    if (one) plan({m_nResetAxis + 1}, {m_nResetAxis + 1});
    else plan({3, 1, 2}, {1, 2, 3});
    size_t step = 0;
    const auto after = [&] { // what the steps after the one under way take
        m_dTimeAfterMove = 0;
        // With steps of 10.5, 4 and 6 s and the first under way, 10 s are added to its own time
        // left.
        for (size_t k = step + 1; k < steps.size(); ++k) m_dTimeAfterMove += steps[k];
    };
    const auto next = [&] {
        ++step;
        after();
    };
    after();
    bool done = false;
    if (one) {
        const int axis = m_nResetAxis + 1;
        HomeAxis(axis, 0);
        if (homed()) {
            vnk::Sleep(kHomeSettleMs);
            next();
            done = backOut(axis, m_afBackOut[0]);
        }
    } else {
        HomeAxis(3, 0);
        if (homed()) {
            for (int axis : {1, 2}) {
                vnk::Sleep(kHomeSettleMs);
                next();
                HomeAxis(axis, 0);
            }
            vnk::Sleep(kHomeSettleMs);
            done = true;
            for (int axis : {1, 2, 3}) {
                next();
                // backOut stands first so that it runs for each axis even when an earlier one has
                // failed; done stays true only if all three succeed.
                done = backOut(axis, m_afBackOut[axis - 1]) && done;
            }
        }
    }
    // Otherwise the next ordinary move would still show the time of reset steps.
    m_dTimeAfterMove = 0;
    ShowTimeLeft(0);
    if (done && !m_bQuiet) {
        g_bStepperReset = 1;
        if (m_nResetAxis != 3) m_bMaxSpeed = maxSpeed;
    }
    m_bResetting = 0;
    m_bBusy = 0;
    m_bStopRequest = 0;
}

bool CStageDriverDlg703::CheckStepperPositions(const std::function<void()>& reset)
{
    for (int axis = 1; axis <= 3; ++axis) {
        ReadStepperPosition(axis);
        if (!m_bLinked || !m_bMotorOk) return false;
        if (!InsideTravel(m_dPosition)) {
            if (vnk::Prompt::MessageBox("Stepper motor needs reset. Do you want to proceed?",
                                        "Warning",
                                        vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) == vnk::IDOK)
                reset();
            // False even after reset has run, since the remaining axes have not been checked; the
            // caller has to start again.
            return false;
        }
    }
    vnk::Sleep(5);
    return true;
}

void CStageDriverDlg703::GotoPosition(double x, double y, double z)
{
    const int32_t maxSpeed = m_bMaxSpeed;
    m_bMaxSpeed = 1;
    // Targets are absolute but MoveStepper takes a distance, so the stored position is subtracted
    // just before each move.
    auto to = [this](int axis, double um) { MoveStepper(axis, um - StepperPosition(axis)); };
    // Axes 1 and 2 travel at the lower of the old and new z: from 500 to 200 axis 3 goes first,
    // from 200 to 500 it goes last.
    if (StepperPosition(3) > z) {
        to(3, z);
        to(1, x);
        to(2, y);
    } else {
        to(1, x);
        to(2, y);
        to(3, z);
    }
    m_bMaxSpeed = maxSpeed;
}
