/*
 * Gives the stop flag and the calibration factor their neutral starting values.
 */
#include "link/LinkRequests.h"

int32_t g_bStopRequest = 0;
float g_fRdeCal = 1.0f;
