/*
 * Defines the shared paint-dispatch values with their start values; everything starts at zero
 * except the inserted-text option, which starts on.
 */
#include "view/ViewGlobals.h"

int32_t g_nViewCount = 0;
int32_t g_bPrintEnded = 0;
int32_t g_bCircuitView = 0;
int32_t g_bShowMechanism = 0;
int32_t g_bAllChannels = 0;
int32_t g_bCopyRequest = 0;
int32_t g_nCvFitActive = 0;
int32_t g_bAltLiveViewOff = 0; // g_bAltLiveView is the run dispatcher's
int32_t g_bSpcButtonDown = 0;
int32_t g_bInsertedTexts = 1;
float g_fStdAdditionIntercept = 0;
