/*
 * Defines the shared run requests, plain globals that start at zero, and a 640 by 480 pixel plot.
 */
#include "control/RunRequests.h"

int32_t g_bStopRequest = 0;
int32_t g_bPauseRequest = 0;
int32_t g_bReverseRequest = 0;
int32_t g_bZeroCurrentRequest = 0;
int32_t g_bZeroTimeRequest = 0;
int32_t g_bSkipWaitRequest = 0;
int32_t g_bReverseAllowed = 0;
int32_t g_bRepaintWanted = 0;
int32_t g_nPlotWidth = 640;
int32_t g_nPlotHeight = 480;
int32_t g_nSkippableWaits = 0;
