#pragma once
// The impedance z-plot pipeline: the spectrum as a red 3D curve with black drop lines to the
// floor and its three projections on the walls of a box stretched to a cube, framed by the
// cube axes, captioned.
#include "plot3d/CVTKpipelineBase.h"

class vtkActor;
class vtkCubeAxesActorVNK;
class vtkPolyDataMapper;

class CVTKpipelineZplot : public CVTKpipelineBase {
public:
    ~CVTKpipelineZplot() override;
    void Make() override;
    void Teardown() override;
    void Update() override;
    void SyncWithDoc() override;

    vtkCubeAxesActorVNK* CubeAxes() const { return m_cubeAxes; }
    vtkActor* CurveActor() const { return m_actorCurve; }
    vtkActor* BoxActor() const { return m_actorBox; }
    bool CurveShown() const { return m_bCurveShown != 0; }

private:
    int m_bProjectionsOnly = 0;
    int m_bCurveShown = 0;
    int m_nAxesMode = 2;
    vtkActor* m_actorCurve = nullptr;
    vtkActor* m_actorXYProj = nullptr;
    vtkActor* m_actorXZProj = nullptr;
    vtkActor* m_actorYZProj = nullptr;
    vtkActor* m_actorDropLines = nullptr;
    vtkPolyDataMapper* m_mapperCurve = nullptr;
    vtkPolyDataMapper* m_mapperXYProj = nullptr;
    vtkPolyDataMapper* m_mapperXZProj = nullptr;
    vtkPolyDataMapper* m_mapperYZProj = nullptr;
    vtkPolyDataMapper* m_mapperDropLines = nullptr;
    vtkActor* m_actorGlyphs[4] = {};
    vtkPolyDataMapper* m_mapperGlyphs[4] = {};
    vtkActor* m_actorBox = nullptr;
    vtkPolyDataMapper* m_mapperBox = nullptr;
    vtkCubeAxesActorVNK* m_cubeAxes = nullptr;
};
