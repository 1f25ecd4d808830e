// CRoDoc file lists of overlay and parallel plots: the reading list the view consumes name
// by name in each paint, and the overlay and parallel name lists it records what it read in.
#include "document/CRoDoc.h"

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
        m_strFilePath = m_strFileFolder +
                        (IsSeparator(m_strFileFolder.back()) ? "" : "/") + entry;
    } else {
        m_strFilePath = entry;
    }
}

void CRoDoc::AddCurrentFileToList(int list)
{
    std::vector<std::string>* names = list == 0   ? &m_astrOverlayFiles
                                      : list == 1 ? &m_astrParallelFiles
                                                  : nullptr;
    if (!names || std::find(names->begin(), names->end(), m_strFilePath) != names->end())
        return;
    names->push_back(m_strFilePath);
    m_bDataSaved = 0;
}
