#pragma once
// The arithmetic of the cube axes actor, apart from any drawing: tick spacing by decades,
// label texts, composed titles, text scales and the choice of the drawn axes from the eight
// projected corners of the bounds box.
#include <string>
#include <vector>

namespace cubeaxes {

enum EFlyMode {
    OUTER_EDGES = 0,
    CLOSEST_TRIAD = 1,
    FURTHEST_TRIAD = 2,
    STATIC_TRIAD = 3,
    STATIC_EDGES = 4
};

constexpr int kMaxLabels = 200;
constexpr double kFarAway = 9.99999968e37; // 1e38 in single precision

// Converts to a 32-bit integer truncating toward zero (clamped to its range) and back.
double Truncate(double v);

struct STickSpacing {
    double majorStart = 0, minorStart = 0, major = 1, minor = 0.1;
};
// Ticks over the range r0..r1 (either order). A range of zero extent, or one that is not
// finite, gets a single tick at its lower end.
STickSpacing ComputeTickSpacing(double r0, double r1);

// Labels from start in steps of step while not past end (at most 200), each value times
// factor printed with the format (64-character buffer).
std::vector<std::string> MakeLabelTexts(double start, double step, double end, double factor,
                                        const char* format);

// "title / units", or the title alone when the units are absent or empty (63 characters).
std::string ComposeTitle(const char* title, const char* units);

struct STextScales {
    double label = 1, title = 1;
};
// Text scales from the bounds, the longest label and title (of the axes at position 0) and
// whether the X units are set; never below these parts of the box's diagonal.
constexpr double kMinLabelHeight = 0.025, kMinTitleHeight = 0.03;
STextScales ComputeTextScales(const double bounds[6], double longestLabel, double longestTitle,
                              bool xUnits);
// A label scale no larger than lets the longest label of an axis (its length at scale 1) fill
// nine tenths of the major tick spacing, since the labels are written along their axis.
double FitLabelScale(double scale, double longestLabel, double tickSpacing);
// The step between the labels an axis shows on the screen: its labels sit evenly along
// axisPixels, each labelPixels long along the axis and kept gapPixels from the next. 1 shows
// every label; 0 shows none, when not even its two end labels keep apart (an axis seen
// end-on, whose labels would only pile up at one spot).
int LabelStride(double axisPixels, int labels, double labelPixels, double gapPixels);
// An axis on the screen: its end points and the length (along it) and height of its labels,
// in pixels; measured is false while its labels have not been built.
struct SScreenAxis {
    double a[2] = {0, 0}, b[2] = {0, 0};
    double labelLength = 0, labelHeight = 0;
    bool measured = false;
};
// Two axes that run side by side on the screen (within 20 degrees of each other) with ends
// closer than a label's length and height put their labels over each other: 0 when the
// first is the shorter of such a pair, 1 the second, -1 when they keep apart.
int ShorterOfSideBySide(const SScreenAxis& first, const SScreenAxis& second);
// Two axes of one direction that run beside each other on the screen closer than twice a
// label's length and height: their labels, written out to either side, could meet.
bool CloseBeside(const SScreenAxis& first, const SScreenAxis& second);
// A text's box on the screen: its four corners in order around it.
struct SScreenQuad {
    double c[4][2] = {};
};
// Whether two such boxes lie over each other (no side of either separates them).
bool QuadsOverlap(const SScreenQuad& p, const SScreenQuad& q);
// Whether such a box lies wholly within the rectangle (xmin, xmax, ymin, ymax).
bool QuadInside(const SScreenQuad& q, const double rect[4]);
// The zoom, at most 1, about the middle of the rectangle (xmin, xmax, ymin, ymax) that brings
// the reach of the texts (the same four values) within it, a margin from each side.
double ZoomToFit(const double reach[4], const double rect[4], double margin);
// The labels with those between the shown ones (every stride-th from the first) left blank.
std::vector<std::string> StrideLabels(const std::vector<std::string>& texts, int stride);

// Box corner c = i + 2j + 4k: neighbours along X, Y, Z and the positions of the axes through it.
extern const int kCornerNeighbours[8][3];
extern const int kCornerAxisPositions[8][3];

// The X, Y and Z axis positions of a moving fly mode (0 to 2) from the corners' display
// points (x, y in pixels, z the depth, smaller nearer).
void ChooseAxisPositions(int flyMode, const double corners[8][3], int positions[3]);

// The inertia rule: advances the counter, true when the choice is to be renewed.
bool RenewAxisChoice(int& counter, int inertia);

struct SRenderedAxes {
    int axes[3][4] = {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}};
    int count[3] = {1, 1, 1};
    bool partnerMuted[3] = {false, false, false}; // entry 1 is a bare gridline partner
};
// The axes drawn per direction: all four in STATIC_EDGES, position 0 in STATIC_TRIAD, else
// the chosen positions; a direction with gridlines also draws the opposite axis, bare.
SRenderedAxes RenderedAxes(int flyMode, const int positions[3], const bool gridlines[3]);

} // namespace cubeaxes
