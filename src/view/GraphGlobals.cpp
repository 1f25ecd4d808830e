#include "view/GraphGlobals.h"

int g_nXLabelStyle = 0;
int g_nYLabelStyle = 0;
int g_bOrientalWindows = 0;
int g_bCvTimeDisplay = 0;
int g_nPointDrawMode = 0;
