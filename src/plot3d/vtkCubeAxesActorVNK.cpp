#include "plot3d/vtkCubeAxesActorVNK.h"

#include <vtkAxisActor.h>
#include <vtkAxisFollower.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkStringArray.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkViewport.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

vtkStandardNewMacro(vtkCubeAxesActorVNK);

namespace {
// Set once per process: the first render of any instance forces the axes' first builds.
bool g_bFirstRenderPending = true;
// Axis ends: position p selects (A[p], B[p]) for the two other coordinates.
constexpr int kSelA[4] = {0, 0, 1, 1};
constexpr int kSelB[4] = {0, 1, 1, 0};
enum EFlag { LabelVis, TickVis, MinorVis, Gridlines };

// A world point's place on the viewport's display, in pixels.
void ToDisplay(vtkViewport* viewport, const double w[3], double out[2])
{
    viewport->SetWorldPoint(w[0], w[1], w[2], 1.0);
    viewport->WorldToDisplay();
    out[0] = viewport->GetDisplayPoint()[0];
    out[1] = viewport->GetDisplayPoint()[1];
}
} // namespace

vtkCubeAxesActorVNK::vtkCubeAxesActorVNK()
{
    for (int p = 0; p < 4; ++p)
        for (int d = 0; d < 3; ++d) {
            vtkAxisActor* a = vtkAxisActor::New();
            a->SetTickVisibility(1);
            a->SetMinorTicksVisible(1);
            a->SetLabelVisibility(1);
            a->SetTitleVisibility(1);
            a->SetAxisType(d);
            a->SetAxisPosition(p);
            Axes[d][p] = a;
        }
    for (vtkTextActor*& t : FlatTitles) {
        t = vtkTextActor::New();
        t->GetTextProperty()->SetFontSize(16);
        t->GetTextProperty()->SetJustificationToCentered();
        t->GetTextProperty()->SetVerticalJustificationToCentered();
    }
    SetXLabelFormat("%-6.4g");
    SetYLabelFormat("%-6.4g");
    SetZLabelFormat("%-6.4g");
    SetXTitle("X-Axis");
    SetYTitle("Y-Axis");
    SetZTitle("Z-Axis");
}

vtkCubeAxesActorVNK::~vtkCubeAxesActorVNK()
{
    SetCamera(nullptr);
    for (auto& direction : Axes)
        for (vtkAxisActor*& a : direction) {
            a->Delete();
            a = nullptr;
        }
    for (vtkTextActor*& t : FlatTitles) {
        t->Delete();
        t = nullptr;
    }
    for (char** s : {&XLabelFormat, &YLabelFormat, &ZLabelFormat, &XTitle, &YTitle, &ZTitle,
                     &XUnits, &YUnits, &ZUnits, &ActualXLabel, &ActualYLabel, &ActualZLabel}) {
        delete[] * s;
        *s = nullptr;
    }
}

void vtkCubeAxesActorVNK::SetCamera(vtkCamera* camera)
{
    vtkDebugMacro(<< " setting Camera to " << camera);
    if (Camera == camera) return;
    vtkCamera* old = Camera;
    Camera = camera;
    if (Camera) Camera->Register(this);
    if (old) old->UnRegister(this);
    Modified();
}

void vtkCubeAxesActorVNK::SetBounds(const double b[6])
{
    SetBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
}

void vtkCubeAxesActorVNK::SetBounds(double x0, double x1, double y0, double y1, double z0,
                                    double z1)
{
    vtkDebugMacro(<< " setting Bounds to (" << x0 << "," << x1 << "," << y0 << "," << y1 << ","
                  << z0 << "," << z1 << ")");
    const double b[6] = {x0, x1, y0, y1, z0, z1};
    bool same = true;
    for (int i = 0; i < 6; ++i) same = same && Bounds[i] == b[i];
    if (same) return;
    for (int i = 0; i < 6; ++i) Bounds[i] = b[i];
    Modified();
}

void vtkCubeAxesActorVNK::GetBounds(double& x0, double& x1, double& y0, double& y1, double& z0,
                                    double& z1)
{
    x0 = Bounds[0];
    x1 = Bounds[1];
    y0 = Bounds[2];
    y1 = Bounds[3];
    z0 = Bounds[4];
    z1 = Bounds[5];
}

int vtkCubeAxesActorVNK::Flag(int which, int d) const
{
    const int flags[4][3] = {
        {XAxisLabelVisibility, YAxisLabelVisibility, ZAxisLabelVisibility},
        {XAxisTickVisibility, YAxisTickVisibility, ZAxisTickVisibility},
        {XAxisMinorTickVisibility, YAxisMinorTickVisibility, ZAxisMinorTickVisibility},
        {DrawXGridlines, DrawYGridlines, DrawZGridlines}};
    return flags[which][d];
}

int vtkCubeAxesActorVNK::RenderOpaqueGeometry(vtkViewport* viewport)
{
    if (!Camera) {
        vtkErrorMacro(<< "No camera!");
        AxesBuilt = 0;
        return 0;
    }
    RebuildAxes(viewport);
    if (g_bFirstRenderPending) {
        for (auto& direction : Axes)
            for (vtkAxisActor* a : direction) a->BuildAxis(viewport, true);
    }
    g_bFirstRenderPending = false;
    ChooseRenderedAxes(viewport);
    ThinCrowdedLabels(viewport);
    const int visible[3] = {XAxisVisibility, YAxisVisibility, ZAxisVisibility};
    int drawn = 0;
    for (int d = 0; d < 3; ++d) {
        if (!visible[d]) continue;
        for (int n = 0; n < Rendered.count[d]; ++n)
            drawn += Axes[d][Rendered.axes[d][n]]->RenderOpaqueGeometry(viewport);
    }
    return drawn;
}

void vtkCubeAxesActorVNK::ReleaseGraphicsResources(vtkWindow* window)
{
    for (auto& direction : Axes)
        for (vtkAxisActor* a : direction) a->ReleaseGraphicsResources(window);
    for (vtkTextActor* t : FlatTitles) t->ReleaseGraphicsResources(window);
}

int vtkCubeAxesActorVNK::RenderOverlay(vtkViewport* viewport)
{
    int drawn = 0;
    for (int d = 0; d < 3; ++d)
        if (FlatTitleShown[d]) drawn += FlatTitles[d]->RenderOverlay(viewport);
    return drawn;
}

void vtkCubeAxesActorVNK::ApplyAxisSettings()
{
    vtkProperty* prop = GetProperty();
    prop->SetAmbient(1.0);
    prop->SetDiffuse(0.0);
    const double* colour = prop->GetColor();
    for (int d = 0; d < 3; ++d)
        for (vtkAxisActor* a : Axes[d]) {
            a->SetCamera(Camera);
            a->SetProperty(prop);
            // The axis draws its parts with properties of their own: they take our colour.
            for (vtkProperty* part : {a->GetAxisLinesProperty(), a->GetAxisMainLineProperty(),
                                      a->GetAxisMajorTicksProperty(),
                                      a->GetAxisMinorTicksProperty(), a->GetGridlinesProperty()})
                if (part) part->SetColor(colour[0], colour[1], colour[2]);
            for (vtkTextProperty* text : {a->GetTitleTextProperty(), a->GetLabelTextProperty()})
                if (text) text->SetColor(colour[0], colour[1], colour[2]);
            a->SetTickLocation(TickLocation);
            a->SetDrawGridlines(Flag(Gridlines, d));
            a->SetBounds(Bounds);
            a->AxisVisibilityOn();
            a->SetLabelVisibility(Flag(LabelVis, d));
            a->SetTitleVisibility(Flag(LabelVis, d));
            a->SetTickVisibility(Flag(TickVis, d));
            a->SetMinorTicksVisible(Flag(MinorVis, d));
        }
}

void vtkCubeAxesActorVNK::ProjectBoundsCorners(vtkViewport* viewport, double corners[8][3]) const
{
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                viewport->SetWorldPoint(Bounds[i], Bounds[2 + j], Bounds[4 + k], 1.0);
                viewport->WorldToDisplay();
                viewport->GetDisplayPoint(corners[i + 2 * j + 4 * k]);
            }
}

void vtkCubeAxesActorVNK::ComposeAxisTitles()
{
    SetActualXLabel(cubeaxes::ComposeTitle(XTitle, XUnits).c_str());
    SetActualYLabel(cubeaxes::ComposeTitle(YTitle, YUnits).c_str());
    SetActualZLabel(cubeaxes::ComposeTitle(ZTitle, ZUnits).c_str());
}

void vtkCubeAxesActorVNK::RebuildAxes(vtkViewport* viewport)
{
    if (GetMTime() < AxesBuildTime.GetMTime()) return;
    ApplyAxisSettings();
    const double* b = Bounds;
    for (int p = 0; p < 4; ++p) {
        const double a = kSelA[p], c = kSelB[p];
        const double ya = b[2 + int(a)], zb = b[4 + int(c)], xa = b[int(a)], yb = b[2 + int(c)];
        Axes[0][p]->GetPoint1Coordinate()->SetValue(b[0], ya, zb);
        Axes[0][p]->GetPoint2Coordinate()->SetValue(b[1], ya, zb);
        Axes[1][p]->GetPoint1Coordinate()->SetValue(xa, b[2], zb);
        Axes[1][p]->GetPoint2Coordinate()->SetValue(xa, b[3], zb);
        Axes[2][p]->GetPoint1Coordinate()->SetValue(xa, yb, b[4]);
        Axes[2][p]->GetPoint2Coordinate()->SetValue(xa, yb, b[5]);
    }
    ComposeAxisTitles();
    const char* titles[3] = {ActualXLabel, ActualYLabel, ActualZLabel};
    for (int d = 0; d < 3; ++d)
        for (vtkAxisActor* a : Axes[d]) {
            a->SetRange(b[2 * d], b[2 * d + 1]);
            a->SetTitle(titles[d]);
        }
    const bool ticks = UpdateTickSizes();
    if (!ticks)
        for (int d = 0; d < 3; ++d)
            if (Relabel[d]) MakeLabels(d);
    if (ticks || Relabel[0] || Relabel[1] || Relabel[2]) {
        const double half[3] = {(b[1] - b[0]) * 0.5, (b[3] - b[2]) * 0.5, (b[5] - b[4]) * 0.5};
        double label = 0, title = 0, labels[3];
        for (int d = 0; d < 3; ++d) {
            labels[d] = Axes[d][0]->ComputeMaxLabelLength(half);
            label = std::max(label, labels[d]);
            title = std::max(title, Axes[d][0]->ComputeTitleLength(half));
        }
        const cubeaxes::STextScales s =
            cubeaxes::ComputeTextScales(b, label, title, XUnits && *XUnits);
        for (int d = 0; d < 3; ++d) {
            // The labels run along their axis: they keep apart from their neighbours.
            const double spacing = cubeaxes::ComputeTickSpacing(b[2 * d], b[2 * d + 1]).major;
            const double scale = cubeaxes::FitLabelScale(s.label, labels[d], spacing);
            LabelScaleUsed[d] = scale;
            for (vtkAxisActor* a : Axes[d]) {
                a->SetLabelScale(scale);
                a->SetTitleScale(s.title);
            }
        }
    }
    AxesBuilt = 1;
    AxesBuildTime.Modified();
    (void)viewport;
}

bool vtkCubeAxesActorVNK::UpdateTickSizes()
{
    bool changed[3];
    for (int d = 0; d < 3; ++d)
        changed[d] = LastExtent[d][0] != Bounds[2 * d] || LastExtent[d][1] != Bounds[2 * d + 1];
    if (!changed[0] && !changed[1] && !changed[2]) return false;
    for (int d = 0; d < 3; ++d) {
        if (!changed[d]) continue;
        const cubeaxes::STickSpacing t =
            cubeaxes::ComputeTickSpacing(Bounds[2 * d], Bounds[2 * d + 1]);
        for (vtkAxisActor* a : Axes[d]) {
            a->SetMinorStart(t.minorStart);
            a->SetMajorStart(d, t.majorStart);
            a->SetDeltaMinor(t.minor);
            a->SetDeltaMajor(d, t.major);
            // The range's own tick values: the axis spans its range, so they are the same.
            a->SetMinorRangeStart(t.minorStart);
            a->SetMajorRangeStart(t.majorStart);
            a->SetDeltaRangeMinor(t.minor);
            a->SetDeltaRangeMajor(t.major);
        }
        MakeLabels(d);
    }
    for (int d = 0; d < 3; ++d) {
        LastExtent[d][0] = Bounds[2 * d];
        LastExtent[d][1] = Bounds[2 * d + 1];
    }
    const double ex = Bounds[1] - Bounds[0], ey = Bounds[3] - Bounds[2], ez = Bounds[5] - Bounds[4];
    const double major = 0.02 * (ex + ey + ez) / 3, minor = 0.5 * major;
    for (int d = 0; d < 3; ++d)
        for (vtkAxisActor* a : Axes[d]) {
            a->SetMajorTickSize(major);
            a->SetMinorTickSize(minor);
            a->SetGridlineXLength(ex);
            a->SetGridlineYLength(ey);
            a->SetGridlineZLength(ez);
        }
    return true;
}

void vtkCubeAxesActorVNK::MakeLabels(int d)
{
    const double s = GetScale()[d];
    // A zero scale would make every label infinite: label in world units then.
    const double factor = (s != 0 && std::isfinite(1 / s)) ? 1 / s : 1.0;
    vtkAxisActor* a0 = Axes[d][0];
    const char* formats[3] = {XLabelFormat, YLabelFormat, ZLabelFormat};
    LabelTexts[d] = cubeaxes::MakeLabelTexts(a0->GetMajorStart(d), a0->GetDeltaMajor(d),
                                             Bounds[2 * d + 1], factor, formats[d]);
    LabelStep[d] = 1;
    LabelBox[d][0] = LabelBox[d][1] = 0;
    SetAxisLabels(d);
}

void vtkCubeAxesActorVNK::SetAxisLabels(int d)
{
    for (int k = 0; k < 4; ++k) SetEdgeLabels(d, k, {});
}

void vtkCubeAxesActorVNK::SetEdgeLabels(int d, int k, const std::vector<char>& blank)
{
    std::vector<std::string> texts = cubeaxes::StrideLabels(LabelTexts[d], LabelStep[d]);
    for (size_t i = 0; i < texts.size() && i < blank.size(); ++i)
        if (blank[i]) texts[i].clear();
    vtkStringArray* labels = vtkStringArray::New();
    labels->SetNumberOfValues(vtkIdType(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) labels->SetValue(vtkIdType(i), texts[i]);
    Axes[d][k]->SetLabels(labels);
    labels->Delete();
    LabelBlank[d][k] = blank;
}

void vtkCubeAxesActorVNK::ThinCrowdedLabels(vtkViewport* viewport)
{
    // The labels are written along their axis. Seen at a slant the axis is short on the screen
    // and its labels would run into each other: only every n-th is shown then, n the smallest
    // that keeps them apart. An axis seen end-on shows neither labels nor title, and nor does
    // the shorter of two axes that run side by side on the screen from one corner, whose texts
    // would lie over the other's; they come back when the view turns.
    if (!viewport || !Camera) return;
    // A flat title is shown again only where this render places it.
    for (bool& shown : FlatTitleShown) shown = false;
    TextReach[0] = TextReach[2] = 1e300;
    TextReach[1] = TextReach[3] = -1e300;
    const int visible[3] = {XAxisVisibility, YAxisVisibility, ZAxisVisibility};
    cubeaxes::SScreenAxis screen[3];
    int stride[3] = {1, 1, 1};
    bool labelled[3] = {false, false, false};
    for (int d = 0; d < 3; ++d) {
        if (!visible[d] || !Flag(LabelVis, d)) continue;
        labelled[d] = true;
        vtkAxisActor* a = Axes[d][Rendered.axes[d][0]];
        vtkAxisFollower** followers = a->GetLabelActors();
        for (int i = 0; followers && i < a->GetNumberOfLabelsBuilt(); ++i) {
            vtkMapper* m = followers[i] ? followers[i]->GetMapper() : nullptr;
            const double* mb = m ? m->GetBounds() : nullptr;
            if (!mb || !(mb[1] > mb[0]) || !(mb[3] > mb[2])) continue; // a blank label
            LabelBox[d][0] = std::max(LabelBox[d][0], mb[1] - mb[0]);
            LabelBox[d][1] = std::max(LabelBox[d][1], mb[3] - mb[2]);
        }
        // Until the labels have been built once there is nothing to measure: all are shown.
        if (!(LabelBox[d][0] > 0) || !(LabelBox[d][1] > 0)) continue;
        double p1[3], p2[3];
        a->GetPoint1Coordinate()->GetValue(p1);
        a->GetPoint2Coordinate()->GetValue(p2);
        cubeaxes::SScreenAxis& sa = screen[d];
        ToDisplay(viewport, p1, sa.a);
        ToDisplay(viewport, p2, sa.b);
        // The text height on the screen: a label-high step along the camera's up direction
        // at the middle of the axis (the labels face the camera).
        const double height = LabelBox[d][1] * LabelScaleUsed[d];
        const double* up = Camera->GetViewUp();
        double mid[3], top[3], sm[2], st[2];
        for (int k = 0; k < 3; ++k) {
            mid[k] = 0.5 * (p1[k] + p2[k]);
            top[k] = mid[k] + height * up[k];
        }
        ToDisplay(viewport, mid, sm);
        ToDisplay(viewport, top, st);
        sa.labelHeight = std::hypot(st[0] - sm[0], st[1] - sm[1]);
        sa.labelLength = sa.labelHeight * LabelBox[d][0] / LabelBox[d][1];
        sa.measured = true;
        stride[d] =
            cubeaxes::LabelStride(std::hypot(sa.b[0] - sa.a[0], sa.b[1] - sa.a[1]),
                                  int(LabelTexts[d].size()), sa.labelLength, sa.labelHeight);
    }
    for (int d = 0; d < 3; ++d)
        for (int e = d + 1; e < 3; ++e)
            if (stride[d] > 0 && stride[e] > 0) {
                const int shorter = cubeaxes::ShorterOfSideBySide(screen[d], screen[e]);
                if (shorter == 0) stride[d] = 0;
                if (shorter == 1) stride[e] = 0;
            }
    for (int d = 0; d < 3; ++d) {
        if (!labelled[d]) continue;
        LabelShown[d] = stride[d] > 0;
        if (LabelShown[d] && stride[d] != LabelStep[d]) {
            LabelStep[d] = stride[d];
            SetAxisLabels(d);
        }
        // The drawn axes of the direction, but not a gridline partner kept bare.
        for (int n = 0; n < Rendered.count[d]; ++n)
            if (n == 0 || !Rendered.partnerMuted[d]) {
                Axes[d][Rendered.axes[d][n]]->SetLabelVisibility(LabelShown[d] ? 1 : 0);
                Axes[d][Rendered.axes[d][n]]->SetTitleVisibility(LabelShown[d] ? 1 : 0);
            }
    }
    for (int d = 0; d < 3; ++d)
        if (labelled[d] && LabelShown[d] && !Rendered.partnerMuted[d]) {
            KeepBackEdgesBare(d);
            KeepOneOfCloseEdges(viewport, d, screen[d]);
        }
    KeepDirectionsApart(viewport, labelled);
    // A direction without its texts, or whose titles all had to go, still says what it is:
    // its title, flat on the screen.
    for (int d = 0; d < 3; ++d) {
        if (!labelled[d]) continue;
        bool titled = false;
        for (int n = 0; LabelShown[d] && n < Rendered.count[d]; ++n)
            titled = titled || Axes[d][Rendered.axes[d][n]]->GetTitleVisibility();
        if (!titled) PlaceFlatTitle(viewport, d);
    }
}

void vtkCubeAxesActorVNK::KeepBackEdgesBare(int d)
{
    // With several edges of a direction drawn, one whose two faces of the box both turn away
    // from the viewer lies behind the plot: its texts would be drawn under the surface, so it
    // keeps its ticks but neither labels nor title, while an edge in view keeps them.
    if (Rendered.count[d] < 2) return;
    double eye[3], look[3];
    Camera->GetPosition(eye);
    Camera->GetDirectionOfProjection(look);
    const bool parallel = Camera->GetParallelProjection() != 0;
    // Whether the face at the lower (0) or upper (1) bound of direction k turns to the viewer.
    const auto faces = [&](int k, int side) {
        const double bound = Bounds[2 * k + side];
        const double outward = side ? 1 : -1;
        return parallel ? -look[k] * outward > 0 : (eye[k] - bound) * outward > 0;
    };
    const int u = d == 0 ? 1 : 0, v = d == 2 ? 1 : 2; // the two other directions
    bool back[4] = {}, anyInView = false;
    for (int n = 0; n < Rendered.count[d]; ++n) {
        const int p = Rendered.axes[d][n];
        const int su = kSelA[p], sv = kSelB[p];
        back[n] = !faces(u, su) && !faces(v, sv);
        anyInView = anyInView || !back[n];
    }
    if (!anyInView) return;
    for (int n = 0; n < Rendered.count[d]; ++n)
        if (back[n]) {
            Axes[d][Rendered.axes[d][n]]->SetLabelVisibility(0);
            Axes[d][Rendered.axes[d][n]]->SetTitleVisibility(0);
        }
}

void vtkCubeAxesActorVNK::KeepOneOfCloseEdges(vtkViewport* viewport, int d,
                                              const cubeaxes::SScreenAxis& first)
{
    // With all four edges of a direction drawn, two that run close beside each other on the
    // screen would write their labels over each other: the later keeps its ticks but neither
    // labels nor title.
    if (!first.measured || Rendered.count[d] < 2) return;
    // An edge already left bare (behind the plot) takes no room.
    std::vector<cubeaxes::SScreenAxis> kept;
    if (Axes[d][Rendered.axes[d][0]]->GetLabelVisibility()) kept.push_back(first);
    for (int n = 1; n < Rendered.count[d]; ++n) {
        vtkAxisActor* a = Axes[d][Rendered.axes[d][n]];
        if (!a->GetLabelVisibility()) continue;
        cubeaxes::SScreenAxis edge = first; // the same labels at the same scale
        double p1[3], p2[3];
        a->GetPoint1Coordinate()->GetValue(p1);
        a->GetPoint2Coordinate()->GetValue(p2);
        ToDisplay(viewport, p1, edge.a);
        ToDisplay(viewport, p2, edge.b);
        const bool close = std::any_of(kept.begin(), kept.end(), [&edge](const auto& k) {
            return cubeaxes::CloseBeside(k, edge);
        });
        if (!close) {
            kept.push_back(edge);
            continue;
        }
        a->SetLabelVisibility(0);
        a->SetTitleVisibility(0);
    }
}

void vtkCubeAxesActorVNK::KeepDirectionsApart(vtkViewport* viewport, const bool labelled[3])
{
    // Where the axes of several directions are drawn, a text of one can lie over a text of
    // another near the corner they share. The texts are taken in order, the titles of the
    // first drawn axes first, then their labels, then the titles and labels of the other
    // edges: one that lies over a text already kept is left out (a title hidden, a label left
    // blank), the ticks stay. Measured where this render places them.
    auto* renderer = vtkRenderer::SafeDownCast(viewport);
    if (!renderer) return;
    struct Kept {
        int d, n;
        bool title;
        cubeaxes::SScreenQuad quad;
    };
    std::vector<Kept> kept;
    std::vector<char> blank[3][4];
    // A text reaching past the renderer's part of the window would be cut there.
    const int* origin = viewport->GetOrigin();
    const int* size = viewport->GetSize();
    const double inside[4] = {double(origin[0]), double(origin[0] + size[0]), double(origin[1]),
                              double(origin[1] + size[1])};
    const auto keep = [&](int d, int n, bool title, vtkAxisFollower* f) {
        cubeaxes::SScreenQuad q;
        if (!TextQuad(renderer, f, q)) return true;
        for (const auto& c : q.c) {
            TextReach[0] = std::min(TextReach[0], c[0]),
            TextReach[1] = std::max(TextReach[1], c[0]);
            TextReach[2] = std::min(TextReach[2], c[1]),
            TextReach[3] = std::max(TextReach[3], c[1]);
        }
        if (!cubeaxes::QuadInside(q, inside)) return false;
        // The labels of one edge are kept apart by their stride.
        for (const Kept& k : kept)
            if ((k.d != d || k.n != n || k.title || title) && cubeaxes::QuadsOverlap(k.quad, q))
                return false;
        kept.push_back({d, n, title, q});
        return true;
    };
    // Each drawn axis with its whole labels, placed for this view.
    for (int d = 0; d < 3; ++d)
        for (int n = 0; labelled[d] && LabelShown[d] && n < Rendered.count[d]; ++n) {
            const int k = Rendered.axes[d][n];
            if (!LabelBlank[d][k].empty()) SetEdgeLabels(d, k, {});
        }
    // A title stands beyond its axis's labels: one left blank moves it, so the texts are
    // measured again until none moves onto another.
    for (int round = 0; round < 3; ++round) {
        kept.clear();
        for (int d = 0; d < 3; ++d)
            for (int n = 0; labelled[d] && LabelShown[d] && n < Rendered.count[d]; ++n)
                Axes[d][Rendered.axes[d][n]]->BuildAxis(viewport, false);
        bool more = false;
        for (const bool firstEdges : {true, false})
            for (const bool titles : {false, true})
                for (int d = 0; d < 3; ++d)
                    for (int n = firstEdges ? 0 : 1;
                         labelled[d] && LabelShown[d] && n < (firstEdges ? 1 : Rendered.count[d]);
                         ++n) {
                        vtkAxisActor* a = Axes[d][Rendered.axes[d][n]];
                        if (titles) {
                            if (a->GetTitleVisibility() && !keep(d, n, true, a->GetTitleActor()))
                                a->SetTitleVisibility(0);
                            continue;
                        }
                        if (!a->GetLabelVisibility()) continue;
                        std::vector<char>& b = blank[d][Rendered.axes[d][n]];
                        b.resize(size_t(a->GetNumberOfLabelsBuilt()), 0);
                        for (int i = 0; i < a->GetNumberOfLabelsBuilt(); ++i)
                            if (!b[size_t(i)] && !keep(d, n, false, a->GetLabelActors()[i]))
                                b[size_t(i)] = 1, more = true;
                    }
        if (!more) break;
        for (int d = 0; d < 3; ++d)
            for (int k = 0; k < 4; ++k) {
                std::vector<char>& b = blank[d][k];
                if (std::find(b.begin(), b.end(), 1) == b.end()) b.clear();
                if (b != LabelBlank[d][k]) SetEdgeLabels(d, k, b);
            }
    }
}

bool vtkCubeAxesActorVNK::TextQuad(vtkRenderer* renderer, vtkAxisFollower* f,
                                   cubeaxes::SScreenQuad& q) const
{
    vtkMapper* m = f ? f->GetMapper() : nullptr;
    const double* mb = m ? m->GetBounds() : nullptr;
    if (!mb || !(mb[1] > mb[0]) || !(mb[3] > mb[2])) return false; // a blank text
    f->ComputeTransformMatrix(renderer);
    vtkMatrix4x4* matrix = f->GetMatrix();
    for (int c = 0; c < 4; ++c) {
        const double local[4] = {mb[c == 1 || c == 2 ? 1 : 0], mb[c >= 2 ? 3 : 2], mb[4], 1};
        double world[4];
        matrix->MultiplyPoint(local, world);
        ToDisplay(renderer, world, q.c[c]);
    }
    return true;
}

bool vtkCubeAxesActorVNK::GetTextReach(double reach[4]) const
{
    if (!(TextReach[1] >= TextReach[0])) return false;
    for (int i = 0; i < 4; ++i) reach[i] = TextReach[i];
    return true;
}

void vtkCubeAxesActorVNK::PlaceFlatTitle(vtkViewport* viewport, int d)
{
    const char* titles[3] = {ActualXLabel, ActualYLabel, ActualZLabel};
    if (!titles[d] || !*titles[d]) return;
    auto* renderer = vtkRenderer::SafeDownCast(viewport);
    // The screen boxes of the shown texts of every drawn axis, and of the flat titles placed
    // before this one.
    std::vector<std::array<double, 4>> taken;
    for (int e = 0; e < 3; ++e) {
        if (FlatTitleShown[e]) {
            // Its box about its anchor, where the anchor lies on the screen.
            double b[4];
            FlatTitles[e]->GetBoundingBox(viewport, b);
            const int* at =
                FlatTitles[e]->GetPositionCoordinate()->GetComputedDisplayValue(viewport);
            taken.push_back({b[0] + at[0], b[1] + at[0], b[2] + at[1], b[3] + at[1]});
        }
        if (!LabelShown[e]) continue;
        std::vector<vtkAxisFollower*> texts;
        for (int n = 0; n < Rendered.count[e]; ++n) {
            vtkAxisActor* a = Axes[e][Rendered.axes[e][n]];
            if (a->GetTitleVisibility()) texts.push_back(a->GetTitleActor());
            for (int i = 0; a->GetLabelVisibility() && i < a->GetNumberOfLabelsBuilt(); ++i)
                texts.push_back(a->GetLabelActors()[i]);
        }
        cubeaxes::SScreenQuad q;
        for (vtkAxisFollower* t : texts) {
            if (!renderer || !TextQuad(renderer, t, q)) continue;
            std::array<double, 4> box = {1e300, -1e300, 1e300, -1e300};
            for (const auto& c : q.c)
                box = {std::min(box[0], c[0]), std::max(box[1], c[0]), std::min(box[2], c[1]),
                       std::max(box[3], c[1])};
            taken.push_back(box);
        }
    }
    // From the middle of the drawn axis outward, away from the middle of the box, until clear.
    vtkAxisActor* a = Axes[d][Rendered.axes[d][0]];
    double p1[3], p2[3], mid[3], centre[3], sm[2], sc[2];
    a->GetPoint1Coordinate()->GetValue(p1);
    a->GetPoint2Coordinate()->GetValue(p2);
    for (int k = 0; k < 3; ++k) {
        mid[k] = 0.5 * (p1[k] + p2[k]);
        centre[k] = 0.5 * (Bounds[2 * k] + Bounds[2 * k + 1]);
    }
    ToDisplay(viewport, mid, sm);
    ToDisplay(viewport, centre, sc);
    double u[2] = {sm[0] - sc[0], sm[1] - sc[1]};
    const double n = std::hypot(u[0], u[1]);
    if (n > 0) u[0] /= n, u[1] /= n;
    else u[0] = 0, u[1] = -1;
    vtkTextActor* t = FlatTitles[d];
    t->SetInput(titles[d]);
    const double* colour = GetProperty()->GetColor();
    t->GetTextProperty()->SetColor(colour[0], colour[1], colour[2]);
    double size[2] = {0, 0};
    t->GetSize(viewport, size);
    const double halfW = 0.5 * size[0] + 4, halfH = 0.5 * size[1] + 4;
    // Kept within the renderer's part of the window, where it would be cut.
    const int* origin = viewport->GetOrigin();
    const int* extent = viewport->GetSize();
    const auto within = [&](double v, double lo, double hi, double half) {
        return hi - lo < 2 * half ? 0.5 * (lo + hi) : std::clamp(v, lo + half, hi - half);
    };
    const auto clear = [&](const double p[2]) {
        for (const auto& b : taken)
            if (!(p[0] + halfW <= b[0] || p[0] - halfW >= b[1] || p[1] + halfH <= b[2] ||
                  p[1] - halfH >= b[3]))
                return false;
        return true;
    };
    const auto place = [&](double x, double y, double out[2]) {
        out[0] = within(x, origin[0], origin[0] + extent[0], halfW);
        out[1] = within(y, origin[1], origin[1] + extent[1], halfH);
    };
    double at[2] = {sm[0], sm[1]}, first[2];
    bool found = false;
    for (int step = 0; step < 200 && !found; ++step) {
        place(sm[0] + u[0] * (halfH + 4 * step), sm[1] + u[1] * (halfH + 4 * step), at);
        if (step == 0) first[0] = at[0], first[1] = at[1];
        found = clear(at);
    }
    // Held at the window's edge: along that edge, to either side, until clear.
    for (int step = 1; step < 200 && !found; ++step)
        for (const double side : {1.0, -1.0}) {
            place(first[0] - side * u[1] * 4 * step, first[1] + side * u[0] * 4 * step, at);
            if ((found = clear(at))) break;
        }
    if (!found) at[0] = first[0], at[1] = first[1];
    t->GetPositionCoordinate()->SetCoordinateSystemToDisplay();
    t->SetDisplayPosition(int(std::lround(at[0])), int(std::lround(at[1])));
    FlatTitleShown[d] = true;
}

void vtkCubeAxesActorVNK::ChooseRenderedAxes(vtkViewport* viewport)
{
    const bool grid[3] = {DrawXGridlines != 0, DrawYGridlines != 0, DrawZGridlines != 0};
    if (FlyMode == cubeaxes::OUTER_EDGES || FlyMode == cubeaxes::CLOSEST_TRIAD ||
        FlyMode == cubeaxes::FURTHEST_TRIAD) {
        if (cubeaxes::RenewAxisChoice(InertiaCounter, Inertia)) {
            double corners[8][3];
            ProjectBoundsCorners(viewport, corners);
            cubeaxes::ChooseAxisPositions(FlyMode, corners, HeldAxisPositions);
        }
    }
    Rendered = cubeaxes::RenderedAxes(FlyMode, HeldAxisPositions, grid);
    for (int d = 0; d < 3; ++d) {
        if (Rendered.partnerMuted[d]) {
            vtkAxisActor* partner = Axes[d][Rendered.axes[d][1]];
            partner->SetTickVisibility(0);
            partner->SetLabelVisibility(0);
            partner->SetTitleVisibility(0);
            partner->SetMinorTicksVisible(0);
        }
        if (FlyMode == cubeaxes::STATIC_EDGES || FlyMode == cubeaxes::STATIC_TRIAD) continue;
        vtkAxisActor* primary = Axes[d][Rendered.axes[d][0]];
        primary->SetLabelVisibility(Flag(LabelVis, d));
        primary->SetTitleVisibility(Flag(LabelVis, d));
        primary->SetTickVisibility(Flag(TickVis, d));
        primary->SetMinorTicksVisible(Flag(MinorVis, d));
    }
}

void vtkCubeAxesActorVNK::ShallowCopy(vtkProp* prop) { vtkProp::ShallowCopy(prop); }

void vtkCubeAxesActorVNK::ShallowCopy(vtkCubeAxesActorVNK* other)
{
    vtkActor::ShallowCopy(other);
    SetXLabelFormat(other->GetXLabelFormat());
    SetYLabelFormat(other->GetYLabelFormat());
    SetZLabelFormat(other->GetZLabelFormat());
    SetCornerOffset(other->GetCornerOffset());
    SetInertia(other->GetInertia());
    SetXTitle(other->GetXTitle());
    SetYTitle(other->GetYTitle());
    SetZTitle(other->GetZTitle());
    SetFlyMode(other->GetFlyMode());
    SetCamera(other->GetCamera());
    SetBounds(other->GetBounds());
    for (int d = 0; d < 3; ++d) Relabel[d] = other->Relabel[d];
}

void vtkCubeAxesActorVNK::PrintSelf(ostream& os, vtkIndent indent)
{
    vtkActor::PrintSelf(os, indent);
    const char* on[2] = {"Off", "On"};
    auto s = [](const char* t) { return t ? t : "(none)"; };
    os << indent << "Bounds: \n";
    os << indent << "  Xmin,Xmax: (" << Bounds[0] << ", " << Bounds[1] << ")\n";
    os << indent << "  Ymin,Ymax: (" << Bounds[2] << ", " << Bounds[3] << ")\n";
    os << indent << "  Zmin,Zmax: (" << Bounds[4] << ", " << Bounds[5] << ")\n";
    if (Camera) {
        os << indent << "Camera:\n";
        Camera->PrintSelf(os, indent.GetNextIndent());
    } else {
        os << indent << "Camera: (none)\n";
    }
    static const char* const kModes[5] = {"OUTER_EDGES", "CLOSEST_TRIAD", "FURTHEST_TRIAD",
                                          "STATIC_TRIAD", "STATIC_EDGES"};
    os << indent << "Fly Mode: " << kModes[FlyMode >= 1 && FlyMode <= 4 ? FlyMode : 0] << "\n";
    os << indent << "X Axis Title: " << s(XTitle) << "\n";
    os << indent << "Y Axis Title: " << s(YTitle) << "\n";
    os << indent << "Z Axis Title: " << s(ZTitle) << "\n";
    os << indent << "X Axis Visibility: " << on[XAxisVisibility ? 1 : 0] << "\n";
    os << indent << "Y Axis Visibility: " << on[YAxisVisibility ? 1 : 0] << "\n";
    os << indent << "Z Axis Visibility: " << on[ZAxisVisibility ? 1 : 0] << "\n";
    os << indent << "X Axis Label Format: " << s(XLabelFormat) << "\n";
    os << indent << "Y Axis Label Format: " << s(YLabelFormat) << "\n";
    os << indent << "Z Axis Label Format: " << s(ZLabelFormat) << "\n";
    os << indent << "Inertia: " << Inertia << "\n";
    os << indent << "Corner Offset: " << CornerOffset << "\n";
    const char* names[3] = {"Tick", "MinorTick", "Label"};
    const int which[3] = {TickVis, MinorVis, LabelVis};
    for (int w = 0; w < 3; ++w)
        for (int d = 0; d < 3; ++d)
            os << indent << char('X' + d) << "Axis" << names[w]
               << "Visibility: " << on[Flag(which[w], d) ? 1 : 0] << "\n";
    os << indent << "XUnits: " << s(XUnits) << "\n";
    os << indent << "YUnits: " << s(YUnits) << "\n";
    os << indent << "ZUnits: " << s(ZUnits) << "\n";
    os << indent << "TickLocation: " << TickLocation << "\n";
    os << indent << "DrawXGridlines: " << DrawXGridlines << "\n";
    os << indent << "DrawYGridlines: " << DrawYGridlines << "\n";
    os << indent << "DrawZGridlines: " << DrawZGridlines << "\n";
}
