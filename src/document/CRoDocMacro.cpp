// The macro interpreter's frame: the Macro Command, the command-line macro, the walk over the
// macro text with its one For...Next loop, and the execution of one line through the keyword
// table. The keywords' actions are in CRoDocMacroActions.cpp.
#include "document/CRoDoc.h"

#include "control/RunRequests.h"
#include "document/CTechniqueInfo.h"
#include "document/DocGlobals.h"
#include "document/MacroServices.h"
#include "document/MacroTargets.h"
#include "document/ShellGlobals.h"
#include "document/ui/CTechniqueDlg.h"
#include "macro/CMacro.h"
#include "macro/MacroKeywords.h"
#include "macro/MacroLine.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

void InstallMacroTechniqueRule()
{
    CMacro::SetTechniqueRule([](const std::string& code) {
        CTechniqueInfo info;
        info.m_strCode = code;
        return info.LookupByCode() != 0 &&
               CTechniqueDlg::IsTechniqueAvailable(info.m_nTechnique) != 0;
    });
}

void CRoDoc::OnMacroCommand()
{
    if (IsBusy() || g_bSpecialViewMode || g_bMacroRunning) return;
    g_bStopRequest = 0;
    m_bRunFailed = 0;
    m_bMacroStop = 0;
    m_bMacroTest = 0;
    SMacroDialogValues values;
    values.m_strMacro = g_strMacroText;
    values.m_strFolder = g_strDataFolder;
    if (CMacroServices::Get().RunMacroDialog(values) != vnk::IDOK) return;
    g_strMacroText = values.m_strMacro;
    g_strDataFolder = values.m_strFolder;
    // The settings file holds them too: a document opened later reads them from it.
    WriteConfig(false);
    if (values.m_bRun) RunMacro();
}

void CRoDoc::RunStartupMacro(const std::string& strFile)
{
    if (g_bMacroRunning) return;
    g_bStopRequest = 0;
    m_bRunFailed = 0;
    m_bMacroStop = 0;
    m_bMacroActive = 0;
    m_bMacroTest = 0;
    CMacro macro;
    const std::string type = strFile.size() >= 3 ? strFile.substr(strFile.size() - 3) : strFile;
    if (!macro.LoadMacroFile(strFile, type)) return;
    macro.m_strCheckText = macro.m_strMacro;
    if (!macro.CheckMacro()) return;
    m_bMacroActive = 1;
    g_strMacroText = macro.m_strMacro;
    RunMacro();
}

void CRoDoc::RunMacro()
{
    if (g_bMacroRunning) return; // one macro at a time
    g_bMacroRunning = 1;
    m_bMacroActive = 1;
    m_bInForLoop = 0;
    m_bForStarted = 0;
    m_bLoopBack = 0;
    std::string rest = g_strMacroText, loopStart;
    for (;;) {
        if (m_bForStarted) loopStart = rest;
        if (m_bLoopBack && m_bInForLoop) rest = loopStart;
        const std::size_t lf = rest.find('\n');
        if (lf != std::string::npos) {
            m_strMacroLine = macro::CutComments(rest.substr(0, lf));
            rest.erase(0, lf + 1);
            vnk::PumpMessages();
            if (m_bMacroStop) break;
            if (!ExecuteMacroLine()) break;
            if (m_bMacroStop) break;
            continue;
        }
        // The last line: its result does not matter, the macro ends after it unless it
        // closes a loop pass.
        m_strMacroLine = macro::CutComments(rest);
        rest.clear();
        vnk::PumpMessages();
        ExecuteMacroLine();
        if (!(m_bLoopBack && m_bInForLoop)) break;
    }
    g_bStopRequest = 0;
    m_bRunFailed = 0;
    m_bMacroStop = 0;
    g_bMacroRunning = 0;
    m_bMacroActive = 0;
}

int CRoDoc::ExecuteMacroLine()
{
    m_bForStarted = 0;
    m_bLoopBack = 0;
    std::string keyword, value;
    macro::SplitLine(m_strMacroLine, keyword, value);
    keyword = macro::FilterKeyword(keyword);
    value = macro::DropLineBreaks(value);
    const SMacroKeyword* entry = FindMacroKeyword(keyword);
    if (!entry) return 1; // unknown, misspelled or empty: the line is skipped
    if (entry->action >= EMacroAction::Note && entry->action <= EMacroAction::TextSave)
        return MacroTextLine(*entry, value);
    value = macro::FilterValue(value, true);
    const float v = macro::ToNumber(value);
    switch (entry->value) {
    case EMacroValue::None: break;
    case EMacroValue::Float: StoreMacroTargets(*this, entry->pszTargets, v, false); break;
    case EMacroValue::Int:
        StoreMacroTargets(*this, entry->pszTargets, macro::ToInt(v), false);
        break;
    case EMacroValue::Count:
        StoreMacroTargets(*this, entry->pszTargets, macro::ToCount(v), false);
        break;
    case EMacroValue::Add: StoreMacroTargets(*this, entry->pszTargets, v, true); break;
    case EMacroValue::Word: {
        const int word = MacroWordIndex(*entry, value);
        if (word < 0) return 1; // a word the keyword does not know changes nothing
        StoreMacroTargets(*this, entry->pszTargets, word, false);
        break;
    }
    }
    ApplyMacroSets(*this, entry->pszSets);
    return MacroAction(*entry, value, v);
}
