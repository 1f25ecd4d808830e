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
