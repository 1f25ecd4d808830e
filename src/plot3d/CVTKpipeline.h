/*
 * Declares the image plot's pipeline, which fills in the base's Make, Teardown, Update and
 * SyncWithDoc. Display choices are kept as int flags beside raw VTK pointers; the pointers start
 * null, and the accessors hand them out as they stand, without adding a reference.
 */
#pragma once
// The probe-image pipeline: the document's image surface (grid or triangulated, optionally
// smoothed), coloured by value with a colour bar, framed by the cube axes, captioned.
#include "plot3d/CVTKpipelineBase.h"

class vtkActor;
class vtkCubeAxesActorVNK;
class vtkPolyDataMapper;
class vtkScalarBarActor;
class vtkSmoothPolyDataFilter;

class CVTKpipeline : public CVTKpipelineBase {
public:
    // The base's destructor is defaulted and releases none of its raw pointers, so that work falls
    // to the derived class.
    ~CVTKpipeline() override;
    void Make() override;
    void Teardown() override;
    void Update() override;
    void SyncWithDoc() override;

    vtkActor* SurfaceActor() const { return m_actor; }
    vtkPolyDataMapper* SurfaceMapper() const { return m_mapper; }
    vtkCubeAxesActorVNK* CubeAxes() const { return m_cubeAxes; }
    vtkScalarBarActor* ScalarBar() const { return m_scalarBar; }
    bool ScalarBarShown() const { return m_bScalarBarShown != 0; }
    bool AxesShown() const { return m_bAxesShown != 0; }

private:
    vtkSmoothPolyDataFilter* m_smooth = nullptr;
    int m_bStereo = 0;
    int m_bAxesShown = 1;
    int m_bColor = 1;
    int m_bWireframe = 0;
    int m_bScalarBarShown = 1;
    int m_bEqualXY = 1;
    int m_bSmoothing = 0;
    int m_bStereoOn = 0;
    int m_bTriangulate = 0;
    int m_nAxesMode = 4;
    double m_dZScale = 1.0;
    vtkActor* m_actor = nullptr;
    vtkPolyDataMapper* m_mapper = nullptr;
    vtkCubeAxesActorVNK* m_cubeAxes = nullptr;
    vtkScalarBarActor* m_scalarBar = nullptr;
    vtkRenderer* m_renScalarBar = nullptr;
};
