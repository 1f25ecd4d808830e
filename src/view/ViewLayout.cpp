/*
 * Computes where plots go on a page and which points, names and bins they use, without drawing
 * anything. The layout functions share one scheme: take the header and text column off the device
 * size, scale what is left, and centre the plot in it. Y grows downward on the device while an
 * origin is the bottom-left corner, so heights are counted back from devHeight. The other
 * functions are independent lookups and index rules that keep no state.
 */
#include "view/ViewLayout.h"

#include <cmath>
#include <initializer_list>

PageLayout StandardLayout(const PageLayoutInput& in)
{
    double w = in.devWidth, h = in.devHeight;
    if (in.header) h = int(h * 0.95);
    if (in.paramOrResult) w = int(w * 0.8);
    const double sx = in.xScale, sy = in.yScale;
    PageLayout out;
    out.plot.x = int(w * (1 - sx) / 2);
    // Counting from the bottom leaves the header strip at the top. With height 400, a header and
    // yScale 0.5, h is 380, y is 305 and cy is 190, so the plot ends at 115, below the 20-unit
    // strip.
    out.plot.y = int(in.devHeight - h * (1 - sy) / 2);
    out.plot.cx = int(w * sx);
    out.plot.cy = int(h * sy);
    out.text = out.plot;
    // The divisions undo the reductions above, so the text area spans the header and the text
    // column again. Manual results widen it too, although they did not narrow the plot.
    if (in.header) out.text.cy = int(out.plot.cy / 0.95);
    if (in.paramOrResult || in.manualResults) out.text.cx = int(out.plot.cx / 0.8);
    return out;
}

ViewPort TwoPanelViewport(const PageLayoutInput& in, int panel)
{
    double w = in.devWidth, h = in.devHeight;
    if (in.header) h = int(h * 0.95);
    if (in.paramOrResult) w = int(w * 0.8);
    const double sx = in.xScale, sy = in.yScale;
    ViewPort v;
    v.x = int(w * (1 - sx) / 2);
    // The upper origin lies half the usable height above the lower one: at height 400, without
    // header and at scale 1, they are 200 and 400. The factor 0.95 in cy keeps a gap between the
    // panels.
    v.y = panel == 0 ? int(in.devHeight - h * (1 - sy) / 4 - h / 2)
                     : int(in.devHeight - h * (1 - sy) / 4);
    v.cx = int(w * sx);
    v.cy = int(h / 2 * sy * 0.95);
    return v;
}

int PointIntervalStep(int index)
{
    static const int kSteps[17] = {1,  2,  4,   5,   8,   10,  16,  20, 32,
                                   50, 64, 100, 128, 200, 256, 500, 512};
    return index >= 1 && index <= 17 ? kSteps[index - 1] : 1;
}

int NextCurveIndex(int K, int step, int end)
{
    // A step below 1 would keep the curve loop from advancing.
    if (step < 1) step = 1;
    const int next = K + step;
    // With step 5 and end 12, index 8 would jump to 13, so 11 is returned and the last point is
    // drawn; from 11 the result is 16, which ends the loop.
    if (next >= end && K < end - 1) return end - 1;
    return next;
}

const char* LegendName(int technique, int plotMode, int channelSelect, bool secondChannel, int row,
                       bool& advance, bool fitAppended, int firstPhase)
{
    advance = true;
    auto pick = [row](std::initializer_list<const char*> names) -> const char* {
        // The list dies with the call, but its pointers refer to string literals and stay valid.
        return row >= 0 && row < int(names.size()) ? names.begin()[row] : nullptr;
    };
    switch (technique) {
    case 8:
        if (plotMode == 4) return pick({"Forward", "Reverse"});
        if (plotMode == 5) return pick({"Difference", "Forward", "Reverse"});
        if (plotMode == 6) return pick({"Sum", "Forward", "Reverse"});
        return nullptr;
    case 14: return plotMode == 4 || plotMode == 7 ? pick({"Z\"", "Z'"}) : nullptr;
    case 15:
        if (plotMode == 4)
            return firstPhase == 1 ? pick({"Anodic", "Cathodic"}) : pick({"Cathodic", "Anodic"});
        // Other modes of this technique go on to the channel and fit names below, while the
        // techniques that return null here never reach them.
        break;
    case 20:
        return channelSelect == 1 || channelSelect == 2
                   ? pick({"Current 1", "Current 2", "Current 3", "Current 4"})
                   : nullptr;
    case 31:
        if (plotMode == 1 || plotMode == 2) {
            if (row == 0) {
                advance = false;
                return "";
            }
            return row == 1 ? (plotMode == 1 ? "Current 2" : "Current 3") : nullptr;
        }
        return plotMode == 3 ? pick({"Current 1", "Current 2", "Current 3"}) : nullptr;
    default: break;
    }
    if (secondChannel && (channelSelect == 1 || channelSelect == 2))
        return pick({"Current 1", "Current 2"});
    return fitAppended ? pick({"Data", "Fit"}) : nullptr;
}

int SamplingReadoutBin(float sampleInterval, float frequency, int stepPoints, int points)
{
    if (points < 1 || !(sampleInterval > 0) || stepPoints < 1) return -1;
    double fs = 1.0 / double(sampleInterval);
    const double f0 = frequency;
    long long d = 1;
    // The doublings are counted in d, since bins at the raised rate are wider. At rate 1000,
    // frequency 1500 and 100 step points, the rate becomes 2000 and the bin 20 wide.
    for (int guard = 0; fs < f0 && guard < 60; ++guard) {
        fs *= 2;
        d *= 2;
    }
    const double bin = fs / stepPoints;
    // A frequency at or above half the rate is read at its mirror image: (2000 - 1500) / 20 is 25,
    // and times d = 2 gives bin 50.
    long long b = fs / 2 > f0 ? (long long)(f0 / bin + 0.5) : (long long)((fs - f0) / bin + 0.5);
    b *= d;
    if (b < 0) b = 0;
    if (b > points - 1) b = points - 1;
    return int(b);
}

bool GridLayout(int n, int& rows, int& cols)
{
    struct Grid {
        int upTo, rows, cols;
    };
    // clang-format off
    static const Grid kGrids[] = {
        {1, 1, 1},   {2, 1, 2},   {4, 2, 2},   {6, 2, 3},   {8, 2, 4},   {9, 3, 3},
        {12, 3, 4},  {16, 4, 4},  {20, 4, 5},  {25, 5, 5},  {30, 5, 6},  {36, 6, 6},
        {42, 6, 7},  {49, 7, 7},  {56, 7, 8},  {64, 8, 8},  {72, 8, 9},  {81, 9, 9},
        {90, 9, 10}, {100, 10, 10},
    };
    // clang-format on
    if (n < 1) return false;
    // The first entry that can hold n wins, so the table must stay in ascending order; 7 plots get
    // 2 rows of 4.
    for (const Grid& g : kGrids)
        if (n <= g.upTo) {
            rows = g.rows;
            cols = g.cols;
            return true;
        }
    return false;
}

ViewPort ParallelCell(const PageLayoutInput& in, int rows, int cols, int r, int c)
{
    const double W = in.devWidth;
    const double H = in.header ? int(in.devHeight * 0.95) : in.devHeight;
    const double cw = W / cols, ch = H / rows;
    const double sx = in.xScale, sy = in.yScale;
    ViewPort v;
    v.x = int(cw * c + cw * (1 - sx) / 2);
    // Row r ends rows - r cells above the page bottom: with two rows at height 400 and scale 1,
    // row 1 has its origin at 200 and row 2 at 400.
    v.y = int(in.devHeight - ch * (1 - sy) / 2 - ch * (rows - r));
    v.cx = int(cw * sx);
    v.cy = int(ch * sy * 0.95);
    return v;
}
