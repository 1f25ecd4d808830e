/*
 * Starts all calibration factors at 1, which leaves scaled values unchanged.
 */
#include "link/RdeCal.h"

float g_fRdeCal = 1.0f;
float g_afRangeCal[4] = {1.0f, 1.0f, 1.0f, 1.0f};
