#pragma once
// Process-wide values read by the graph object. The label styles and the "Windows" choice
// are settings of the settings file (settings/SettingsGlobals.h): g_nXLabelStyle and
// g_nYLabelStyle (0 scientific, 1 engineering) and g_bOrientalWindows (0 micrometres with
// the micro sign, 1 with "um"). The two below are not stored.
#include "settings/SettingsGlobals.h"

#include <cstdint>

// Graph Options "CV Time Display": CV and LSV data drawn against time.
extern int32_t g_bCvTimeDisplay;
// Set by the view while it overlays a fitted CV: 0 normal, 1 move only, 2 one-pixel pen.
extern int32_t g_nPointDrawMode;
// Graph Options "Apply to Overlay": the segment range also applies to overlay files.
extern int32_t g_bApplyToOverlay;
