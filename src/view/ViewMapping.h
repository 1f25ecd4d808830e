#pragma once
// The plot's two coordinate systems and the picked lines drawn over it. Logical units: a
// 10000 by 10000 window, y up, plot box 2000..9500 on both axes; data units: the axis ranges
// as last drawn. Plain values, no drawing: the mouse controller and the text column use them.
#include "platform/GdiTypes.h"

struct ViewGeometry {
    int left = 2000, right = 9500, bottom = 2000, top = 9500;
    float xMin = -0.1f, xMax = 0.1f, yMin = -1e-6f, yMax = 1e-6f;
    bool xReversed = false, yReversed = false;
    // Image plots (512 by 512 grids): the data coordinates are column and row indices.
    bool image = false;
    float incrDist = 0, xDist = 0, yDist = 0;

    bool InPlot(int x, int y) const { return left <= x && x < right && bottom <= y && y < top; }
};

// Data value (or image column / row) at a logical position; not clamped.
float LogicalToDataX(const ViewGeometry& g, int lx);
float LogicalToDataY(const ViewGeometry& g, int ly);
// Logical position of a data value; not clamped. A zero-width range maps every value to the
// near edge of the box.
int DataToLogicalX(const ViewGeometry& g, float x);
int DataToLogicalY(const ViewGeometry& g, float y);

// Up to three line segments in logical units drawn over the plot, and the moving end of the
// rubber band.
struct PickedLines {
    vnk::POINT down{0, 0};
    vnk::POINT lineStart{0, 0}, lineEnd{0, 0};
    vnk::POINT line2Start{0, 0}, line2End{0, 0};
    vnk::POINT line3Start{0, 0}, line3End{0, 0};
    int count = 0; // lines drawn, 0..3
};

// A data point as the start (end false) or the end of line 2 (count 1) or line 3 (count 2),
// clamped into the box; an end raises the count whatever it was.
void StorePickPoint(const ViewGeometry& g, PickedLines& p, float x, float y, bool end);
// A data point as the start or the end of line 3, the count untouched; (0, 0) when the point
// lies outside the box.
void StoreLine3Point(const ViewGeometry& g, PickedLines& p, float x, float y, bool end);
// The part of slope x + intercept inside the ranges between the least and the greatest of
// three X values, stored as the line the count selects.
void StoreFitLine(const ViewGeometry& g, PickedLines& p, float slope, float intercept, float xa,
                  float xb, float xc);

// An axis drag from logical P to Q over the edges lo..hi of a range v0..v1: the value under P
// comes to lie under Q, one end staying. Unchanged (a click, or a release on the edge that
// stays) gives Unchanged; a drag from one side of the box across to the other, Refused.
enum class AxisDrag { Unchanged, Refused, Rescaled };
AxisDrag RescaleAxis(int P, int Q, int lo, int hi, bool reversed, float& v0, float& v1);

// A zoom box between two data corners; false when it is degenerate (no width or height, or
// relatively narrower than 1e-4).
bool ZoomBox(float x1, float y1, float x2, float y2, float& xMin, float& xMax, float& yMin,
             float& yMax);

// The circle through three points; false when they lie on one line. Intercepts with the X axis are
// 0 when the circle does not cross it.
struct CircleFit {
    float x = 0, y = 0, r = 0, xLeft = 0, xRight = 0, yMax = 0;
};
bool FitCircle(float x1, float y1, float x2, float y2, float x3, float y3, CircleFit& out);
