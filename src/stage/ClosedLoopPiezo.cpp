/*
 * Works the three piezo axes through the shared sender, turning micrometres into sensor readings
 * with each axis's calibration. Open fills cal from the controller, sends the loop gains built
 * from it and, under the closed loop, lets Verify check the axes and start the loop. Moves start
 * from the kept PiezoPosition, which changes only once a target has been sent or, with the loop
 * off, at once. The calibrated flag decides whether an axis may be moved by its sensor, and the
 * ranges live in the panel's array.
 */
#include "stage/ClosedLoopPiezo.h"

#include "platform/Ticks.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>

namespace vnk::stage {

namespace {

constexpr float kPiezoSlack = 0.001f; // um a target may lie outside the range
constexpr double kFollowLimit = 0.05; // part of the span a verified axis may be off
constexpr int kVerifyTries = 5;

} // namespace

bool CClosedLoopPiezo::ReadStoredCalibration(int a, bool readPosition)
{
    uint8_t block[kCalibrationBlockBytes];
    bool empty = false;
    if (ReadStoredBlock(m_sender, m_model, a, block, empty) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    // An empty block leaves cal[a] and the kept position as they were and still returns true, so
    // Open goes on to the next axis.
    if (empty) return true;
    std::copy(block, block + kCalibrationBlockBytes, cal[a].bytes);
    // The result needs no check here: ReadStoredBlock has already reported a block whose high
    // reading is not above its low one as empty.
    ApplyBlock(cal[a], block);
    if (!readPosition) return true;
    double v = 0;
    if (ReadClosedLoop(m_sender, m_model, kSubReadPositionX + a, 4, v) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    PiezoPosition(a) = SensorPosition(cal[a], m_range[a], v);
    return true;
}

void CClosedLoopPiezo::Open(bool closedLoop, uint32_t settleMs)
{
    for (int a = 0; a < 3; ++a) {
        vnk::Sleep(10);
        // A failed link ends the opening here, before any gains are sent or axes verified.
        if (!ReadStoredCalibration(a, closedLoop)) return;
    }
    vnk::Sleep(10);
    // Must follow the three reads, because the gain words are taken from cal.
    SendLoopGains(m_sender, m_model, cal);
    vnk::Sleep(10);
    // With the closed loop off the piezo positions are only kept, never sent.
    if (closedLoop) Verify(settleMs);
}

void CClosedLoopPiezo::Verify(uint32_t settleMs)
{
    for (int a = 0; a < 3; ++a) {
        if (!cal[a].calibrated) continue;
        // Starts above kFollowLimit so that at least one attempt is made.
        double deviation = 1;
        for (int attempt = 0; attempt < kVerifyTries && deviation > kFollowLimit; ++attempt) {
            // A move by 0 sends the kept position again as a target without changing it; a refusal
            // has already shown its own box.
            if (!MoveBy(a, 0, true)) return;
            vnk::Sleep(settleMs);
            double v = 0;
            if (ReadClosedLoop(m_sender, m_model, kSubReadAfterMoveX + a, 3, v) != StageRead::Ok) {
                ShowStageError(1);
                return;
            }
            deviation = SensorDeviation(cal[a], m_range[a], PiezoPosition(a), v);
        }
        if (deviation > kFollowLimit) {
            ShowStageError(13);
            return;
        }
    }
    // One uncalibrated axis keeps the loop from starting, although the calibrated ones have been
    // checked.
    if (AllCalibrated()) StartLoop();
}

void CClosedLoopPiezo::StartLoop()
{
    m_sender.Send(m_model, kCmdClosedLoop, {kSubStartClosedLoop, 0, 0, 0, 0});
    vnk::Sleep(1);
}

bool CClosedLoopPiezo::MoveBy(int a, float distance, bool closedLoop)
{
    const float target = PiezoPosition(a) + distance;
    // Rounding in float sums, such as twenty added twentieths, can put a target a hair past an
    // end; the slack keeps it from being refused.
    if (target < -kPiezoSlack || target > m_range[a] + kPiezoSlack) {
        ShowStageError(3);
        return false;
    }
    if (!closedLoop) {
        PiezoPosition(a) = target;
        return true;
    }
    // An axis without a stored or measured calibration has no sensor readings to go to.
    if (!cal[a].calibrated) {
        ShowStageError(10 + a);
        return false;
    }
    if (!SendPiezoTarget(m_sender, m_model, a, SensorTarget(cal[a], m_range[a], target), gainA[a],
                         gainB[a])) {
        ShowStageError(1);
        return false;
    }
    // Stored only after the send succeeded, so a failed link leaves the old position as the base
    // of the next move.
    PiezoPosition(a) = target;
    // The gain value doubles as the wait in milliseconds: 64 ordinarily, 16 during the gentle
    // steps of TwentyStepMove.
    vnk::Sleep(uint32_t(gainA[a]));
    return true;
}

// Takes an absolute position and, unlike MoveBy, does not wait after sending it.
bool CClosedLoopPiezo::MoveTo(int a, float position, bool closedLoop)
{
    if (position < -kPiezoSlack || position > m_range[a] + kPiezoSlack) {
        ShowStageError(3);
        return false;
    }
    if (closedLoop && !cal[a].calibrated) {
        ShowStageError(10 + a);
        return false;
    }
    if (closedLoop &&
        !SendPiezoTarget(m_sender, m_model, a, SensorTarget(cal[a], m_range[a], position), gainA[a],
                         gainB[a])) {
        ShowStageError(1);
        return false;
    }
    PiezoPosition(a) = position;
    return true;
}

// Only works out the travel; the caller makes the move. With a range of 100 um and the axis at 80,
// a travel of 30 comes back as 20 and one of -90 as -80.
float CClosedLoopPiezo::ClampTravel(int a, float travel) const
{
    const float target = PiezoPosition(a) + travel;
    if (target > m_range[a]) {
        ShowStageError(3);
        return m_range[a] - PiezoPosition(a);
    }
    if (target < 0) {
        ShowStageError(3);
        return -PiezoPosition(a);
    }
    return travel;
}

void CClosedLoopPiezo::TwentyStepMove(int a, float travel)
{
    if (!cal[a].calibrated) {
        ShowStageError(10 + a);
        return;
    }
    // MoveBy reads the gains at each call, so they are set before the steps and put back
    // afterwards, even when a step fails. A travel of 10 um runs as twenty steps of 0.5 um; a
    // failed step ends the move at the last position sent.
    gainA[a] = 16;
    gainB[a] = 4;
    bool linked = true;
    for (int i = 0; i < 19 && linked; ++i) linked = MoveBy(a, travel / 20, true);
    gainA[a] = 64;
    gainB[a] = 6;
    if (linked) {
        MoveBy(a, travel / 20, true);
        StartLoop();
    }
}

bool CClosedLoopPiezo::Store(int a, double lo, double hi, float rangeUm)
{
    uint32_t gain = 0;
    // Checked first, so a refused pair changes neither the range nor the store.
    if (!LoopGainWord(lo, hi, gain)) {
        ShowStageError(21);
        return false;
    }
    m_range[a] = rangeUm;
    uint8_t block[kCalibrationBlockBytes];
    EncodeBlock(uint32_t(lo), uint32_t(hi), rangeUm, block);
    if (m_sender.WriteMemory(m_model, kCalibrationAddress[a],
                             std::vector<uint8_t>(block, block + kCalibrationBlockBytes)) != 0)
        return false;
    // cal follows only after the controller confirmed the write, so a failed write keeps the old
    // mapping in use.
    std::copy(block, block + kCalibrationBlockBytes, cal[a].bytes);
    ApplyBlock(cal[a], block);
    if (std::fabs(hi - lo) < kMinSensorSpan) ShowStageError(21);
    return true;
}

bool CClosedLoopPiezo::LoadBlocks(const uint8_t (&blocks)[3][8], uint32_t waitMs)
{
    for (int a = 0; a < 3; ++a) {
        // The new mapping is built apart from cal, so a failed position read leaves the axis's old
        // calibration whole. Axes finished earlier in the loop keep their new ones.
        PiezoAxisCal loaded;
        ApplyBlock(loaded, blocks[a]);
        std::copy(blocks[a], blocks[a] + 8, loaded.bytes);
        const float range = float(BlockRange(blocks[a])) / 100.0f;
        vnk::Sleep(waitMs);
        double v = 0;
        if (ReadClosedLoop(m_sender, m_model, kSubReadPositionX + a, 4, v) != StageRead::Ok) {
            ShowStageError(1);
            return false;
        }
        m_range[a] = range;
        PiezoPosition(a) = SensorPosition(loaded, range, v);
        // The flag stays 0 until the write is confirmed, so closed-loop moves refuse the axis if
        // the write fails.
        loaded.calibrated = 0;
        cal[a] = loaded;
        if (m_sender.WriteMemory(m_model, kCalibrationAddress[a],
                                 std::vector<uint8_t>(blocks[a], blocks[a] + 8)) != 0)
            return false;
        cal[a].calibrated = 1;
    }
    return true;
}

} // namespace vnk::stage
