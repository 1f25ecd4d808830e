#pragma once
// The placement of a camera: clipping range, focal point, position and view-up. A pipeline
// saves its default view here once; while the record is valid the camera the user moves is
// left alone.
class vtkCamera;

class CCameraState {
public:
    CCameraState() = default;
    virtual ~CCameraState() = default;
    int IsValid() const { return m_bValid; }
    void Invalidate() { m_bValid = 0; }
    void SaveFrom(vtkCamera* camera);
    void ApplyTo(vtkCamera* camera) const;
    // The eleven doubles in order: clipping range 2, focal point 3, position 3, view-up 3.
    void CopyTo(double values[11]) const;
    CCameraState& Assign(const double values[11]);

private:
    int m_bValid = 0;
    double m_d[11] = {};
};
