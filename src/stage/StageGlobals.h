#pragma once
// The process-wide stage state the runs, the stage driver and the probe panels share
// (the stepper positions and zero references themselves are kept in "secm.cfg").
#include <cstdint>

// The stepper positions are valid: set by a completed interactive reset and by the run's
// stage check when every axis lies inside its travel; cleared when one does not.
extern int32_t g_bStepperReset;

// The absolute position of a stepper axis (1 X, 2 Y, 3 Z) as last read back, and its zero
// reference, in micrometres.
double& StepperPosition(int axis);
double& StepperZero(int axis);
// Piezo moves go through the closed-loop controller and the stored calibration (else a
// plain drive word); on for the piezo-capable models once a technique is set up.
extern int32_t g_bPiezoStage;
extern float g_fPiezoX, g_fPiezoY, g_fPiezoZ;
// The last probe and substrate currents a probe run measured (A), and whether a run has
// measured each yet.
extern float g_fProbeCurrent, g_fProbeCurrent2;
extern int32_t g_bShowProbeCurrent, g_bShowSubstrateCurrent;
// The piezo position of axis 0 X, 1 Y, 2 Z (g_fPiezoX, g_fPiezoY, g_fPiezoZ), micrometres.
float& PiezoPosition(int axis);
// The zero reference of piezo axis 0 X, 1 Y, 2 Z, micrometres.
float& PiezoZero(int axis);
