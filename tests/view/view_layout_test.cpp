// Layout numbers of the plot page, the point interval and curve loop, the legend names and
// the sampling read-out bin.
#include "view/ViewLayout.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(ViewLayout, StandardLayoutShares)
{
    // The input lists width, height, the header, Param and manual-results flags, then the X and Y
    // scales. A ViewPort lists x, y, cx, cy, with y at the bottom edge: Y Scale 0.5 keeps 400 of
    // 800 and leaves 200 above and below, so y is 800 - 200 = 600.
    struct Case {
        const char* name;
        PageLayoutInput in;
        ViewPort plot, text;
    };
    // clang-format off
    const Case cases[] = {
        {"whole page", {1000, 800, false, false, false, 1, 1}, {0, 800, 1000, 800},
         {0, 800, 1000, 800}},
        {"Param shown takes 80 % of the width", {1000, 800, false, true, false, 1, 1},
         {0, 800, 800, 800}, {0, 800, 1000, 800}},
        {"header takes 95 % of the height", {1000, 800, true, false, false, 1, 1},
         {0, 800, 1000, 760}, {0, 800, 1000, 800}},
        {"X Scale 0.5 centres half the width", {1000, 800, false, false, false, 0.5f, 1},
         {250, 800, 500, 800}, {250, 800, 500, 800}},
        {"Y Scale 0.5 lifts the bottom by a quarter", {1000, 800, false, false, false, 1, 0.5f},
         {0, 600, 1000, 400}, {0, 600, 1000, 400}},
        {"manual results widen only the text", {1000, 800, false, false, true, 1, 1},
         {0, 800, 1000, 800}, {0, 800, 1250, 800}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageLayout l = StandardLayout(c.in);
        EXPECT_EQ(l.plot.x, c.plot.x);
        EXPECT_EQ(l.plot.y, c.plot.y);
        EXPECT_EQ(l.plot.cx, c.plot.cx);
        EXPECT_EQ(l.plot.cy, c.plot.cy);
        EXPECT_EQ(l.text.cx, c.text.cx);
        EXPECT_EQ(l.text.cy, c.text.cy);
    }
}

TEST(ViewLayout, TwoPanelsSplitTheHeight)
{
    // Each panel gets half the height, 400, and its y is the bottom edge of that half. The plot
    // takes 95 % of it, 380, even with the header flag off.
    PageLayoutInput in{1000, 800, false, false, false, 1, 1};
    const ViewPort up = TwoPanelViewport(in, 0), down = TwoPanelViewport(in, 1);
    EXPECT_EQ(up.y, 400);
    EXPECT_EQ(down.y, 800);
    EXPECT_EQ(up.cy, 380);
    EXPECT_EQ(down.cx, 1000);
}

TEST(ViewLayout, CurveLoopAlwaysPlotsTheLastPoint)
{
    // Collects the indices a curve loop visits when NextCurveIndex supplies each step.
    auto indices = [](int first, int end, int step) {
        std::vector<int> v;
        for (int K = first; K < end; K = NextCurveIndex(K, step, end)) v.push_back(K);
        return v;
    };
    // The step lands on the last point by itself, 20 x 50 = 1000, so that point must come once and
    // not twice.
    const std::vector<int> a = indices(0, 1001, 50);
    ASSERT_EQ(a.size(), 21u);
    EXPECT_EQ(a[19], 950);
    EXPECT_EQ(a.back(), 1000);
    // After 950 a full step would reach 1000, which is past the end, so the last step is shortened
    // to 999.
    const std::vector<int> b = indices(0, 1000, 50);
    EXPECT_EQ(b.back(), 999);
    EXPECT_EQ(b[b.size() - 2], 950);
    EXPECT_EQ(indices(0, 5, 1), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(indices(3, 4, 512), (std::vector<int>{3}));
    // The argument is a setting's index, not a step. Indices outside the table, here 0 and 18,
    // give a step of 1, which plots every point.
    EXPECT_EQ(PointIntervalStep(10), 50);
    EXPECT_EQ(PointIntervalStep(17), 512);
    EXPECT_EQ(PointIntervalStep(0), 1);
    EXPECT_EQ(PointIntervalStep(18), 1);
}

TEST(ViewLayout, LegendNames)
{
    // Gives the legend of one plot as text, row by row: "(none)" stands for a null name, and
    // "(stay)" is added where LegendName cleared its advance flag.
    auto rows = [](int tech, int mode, int channel, bool second, int count, bool fit = false,
                   int phase = 0) {
        std::vector<std::string> out;
        for (int L = 0; L < count; ++L) {
            // Set again for each row, since LegendName takes it by reference and may clear it.
            bool advance = true;
            const char* t = LegendName(tech, mode, channel, second, L, advance, fit, phase);
            out.push_back(std::string(t ? t : "(none)") + (advance ? "" : " (stay)"));
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(rows(8, 5, 0, false, 3), (V{"Difference", "Forward", "Reverse"}));
    // Two curves only, so a third row has no name.
    EXPECT_EQ(rows(8, 4, 0, false, 3), (V{"Forward", "Reverse", "(none)"}));
    EXPECT_EQ(rows(8, 6, 0, false, 3), (V{"Sum", "Forward", "Reverse"}));
    EXPECT_EQ(rows(14, 7, 0, false, 2), (V{"Z\"", "Z'"}));
    // An empty name is not the same as none: row 0 has a blank text and holds the legend line for
    // the next name.
    EXPECT_EQ(rows(31, 2, 0, false, 2), (V{" (stay)", "Current 3"}));
    EXPECT_EQ(rows(0, 0, 2, true, 2), (V{"Current 1", "Current 2"}));
    // With channel 0 the second-curve flag alone names nothing.
    EXPECT_EQ(rows(0, 0, 0, true, 1), (V{"(none)"}));
    // A fitted curve after the data: the approach fit's two curves, unless the table names them.
    EXPECT_EQ(rows(24, 0, 0, false, 2, true), (V{"Data", "Fit"}));
    EXPECT_EQ(rows(24, 0, 0, false, 2), (V{"(none)", "(none)"}));
    // The fit flag is set, yet the table's own names win over "Data" and "Fit".
    EXPECT_EQ(rows(14, 4, 0, false, 2, true), (V{"Z\"", "Z'"}));
    // Chronopotentiometry against the capacity from zero: the phase it starts in first.
    EXPECT_EQ(rows(15, 4, 0, false, 2), (V{"Cathodic", "Anodic"}));
    // Phase 1 swaps the two names.
    EXPECT_EQ(rows(15, 4, 0, false, 2, false, 1), (V{"Anodic", "Cathodic"}));
    EXPECT_EQ(rows(15, 0, 0, false, 1), (V{"(none)"}));
}

// The bin is frequency x interval x points per step, 100 x 0.001 x 1000 = 100. At 700 Hz, above
// half the 1000 Hz rate, the alias is 1000 - 700 = 300 Hz, hence bin 300.
TEST(ViewLayout, SamplingReadoutBinStaysInsideTheSpectrum)
{
    // 1 kHz sampling, 100 Hz signal, 1000-point steps: bin 100.
    EXPECT_EQ(SamplingReadoutBin(0.001f, 100.0f, 1000, 4096), 100);
    // Above Nyquist the alias bin counts from the sampling rate.
    EXPECT_EQ(SamplingReadoutBin(0.001f, 700.0f, 1000, 4096), 300);
    // A bin past the spectrum length is clamped to its last point.
    EXPECT_EQ(SamplingReadoutBin(0.001f, 100.0f, 1000, 50), 49);
    // A zero interval or an empty spectrum has no bin; -1 keeps that apart from the valid bin 0.
    EXPECT_EQ(SamplingReadoutBin(0.0f, 100.0f, 1000, 50), -1);
    EXPECT_EQ(SamplingReadoutBin(0.001f, 100.0f, 1000, 0), -1);
}
