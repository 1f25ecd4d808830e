/*
 * Shows the document's spectrum sources as a 3D scene and keeps it in step with the document. Make
 * builds the frame, gives every actor its mapper, connects the mappers to the sources and ends in
 * Update. Update can be repeated at will: it reapplies colours, visibility, the cube scaling and
 * the axes' bounds, then renders. SyncWithDoc rebuilds everything through Teardown and Make when
 * the plot type has changed, then sets captions and axis titles, calls Update and fits a new view
 * to its texts.
 */
#include "plot3d/CVTKpipelineZplot.h"

#include "document/CRoDoc.h"
#include "document/Doc3DCaptions.h"
#include "platform/Prompt.h"
#include "plot3d/C3DSourcesVtk.h"
#include "plot3d/vtkCubeAxesActorVNK.h"
#include "view/C3DPlotData.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkGlyph3D.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>

// The base destructor releases nothing, so the frame and the actors are let go here. After an
// earlier Teardown this finds only null pointers and does no harm.
CVTKpipelineZplot::~CVTKpipelineZplot() { CVTKpipelineZplot::Teardown(); }

void CVTKpipelineZplot::Make()
{
    // MakeFrame returns false both for a frame that stands already and for a missing document or
    // view. m_bMade tells them apart: still 0 means failure and a message, 1 means there is
    // nothing left to do.
    const bool framed = MakeFrame(true);
    if (framed) m_bMade = 1;
    if (!m_bMade) {
        vnk::Prompt::MessageBox("CVTKpipelineZplot::Make() called with dead pipeline", "VNK",
                                vnk::MB_OK);
        return;
    }
    if (!framed) return; // made already
    // The cast gives null when there is no source or one of another type; both lead to the empty
    // plot below.
    auto* src = dynamic_cast<C3DSourcesVtk*>(m_pDoc->m_p3DSources.get());
    // The arrays hold the addresses of the members, so the loop fills the members themselves. Both
    // lists must keep the same order, as the index pairs each actor with its mapper.
    vtkActor** actors[5] = {&m_actorCurve, &m_actorXYProj, &m_actorXZProj, &m_actorYZProj,
                            &m_actorDropLines};
    vtkPolyDataMapper** mappers[5] = {&m_mapperCurve, &m_mapperXYProj, &m_mapperXZProj,
                                      &m_mapperYZProj, &m_mapperDropLines};
    for (int k = 0; k < 5; ++k) {
        *mappers[k] = vtkPolyDataMapper::New();
        *actors[k] = vtkActor::New();
        (*actors[k])->SetMapper(*mappers[k]);
    }
    for (int k = 0; k < 4; ++k) {
        m_mapperGlyphs[k] = vtkPolyDataMapper::New();
        m_actorGlyphs[k] = vtkActor::New();
        m_actorGlyphs[k]->SetMapper(m_mapperGlyphs[k]);
    }
    m_mapperBox = vtkPolyDataMapper::New();
    // This class does not add the box actor to the renderer: Update uses it to carry the common
    // scale and to work out the stretched bounds.
    m_actorBox = vtkActor::New();
    m_actorBox->SetMapper(m_mapperBox);
    m_cubeAxes = vtkCubeAxesActorVNK::New();
    if (src && src->HasZplot()) {
        // The curve, projections and drop lines are finished data sets, set directly. Glyphs and
        // box come from filters and are connected by port, so they are recomputed when their input
        // changes.
        m_mapperCurve->SetInputData(src->m_zplotCurve);
        m_mapperXYProj->SetInputData(src->m_zplotXYProj);
        m_mapperXZProj->SetInputData(src->m_zplotXZProj);
        m_mapperYZProj->SetInputData(src->m_zplotYZProj);
        m_mapperDropLines->SetInputData(src->m_zplotDropLines);
        for (int k = 0; k < 4; ++k)
            m_mapperGlyphs[k]->SetInputConnection(src->m_zplotGlyphs[k]->GetOutputPort());
        m_mapperBox->SetInputConnection(src->m_zplotBox->GetOutputPort());
    } else {
        // No source: an empty plot in a unit box.
        for (vtkPolyDataMapper* m :
             {m_mapperCurve, m_mapperXYProj, m_mapperXZProj, m_mapperYZProj, m_mapperDropLines})
            m->SetInputData(vtkSmartPointer<vtkPolyData>::New());
        // The connection keeps the cube source alive after this local pointer is gone.
        auto box = vtkSmartPointer<vtkCubeSource>::New();
        m_mapperBox->SetInputConnection(box->GetOutputPort());
    }
    m_cubeAxes->SetCamera(m_renMain->GetActiveCamera());
    m_cubeAxes->GetProperty()->SetColor(0, 0, 0);
    for (vtkActor* a : {m_actorXYProj, m_actorXZProj, m_actorYZProj}) m_renMain->AddActor(a);
    // m_bCurveShown records that the curve and the drop lines are in the renderer, so that Update
    // adds or removes the pair only when the setting changes.
    if (!m_bProjectionsOnly) {
        m_renMain->AddActor(m_actorDropLines);
        m_renMain->AddActor(m_actorCurve);
        m_bCurveShown = 1;
    }
    m_renMain->AddActor(m_cubeAxes);
    Update();
}

void CVTKpipelineZplot::Update()
{
    if (!m_win || !m_renMain || !m_mapperCurve || !m_actorCurve || !m_cubeAxes) {
        vnk::Prompt::MessageBox(
            "CVTKpipelineZplotpeline::Update() called with null pointer somewhere", "VNK",
            vnk::MB_OK);
        return;
    }
    m_actorDropLines->GetProperty()->SetColor(0, 0, 0);
    m_actorCurve->GetProperty()->SetColor(1, 0, 0);
    // The pointer leads into the curve's own property, which the loop does not touch, so the
    // projections and glyphs follow whatever colour the curve is given.
    const double* red = m_actorCurve->GetProperty()->GetColor();
    for (vtkActor* a : {m_actorXYProj, m_actorXZProj, m_actorYZProj, m_actorGlyphs[0],
                        m_actorGlyphs[1], m_actorGlyphs[2], m_actorGlyphs[3]})
        a->GetProperty()->SetColor(red[0], red[1], red[2]);
    if (m_bProjectionsOnly && m_bCurveShown) {
        m_renMain->RemoveActor(m_actorCurve);
        m_renMain->RemoveActor(m_actorDropLines);
        m_bCurveShown = 0;
    } else if (!m_bProjectionsOnly && !m_bCurveShown) {
        m_renMain->AddActor(m_actorDropLines);
        m_renMain->AddActor(m_actorCurve);
        m_bCurveShown = 1;
    }
    // Runs the box's source first, so that the bounds read next are those of the present data.
    // They come as xmin, xmax, ymin, ymax, zmin, zmax.
    m_mapperBox->Update();
    double b[6];
    m_mapperBox->GetBounds(b);
    // The box becomes a cube of edge xmax - xmin; a flat direction keeps scale 1.
    const double ex = b[1] - b[0];
    // Edges of 4, 2 and 8 thus call for scales of 1, 2 and 0.5.
    double scale[3] = {1, plot3d::StretchFactor(ex, b[3] - b[2]),
                       plot3d::StretchFactor(ex, b[5] - b[4])};
    m_actorCurve->SetScale(scale);
    m_actorBox->SetScale(scale);
    // One scale for all keeps the projections on the walls and the drop lines attached to the
    // curve.
    for (vtkActor* a : {m_actorXYProj, m_actorXZProj, m_actorYZProj, m_actorDropLines,
                        m_actorGlyphs[0], m_actorGlyphs[1], m_actorGlyphs[2], m_actorGlyphs[3]})
        a->SetScale(m_actorBox->GetScale());
    // An actor's bounds include its scale, so this must follow SetScale above for the axes to
    // frame the stretched cube.
    m_cubeAxes->SetBounds(m_actorBox->GetBounds());
    m_cubeAxes->SetScale(m_actorBox->GetScale());
    m_cubeAxes->SetFlyMode(m_nAxesMode);
    vtkCamera* cam = m_renMain->GetActiveCamera();
    // The camera is placed only when no view has been saved; later Updates leave the angle the
    // user has turned to.
    if (!m_camera.IsValid()) {
        m_renMain->ResetCamera();
        cam->Roll(-30);
        cam->Elevation(-60);
        m_camera.SaveFrom(cam);
    }
    // The two rolls cancel out: the view stays as it is, but the camera counts as modified for
    // whatever depends on it.
    cam->Roll(0.01);
    cam->Roll(-0.01);
    Render();
}

void CVTKpipelineZplot::Teardown()
{
    // The frame goes first; the actors and mappers are then released by dropping the references
    // this class took in Make.
    CVTKpipelineBase::Teardown();
    for (vtkActor** a :
         {&m_actorCurve, &m_actorXYProj, &m_actorXZProj, &m_actorYZProj, &m_actorDropLines})
        ReleaseVtk(*a);
    for (vtkPolyDataMapper** m :
         {&m_mapperCurve, &m_mapperXYProj, &m_mapperXZProj, &m_mapperYZProj, &m_mapperDropLines})
        ReleaseVtk(*m);
    for (int k = 0; k < 4; ++k) {
        ReleaseVtk(m_actorGlyphs[k]);
        ReleaseVtk(m_mapperGlyphs[k]);
    }
    ReleaseVtk(m_actorBox);
    ReleaseVtk(m_mapperBox);
    ReleaseVtk(m_cubeAxes);
    m_camera.Invalidate();
}

void CVTKpipelineZplot::SyncWithDoc()
{
    CRoDoc* d = m_pDoc;
    if (!m_win || !m_renMain || !m_cubeAxes || !m_titleMapper || !m_commentMapper ||
        !m_titleActor || !m_commentActor || !d) {
        vnk::Prompt::MessageBox(
            "CVTKpipelineZplot::SyncWithDoc() called with null pointer somewhere", "VNK",
            vnk::MB_OK);
        return;
    }
    // Must be read before Make or Update, since both save a camera and would hide that the view is
    // new.
    bool fresh = !m_camera.IsValid(); // a new view: fitted once its texts are set
    // The order matters: the old mappers go before the sources they read, and Make can connect
    // only to sources that have been made anew.
    if (d->m_iVtkZplotTypeApplied != d->m_iVtkZplotType) {
        fresh = true;
        Teardown();
        d->vtk_deleteSource_Zplot();
        d->vtk_makeSource_Zplot();
        Make();
        d->m_iVtkZplotTypeApplied = d->m_iVtkZplotType;
        if (!m_bMade) return;
    }
    SetCaptions(plot3d::TitleText(*d), plot3d::ZplotComment(*d));
    // Titles come after the rebuild because Make creates a new axes actor. For the same reason
    // units of the other type, such as deg on Y, do not linger.
    switch (d->m_iVtkZplotType) {
    case 0:
        m_cubeAxes->SetXTitle("Z'");
        m_cubeAxes->SetXUnits("ohm");
        m_cubeAxes->SetYTitle("log (freq / Hz)");
        m_cubeAxes->SetZTitle("-Z\"");
        m_cubeAxes->SetZUnits("ohm");
        break;
    case 1:
        m_cubeAxes->SetXTitle("log (freq / Hz)");
        m_cubeAxes->SetYTitle("Phase");
        m_cubeAxes->SetYUnits("deg");
        m_cubeAxes->SetZTitle("|Z|");
        m_cubeAxes->SetZUnits("ohm");
        break;
    default:
        vnk::Prompt::MessageBox("zplot SyncWithDoc unknown m_iVtkZplotType", "VNK", vnk::MB_OK);
        break;
    }
    // Takes effect in the Update that follows, which adds or removes the curve.
    m_bProjectionsOnly = d->m_b3DProjectionsOnly;
    Update();
    // The view steps back until its axis texts lie within the window, as the image plot's
    // does, so none is cut at the window's edge.
    if (fresh && m_renMain) {
        FitTextsInView(m_cubeAxes);
        // Replaces the view that Update saved before the texts were fitted.
        m_camera.SaveFrom(m_renMain->GetActiveCamera());
        Render();
    }
}
