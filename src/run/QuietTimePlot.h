#pragma once
// The graphical quiet time: while the cell rests before a run, its current is plotted
// against time on the run's graph, whose frame is saved first and given back afterwards.
#include "run/CRunEngine.h"

struct QuietPlotFrame {
    int reverseX = 0, reverseY = 0;
    float xMin = 0, xMax = 1, yMin = -1, yMax = 1;
    int symbol = 0, symbolSize = 1;
};

// Saves the graph's frame and draws the empty current-time plot of the quiet time.
QuietPlotFrame BeginQuietPlot(CRunEngine& e, CRunEngine::DC* dc);
// Draws the newest reading, growing the Y axis first when the reading is outside it, and
// answers a pending repaint request; repaints re-plot the readings stored so far.
void PlotQuietReading(CRunEngine& e, CRunEngine::DC* dc, float seconds, float current);
// Gives the graph its saved frame back and redraws the empty run plot.
void EndQuietPlot(CRunEngine& e, CRunEngine::DC* dc, const QuietPlotFrame& saved);
