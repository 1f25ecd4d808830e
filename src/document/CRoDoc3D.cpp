// The document's 3D plot sources: the image grid of a probe image and the z-plot of an
// impedance spectrum, built and released as the 3D views are switched on and off.
#include "document/CRoDoc.h"
#include "document/Doc3DSources.h"
#include "platform/Prompt.h"

namespace {
C3DSourcesFactory& Factory()
{
    static C3DSourcesFactory factory;
    return factory;
}
} // namespace

C3DSources::~C3DSources() = default;

void Set3DSourcesFactory(C3DSourcesFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<C3DSources> Make3DSources()
{
    // A copy: the factory may install another while it runs.
    const C3DSourcesFactory factory = Factory();
    return factory ? factory() : nullptr;
}

C3DSources* CRoDoc::Sources3D()
{
    if (!m_p3DSources) m_p3DSources = Make3DSources();
    return m_p3DSources.get();
}

void CRoDoc::vtk_makeSource()
{
    plot3d::SImageGridInput in;
    in.fXDist = m_fXDist;
    in.fYDist = m_fYDist;
    in.fIncrDist = m_fIncrDist;
    in.nLongMoveAxis = m_bXLongDirection;
    in.nPoints2 = m_nPoints2;
    in.nPoints3 = m_nPoints3;
    in.pfImage = m_pfDataImage;
    // No surface without at least two columns and two rows; the pipeline then reports the
    // missing source and stays down.
    if (!plot3d::ComputeImageGrid(in, m_grid3D)) return;
    if (C3DSources* s = Sources3D()) s->MakeImage(m_grid3D);
}

void CRoDoc::vtk_deleteSource()
{
    if (m_p3DSources) m_p3DSources->DeleteImage();
    m_grid3D = plot3d::SImageGrid{};
}

void CRoDoc::vtk_makeSource_Zplot()
{
    C3DSources* s = Sources3D();
    if (s && s->HasZplot()) {
        vnk::Prompt::MessageBox(
            "aborting: CTestvtkDoc::vtk_makeSource_Zplot called with non-trivial m_vtkSource_testing",
            "VNK", vnk::MB_OK);
        return;
    }
    plot3d::SZplot plot;
    const int n = m_pfX && m_pfY ? m_nPoints : 0;
    if (plot3d::ComputeZplot(m_iVtkZplotType, m_pfX, m_pfY, n, plot) ==
        plot3d::EZplotResult::UnknownType)
        vnk::Prompt::MessageBox("vtk_makeSource_Zplot unknown m_iVtkZplotType", "VNK", vnk::MB_OK);
    // An unknown type leaves the objects made and empty, as the next make attempt reports.
    if (s) s->MakeZplot(plot);
}

void CRoDoc::vtk_deleteSource_Zplot()
{
    if (m_p3DSources) m_p3DSources->DeleteZplot();
}
