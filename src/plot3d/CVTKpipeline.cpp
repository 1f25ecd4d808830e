/*
 * Shows the document's image as a 3D surface with cube axes and a colour bar. Make creates the VTK
 * objects with default settings and ends in Update, which connects the chosen source surface to
 * the mapper, sets colours, proportions and axes, and renders. SyncWithDoc copies the document's
 * settings into the members Update reads, after a rebuild if the image quantity has changed.
 * Update can tear the pipeline down when the sources are missing, so code that runs after it has
 * to check what is left.
 */
#include "plot3d/CVTKpipeline.h"

#include "document/CRoDoc.h"
#include "document/Doc3DCaptions.h"
#include "platform/Prompt.h"
#include "plot3d/C3DSourcesVtk.h"
#include "plot3d/CubeAxesMath.h"
#include "plot3d/vtkCubeAxesActorVNK.h"
#include "view/C3DPlotData.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkDelaunay2D.h>
#include <vtkGeometryFilter.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkScalarBarActor.h>
#include <vtkSmoothPolyDataFilter.h>
#include <vtkTextProperty.h>

#include <algorithm>

CVTKpipeline::~CVTKpipeline() { CVTKpipeline::Teardown(); }

void CVTKpipeline::Make()
{
    if (!MakeFrame(false)) return;
    m_mapper = vtkPolyDataMapper::New();
    m_actor = vtkActor::New();
    m_cubeAxes = vtkCubeAxesActorVNK::New();
    m_scalarBar = vtkScalarBarActor::New();
    m_smooth = vtkSmoothPolyDataFilter::New();
    m_bStereo = 0;
    m_bAxesShown = 1;
    m_bColor = 1;
    m_bTriangulate = 0;
    m_bEqualXY = 1;
    m_bSmoothing = 0;
    m_nAxesMode = 4;
    m_dZScale = 1.0;
    m_cubeAxes->SetXTitle("x-axis");
    m_cubeAxes->SetXUnits("x");
    SetCaptions("Untitled", "No comment.");

    m_smooth->SetNumberOfIterations(50);
    m_actor->SetMapper(m_mapper);
    m_actor->GetProperty()->SetColor(1, 1, 1);
    m_cubeAxes->SetCamera(m_renMain->GetActiveCamera());
    m_cubeAxes->GetProperty()->SetColor(0, 0, 0);
    m_cubeAxes->SetFlyMode(4);

    // The bar shares the mapper's own table, so it shows the colours the surface is drawn with.
    m_scalarBar->SetLookupTable(m_mapper->GetLookupTable());
    m_scalarBar->SetOrientationToVertical();
    m_scalarBar->SetLabelFormat("%-6.4g");
    for (vtkTextProperty* t :
         {m_scalarBar->GetLabelTextProperty(), m_scalarBar->GetTitleTextProperty()}) {
        t->SetColor(0, 0, 0);
        t->ItalicOff();
    }
    m_scalarBar->GetPositionCoordinate()->SetCoordinateSystemToNormalizedDisplay();
    m_scalarBar->GetPositionCoordinate()->SetValue(0.8, 0.15);
    m_scalarBar->SetPosition2(0.9, 0.4);
    m_scalarBar->SetTextPositionToSucceedScalarBar();
    // A second pointer to the side renderer, not a reference of its own: Teardown clears it
    // without a release.
    m_renScalarBar = m_renSide;

    m_renMain->AddActor(m_actor);
    if (m_bAxesShown) m_renMain->AddActor(m_cubeAxes);
    if (m_bColor) {
        m_renSide->AddActor2D(m_scalarBar);
        m_bScalarBarShown = 1;
    }
    // Set before Update, which may tear the pipeline down again; SyncWithDoc reads the flag after
    // Make to learn whether it stayed up.
    m_bMade = 1;
    Update();
}

void CVTKpipeline::Update()
{
    if (!m_win || !m_renMain || !m_mapper || !m_actor || !m_cubeAxes || !m_scalarBar ||
        !m_titleMapper || !m_commentMapper || !m_titleActor || !m_commentActor || !m_smooth ||
        !m_renScalarBar) {
        vnk::Prompt::MessageBox("VTK abort: vtkPipeline::Update() called with null source", "VNK",
                                vnk::MB_OK);
        return;
    }
    auto* src = m_pDoc ? dynamic_cast<C3DSourcesVtk*>(m_pDoc->m_p3DSources.get()) : nullptr;
    if (!src || !src->m_imageDelaunay || !src->m_imageGeometry) {
        vnk::Prompt::MessageBox("VTK abort: CVTKpipeline::Update() called with a NULL source",
                                "VNK", vnk::MB_OK);
        Teardown();
        return;
    }
    vtkAlgorithmOutput* source = m_bTriangulate ? src->m_imageDelaunay->GetOutputPort()
                                                : src->m_imageGeometry->GetOutputPort();
    m_mapper->SetInputConnection(source);
    // The smoother is connected in either case but does its work only when the mapper draws from
    // it.
    m_smooth->SetInputConnection(source);
    if (m_bSmoothing) m_mapper->SetInputConnection(m_smooth->GetOutputPort());

    vtkProperty* prop = m_actor->GetProperty();
    if (m_bColor) {
        m_mapper->ScalarVisibilityOn();
        prop->EdgeVisibilityOff();
        if (!m_bScalarBarShown) {
            m_renScalarBar->AddActor2D(m_scalarBar);
            m_bScalarBarShown = 1;
        }
    } else {
        m_mapper->ScalarVisibilityOff();
        prop->SetColor(1, 1, 1);
        prop->EdgeVisibilityOn();
        prop->SetEdgeColor(0, 0, 0);
        if (m_bScalarBarShown) {
            m_renScalarBar->RemoveActor2D(m_scalarBar);
            m_bScalarBarShown = 0;
        }
    }
    if (m_bWireframe) prop->SetRepresentationToWireframe();
    else prop->SetRepresentationToSurface();
    // The key flips the state, so it is sent only when the wanted state differs from the one in
    // force. Sending it on every update would switch stereo off again at the second.
    if (m_bStereo != m_bStereoOn) {
        SendKey('3'); // toggles red-blue stereo rendering
        m_bStereoOn = m_bStereo;
    }

    // The input must be up to date before its bounds are read. The nodes stand at their values, so
    // the z bounds also serve as the colour range.
    m_mapper->Update();
    double b[6];
    m_mapper->GetBounds(b);
    m_mapper->SetScalarRange(b[4], b[5]);
    std::string title = m_cubeAxes->GetZTitle() ? m_cubeAxes->GetZTitle() : "";
    if (m_cubeAxes->GetZUnits() && *m_cubeAxes->GetZUnits())
        title += std::string(" / ") + m_cubeAxes->GetZUnits();
    m_scalarBar->SetTitle(title.c_str());

    // Flat data in a direction keep scale 1 there.
    const double ex = b[1] - b[0];
    // The x extent is the measure for both factors and x itself stays at 1. With an x extent of 10
    // and m_dZScale at 0.5, the z factor is worked out from 5 and the z range.
    const double sy = m_bEqualXY ? plot3d::StretchFactor(ex, b[3] - b[2]) : 1.0;
    const double sz = plot3d::StretchFactor(ex * m_dZScale, b[5] - b[4]);
    m_actor->SetScale(1, sy, sz);
    if (m_nAxesMode >= 0 && m_nAxesMode <= 4) {
        // An actor's bounds include its scale, so they are read only after SetScale. A mode
        // outside 0 to 4, such as -1, takes the axes away instead.
        m_cubeAxes->SetBounds(m_actor->GetBounds());
        m_cubeAxes->SetScale(m_actor->GetScale());
        m_cubeAxes->SetFlyMode(m_nAxesMode);
        if (!m_bAxesShown) {
            m_renMain->AddActor(m_cubeAxes);
            m_bAxesShown = 1;
        }
    } else if (m_bAxesShown) {
        m_renMain->RemoveActor(m_cubeAxes);
        m_bAxesShown = 0;
    }
    // The default view is set up only while no record is held; SaveFrom then marks it valid, and
    // later updates leave the user's camera alone. ResetCamera goes first because the turns are
    // made about the focal point it centres. The turns build on each other, so their order
    // matters, and a zoom below 1 widens the view.
    if (!m_camera.IsValid()) {
        m_renMain->ResetCamera();
        vtkCamera* cam = m_renMain->GetActiveCamera();
        cam->Elevation(-60);
        cam->Azimuth(-30);
        cam->Roll(30);
        cam->Zoom(0.8);
        if (m_bAxesShown) FitTextsInView(m_cubeAxes);
        m_camera.SaveFrom(cam);
    }
    Render();
}

void CVTKpipeline::Teardown()
{
    CVTKpipelineBase::Teardown();
    ReleaseVtk(m_actor);
    ReleaseVtk(m_cubeAxes);
    ReleaseVtk(m_mapper);
    ReleaseVtk(m_scalarBar);
    ReleaseVtk(m_smooth);
    m_renScalarBar = nullptr;
}

void CVTKpipeline::SyncWithDoc()
{
    CRoDoc* d = m_pDoc;
    if (!m_win || !m_renMain || !m_mapper || !m_actor || !m_cubeAxes || !m_scalarBar ||
        !m_titleMapper || !m_commentMapper || !m_titleActor || !m_commentActor || !m_smooth || !d) {
        vnk::Prompt::MessageBox("CVTKpipeline::SyncWithDoc() called with null pointer somewhere",
                                "VNK", vnk::MB_OK);
        return;
    }
    // The sources hold one quantity at a time. The pipeline lets go of them first, and the old
    // source is deleted before the new one is made, because MakeImage keeps existing surfaces as
    // they are.
    if (d->m_n3DImageZData != d->m_nImageQuantity) {
        Teardown();
        d->vtk_deleteSource();
        d->vtk_makeSource();
        Make();
        d->m_n3DImageZData = d->m_nImageQuantity;
        if (!m_bMade) return; // no source: reported by the make, the pipeline stays down
    }
    const bool current = d->m_nImageQuantity == 0;
    m_cubeAxes->SetXTitle("x");
    m_cubeAxes->SetXUnits("um");
    m_cubeAxes->SetYTitle("y");
    m_cubeAxes->SetYUnits("um");
    m_cubeAxes->SetZTitle(current ? "Current" : "Distance");
    m_cubeAxes->SetZUnits(current ? "A" : "um");
    SetCaptions(plot3d::TitleText(*d), plot3d::ImageComment(*d));
    m_bColor = d->m_b3DColor;
    m_bWireframe = d->m_b3DGridlines;
    m_bTriangulate = d->m_b3DTriangulate;
    m_bEqualXY = d->m_b3DYScale;
    m_bSmoothing = d->m_b3DSmoothing;
    m_bStereo = d->m_b3DGlasses;
    // Compared before it is stored, as the camera refit below depends on the difference. Both
    // sides are the same float widened to double, so an unchanged 0.1 compares equal although it
    // is not exactly 0.1.
    const bool rescale = double(d->m_f3DZScale) != m_dZScale;
    if (rescale) m_dZScale = double(d->m_f3DZScale);
    m_nAxesMode = d->m_n3DAxes;
    Update();
    // A new height keeps the camera's direction and refits it.
    if (rescale && m_renMain) {
        m_renMain->ResetCamera();
        if (m_bAxesShown) FitTextsInView(m_cubeAxes);
        Render();
    }
}
