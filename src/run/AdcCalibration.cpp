/*
 * Defines the shared converter calibration with neutral starting values: offset 0, gain 1.
 */
#include "run/AdcCalibration.h"

float g_fAdcOffset[4] = {0.0f, 0.0f, 0.0f, 0.0f};
float g_fAdcGain[4] = {1.0f, 1.0f, 1.0f, 1.0f};
