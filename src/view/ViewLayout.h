#pragma once
// The numbers of the view's plot page, apart from any drawing: the viewports of the standard
// and the two-panel layouts, the point interval, the curve loop's index sequence, the legend
// names and the sampling read-out's spectrum bin. Device units truncate toward zero.
#include <string>

// A viewport in device units: origin at its bottom-left corner, width and height positive
// (the surface takes the height negated, y pointing up).
struct ViewPort {
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct PageLayoutInput {
    int devWidth = 600, devHeight = 400;
    bool header = false;        // Header shown and the header text not empty
    bool paramOrResult = false; // Param or Result shown
    bool manualResults = false;
    float xScale = 1.0f, yScale = 1.0f;
};

struct PageLayout {
    ViewPort plot;
    ViewPort text;
};

// The standard single-plot layout.
PageLayout StandardLayout(const PageLayoutInput& in);
// The two-panel layout: panel 0 above, panel 1 below.
ViewPort TwoPanelViewport(const PageLayoutInput& in, int panel);

// Step between plotted points for a point-interval index 1..17 (1 outside it).
int PointIntervalStep(int index);

// The index that follows K in the curve loop over [.., end) with the given step: K + step,
// or the last point when that reaches the end before the last point was plotted; end or
// beyond when the loop is done.
int NextCurveIndex(int K, int step, int end);

// The legend name of row L for the data's technique and plot mode; advance false when the
// row is drawn without text and without moving down. Rows the table does not cover give
// nullptr (the previous row's text stays in use). Data with a fitted curve after them
// (fitAppended) and no names of their own call their rows "Data" and "Fit". firstPhase is the
// phase a chronopotentiogram starts in (0 cathodic, 1 anodic): its capacity-from-zero form
// alternates two colours from it.
const char* LegendName(int technique, int plotMode, int channelSelect, bool secondChannel, int row,
                       bool& advance, bool fitAppended = false, int firstPhase = 0);

// The spectrum bin of the sampling read-out: the frequency's bin at the sampling rate
// (doubled until it passes the frequency), clamped to 0 .. points-1; -1 without points or
// rate.
int SamplingReadoutBin(float sampleInterval, float frequency, int stepPoints, int points);

// Rows and columns of the cell grid for n plots (1 to 100); false for any other n, which
// leaves rows and cols as they were.
bool GridLayout(int n, int& rows, int& cols);

// Cell (row r counted from 1 at the top, column c from 0 at the left) of the parallel plot
// grid; the header (when shown and not empty) takes 5 % of the height, no text column.
ViewPort ParallelCell(const PageLayoutInput& in, int rows, int cols, int r, int c);
