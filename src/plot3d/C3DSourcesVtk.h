#pragma once
// The VTK objects of the document's 3D sources. The image source raises a rectilinear grid's
// nodes to their values (grid surface) and triangulates the same points (Delaunay surface);
// both carry the values as point scalars, row by row with X fastest. The z-plot source holds
// the curve, its three wall projections, the drop lines, cube markers and the bounding box.
#include "document/Doc3DSources.h"

#include <vtkSmartPointer.h>

class vtkCubeSource;
class vtkDelaunay2D;
class vtkDoubleArray;
class vtkGeometryFilter;
class vtkGlyph3D;
class vtkPoints;
class vtkPolyData;
class vtkRectilinearGrid;
class vtkRectilinearGridGeometryFilter;
class vtkWarpScalar;

class C3DSourcesVtk : public C3DSources {
public:
    C3DSourcesVtk();
    ~C3DSourcesVtk() override;
    void MakeImage(const plot3d::SImageGrid& grid) override;
    void DeleteImage() override;
    bool HasImage() const override;
    void MakeZplot(const plot3d::SZplot& plot) override;
    void DeleteZplot() override;
    bool HasZplot() const override;

    // Image source.
    vtkSmartPointer<vtkGeometryFilter> m_imageGeometry;
    vtkSmartPointer<vtkDelaunay2D> m_imageDelaunay;
    vtkSmartPointer<vtkDoubleArray> m_gridXCoords, m_gridYCoords, m_gridZCoords, m_imageScalars;
    vtkSmartPointer<vtkRectilinearGrid> m_imageGrid;
    vtkSmartPointer<vtkRectilinearGridGeometryFilter> m_gridGeometry;
    vtkSmartPointer<vtkPoints> m_imagePoints, m_cloudPoints;
    vtkSmartPointer<vtkPolyData> m_imagePolyData, m_cloudPolyData;
    vtkSmartPointer<vtkWarpScalar> m_imageWarp;

    // Z-plot source: the curve, the XY, XZ and YZ projections and the drop lines.
    vtkSmartPointer<vtkPolyData> m_zplotCurve, m_zplotXYProj, m_zplotXZProj, m_zplotYZProj,
        m_zplotDropLines;
    vtkSmartPointer<vtkPoints> m_zplotPoints[5];
    vtkSmartPointer<vtkGlyph3D> m_zplotGlyphs[4];
    vtkSmartPointer<vtkCubeSource> m_zplotBox, m_zplotMarker;
};

// Installs these objects as the document's 3D sources.
void Install3DSources();
