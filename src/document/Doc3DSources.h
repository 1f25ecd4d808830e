#pragma once
// The drawable objects behind the document's two 3D plots. The document computes the numbers
// (view/C3DPlotData.h); an implementation installed by the 3D layer turns them into the
// objects its pipelines read. Without one installed (the core's own tests) the document keeps
// only the numbers and its made flags.
#include "view/C3DPlotData.h"

#include <functional>
#include <memory>

class C3DSources {
public:
    virtual ~C3DSources();
    // The surface of a grid (grid surface and triangulation); objects already built are kept.
    virtual void MakeImage(const plot3d::SImageGrid& grid) = 0;
    virtual void DeleteImage() = 0;
    virtual bool HasImage() const = 0;
    // The curve, its projections, drop lines, markers and box.
    virtual void MakeZplot(const plot3d::SZplot& plot) = 0;
    virtual void DeleteZplot() = 0;
    virtual bool HasZplot() const = 0;
};

using C3DSourcesFactory = std::function<std::unique_ptr<C3DSources>()>;
void Set3DSourcesFactory(C3DSourcesFactory factory);
// A new set of source objects, or null when no 3D layer is installed.
std::unique_ptr<C3DSources> Make3DSources();
