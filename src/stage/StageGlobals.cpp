/*
 * Defines the shared stage variables and maps axis numbers onto them; the accessors return
 * references, so callers write through them as well.
 */
#include "stage/StageGlobals.h"

#include "settings/SecmGlobals.h"

int32_t g_bStepperReset = 0;
int32_t g_bPiezoStage = 0;
float g_fProbeCurrent = 0, g_fProbeCurrent2 = 0;
float g_fPiezoX = 0, g_fPiezoY = 0, g_fPiezoZ = 0;
int32_t g_bShowProbeCurrent = 0, g_bShowSubstrateCurrent = 0;

namespace {
float s_afPiezoZero[3] = {};
} // namespace

float& PiezoZero(int axis) { return s_afPiezoZero[axis % 3]; }

// Axes 1, 2, 3 use slots 0, 1, 2; adding 2 instead of subtracting 1 keeps the index from going
// negative for axis 0.
double& StepperPosition(int axis) { return g_adStepperPos[(axis + 2) % 3]; }
double& StepperZero(int axis) { return g_adStepperZero[(axis + 2) % 3]; }

float& PiezoPosition(int axis) { return axis == 0 ? g_fPiezoX : axis == 1 ? g_fPiezoY : g_fPiezoZ; }
