/*
 * Defines three integer plot settings, all zero until other code sets them.
 */
#include "view/GraphGlobals.h"

int32_t g_bCvTimeDisplay = 0;
int32_t g_nPointDrawMode = 0;
int32_t g_bApplyToOverlay = 0;
