/*
 * Converts between positions, sensor readings, drive voltages and the bytes the host sees for the
 * piezo and stepper axes. The fault switches set by SetFault change what PositionWords and
 * PiezoCalibrationBlock report, while the stored positions stay as they are.
 */
#include "StageModel.h"

#include "stage/StageProtocol.h"

#include <algorithm>
#include <cmath>

using namespace vnk::stage;

namespace {
constexpr double kNmPerTurn = 10000; // the position's high word, as the type-1 motors count
}

uint32_t PiezoAxis::Reading(double um) const
{
    // With the defaults, 42.5 um reads 200000 + 10000 * 42.5 = 625000.
    return uint32_t(std::lround(lo + (double(hi) - lo) / travelUm * um));
}

double PiezoAxis::PositionOf(double reading) const
{
    // Inverts Reading, so hi and lo must differ; readings outside the calibrated span land on the
    // nearer end of travel.
    const double um = (reading - lo) * travelUm / (double(hi) - lo);
    return std::clamp(um, 0.0, travelUm);
}

void PiezoAxis::Drive(double volts)
{
    // 5 V gives 4.5 / 9 * 85 = 42.5 um; voltages outside 0.5 to 9.5 V stop at the ends.
    const double um = std::clamp((volts - 0.5) / 9 * travelUm, 0.0, travelUm);
    positionUm = std::round(um * 1000) / 1000;
}

bool StageModel::SetFault(const std::string& name, bool on)
{
    if (name == "empty-x") emptyBlock[0] = on;
    else if (name == "empty-y") emptyBlock[1] = on;
    else if (name == "empty-z") emptyBlock[2] = on;
    else if (name == "no-controller") noController = on;
    else if (name == "no-motor") noMotor = on;
    else if (name == "no-position") noPosition = on;
    else if (name == "status33") motorFault = on;
    else if (name == "piezo-stuck") piezoStuck = on;
    else if (name == "far")
        for (StepperAxis& a : stepper) a.countLost = on;
    else if (name == "no-boundary") noBoundary = on;
    else return false;
    return true;
}

std::vector<uint8_t> StageModel::PositionWords(int axis) const
{
    int a = 0, b = 0;
    // A missing motor controller takes precedence over missing position data, and in both cases
    // the second word stays 0.
    if (noMotor) a = kNoMotorController;
    else if (noPosition) a = kNoPositionData;
    else {
        const StepperAxis& s = stepper[(axis - 1) % 3];
        const double nm = s.countLost ? 60000000.0 : s.positionNm;
        const double turns = std::round(nm / kNmPerTurn);
        // The remainder is at most half a turn, in 0.5 nm steps around 32768: 25003000 nm is 2500
        // turns and 3000 nm, so a = 38768.
        a = int(std::lround(32768 + 2 * (nm - turns * kNmPerTurn)));
        // The mask keeps a negative turn count as its 16-bit two's complement.
        b = int(turns) & 0xFFFF;
    }
    return {uint8_t(a & 0xFF), uint8_t(a >> 8), uint8_t(b & 0xFF), uint8_t(b >> 8)};
}

std::vector<uint8_t> PiezoCalibrationBlock(const StageModel& stage, int axis)
{
    // Axes count from 0 here, but from 1 in PositionWords.
    if (stage.emptyBlock[axis]) return std::vector<uint8_t>(kCalibrationBlockBytes, 255);
    const PiezoAxis& p = stage.piezo[axis];
    // 85 um becomes 8500; only the low 16 bits are stored.
    const uint32_t range = uint32_t(std::lround(p.travelUm * 100));
    return {uint8_t(p.lo),      uint8_t(p.lo >> 8),  uint8_t(p.lo >> 16), uint8_t(p.hi),
            uint8_t(p.hi >> 8), uint8_t(p.hi >> 16), uint8_t(range),      uint8_t(range >> 8)};
}

void StorePiezoCalibration(const StageModel& stage, std::vector<uint8_t>& memory)
{
    for (int axis = 0; axis < 3; ++axis) {
        const std::vector<uint8_t> block = PiezoCalibrationBlock(stage, axis);
        // The copy overwrites bytes in place and does not grow the vector, so memory must already
        // reach past each block's end.
        std::copy(block.begin(), block.end(), memory.begin() + kCalibrationAddress[axis]);
    }
}
