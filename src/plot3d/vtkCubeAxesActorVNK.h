#pragma once
// A labelled frame of axes around a 3D plot: four parallel vtkAxisActor objects along each of
// the three directions, one on each edge of the bounds box, of which each render draws those
// its fly mode picks. Tick labels show data values: the tick position divided by this actor's
// own scale along that direction, so a pipeline that stretches its data actor and gives these
// axes the same scale labels them in data units. Titles are "title / units".
#include "plot3d/CubeAxesMath.h"

#include <vtkActor.h>
#include <vtkTimeStamp.h>

#include <string>
#include <vector>

class vtkAxisActor;
class vtkAxisFollower;
class vtkRenderer;
class vtkCamera;
class vtkTextActor;
class vtkViewport;

class vtkCubeAxesActorVNK : public vtkActor {
public:
    static vtkCubeAxesActorVNK* New();
    vtkTypeMacro(vtkCubeAxesActorVNK, vtkActor);
    void PrintSelf(ostream& os, vtkIndent indent) override;

    int RenderOpaqueGeometry(vtkViewport* viewport) override;
    vtkTypeBool HasOpaqueGeometry() override { return 1; }
    vtkTypeBool HasTranslucentPolygonalGeometry() override { return 0; }
    void ReleaseGraphicsResources(vtkWindow* window) override;
    void ShallowCopy(vtkProp* prop) override;
    void ShallowCopy(vtkCubeAxesActorVNK* other);

    using vtkActor::GetBounds;
    double* GetBounds() VTK_SIZEHINT(6) override { return Bounds; }
    void GetBounds(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin,
                   double& zmax);
    virtual void SetBounds(const double bounds[6]);
    virtual void SetBounds(double xmin, double xmax, double ymin, double ymax, double zmin,
                           double zmax);

    virtual void SetCamera(vtkCamera*);
    vtkGetObjectMacro(Camera, vtkCamera);

    vtkSetClampMacro(FlyMode, int, cubeaxes::OUTER_EDGES, cubeaxes::STATIC_EDGES);
    vtkGetMacro(FlyMode, int);
    vtkSetStringMacro(XTitle);
    vtkGetStringMacro(XTitle);
    vtkSetStringMacro(XUnits);
    vtkGetStringMacro(XUnits);
    vtkSetStringMacro(YTitle);
    vtkGetStringMacro(YTitle);
    vtkSetStringMacro(YUnits);
    vtkGetStringMacro(YUnits);
    vtkSetStringMacro(ZTitle);
    vtkGetStringMacro(ZTitle);
    vtkSetStringMacro(ZUnits);
    vtkGetStringMacro(ZUnits);
    vtkSetStringMacro(XLabelFormat);
    vtkGetStringMacro(XLabelFormat);
    vtkSetStringMacro(YLabelFormat);
    vtkGetStringMacro(YLabelFormat);
    vtkSetStringMacro(ZLabelFormat);
    vtkGetStringMacro(ZLabelFormat);
    vtkSetClampMacro(Inertia, int, 1, VTK_INT_MAX);
    vtkGetMacro(Inertia, int);
    vtkSetMacro(CornerOffset, double);
    vtkGetMacro(CornerOffset, double);

#define VNK_CUBE_FLAG(name)                                                                        \
    vtkSetMacro(name, int);                                                                        \
    vtkGetMacro(name, int);                                                                        \
    vtkBooleanMacro(name, int)
    VNK_CUBE_FLAG(XAxisVisibility);
    VNK_CUBE_FLAG(YAxisVisibility);
    VNK_CUBE_FLAG(ZAxisVisibility);
    VNK_CUBE_FLAG(XAxisLabelVisibility);
    VNK_CUBE_FLAG(YAxisLabelVisibility);
    VNK_CUBE_FLAG(ZAxisLabelVisibility);
    VNK_CUBE_FLAG(XAxisTickVisibility);
    VNK_CUBE_FLAG(YAxisTickVisibility);
    VNK_CUBE_FLAG(ZAxisTickVisibility);
    VNK_CUBE_FLAG(XAxisMinorTickVisibility);
    VNK_CUBE_FLAG(YAxisMinorTickVisibility);
    VNK_CUBE_FLAG(ZAxisMinorTickVisibility);
    VNK_CUBE_FLAG(DrawXGridlines);
    VNK_CUBE_FLAG(DrawYGridlines);
    VNK_CUBE_FLAG(DrawZGridlines);
#undef VNK_CUBE_FLAG
    vtkSetClampMacro(TickLocation, int, 0, 2);
    vtkGetMacro(TickLocation, int);
    vtkSetStringMacro(ActualXLabel);
    vtkSetStringMacro(ActualYLabel);
    vtkSetStringMacro(ActualZLabel);

    // The axis at a position (0 to 3) of a direction (0 X, 1 Y, 2 Z), for inspection.
    vtkAxisActor* GetAxis(int direction, int position) const { return Axes[direction][position]; }
    // How many axes of a direction the last render drew, and which.
    int GetRenderedAxisCount(int direction) const { return Rendered.count[direction]; }
    int GetRenderedAxis(int direction, int n) const { return Rendered.axes[direction][n]; }
    // Every how many labels of a direction the last render showed (1: all of them, 0: none).
    int GetLabelStride(int direction) const
    {
        return LabelShown[direction] ? LabelStep[direction] : 0;
    }

    // The flat title a direction shows in place of its own when its axis is seen end-on or
    // lies beside another axis (null when it is hidden).
    vtkTextActor* GetFlatTitle(int direction) const
    {
        return FlatTitleShown[direction] ? FlatTitles[direction] : nullptr;
    }
    int RenderOverlay(vtkViewport* viewport) override;
    // How far the texts of the drawn axes reached on the screen at the last render, those
    // left out there included (xmin, xmax, ymin, ymax in pixels); false before any.
    bool GetTextReach(double reach[4]) const;

protected:
    vtkCubeAxesActorVNK();
    ~vtkCubeAxesActorVNK() override;

private:
    vtkCubeAxesActorVNK(const vtkCubeAxesActorVNK&) = delete;
    void operator=(const vtkCubeAxesActorVNK&) = delete;

    void RebuildAxes(vtkViewport* viewport);
    void ApplyAxisSettings();
    void ProjectBoundsCorners(vtkViewport* viewport, double corners[8][3]) const;
    void ComposeAxisTitles();
    bool UpdateTickSizes();
    void MakeLabels(int direction);
    void SetAxisLabels(int direction);
    void ThinCrowdedLabels(vtkViewport* viewport);
    void ChooseRenderedAxes(vtkViewport* viewport);
    void PlaceFlatTitle(vtkViewport* viewport, int direction);
    void KeepOneOfCloseEdges(vtkViewport* viewport, int direction,
                             const cubeaxes::SScreenAxis& first);
    void KeepBackEdgesBare(int direction);
    void KeepDirectionsApart(vtkViewport* viewport, const bool labelled[3]);
    void SetEdgeLabels(int direction, int axis, const std::vector<char>& blank);
    bool TextQuad(vtkRenderer* renderer, vtkAxisFollower* text, cubeaxes::SScreenQuad& q) const;
    int Flag(int which, int direction) const;

    double Bounds[6] = {-1, 1, -1, 1, -1, 1};
    int TickLocation = 0;
    vtkCamera* Camera = nullptr;
    int FlyMode = cubeaxes::CLOSEST_TRIAD;
    vtkAxisActor* Axes[3][4] = {};
    char* XLabelFormat = nullptr;
    char* YLabelFormat = nullptr;
    char* ZLabelFormat = nullptr;
    double CornerOffset = 0.0;
    int Inertia = 1;
    int InertiaCounter = 0;
    int XAxisVisibility = 1, YAxisVisibility = 1, ZAxisVisibility = 1;
    int XAxisTickVisibility = 1, YAxisTickVisibility = 1, ZAxisTickVisibility = 1;
    int XAxisMinorTickVisibility = 1, YAxisMinorTickVisibility = 1, ZAxisMinorTickVisibility = 1;
    int XAxisLabelVisibility = 1, YAxisLabelVisibility = 1, ZAxisLabelVisibility = 1;
    int DrawXGridlines = 0, DrawYGridlines = 0, DrawZGridlines = 0;
    char* XTitle = nullptr;
    char* XUnits = nullptr;
    char* YTitle = nullptr;
    char* YUnits = nullptr;
    char* ZTitle = nullptr;
    char* ZUnits = nullptr;
    char* ActualXLabel = nullptr;
    char* ActualYLabel = nullptr;
    char* ActualZLabel = nullptr;
    double LastExtent[3][2] = {{cubeaxes::kFarAway, cubeaxes::kFarAway},
                               {cubeaxes::kFarAway, cubeaxes::kFarAway},
                               {cubeaxes::kFarAway, cubeaxes::kFarAway}};
    bool Relabel[3] = {false, false, false};
    // Each direction's label texts, the step between the shown ones, the largest text box of
    // its built labels at scale 1 (width, height) and the label scale they are drawn at.
    std::vector<std::string> LabelTexts[3];
    int LabelStep[3] = {1, 1, 1};
    bool LabelShown[3] = {true, true, true};
    double LabelBox[3][2] = {};
    double LabelScaleUsed[3] = {1, 1, 1};
    cubeaxes::SRenderedAxes Rendered;
    // The labels of each axis left blank because a text of another axis lies there.
    std::vector<char> LabelBlank[3][4];
    vtkTextActor* FlatTitles[3] = {};
    bool FlatTitleShown[3] = {false, false, false};
    double TextReach[4] = {1e300, -1e300, 1e300, -1e300};
    int HeldAxisPositions[3] = {0, 0, 0};
    int AxesBuilt = 0;
    vtkTimeStamp AxesBuildTime;
};
