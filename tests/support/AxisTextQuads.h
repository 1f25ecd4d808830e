#pragma once
// Where the texts of a 3D plot's axes lie on the screen, for tests that check they keep apart.
#include <vtkAxisFollower.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkRenderer.h>

#include <algorithm>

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

} // namespace vnk::test
