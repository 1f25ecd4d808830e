#pragma once
// Process-wide values of the window shell: run state, circuit view, CV fits, the plot size,
// the piezo positions watched while idle and the main-window title.
#include <cstdint>
#include <string>

// g_bCircuitView, g_bShowMechanism, g_nViewCount and the count of CV fits in progress
// (g_nCvFitActive) live with the view.
#include "run/LiveDisplay.h"
#include "view/ViewGlobals.h"

extern int32_t g_bRunning;               // an experiment or simulation runs in some document
extern int32_t g_bReplotRequest;         // redraw the present data at the next idle pass
extern std::string g_strCvFitTitle;      // title of the document whose CV fit runs
extern int32_t g_bCircuitFitRunning;     // an impedance-circuit fit runs
extern int32_t g_bCircuitFitStop;        // request to stop it
extern int32_t g_bToolbarRefreshRequest; // show the right toolbar again at the next paint
// g_nPlotWidth, g_nPlotHeight (client size of the document window): run/LiveDisplay.h
extern float g_fPiezoX, g_fPiezoY, g_fPiezoZ; // piezo stage positions, micrometres
extern std::string g_strWindowTitle;          // the last main-window title built while idle
extern int32_t g_nAutoRunCount;

// Views alive (g_nViewCount of the view).
int GetViewCount();
