#include "document/CRoDoc.h"

#include "macro/CMacro.h"
#include "run/RunControl.h"
#include "settings/SettingsGlobals.h"

void CRoDoc::RunStartupMacro(const std::string& strFile)
{
    g_bStopRequest = 0;
    m_bRunFailed = 0;
    m_bMacroStop = 0;
    m_bMacroActive = 0;
    CMacro macro;
    const std::string type = strFile.size() >= 3 ? strFile.substr(strFile.size() - 3) : strFile;
    if (!macro.LoadMacroFile(strFile, type)) return;
    if (!macro.CheckMacro()) return;
    m_bMacroActive = 1;
    g_strMacroText = macro.m_strMacroText;
    RunMacro();
}

// Stand-in until the macro interpreter comes: the macro ends at once.
void CRoDoc::RunMacro() { m_bMacroActive = 0; }
