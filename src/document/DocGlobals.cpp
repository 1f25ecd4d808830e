#include "document/DocGlobals.h"

int32_t g_bPiezoStageChecked = 0;
// g_bPiezoStage lives with the stage state (stage/StageGlobals.cpp).
