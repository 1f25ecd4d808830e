// Process-wide run-control requests. Menu commands set them while a run is
// going; the run's polling loops and the link's blocking reads act on them.
#pragma once

#include "link/LinkRequests.h"

#include <cstdint>

extern int32_t g_bPauseRequest;
extern int32_t g_bReverseRequest;
extern int32_t g_bZeroCurrentRequest;
extern int32_t g_bZeroTimeRequest;
extern int32_t g_bSkipWaitRequest;
extern int32_t g_bReverseAllowed;
