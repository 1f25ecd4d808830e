#pragma once
// Process-wide values of the live display: the view asks for a full repaint of the run's
// plot (g_bRepaintWanted) and gives its drawing size.
#include <cstdint>

extern int32_t g_bRepaintWanted;
extern int32_t g_nPlotWidth;
extern int32_t g_nPlotHeight;
extern int32_t g_bMacroRunning;

// The next symmetric half range (1, 2, 5 per decade, widened from halfRange) that holds y.
float NextLiveRange(float halfRange, float y);
