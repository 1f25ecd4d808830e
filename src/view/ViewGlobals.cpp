#include "view/ViewGlobals.h"

int32_t g_nViewCount = 0;
int32_t g_bPrintEnded = 0;
int32_t g_nLastPaintTechnique = 0;
int32_t g_bLastPaintCircuitMode = 0;
int32_t g_nDisplayTechnique = 0;
int32_t g_bCircuitView = 0;
int32_t g_bShowMechanism = 0;
int32_t g_bAllChannels = 0;
int32_t g_bCopyRequest = 0;
int32_t g_nCvFitActive = 0;
int32_t g_bAltLiveView = 0, g_bAltLiveViewOff = 0;
int32_t g_bSpcButtonDown = 0;
int32_t g_bInsertedTexts = 1;
float g_fStdAdditionIntercept = 0;
// Weak: the run engine's live display defines them too once it is linked in.
__attribute__((weak)) int32_t g_bRepaintWanted = 0;
__attribute__((weak)) int32_t g_nPlotWidth = 640;
__attribute__((weak)) int32_t g_nPlotHeight = 480;
