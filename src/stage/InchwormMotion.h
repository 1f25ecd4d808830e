#pragma once
// The inchworm stage: each motor advances in clicks. An extension counter sweeps between two
// ends; every turn of the counter at an end is one click, and the position is the number of
// clicks times the micrometres per click plus the fraction of the present sweep. The counter
// state is process-wide, shared by the inchworm probe panel and its status panel.
#include <cstdint>

// Counter ends, the turning point of X and Y for the present direction, and per motor the
// counter, its direction and the whole clicks since the reverse limit.
extern int32_t g_nInchwormCountMin, g_nInchwormCountMax;
extern int32_t g_anInchwormEnd[2];
extern int32_t g_anInchwormCount[3];
extern int32_t g_abInchwormRising[3];
extern int32_t g_anInchwormClickCount[3];
// Clicks of the calibration move of each motor.
extern float g_afInchwormClicks[3];

namespace vnk::stage {

// The upper turning point of an axis (0 X, 1 Y, 2 Z): Z always turns at the counter's maximum.
int32_t InchwormEnd(int axis);

// The absolute position (um) of an axis from its counter, with distance / clicks
// micrometres per click (0 when either is 0). Raises a stale X or Y turning point first.
float InchwormPosition(int axis, float distance, float clicks);

// One move as the controller is told it.
struct InchwormPlan {
    int32_t end = 0, span = 0; // counter end of this direction and its span above the minimum
    int32_t stepsPerUpdate = 1;
    int32_t updates = 0;
    bool forward = true;
    bool countUp = true;
};
// ratio: forward/reverse distance ratio of X and Y (unused for Z). A zero distance or zero
// clicks plan no updates.
InchwormPlan PlanInchwormMove(int axis, float rate, float travel, float ratio, float distance,
                              float clicks);

// One update of the move: the counter advances by the steps per update in the count
// direction and reflects at the ends, toggling the axis's direction and counting a click.
void StepInchworm(int axis, InchwormPlan& plan);

// Current range code, extra gain and A/V of the ten sensitivity entries ("1.e-003" .. "1.e-012").
struct InchwormSensitivity {
    int32_t rangeCode, extraGain;
    float ampsPerVolt;
};
InchwormSensitivity InchwormSensitivityOf(int index);

// E / 3.2768 x 32768 + 32768 + 0.01, truncated.
int32_t InchwormPotentialWord(float volts);
// V / 10 x 65535 + 0.1, truncated.
int32_t InchwormDriveWord(float volts);
// (raw - 8388608) x 20 / 8388608.
double InchwormConverterVolts(double raw);

} // namespace vnk::stage
