// CRoDoc readers of listed data files, until the data-file commands and the file plot
// preparation are built: the next listed file's record goes into the data set (technique,
// counts, display words, flags, texts, date, points and images), and its plotted range is
// the whole data set (a chosen channel or both) as stored.
#include "document/CRoDoc.h"

#include "datafile/CDataFile.h"

#include <algorithm>

int CRoDoc::ReadSelectedFile()
{
    NextSelectedFile();
    CDataFile file(m_nArrayLength);
    file.m_bShowMessages = false; // the view reads the list in every paint: no boxes there
    file.m_strPathName = m_strFilePath;
    file.m_nFileId = kDataFileId;
    if (!file.OpenAndRead()) return 0;

    m_nDataTechnique = file.m_nTechnique;
    m_nDataPoints = std::clamp(file.m_nPoints, 0, m_nArrayLength);
    m_nDataPoints2 = file.m_nPoints2;
    m_nDataPoints3 = file.m_nPoints3;
    m_nDataPlotMode = file.m_nPlotMode;
    m_nDataScanDirection = file.m_nScanDirection;
    m_nDataProbeMode = file.m_nProbeMode;
    m_bDataXLongDirection = file.m_bXLongDirection;
    m_nDataModelExt = file.m_nModelExt;
    m_bDataSecondChannel = file.m_bDualChannel;
    m_bDataAuxRecording = file.m_bAuxRecording;
    m_bDataQcmRecording = file.m_bQcmOn;
    m_abDataProcessed[15] = file.m_bFourierSpectrum;
    m_fDataSegments = file.m_fSegments;
    m_fDataXDist = file.m_fXDist;
    m_fDataYDist = file.m_fYDist;
    m_fDataIncrDist = file.m_fIncrDist;
    const int32_t stamp[6] = {file.m_nYear, file.m_nMonth,  file.m_nDay,
                              file.m_nHour, file.m_nMinute, file.m_nSecond};
    std::copy(stamp, stamp + 6, m_anDataDateTime);
    m_strDataTechName = file.m_strTechName;
    m_strDataHeader = file.m_strHeader;
    m_strDataNote = file.m_strNote;
    m_astrDataPlotText[0] = file.m_strXTitle;
    m_astrDataPlotText[1] = file.m_strXTitle2;
    m_astrDataPlotText[2] = file.m_strYTitle;
    m_astrDataPlotText[3] = file.m_strYTitle2;
    const size_t n = size_t(std::min<int64_t>(m_nArrayLength, int64_t(file.m_X.size())));
    std::copy(file.m_X.begin(), file.m_X.begin() + ptrdiff_t(n), m_pfDataX);
    std::copy(file.m_Y.begin(), file.m_Y.begin() + ptrdiff_t(n), m_pfDataY);
    if ((m_nDataTechnique == 23 || m_nDataTechnique == 34) && m_pfDataImage && m_pfDataImage2) {
        const size_t cells = size_t(kDataFileImageSide) * kDataFileImageSide;
        if (file.m_Image.size() >= cells)
            std::copy(file.m_Image.begin(), file.m_Image.begin() + ptrdiff_t(cells), m_pfDataImage);
        if (file.m_Image2.size() >= cells)
            std::copy(file.m_Image2.begin(), file.m_Image2.begin() + ptrdiff_t(cells), m_pfDataImage2);
    }

    const int32_t layout = m_nPlotLayout;
    PrepareFilePlotData();
    if (m_nPlotLayout == 3) {
        m_bDataAuxRecording = 0;
        m_bDataQcmRecording = 0;
        m_nPlotLayout = layout;
    }
    return 1;
}

void CRoDoc::PrepareFilePlotData()
{
    const int n = m_nDataPoints;
    int first = 0, last = n;
    if (!m_abDataProcessed[15] && m_bDataSecondChannel) {
        if (m_nDataPlotChannel == 1) first = n, last = 2 * n;
        else if (m_nDataPlotChannel == 2) last = 2 * n;
    }
    m_nDataFirstPoint = first;
    m_nDataLastPoint = std::min(last, m_nArrayLength);
}
