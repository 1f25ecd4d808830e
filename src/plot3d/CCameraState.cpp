/*
 * Copies a camera's placement to and from one array, whose four parts start at offsets 0, 2, 5 and
 * 8.
 */
#include "plot3d/CCameraState.h"

#include <vtkCamera.h>

#include <algorithm>

void CCameraState::SaveFrom(vtkCamera* c)
{
    c->GetClippingRange(m_d);
    c->GetFocalPoint(m_d + 2);
    c->GetPosition(m_d + 5);
    c->GetViewUp(m_d + 8);
    m_bValid = 1;
}

// Needs a filled record: the valid flag is not checked here, and a new record holds zeros.
void CCameraState::ApplyTo(vtkCamera* c) const
{
    c->SetClippingRange(m_d[0], m_d[1]);
    c->SetFocalPoint(m_d + 2);
    c->SetPosition(m_d + 5);
    c->SetViewUp(m_d + 8);
    c->ComputeViewPlaneNormal();
}

void CCameraState::CopyTo(double v[11]) const { std::copy(m_d, m_d + 11, v); }

CCameraState& CCameraState::Assign(const double v[11])
{
    std::copy(v, v + 11, m_d);
    m_bValid = 1;
    return *this;
}
