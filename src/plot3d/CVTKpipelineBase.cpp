/*
 * Builds, renders, reads back and takes down the window shared by both 3D plots. A derived Make
 * calls MakeFrame, sets m_bMade and adds its own actors to m_renMain; a derived Teardown calls the
 * one here and then releases those actors. The raw VTK pointers each hold one reference from New,
 * given back through ReleaseVtk, and a null m_win marks the absence of a frame. Printing goes
 * through Grab, which renders afresh and copies the pixels into a QImage that DrawDC paints.
 */
#include "plot3d/CVTKpipelineBase.h"

#include "platform/ui/QPainterSurface.h"
#include "plot3d/C3DSourcesVtk.h"
#include "plot3d/CVTKpipeline.h"
#include "plot3d/CVTKpipelineZplot.h"
#include "plot3d/CubeAxesMath.h"
#include "plot3d/vtkCubeAxesActorVNK.h"

#include <QVTKInteractor.h>
#include <QVTKOpenGLNativeWidget.h>
#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTextMapper.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>

CVTKpipelineBase::~CVTKpipelineBase() = default;

// Asking twice for the same state does nothing, because m_bMade decides; Make and Teardown are
// virtual, so the derived versions run.
void CVTKpipelineBase::SetActive(int wanted)
{
    if (wanted && !m_bMade) Make();
    else if (!wanted && m_bMade) Teardown();
}

namespace {
void Viewport(vtkRenderer* r, double x0, double y0, double x1, double y1)
{
    r->SetViewport(x0, y0, x1, y1);
}
} // namespace

// On false nothing has been created or changed. m_bMade is left to the derived Make, which can
// thus tell a fresh frame from one that stood already.
bool CVTKpipelineBase::MakeFrame(bool background)
{
    if (m_win || !m_pDoc || !m_pParentWnd) return false;
    m_win = new QVTKOpenGLNativeWidget(m_pParentWnd);
    m_win->setObjectName("vtkWindow");
    m_renWin = vtkGenericOpenGLRenderWindow::New();
    m_win->setRenderWindow(m_renWin);
    m_win->setGeometry(0, 0, m_pParentWnd->width(), m_pParentWnd->height());
    // The interactor's 'e' and 'q' keys ask the application to end: the plot is a part of the
    // program's window, so nothing ends.
    vtkRenderWindowInteractor* iren = m_win->interactor();
    // VTK ends the application on ExitEvent only when nobody observes it. A callback command
    // without a function is enough to count as an observer, and the interactor keeps its own
    // reference to it.
    auto ignore = vtkSmartPointer<vtkCallbackCommand>::New();
    iren->AddObserver(vtkCommand::ExitEvent, ignore);
    m_renMain = vtkRenderer::New();
    m_renSide = vtkRenderer::New();
    m_renTop = vtkRenderer::New();
    m_titleMapper = vtkTextMapper::New();
    m_commentMapper = vtkTextMapper::New();
    m_titleActor = vtkActor2D::New();
    m_commentActor = vtkActor2D::New();
    // The background renderer is added first so that it is drawn beneath the others, and it is not
    // interactive, so the mouse goes to the main renderer.
    if (background) {
        m_renBackground = vtkRenderer::New();
        Viewport(m_renBackground, 0, 0, 1, 1);
        m_renBackground->SetBackground(1, 1, 1);
        m_renBackground->InteractiveOff();
        m_renWin->AddRenderer(m_renBackground);
        m_renMain->SetBackground(m_renBackground->GetBackground());
    } else {
        m_renMain->SetBackground(1, 1, 1);
    }
    m_renWin->AddRenderer(m_renMain);
    m_renWin->SetStereoTypeToRedBlue();
    // The trackball: rotate, move and zoom the camera, not the actors.
    SendKey('t');

    vtkTextProperty* title = m_titleMapper->GetTextProperty();
    title->SetColor(0, 0, 0);
    title->SetFontFamilyToTimes();
    title->SetFontSize(24);
    title->SetJustificationToCentered();
    title->SetVerticalJustificationToTop();
    m_titleActor->SetMapper(m_titleMapper);
    m_titleActor->GetPositionCoordinate()->SetCoordinateSystemToNormalizedDisplay();
    // Normalized display counts in fractions of the whole window, not of the renderer's viewport:
    // 0.95 lies halfway up the top row, which spans 0.9 to 1.
    m_titleActor->GetPositionCoordinate()->SetValue(0.5, 0.95);
    vtkTextProperty* comment = m_commentMapper->GetTextProperty();
    comment->SetColor(0, 0, 0);
    comment->SetFontFamilyToArial();
    comment->SetJustificationToLeft();
    comment->SetVerticalJustificationToTop();
    m_commentActor->SetMapper(m_commentMapper);
    m_commentActor->GetPositionCoordinate()->SetCoordinateSystemToNormalizedDisplay();
    m_commentActor->GetPositionCoordinate()->SetValue(0.8, 0.9);

    // The three viewports tile the window without overlap. In a window of 800 by 600 the plot gets
    // 632 by 540 pixels, the side column the remaining width at full height, and the title row the
    // top 60 pixels.
    Viewport(m_renMain, 0, 0, 0.79, 0.9);
    Viewport(m_renSide, 0.79, 0, 1, 1);
    Viewport(m_renTop, 0, 0.9, 0.79, 1);
    for (vtkRenderer* r : {m_renSide, m_renTop}) {
        r->SetBackground(m_renMain->GetBackground());
        r->InteractiveOff();
        m_renWin->AddRenderer(r);
    }
    m_renSide->AddActor2D(m_commentActor);
    m_renTop->AddActor2D(m_titleActor);
    m_win->show();
    return true;
}

// May be called on a frame that is partly made or already gone, since each release skips null and
// clears its pointer.
void CVTKpipelineBase::Teardown()
{
    m_bMade = 0;
    if (m_renWin) {
        for (vtkRenderer* r : {m_renBackground, m_renMain, m_renSide, m_renTop})
            if (r) m_renWin->RemoveRenderer(r);
    }
    ReleaseVtk(m_renBackground);
    ReleaseVtk(m_renMain);
    ReleaseVtk(m_renSide);
    ReleaseVtk(m_renTop);
    // The widget is deleted while our reference still holds the render window, so the window
    // object outlives the widget that shows it.
    delete m_win;
    m_win = nullptr;
    ReleaseVtk(m_renWin);
    ReleaseVtk(m_titleActor);
    ReleaseVtk(m_commentActor);
    ReleaseVtk(m_titleMapper);
    ReleaseVtk(m_commentMapper);
    // The saved view ends with its frame; finding it invalid, the z-plot's next Update fits the
    // camera anew.
    if (m_camera.IsValid()) m_camera.Invalidate();
}

// Plays a typed character to the interactor, so its style reacts as it would to the real key.
void CVTKpipelineBase::SendKey(char key)
{
    if (!m_win) return;
    vtkRenderWindowInteractor* iren = m_win->interactor();
    const char sym[2] = {key, 0};
    iren->SetKeyEventInformation(0, 0, key, 48, sym);
    iren->InvokeEvent(vtkCommand::CharEvent, nullptr);
}

void CVTKpipelineBase::Render()
{
    if (m_win) m_win->interactor()->Render();
}

// Without a frame the text mappers are null and the texts are dropped, so captions must be set
// again after each Make.
void CVTKpipelineBase::SetCaptions(const std::string& title, const std::string& comment)
{
    if (m_titleMapper) m_titleMapper->SetInput(title.c_str());
    if (m_commentMapper) m_commentMapper->SetInput(comment.c_str());
}

std::string CVTKpipelineBase::TitleText() const
{
    // GetInput is null until a text has been set, and a std::string must not be built from null.
    return m_titleMapper && m_titleMapper->GetInput() ? m_titleMapper->GetInput() : "";
}

std::string CVTKpipelineBase::CommentText() const
{
    return m_commentMapper && m_commentMapper->GetInput() ? m_commentMapper->GetInput() : "";
}

void CVTKpipelineBase::OnSize(int cx, int cy)
{
    if (!m_win) return;
    // The viewports are fractions of the window, so the widget's size is all that has to change.
    m_win->setGeometry(0, 0, cx, cy);
    m_win->update();
}

QImage CVTKpipelineBase::Grab()
{
    if (!m_win || !m_renWin) return {};
    // Reading pixels back needs this widget's OpenGL context to be the current one.
    m_win->makeCurrent();
    auto filter = vtkSmartPointer<vtkWindowToImageFilter>::New();
    filter->SetInput(m_renWin);
    filter->SetInputBufferTypeToRGB();
    // The back buffer is read after a new render, so the picture does not depend on what is on the
    // screen or covers it.
    filter->ReadFrontBufferOff();
    filter->ShouldRerenderOn();
    filter->Update();
    vtkImageData* image = filter->GetOutput();
    int dims[3];
    image->GetDimensions(dims);
    vtkUnsignedCharArray* rgb =
        vtkUnsignedCharArray::SafeDownCast(image->GetPointData()->GetScalars());
    // The null image returned here is what DrawDC tests for before it paints.
    if (!rgb || dims[0] <= 0 || dims[1] <= 0) return {};
    QImage out(dims[0], dims[1], QImage::Format_RGB888);
    // The render window's rows run bottom to top.
    for (int y = 0; y < dims[1]; ++y)
        std::copy_n(rgb->GetPointer(vtkIdType(y) * dims[0] * 3), dims[0] * 3,
                    out.scanLine(dims[1] - 1 - y));
    return out;
}

void CVTKpipelineBase::DrawDC(vnk::DrawSurface* dc, int width, int height)
{
    auto* surface = dynamic_cast<vnk::QPainterSurface*>(dc);
    if (!surface || !m_bMade) return;
    const QImage picture = Grab();
    if (picture.isNull()) return;
    QPainter& painter = surface->Painter();
    // A width or height of zero or less means the device's full extent. The picture is stretched
    // to the page, so its proportions follow the page and not the window.
    const QRect page(0, 0, width > 0 ? width : painter.device()->width(),
                     height > 0 ? height : painter.device()->height());
    painter.drawImage(page, picture);
}

void Install3DPlots()
{
    Install3DSources();
    Set3DPipelineFactory([](E3DPlot kind) -> std::unique_ptr<C3DPipeline> {
        if (kind == E3DPlot::Image) return std::make_unique<CVTKpipeline>();
        return std::make_unique<CVTKpipelineZplot>();
    });
}

void CVTKpipelineBase::FitTextsInView(vtkCubeAxesActorVNK* axes)
{
    if (!axes || !m_renMain) return;
    vtkCamera* cam = m_renMain->GetActiveCamera();
    // Four passes at most, each drawing before it measures. A step never shrinks the view below
    // half, so the whole loop cannot go below 1/16 of the starting size.
    for (int pass = 0; pass < 4; ++pass) {
        Render();
        double reach[4];
        if (!axes->GetTextReach(reach)) return;
        const int* o = m_renMain->GetOrigin();
        const int* size = m_renMain->GetSize();
        // Left, right, bottom, top: the order in which ZoomToFit pairs these with the reach.
        const double plot[4] = {double(o[0]), double(o[0] + size[0]), double(o[1]),
                                double(o[1] + size[1])};
        const double zoom = cubeaxes::ZoomToFit(reach, plot, 6);
        if (zoom > 0.999) return;
        cam->Zoom(std::max(zoom, 0.5));
        m_renMain->ResetCameraClippingRange();
    }
}
