#include "document/DocGlobals.h"

int32_t g_nCurrentTechnique = 0;
int32_t g_nLineFrequency = 60;
int32_t g_bRdeDuringRun = 0;
std::string g_strRefElectrode;
int32_t g_bSmoothAfterRun = 0;
int32_t g_bTechniqueOption = 1;
int32_t g_bOrientalWindows = 0;
int32_t g_bPiezoStageChecked = 0;
int32_t g_bPiezoStage = 0;
