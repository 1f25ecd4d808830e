#pragma once
// The positioners behind the instrument: a three-axis piezo stage with a closed-loop
// controller (travel, a position sensor per axis, calibration blocks in the memory) and three
// stepper motors (position, speed, limits), with the faults a test can switch on.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

struct PiezoAxis {
    double travelUm = 85;
    uint32_t lo = 200000;  // sensor reading at 0.5 V drive (the low end of travel)
    uint32_t hi = 1050000; // at 9.5 V (the high end)
    double positionUm = 42.5;
    // Sensor reading of a position, and the position of a reading (clamped to the travel).
    uint32_t Reading(double um) const;
    double PositionOf(double reading) const;
    // How far the piezo pushes the stage out, whole nanometres.
    double ExtensionNm() const { return double(std::lround(positionUm * 1000)); }
    // The position the drive voltage holds (0.5 V .. 9.5 V over the travel), to the nanometre.
    void Drive(double volts);
};

struct StepperAxis {
    double positionNm = 25000000; // 25 mm in
    double travelNm = 50000000;   // forward limit; the reverse limit (zero) is at 0
    // "far": the controller has lost its count and reports 60 mm, past the travel, until a
    // move or home runs the axis into its reverse limit, which sets the count again.
    bool countLost = false;
};

// The boundary contact of an axis lies this far in front of where the steppers start.
constexpr double kBoundaryNm = 27000000;

struct StageModel {
    PiezoAxis piezo[3];
    StepperAxis stepper[3];
    bool closedLoopRunning = false;     // 90 sub-command 10 came
    uint32_t scale[3] = {};             // the scale factors of sub-command 11
    uint16_t converterSettings[3] = {}; // sub-commands 12-14: data rate code, gain code, HV filter
    // Stepper positions at which each axis, with its piezo drawn in, touches its boundary
    // contact (the piezo calibration's end stop).
    double boundaryNm[3] = {kBoundaryNm, kBoundaryNm, kBoundaryNm};

    // Fault switches.
    bool emptyBlock[3] = {};   // "empty-x", "empty-y", "empty-z": no calibration stored
    bool noController = false; // "no-controller": the presence check is answered 0
    bool noMotor = false;      // "no-motor": position words 65534 (controller out of reach)
    bool noPosition = false;   // "no-position": position words 65535
    bool motorFault = false;   // "status33": moves and homes end with status 33
    bool piezoStuck = false;   // "piezo-stuck": the piezo does not follow its target
    bool noBoundary = false;   // "no-boundary": boundary approaches never meet the contact

    // Switches a fault by name; false for an unknown name.
    bool SetFault(const std::string& name, bool on);

    // The two position words of a stepper axis (1..3) as the motor controller reports them.
    std::vector<uint8_t> PositionWords(int axis) const;
};

// The 8-byte calibration block of an axis (Lo, Hi, range in 0.01 um), or eight 255 bytes.
std::vector<uint8_t> PiezoCalibrationBlock(const StageModel& stage, int axis);
// Writes the three blocks into the memory image at their addresses.
void StorePiezoCalibration(const StageModel& stage, std::vector<uint8_t>& memory);
