#include "params/CTechParamsRetrieve.h"

#include "params/SensitivityScale.h"

void CTechParamsRetrieve::SnapSensitivity()
{
    sensitivity::SnapChannel1(m_nTechnique, m_fSensitivity, m_nSensIndex);
}

void CTechParamsRetrieve::SnapSensitivity2() { sensitivity::Snap(m_fSensitivity2, m_nSensIndex2); }
