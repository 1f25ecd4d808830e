#pragma once
// The common frame of the two 3D plot pipelines: a VTK window covering the view (an OpenGL
// widget with its render window and interactor), the main renderer that shows the plot and
// takes the mouse, the side column with the comment caption, the top row with the title and,
// in the z-plot, a white background renderer under them all.
#include "plot3d/CCameraState.h"
#include "view/ui/C3DPipeline.h"

#include <QImage>
#include <string>

class QVTKOpenGLNativeWidget;
class vtkActor2D;
class vtkCubeAxesActorVNK;
class vtkGenericOpenGLRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;
class vtkTextMapper;

class CVTKpipelineBase : public C3DPipeline {
public:
    ~CVTKpipelineBase() override;
    void SetActive(int wanted) override;
    void OnSize(int cx, int cy) override;
    void DrawDC(vnk::DrawSurface* dc, int width, int height) override;
    // The rendered picture (the render window read back), for printing and tests.
    QImage Grab();
    QVTKOpenGLNativeWidget* Window() const { return m_win; }
    vtkRenderer* MainRenderer() const { return m_renMain; }
    const CCameraState& Camera() const { return m_camera; }
    std::string TitleText() const;
    std::string CommentText() const;

    virtual void Make() = 0;
    virtual void Teardown();
    virtual void Update() = 0;

protected:
    // Makes the window, renderers and captions (the background renderer when asked);
    // false when a window exists already or the document or the view is missing.
    bool MakeFrame(bool background);
    void SendKey(char key);
    void Render();
    void SetCaptions(const std::string& title, const std::string& comment);
    // The camera is fitted to the box; the axis labels and titles stand beyond its edges.
    // Drawn once at a time, the view steps back until they lie within the plot's part of the
    // window (their offsets from the edges are pixels, which do not shrink with the rest).
    void FitTextsInView(vtkCubeAxesActorVNK* axes);

    vtkRenderer* m_renMain = nullptr;
    vtkRenderer* m_renSide = nullptr;
    vtkRenderer* m_renTop = nullptr;
    vtkRenderer* m_renBackground = nullptr;
    QVTKOpenGLNativeWidget* m_win = nullptr;
    vtkGenericOpenGLRenderWindow* m_renWin = nullptr;
    vtkActor2D* m_titleActor = nullptr;
    vtkActor2D* m_commentActor = nullptr;
    vtkTextMapper* m_titleMapper = nullptr;
    vtkTextMapper* m_commentMapper = nullptr;
    CCameraState m_camera;
};

// Releases a VTK object and clears the pointer.
template <class T> void ReleaseVtk(T*& p)
{
    if (p) p->Delete();
    p = nullptr;
}

// Installs the 3D sources and both pipelines.
void Install3DPlots();
