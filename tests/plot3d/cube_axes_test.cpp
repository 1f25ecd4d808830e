// The cube axes actor without a display: tick spacing by decades, labels in data units,
// titles, text scales, the axis choice and its inertia, and the accessors' clamping and
// modification rules.
#include "plot3d/CCameraState.h"
#include "plot3d/CubeAxesMath.h"
#include "plot3d/vtkCubeAxesActorVNK.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkNew.h>

#include <string>
#include <vector>

using namespace cubeaxes;

namespace {
std::vector<std::string> Labels(double lo, double hi, double scale = 1)
{
    const STickSpacing t = ComputeTickSpacing(lo, hi);
    return MakeLabelTexts(t.majorStart, t.major, hi, 1 / scale, "%g");
}
} // namespace

TEST(CubeAxesTicks, DecadeRuleTable)
{
    using V = std::vector<std::string>;
    const struct {
        double lo, hi, scale;
        V labels;
    } cases[] = {
        {-1, 1, 1, {"-1", "-0.5", "0", "0.5", "1"}},
        {0, 2, 0.5, {"0", "1", "2", "3", "4"}},
        {2, 3, 1, {"2.2", "2.4", "2.6", "2.8"}},
        {-0.75, 1.25, 1, {"-0.5", "0", "0.5", "1"}},
        {0, 25, 1, {"0", "5", "10", "15", "20", "25"}},
        {0, 7, 1, {"0", "1", "2", "3", "4", "5", "6", "7"}},
        {-0.3, 0.3, 1, {"-0.3", "-0.2", "-0.1", "-2.77556e-17", "0.1", "0.2", "0.3"}},
        {5, 5, 1, {"5"}}, // flat data: one label
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
        EXPECT_EQ(Labels(c.lo, c.hi, c.scale), c.labels);
    }
    const STickSpacing t = ComputeTickSpacing(-1, 1);
    EXPECT_DOUBLE_EQ(t.major, 0.5);
    EXPECT_DOUBLE_EQ(t.minor, 0.05);
    EXPECT_EQ(MakeLabelTexts(-1, 0.5, 1, 1, "%-6.4g")[1], "-0.5  ");
    EXPECT_EQ(MakeLabelTexts(0, 1e-6, 1, 1, "%g").size(), size_t(kMaxLabels));
    EXPECT_EQ(MakeLabelTexts(0, 0, 1, 1, "%g").size(), size_t(kMaxLabels));
}

TEST(CubeAxesTitles, UnitsJoinTheTitleAndDoubleTheTitleScale)
{
    EXPECT_EQ(ComposeTitle("Z'", "ohm"), "Z' / ohm");
    EXPECT_EQ(ComposeTitle("log (freq / Hz)", nullptr), "log (freq / Hz)");
    EXPECT_EQ(ComposeTitle("log (freq / Hz)", ""), "log (freq / Hz)");
    EXPECT_EQ(ComposeTitle(std::string(100, 'x').c_str(), "u").size(), 63u);
    const double b[6] = {0, 3, 0, 4, 0, 0.1};
    const STextScales plain = ComputeTextScales(b, 2, 1, false),
                      units = ComputeTextScales(b, 2, 1, true);
    EXPECT_DOUBLE_EQ(plain.label, 2 * 0.04 * 5 / 2);
    EXPECT_DOUBLE_EQ(plain.title, 0.1 * 5 / 1 / 1.5);
    EXPECT_DOUBLE_EQ(units.title, 2 * plain.title);
    EXPECT_DOUBLE_EQ(ComputeTextScales(b, 0, 0, false).label, 2.0);
}

TEST(CubeAxesTitles, LongLabelsAndTallBoxesKeepReadableText)
{
    // A 50 x 40 um image 60 units high with labels like "-1.563e-09" (length 7): the label
    // formula gives 0.73 units, under 1 % of the box; the texts keep 2.5 % and 3 % of it.
    const double b[6] = {0, 50, 0, 40, -30, 30};
    const double box = std::sqrt(50.0 * 50 + 40 * 40 + 60 * 60);
    const STextScales s = ComputeTextScales(b, 7, 11, true);
    EXPECT_DOUBLE_EQ(s.label, kMinLabelHeight * box);
    EXPECT_DOUBLE_EQ(s.title, kMinTitleHeight * box);
    // Short labels over a flat box keep the larger formula value.
    const double flat[6] = {0, 50, 0, 40, 0, 1};
    EXPECT_DOUBLE_EQ(ComputeTextScales(flat, 1.5, 11, true).label,
                     2 * 0.04 * std::sqrt(4100.0) / 1.5);
    // Labels along an axis keep within their tick spacing; a scale that fits stays.
    EXPECT_DOUBLE_EQ(FitLabelScale(2.5, 7, 10), 0.9 * 10 / 7);
    EXPECT_DOUBLE_EQ(FitLabelScale(1.0, 1.4, 10), 1.0);
    EXPECT_DOUBLE_EQ(FitLabelScale(1.0, 0, 10), 1.0);
}

TEST(CubeAxesTitles, CrowdedLabelsShowEveryNthAndAnEndOnAxisNone)
{
    const struct {
        double axis;
        int labels;
        double length, gap;
        int stride;
    } cases[] = {
        {100, 5, 20, 5, 1},  // 25 px apart: room for 20 + 5
        {100, 5, 21, 5, 2},  // one pixel short: every second
        {60, 6, 20, 5, 3},   // 12 px apart: every third
        {30, 3, 28, 2, 2},   // the two ends only
        {30, 6, 20, 5, 5},   // the two ends only
        {24, 6, 20, 5, 0},   // seen end-on: not even the ends keep apart, none
        {0, 6, 20, 5, 0},    // a point on the screen
        {100, 1, 200, 5, 1}, // one label never thins
        {100, 5, 0, 5, 1},   // nothing measured yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.axis << " px, " << c.labels << " labels of " << c.length);
        EXPECT_EQ(LabelStride(c.axis, c.labels, c.length, c.gap), c.stride);
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(StrideLabels({"0", "1", "2", "3", "4"}, 2), (V{"0", "", "2", "", "4"}));

    // Two axes from one corner: side by side the shorter one gives way.
    const auto axis = [](double ax, double ay, double bx, double by) {
        SScreenAxis s;
        s.a[0] = ax, s.a[1] = ay, s.b[0] = bx, s.b[1] = by;
        s.labelLength = 30, s.labelHeight = 10;
        s.measured = true;
        return s;
    };
    const SScreenAxis z = axis(200, 100, 200, 350);
    EXPECT_EQ(ShorterOfSideBySide(z, axis(200, 100, 185, 150)), 1); // 17 degrees from z, shorter
    EXPECT_EQ(ShorterOfSideBySide(axis(200, 100, 185, 150), z), 0);
    EXPECT_EQ(ShorterOfSideBySide(z, axis(200, 100, 160, 150)), -1); // 39 degrees: apart
    EXPECT_EQ(ShorterOfSideBySide(z, axis(300, 100, 300, 150)), -1); // parallel but far off
    EXPECT_EQ(ShorterOfSideBySide(z, axis(205, 100, 205, 100)), 1);  // a point beside it
    SScreenAxis unmeasured = axis(200, 100, 200, 150);
    unmeasured.measured = false;
    EXPECT_EQ(ShorterOfSideBySide(z, unmeasured), -1);
    // Two edges of one direction, both drawn: within twice a label's length and height (80 px)
    // beside each other their labels could meet, whichever side each writes them on.
    EXPECT_TRUE(CloseBeside(z, axis(270, 120, 272, 370)));  // 70 px off, ends far apart
    EXPECT_FALSE(CloseBeside(z, axis(290, 100, 290, 350))); // 90 px off
    EXPECT_TRUE(CloseBeside(z, axis(150, 360, 150, 500)));  // beyond its end, 50 px from it
    EXPECT_FALSE(CloseBeside(z, axis(220, 200, 400, 200))); // across it
    EXPECT_FALSE(CloseBeside(z, unmeasured));
    EXPECT_EQ(StrideLabels({"0", "1", "2"}, 3), (V{"0", "", ""}));
    EXPECT_EQ(StrideLabels({"0", "1"}, 0), (V{"0", "1"}));
}

// The zoom about the middle of a 1000 x 600 plot (origin 0, 0) that brings the texts' reach
// within it, 6 px from each side: worked as (half width - 6) / (middle to the farthest text).
TEST(CubeAxesTitles, ZoomBringsTheTextsWithinThePlot)
{
    const double plot[4] = {0, 1000, 0, 600};
    struct Case {
        const char* name;
        double reach[4], zoom;
    };
    const Case cases[] = {
        {"within", {100, 900, 50, 550}, 1},
        {"top cut", {100, 900, 50, 660}, 294.0 / 360},
        {"bottom cut", {100, 900, -60, 550}, 294.0 / 360},
        {"left cut, less than the bottom", {-20, 900, -10, 550}, 294.0 / 310},
        {"right cut", {100, 1100, 50, 550}, 494.0 / 600},
        {"one side only: within at the middle", {520, 1000, 300, 400}, 494.0 / 500},
    };
    for (const Case& c : cases) EXPECT_NEAR(ZoomToFit(c.reach, plot, 6), c.zoom, 1e-12) << c.name;
    SScreenQuad q;
    const double corners[4][2] = {{10, 10}, {50, 10}, {50, 30}, {10, 30}};
    for (int i = 0; i < 4; ++i) q.c[i][0] = corners[i][0], q.c[i][1] = corners[i][1];
    EXPECT_TRUE(QuadInside(q, plot));
    q.c[2][1] = 601;
    EXPECT_FALSE(QuadInside(q, plot));
}

TEST(CubeAxesChoice, TriadsFollowTheCornerDepthAndInertiaHoldsTheChoice)
{
    double corners[8][3] = {};
    for (int c = 0; c < 8; ++c) {
        corners[c][0] = 100 + 10 * c;
        corners[c][1] = 100 + 5 * c;
        corners[c][2] = 0.5;
    }
    corners[6][2] = 0.1; // nearest
    corners[3][2] = 0.9; // farthest
    int pos[3];
    ChooseAxisPositions(CLOSEST_TRIAD, corners, pos);
    EXPECT_EQ(std::vector<int>(pos, pos + 3), (std::vector<int>{2, 1, 1}));
    ChooseAxisPositions(FURTHEST_TRIAD, corners, pos);
    EXPECT_EQ(std::vector<int>(pos, pos + 3), (std::vector<int>{3, 3, 2}));

    int counter = 0;
    std::vector<int> renewed;
    for (int render = 1; render <= 9; ++render)
        if (RenewAxisChoice(counter, 3)) renewed.push_back(render);
    EXPECT_EQ(renewed, (std::vector<int>{1, 3, 6, 9}));

    const bool grid[3] = {true, false, false};
    const SRenderedAxes triad = RenderedAxes(STATIC_TRIAD, pos, grid);
    EXPECT_EQ(triad.count[0], 2);
    EXPECT_EQ(triad.axes[0][1], 2);
    EXPECT_TRUE(triad.partnerMuted[0]);
    EXPECT_EQ(triad.count[1], 1);
    const SRenderedAxes edges = RenderedAxes(STATIC_EDGES, pos, grid);
    EXPECT_EQ(edges.count[0] + edges.count[1] + edges.count[2], 12);
}

TEST(CubeAxesActor, SettersClampAndOnlyAChangeMarksTheActorModified)
{
    vtkNew<vtkCubeAxesActorVNK> a;
    EXPECT_EQ(a->GetFlyMode(), 1);
    EXPECT_STREQ(a->GetXTitle(), "X-Axis");
    EXPECT_STREQ(a->GetXLabelFormat(), "%-6.4g");
    EXPECT_EQ(a->GetXUnits(), nullptr);
    a->SetFlyMode(7);
    EXPECT_EQ(a->GetFlyMode(), 4);
    a->SetFlyMode(-1);
    EXPECT_EQ(a->GetFlyMode(), 0);
    a->SetInertia(0);
    EXPECT_EQ(a->GetInertia(), 1);
    a->SetTickLocation(5);
    EXPECT_EQ(a->GetTickLocation(), 2);

    const struct {
        const char* name;
        void (*change)(vtkCubeAxesActorVNK*);
        bool modifies;
    } steps[] = {
        {"same fly mode", [](vtkCubeAxesActorVNK* x) { x->SetFlyMode(0); }, false},
        {"same title", [](vtkCubeAxesActorVNK* x) { x->SetXTitle("X-Axis"); }, false},
        {"null units while absent", [](vtkCubeAxesActorVNK* x) { x->SetXUnits(nullptr); }, false},
        {"same bounds", [](vtkCubeAxesActorVNK* x) { x->SetBounds(-1, 1, -1, 1, -1, 1); }, false},
        {"units", [](vtkCubeAxesActorVNK* x) { x->SetXUnits("ohm"); }, true},
        {"units removed", [](vtkCubeAxesActorVNK* x) { x->SetXUnits(nullptr); }, true},
        {"one bound", [](vtkCubeAxesActorVNK* x) { x->SetBounds(-1, 2, -1, 1, -1, 1); }, true},
        {"visibility off", [](vtkCubeAxesActorVNK* x) { x->XAxisVisibilityOff(); }, true},
        {"actual label", [](vtkCubeAxesActorVNK* x) { x->SetActualXLabel("t"); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        const vtkMTimeType before = a->GetMTime();
        s.change(a);
        EXPECT_EQ(a->GetMTime() != before, s.modifies);
    }
    EXPECT_EQ(a->GetXUnits(), nullptr);
    EXPECT_EQ(a->GetXAxisVisibility(), 0);
    a->XAxisVisibilityOn();
    EXPECT_EQ(a->GetXAxisVisibility(), 1);
    EXPECT_DOUBLE_EQ(a->GetBounds()[1], 2);
}

TEST(CubeAxesActor, RenderWithoutCameraReportsAndDrawsNothing)
{
    vtkNew<vtkCubeAxesActorVNK> a;
    std::string reported;
    vtkNew<vtkCallbackCommand> observer;
    observer->SetClientData(&reported);
    observer->SetCallback([](vtkObject*, unsigned long, void* client, void* call) {
        *static_cast<std::string*>(client) = static_cast<const char*>(call);
    });
    a->AddObserver(vtkCommand::ErrorEvent, observer);
    EXPECT_EQ(a->RenderOpaqueGeometry(nullptr), 0);
    EXPECT_NE(reported.find("No camera!"), std::string::npos) << reported;
}

TEST(CameraState, SavedPlacementMovesToAnotherCamera)
{
    CCameraState s;
    EXPECT_FALSE(s.IsValid());
    vtkNew<vtkCamera> from, to;
    from->SetPosition(3, 4, 5);
    from->SetFocalPoint(1, 1, 1);
    from->SetViewUp(0, 0, 1);
    from->SetClippingRange(0.5, 50);
    s.SaveFrom(from);
    EXPECT_TRUE(s.IsValid());
    s.ApplyTo(to);
    EXPECT_DOUBLE_EQ(to->GetPosition()[2], 5);
    EXPECT_DOUBLE_EQ(to->GetFocalPoint()[0], 1);
    EXPECT_DOUBLE_EQ(to->GetViewUp()[2], 1);
    EXPECT_DOUBLE_EQ(to->GetClippingRange()[1], 50);
    s.Invalidate();
    EXPECT_FALSE(s.IsValid());
    double v[11];
    s.CopyTo(v);
    EXPECT_DOUBLE_EQ(v[0], 0.5); // the values stay
    EXPECT_DOUBLE_EQ(v[7], 5);
    EXPECT_TRUE(CCameraState().Assign(v).IsValid());
}
