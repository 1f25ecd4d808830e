// The question asked before a document with unsaved present data closes.
#include "document/CRoDoc.h"

#include "platform/Prompt.h"
#include "settings/SettingsGlobals.h"

bool CRoDoc::OnCloseDocument()
{
    if (m_bMacroActive) {
        // The macro goes on using the document between its lines.
        vnk::Prompt::MessageBox("Please wait for the macro to end before closing this window.",
                                "Warning", vnk::MB_OK);
        return false;
    }
    if (!g_bWarnUnsavedData || m_bDataSaved) return true;
    // No is the default button, so a box nobody answers keeps the data.
    const int answer = vnk::Prompt::BeepAndShow(
        "Present data has not been saved! Close without saving?!",
        vnk::MB_YESNOCANCEL | vnk::MB_ICONSTOP | vnk::MB_DEFBUTTON2, "Are you sure??");
    return answer == vnk::IDYES;
}
