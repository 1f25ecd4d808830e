#pragma once
// Process-wide values read by the graph object. The settings file, the option dialogs and
// the view's paint routine write them.

// Axis label expression of the X and Y axes: 0 scientific, 1 engineering.
extern int g_nXLabelStyle;
extern int g_nYLabelStyle;
// System Setup "Windows": 0 English (micrometres with the micro sign), 1 Oriental ("um").
extern int g_bOrientalWindows;
// Graph Options "CV Time Display": CV and LSV data drawn against time.
extern int g_bCvTimeDisplay;
// Set by the view while it overlays a fitted CV: 0 normal, 1 move only, 2 one-pixel pen.
extern int g_nPointDrawMode;
