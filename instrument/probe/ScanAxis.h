#pragma once
// The axis a probe line or a conditioning line moves the probe along: a piezo (its start and
// step in 16.16 drive-word units, or in sensor readings under closed-loop control) or a
// stepper by a fixed step per point.
struct StageModel;

struct ScanAxis {
    int byPiezo = 0;            // 1: the piezo of `axis`; else the stepper of `stepperAxis`
    int axis = 0;               // piezo axis 0..2
    bool calibrated = false;    // start and step are sensor readings
    int stepperAxis = 1;        // 1..3
    double start = 0, step = 0; // 16.16
    double stepperStepNm = 0;

    // Moves the probe to point k of the line (the stepper: one more step).
    void MoveTo(StageModel& stage, int k) const;
};
