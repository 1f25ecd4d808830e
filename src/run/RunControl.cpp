/*
 * Holds the single definitions of the shared run-control flags, all starting cleared.
 */
#include "run/RunControl.h"

int32_t g_bPauseRequest = 0;
int32_t g_bReverseRequest = 0;
int32_t g_bZeroCurrentRequest = 0;
int32_t g_bZeroTimeRequest = 0;
int32_t g_bSkipWaitRequest = 0;
int32_t g_bReverseAllowed = 0;
