/*
 * Copies plain grid and curve data into VTK objects that a pipeline connects to its mappers.
 * MakeImage builds two surfaces over the same nodes, sharing one scalar array, and builds them
 * once, so new data show only after DeleteImage. MakeZplot replaces its objects on every call. The
 * image's last filters are only connected here and run when something downstream asks for their
 * output.
 */
#include "plot3d/C3DSourcesVtk.h"

#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkDelaunay2D.h>
#include <vtkDoubleArray.h>
#include <vtkGeometryFilter.h>
#include <vtkGlyph3D.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkRectilinearGrid.h>
#include <vtkRectilinearGridGeometryFilter.h>
#include <vtkWarpScalar.h>

C3DSourcesVtk::C3DSourcesVtk() = default;
C3DSourcesVtk::~C3DSourcesVtk() = default;

bool C3DSourcesVtk::HasImage() const { return m_imageGeometry && m_imageDelaunay; }

// The curve stands for the whole z-plot, since MakeZplot and DeleteZplot set or clear it together
// with the rest.
bool C3DSourcesVtk::HasZplot() const { return m_zplotCurve != nullptr; }

void C3DSourcesVtk::MakeImage(const plot3d::SImageGrid& g)
{
    const int nx = g.nx, ny = g.ny;
    // A surface needs at least one cell, so two nodes each way; a smaller grid leaves everything
    // as it was.
    if (nx < 2 || ny < 2) return;
    // The grid surface, built once until the source is deleted.
    if (!m_gridXCoords) {
        m_gridXCoords = vtkSmartPointer<vtkDoubleArray>::New();
        for (double x : g.x) m_gridXCoords->InsertNextValue(x);
        m_gridYCoords = vtkSmartPointer<vtkDoubleArray>::New();
        for (double y : g.y) m_gridYCoords->InsertNextValue(y);
        m_gridZCoords = vtkSmartPointer<vtkDoubleArray>::New();
        m_gridZCoords->InsertNextValue(0.0);
        m_imageGrid = vtkSmartPointer<vtkRectilinearGrid>::New();
        m_imageGrid->SetDimensions(nx, ny, 1);
        m_imageGrid->SetXCoordinates(m_gridXCoords);
        m_imageGrid->SetYCoordinates(m_gridYCoords);
        m_imageGrid->SetZCoordinates(m_gridZCoords);
        m_gridGeometry = vtkSmartPointer<vtkRectilinearGridGeometryFilter>::New();
        m_gridGeometry->SetInputData(m_imageGrid);
        m_gridGeometry->SetExtent(0, nx - 1, 0, ny - 1, 0, 0);
        m_gridGeometry->Update();
        vtkPolyData* flat = m_gridGeometry->GetOutput();
        const vtkIdType n = flat->GetNumberOfPoints();
        m_imagePoints = vtkSmartPointer<vtkPoints>::New();
        m_imagePoints->SetNumberOfPoints(n);
        m_imagePolyData = vtkSmartPointer<vtkPolyData>::New();
        // CopyStructure takes the cells but also refers to the flat sheet's points, so SetPoints
        // has to come after it.
        m_imagePolyData->CopyStructure(flat);
        m_imagePolyData->SetPoints(m_imagePoints);
        if (!m_imageScalars) {
            m_imageScalars = vtkSmartPointer<vtkDoubleArray>::New();
            m_imageScalars->SetNumberOfTuples(n);
        }
        m_imagePolyData->GetPointData()->SetScalars(m_imageScalars);
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                // Ids run along x first: with nx = 4, the node i = 2, j = 1 has id 1 * 4 + 2 = 6.
                const vtkIdType id = vtkIdType(j) * nx + i;
                if (id >= n) continue;
                double p[3];
                flat->GetPoint(id, p);
                p[2] = g.Z(i, j);
                m_imagePoints->SetPoint(id, p);
                m_imageScalars->SetValue(id, p[2]);
            }
        m_imageWarp = vtkSmartPointer<vtkWarpScalar>::New();
        m_imageWarp->SetInputData(m_imagePolyData);
        // In this mode the warp adds each point's own z times the scale factor. The points already
        // stand at their heights, so the factor is 0; with 1, a node at z = 5 would come out at
        // 10.
        m_imageWarp->XYPlaneOn();
        m_imageWarp->SetScaleFactor(0.0);
        m_imageGeometry = vtkSmartPointer<vtkGeometryFilter>::New();
        m_imageGeometry->SetInputConnection(m_imageWarp->GetOutputPort(0));
    }
    // The same nodes as a free point cloud, triangulated.
    if (!m_cloudPoints) {
        // The points go in by the same order as the grid's ids, because the shared scalars are
        // matched to them by index.
        m_cloudPoints = vtkSmartPointer<vtkPoints>::New();
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                m_cloudPoints->InsertNextPoint(g.x[size_t(i)], g.y[size_t(j)], g.Z(i, j));
    }
    if (!m_imageScalars) {
        m_imageScalars = vtkSmartPointer<vtkDoubleArray>::New();
        m_imageScalars->SetNumberOfTuples(m_cloudPoints->GetNumberOfPoints());
        for (vtkIdType k = 0; k < m_cloudPoints->GetNumberOfPoints(); ++k)
            m_imageScalars->SetValue(k, m_cloudPoints->GetPoint(k)[2]);
    }
    if (!m_imageDelaunay) {
        m_cloudPolyData = vtkSmartPointer<vtkPolyData>::New();
        m_cloudPolyData->SetPoints(m_cloudPoints);
        m_cloudPolyData->GetPointData()->SetScalars(m_imageScalars);
        // The triangulation works in the x-y plane and carries z along, so heights have no say in
        // which nodes are joined.
        m_imageDelaunay = vtkSmartPointer<vtkDelaunay2D>::New();
        m_imageDelaunay->SetInputData(m_cloudPolyData);
    }
}

// MakeImage tests several of these pointers to decide what to build, so they are cleared together:
// a kept m_gridXCoords would skip the new grid surface, and a kept m_imageScalars would keep its
// old length.
void C3DSourcesVtk::DeleteImage()
{
    m_imageGeometry = nullptr;
    m_imageDelaunay = nullptr;
    m_gridXCoords = m_gridYCoords = m_gridZCoords = nullptr;
    m_imageGrid = nullptr;
    m_gridGeometry = nullptr;
    m_imagePoints = nullptr;
    m_imagePolyData = nullptr;
    m_imageWarp = nullptr;
    m_imageScalars = nullptr;
    m_cloudPolyData = nullptr;
    m_cloudPoints = nullptr;
}

namespace {
vtkSmartPointer<vtkPolyData> Lines(vtkPoints* points,
                                   const std::vector<std::array<vtkIdType, 2>>& segments)
{
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    // Cell storage must exist before InsertNextCell; the sizes are only a start and grow with the
    // segments.
    data->Allocate(1000, 1000);
    for (const auto& s : segments) data->InsertNextCell(VTK_LINE, 2, s.data());
    return data;
}

vtkSmartPointer<vtkPoints> Points(const std::vector<plot3d::Point3>& pts)
{
    auto p = vtkSmartPointer<vtkPoints>::New();
    for (const plot3d::Point3& q : pts) p->InsertNextPoint(q[0], q[1], q[2]);
    return p;
}
} // namespace

void C3DSourcesVtk::MakeZplot(const plot3d::SZplot& z)
{
    const std::vector<plot3d::Point3>* sets[5] = {&z.curve, &z.xyProj, &z.xzProj, &z.yzProj,
                                                  &z.dropLines};
    for (int k = 0; k < 5; ++k) m_zplotPoints[k] = Points(*sets[k]);
    std::vector<std::array<vtkIdType, 2>> path, drops;
    // The projections reuse the curve's path, so they need as many points as the curve, and the
    // drop lines need two for each. Three curve points give the path {0,1}, {1,2} and the drops
    // {0,1}, {2,3}, {4,5}; a single point gives no path and one drop.
    const vtkIdType n = vtkIdType(z.curve.size());
    for (vtkIdType i = 0; i + 1 < n; ++i) path.push_back({i, i + 1});
    for (vtkIdType i = 0; i < n; ++i) drops.push_back({2 * i, 2 * i + 1});
    m_zplotCurve = Lines(m_zplotPoints[0], path);
    m_zplotXYProj = Lines(m_zplotPoints[1], path);
    m_zplotXZProj = Lines(m_zplotPoints[2], path);
    m_zplotYZProj = Lines(m_zplotPoints[3], path);
    m_zplotDropLines = Lines(m_zplotPoints[4], drops);
    m_zplotBox = vtkSmartPointer<vtkCubeSource>::New();
    m_zplotBox->SetBounds(z.bounds.data());
    m_zplotMarker = vtkSmartPointer<vtkCubeSource>::New();
    vtkPolyData* inputs[4] = {m_zplotCurve, m_zplotXYProj, m_zplotXZProj, m_zplotYZProj};
    for (int k = 0; k < 4; ++k) {
        m_zplotGlyphs[k] = vtkSmartPointer<vtkGlyph3D>::New();
        m_zplotGlyphs[k]->SetInputData(inputs[k]);
        // One cube feeds all four filters, so a change to m_zplotMarker shows on the curve and its
        // projections alike. The lines carry no scalars, which leaves the marker size to the scale
        // factor alone.
        m_zplotGlyphs[k]->SetSourceConnection(m_zplotMarker->GetOutputPort());
        m_zplotGlyphs[k]->SetScaleFactor(z.markerSize);
    }
}

void C3DSourcesVtk::DeleteZplot()
{
    m_zplotCurve = m_zplotXYProj = m_zplotXZProj = m_zplotYZProj = m_zplotDropLines = nullptr;
    for (auto& p : m_zplotPoints) p = nullptr;
    for (auto& g : m_zplotGlyphs) g = nullptr;
    m_zplotBox = m_zplotMarker = nullptr;
}

void Install3DSources()
{
    // CVTKpipeline::Update casts the document's sources to this class and tears the pipeline down
    // if the cast fails.
    Set3DSourcesFactory([] { return std::make_unique<C3DSourcesVtk>(); });
}
