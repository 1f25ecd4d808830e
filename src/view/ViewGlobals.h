#pragma once
// Process-wide values of the view's paint dispatch.
#include <cstdint>

extern int32_t g_nViewCount;     // live views
extern int32_t g_bPrintEnded;    // a print ended: the next paint restores the control bars
extern int32_t g_bCircuitView;   // circuit editor shown
extern int32_t g_bShowMechanism; // open the Digital Simulation dialog at the next paint
extern int32_t g_bAllChannels;   // all-channel display (never selected in this build)
extern int32_t g_bCopyRequest;   // copy the view to the clipboard at the next plot paint
extern int32_t g_nCvFitActive;   // CV fit nesting count
extern int32_t g_bAltLiveView, g_bAltLiveViewOff; // alternate live display and its complement
extern int32_t g_bSpcButtonDown;                  // right button held during patterned conditioning
extern int32_t g_bInsertedTexts;                  // the inserted-text option
extern float g_fStdAdditionIntercept;             // intercept magnitude of the standard addition
