/*
 * Lends the document's array pointers, not copies of the points, to the parameter-set copies that
 * run either way between working and present data.
 */
#include "document/CRoDoc.h"

SDocPointArrays CRoDoc::PointArrays()
{
    SDocPointArrays a;
    a.pfX = m_pfX, a.pfY = m_pfY, a.pfY2 = m_pfY2;
    a.pfDataX = m_pfDataX, a.pfDataY = m_pfDataY, a.pfDataY2 = m_pfDataY2;
    a.pfImage = m_pfImage, a.pfImage2 = m_pfImage2;
    a.pfDataImage = m_pfDataImage, a.pfDataImage2 = m_pfDataImage2;
    // Length of the point arrays only; the image arrays hold kImageSize floats.
    a.nLength = m_nArrayLength;
    return a;
}

void CRoDoc::CopySetupToData() { CDocParamSets::CopySetupToData(PointArrays()); }

void CRoDoc::CopyDataToSetup()
{
    CDocParamSets::CopyDataToSetup(PointArrays());
    m_nBaselineCorrSegments = 0; // the working data are new: none of them was corrected
}
