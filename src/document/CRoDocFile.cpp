#include "document/CRoDoc.h"

#include "platform/Paths.h"
#include "settings/ProcessGlobals.h"

// Stand-ins of the file commands until the data files come: Open accepts a file that
// exists and remembers its path; Retrieve does nothing.
bool CRoDoc::OnOpenDocument(const std::string& path)
{
    if (m_bRunning || g_bSpecialViewMode) return false;
    if (!vnk::FileExists(path)) return false;
    m_strFilePath = path;
    return true;
}

void CRoDoc::OnRetrieve() {}

// ---- Series: stand-in of the data-file save until the file commands come ----
// Writes the data set as a binary data file: the technique, its points, the run's date and
// time and the parameters a data file's readers need.
#include "datafile/CDataFile.h"

#include <algorithm>

bool CRoDoc::OnSaveDocument(const std::string& path)
{
    CDataFile file(m_nArrayLength);
    file.m_bReading = 0;
    file.m_bShowMessages = false;
    file.m_nFileId = kDataFileId;
    file.m_nModel = m_nModel;
    file.m_nTechnique = m_nDataTechnique;
    file.m_nPoints = std::min(m_nDataPoints, m_nArrayLength);
    file.m_nSchemePoints = m_nDataFirstStepPoints;
    file.m_nSensitivityIndex = m_nDataSensitivityIndex;
    int32_t* when[6] = {&file.m_nYear, &file.m_nMonth, &file.m_nDay, &file.m_nHour, &file.m_nMinute, &file.m_nSecond};
    for (int i = 0; i < 6; ++i) *when[i] = m_anDataDateTime[i];
    file.m_bPolarography = m_bDataPolarographic;
    file.m_fInitE = m_fDataInitE;
    file.m_fFinalE = m_fDataFinalE;
    file.m_fHighE = m_fDataHighE;
    file.m_fLowE = m_fDataLowE;
    file.m_fScanRate = m_fDataScanRate;
    file.m_fIncrE = m_fDataIncrE;
    file.m_fInitPN = m_fDataInitPN;
    file.m_fSegments = m_fDataSegments;
    file.m_fSweepSegments = m_fDataSweepSegments;
    file.m_fSampleInterval = m_fDataSampleInterval;
    file.m_fSensitivity = m_fDataSensitivity;
    file.m_fQuietTime = m_fDataQuietTime;
    file.m_fHoldTime = m_fDataHoldTime;
    file.m_bXStored = 1; // the run's own X values, not regenerated ones
    const size_t n = size_t(std::max(m_nArrayLength, 0));
    std::copy(m_pfDataX, m_pfDataX + n, file.m_pfX);
    std::copy(m_pfDataY, m_pfDataY + n, file.m_pfY);
    if (!file.OpenForWriteAndSave(path)) {
        ShowError(ERR_CANNOT_WRITE);
        return false;
    }
    m_bDataSaved = 1;
    return true;
}
