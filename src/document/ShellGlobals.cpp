#include "document/ShellGlobals.h"
#include "view/ViewGlobals.h"

int32_t g_bRunning = 0;
int32_t g_bReplotRequest = 0;
std::string g_strCvFitTitle;
int32_t g_bCircuitFitRunning = 0;
int32_t g_bCircuitFitStop = 0;
int32_t g_bToolbarRefreshRequest = 0;
// g_fPiezoX, g_fPiezoY, g_fPiezoZ live with the stage state (stage/StageGlobals.cpp).
std::string g_strWindowTitle;
int32_t g_nAutoRunCount = 0;

int GetViewCount() { return g_nViewCount; }
