// CRoDoc file lists of overlay and parallel plots: the reading list the view consumes name
// by name in each paint, the reader of the listed files into the data set, and the overlay
// and parallel name lists the view records what it read in.
#include "document/CRoDoc.h"

#include "analysis/XyTable.h"
#include "datafile/CDataFile.h"
#include "document/DocFileTwin.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "view/GraphGlobals.h"

#include <algorithm>

namespace {
bool IsSeparator(char c) { return c == '/' || c == '\\'; }
} // namespace

void CRoDoc::NextSelectedFile()
{
    const size_t bar = m_strFileList.find('|');
    std::string entry = m_strFileList.substr(0, bar);
    m_strFileList = bar == std::string::npos ? std::string() : m_strFileList.substr(bar + 1);
    const size_t slash = entry.find_last_of("/\\");
    if (slash != std::string::npos) {
        m_strFileFolder = entry.substr(0, slash);
        m_strFilePath = entry;
    } else if (!m_strFileFolder.empty()) {
        m_strFilePath = m_strFileFolder + (IsSeparator(m_strFileFolder.back()) ? "" : "/") + entry;
    } else {
        m_strFilePath = entry;
    }
}

void CRoDoc::AddCurrentFileToList(int list)
{
    std::vector<std::string>* names = list == 0   ? &m_astrOverlayFiles
                                      : list == 1 ? &m_astrParallelFiles
                                                  : nullptr;
    if (!names || std::find(names->begin(), names->end(), m_strFilePath) != names->end()) return;
    names->push_back(m_strFilePath);
    m_bDataSaved = 0;
}

int CRoDoc::ReadSelectedFile()
{
    NextSelectedFile();
    if (m_bParamPlot && vnk::LowerExtension(m_strFilePath) == "xy") return ReadSelectedXyFile();
    CDataFile file(m_nArrayLength);
    PrepareDataFile(file, true, m_nModel);
    file.m_bShowMessages = false; // the view reads the list in every paint: no boxes there
    file.m_strPathName = m_strFilePath;
    if (!file.OpenAndRead()) return 0;

    CopyFileToDoc(file, *this, ETwinSet::Data);
    if (!m_bParamPlot) { // a parameter plot takes the file's record only
        m_nDataPoints = std::clamp(m_nDataPoints, 0, m_nArrayLength);
        CopyFileArraysToData(file, true);
    }

    // "Apply to Overlay": the files of an overlay show the present data's sweep segments.
    const int32_t dt = m_nDataTechnique;
    if (g_bApplyToOverlay && m_nPlotLayout == 1 &&
        (dt == TECH_CV || dt == TECH_LSV || dt == TECH_SCV || dt == TECH_TAFEL)) {
        m_nDataSegmentFrom = m_nSegmentFrom;
        m_nDataSegmentTo = m_nSegmentTo;
    }
    const int32_t layout = m_nPlotLayout;
    PrepareFilePlotData(false);
    if (m_nPlotLayout == 3) {
        m_bDataAuxRecording = 0;
        m_bDataQcmRecording = 0;
        m_nPlotLayout = layout;
    }
    return 1;
}

int CRoDoc::ReadSelectedXyFile()
{
    std::vector<uint8_t> bytes;
    SXyTable table;
    if (!vnk::ReadFileBytes(m_strFilePath, bytes) || !DecodeXyFile(bytes, table)) return 0;
    const size_t n =
        std::min({table.x.size(), table.y.size(), size_t(std::max(0, m_nArrayLength))});
    std::copy_n(table.x.begin(), n, m_pfDataX);
    std::copy_n(table.y.begin(), n, m_pfDataY);
    m_nDataPoints = int32_t(n);
    m_nDataFirstPoint = 0;
    m_nDataLastPoint = int32_t(n);
    m_strDataHeader = table.header;
    m_astrDataPlotText[0] = table.xTitle;
    m_astrDataPlotText[1] = table.xUnit;
    m_astrDataPlotText[2] = table.yTitle;
    m_astrDataPlotText[3] = table.yUnit;
    return 1;
}
