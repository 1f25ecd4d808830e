#pragma once
// Where the texts of a 3D plot's axes lie on the screen, for tests that check they keep apart.
#include "plot3d/vtkCubeAxesActorVNK.h"

#include <vtkAxisActor.h>
#include <vtkAxisFollower.h>
#include <vtkCamera.h>
#include <vtkCoordinate.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vnk::test {

// A text's box on the screen: its mapper's box under the transform of the last render.
struct Quad {
    double corner[4][2];
};

inline Quad TextQuad(vtkAxisFollower* f, vtkRenderer* ren)
{
    Quad q{};
    const double* mb = f->GetMapper()->GetBounds();
    vtkMatrix4x4* m = f->GetMatrix();
    for (int c = 0; c < 4; ++c) {
        const double local[4] = {mb[c == 1 || c == 2 ? 1 : 0], mb[c >= 2 ? 3 : 2], mb[4], 1};
        double world[4];
        m->MultiplyPoint(local, world);
        ren->SetWorldPoint(world[0], world[1], world[2], 1.0);
        ren->WorldToDisplay();
        q.corner[c][0] = ren->GetDisplayPoint()[0];
        q.corner[c][1] = ren->GetDisplayPoint()[1];
    }
    return q;
}

// Whether two convex quadrilaterals on the screen overlap (no edge of either separates them).
inline bool Overlap(const double (&p)[4][2], const double (&q)[4][2])
{
    for (const auto* poly : {&p, &q})
        for (int i = 0; i < 4; ++i) {
            const double* a = (*poly)[i];
            const double* b = (*poly)[(i + 1) % 4];
            const double n[2] = {a[1] - b[1], b[0] - a[0]};
            double pmin = 1e300, pmax = -1e300, qmin = 1e300, qmax = -1e300;
            for (int k = 0; k < 4; ++k) {
                const double sp = n[0] * p[k][0] + n[1] * p[k][1],
                             sq = n[0] * q[k][0] + n[1] * q[k][1];
                pmin = std::min(pmin, sp), pmax = std::max(pmax, sp);
                qmin = std::min(qmin, sq), qmax = std::max(qmax, sq);
            }
            if (pmax <= qmin || qmax <= pmin) return false;
        }
    return true;
}

// The shown labels of every drawn axis of direction d, and which of the drawn axes holds each.
struct EdgeLabel {
    int edge, label;
    Quad quad;
};

inline std::vector<EdgeLabel> DrawnEdgeLabels(vtkCubeAxesActorVNK* axes, vtkRenderer* ren, int d)
{
    std::vector<EdgeLabel> shown;
    for (int n = 0; n < axes->GetRenderedAxisCount(d); ++n) {
        vtkAxisActor* a = axes->GetAxis(d, axes->GetRenderedAxis(d, n));
        for (int i = 0; a->GetLabelVisibility() && i < a->GetNumberOfLabelsBuilt(); ++i) {
            vtkAxisFollower* f = a->GetLabelActors()[i];
            const double* mb = f->GetMapper()->GetBounds();
            if (mb[1] > mb[0]) shown.push_back({n, i, TextQuad(f, ren)});
        }
    }
    return shown;
}

// Each pair of those labels that lie over each other, said in words.
inline std::vector<std::string> OverlappingLabels(const std::vector<EdgeLabel>& shown)
{
    std::vector<std::string> pairs;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (Overlap(shown[i].quad.corner, shown[j].quad.corner))
                pairs.push_back("label " + std::to_string(shown[i].label) + " of edge " +
                                std::to_string(shown[i].edge) + " and label " +
                                std::to_string(shown[j].label) + " of edge " +
                                std::to_string(shown[j].edge));
    return pairs;
}

// Every shown text of the axes: the title and the labels of each drawn edge, and the flat
// titles, each with its direction and its box on the screen.
struct AxisText {
    int d;
    std::string name;
    Quad quad;
    bool title;
};

inline std::vector<AxisText> ShownAxisTexts(vtkCubeAxesActorVNK* axes, vtkRenderer* ren)
{
    std::vector<AxisText> texts;
    for (int d = 0; d < 3; ++d) {
        for (int n = 0; n < axes->GetRenderedAxisCount(d); ++n) {
            vtkAxisActor* a = axes->GetAxis(d, axes->GetRenderedAxis(d, n));
            const std::string edge = std::string(1, char('x' + d)) + " edge " + std::to_string(n);
            if (a->GetTitleVisibility())
                texts.push_back({d, edge + " title", TextQuad(a->GetTitleActor(), ren), true});
            for (const EdgeLabel& l : DrawnEdgeLabels(axes, ren, d))
                if (l.edge == n)
                    texts.push_back({d, edge + " label " + std::to_string(l.label), l.quad, false});
        }
        if (vtkTextActor* flat = axes->GetFlatTitle(d)) {
            // Its box about its anchor, put where the anchor lies on the screen.
            double b[4];
            flat->GetBoundingBox(ren, b);
            const int* at = flat->GetPositionCoordinate()->GetComputedDisplayValue(ren);
            Quad q{};
            const double xs[4] = {b[0], b[1], b[1], b[0]}, ys[4] = {b[2], b[2], b[3], b[3]};
            for (int c = 0; c < 4; ++c)
                q.corner[c][0] = xs[c] + at[0], q.corner[c][1] = ys[c] + at[1];
            texts.push_back({d, std::string(1, char('x' + d)) + " flat title", q, true});
        }
    }
    return texts;
}

// Each pair of shown texts that lie over each other, said in words: of two directions, of two
// edges, or a title and a label (the labels of one edge are the stride's to keep apart).
inline std::vector<std::string> OverlappingAcrossDirections(vtkCubeAxesActorVNK* axes,
                                                            vtkRenderer* ren)
{
    const std::vector<AxisText> texts = ShownAxisTexts(axes, ren);
    const auto edgeOf = [](const AxisText& t) { return t.name.substr(0, 8); }; // "x edge 0"
    std::vector<std::string> pairs;
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const bool across = texts[i].d != texts[j].d;
            const bool withATitle = texts[i].title || texts[j].title;
            const bool otherEdges = edgeOf(texts[i]) != edgeOf(texts[j]);
            if ((across || withATitle || otherEdges) &&
                Overlap(texts[i].quad.corner, texts[j].quad.corner))
                pairs.push_back(texts[i].name + " and " + texts[j].name);
        }
    return pairs;
}

// The shown texts that reach past the renderer's part of the window, where they are cut.
inline std::vector<std::string> TextsOutsideThePlot(vtkCubeAxesActorVNK* axes, vtkRenderer* ren)
{
    const int* origin = ren->GetOrigin();
    const int* size = ren->GetSize();
    std::vector<std::string> outside;
    for (const AxisText& t : ShownAxisTexts(axes, ren))
        for (const auto& c : t.quad.corner)
            if (c[0] < origin[0] || c[0] > origin[0] + size[0] || c[1] < origin[1] ||
                c[1] > origin[1] + size[1]) {
                outside.push_back(t.name);
                break;
            }
    return outside;
}

// The directions that show no title at all, neither on an edge nor flat.
inline std::string DirectionsWithoutATitle(vtkCubeAxesActorVNK* axes, vtkRenderer* ren)
{
    bool titled[3] = {false, false, false};
    for (const AxisText& t : ShownAxisTexts(axes, ren))
        if (t.title) titled[t.d] = true;
    std::string untitled;
    for (int d = 0; d < 3; ++d)
        if (!titled[d]) untitled += char('x' + d);
    return untitled;
}

// A turn of a view as a mouse drag turns it: nothing at step 0, then 23 degrees about the
// up direction and 17 up or 11 down, step by step.
inline void TurnAStep(vtkCamera* camera, int step)
{
    if (step == 0) return;
    camera->Azimuth(23);
    camera->Elevation(step % 2 ? 17 : -11);
    camera->OrthogonalizeViewUp();
}

// With all four edges of direction d drawn (Static Edges), each keeps its ticks, the edges show
// two labels or more in all, and no shown label lies over another.
inline void ExpectAllEdgesApart(vtkCubeAxesActorVNK* axes, vtkRenderer* ren, int d)
{
    ASSERT_EQ(axes->GetFlyMode(), 4);
    ASSERT_EQ(axes->GetRenderedAxisCount(d), 4);
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(axes->GetAxis(d, axes->GetRenderedAxis(d, n))->GetTickVisibility(), 1)
            << "edge " << n << " lost its ticks";
    const std::vector<EdgeLabel> shown = DrawnEdgeLabels(axes, ren, d);
    EXPECT_GE(shown.size(), 2u) << "the edges show fewer than two labels";
    EXPECT_EQ(OverlappingLabels(shown), std::vector<std::string>{});
}

} // namespace vnk::test
