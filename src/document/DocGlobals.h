#pragma once
// Process-wide values of the document core that no settings file keeps.
#include <cstdint>

extern int32_t g_bPiezoStageChecked; // the piezo-stage choice has been made for this process
extern int32_t g_bPiezoStage;        // the probe stage is the piezo stage
