// The questions asked before unsaved present data are dropped: by a run, a file read into the
// window, an import, Retrieve, another technique, or the window's closing.
#include "document/CRoDoc.h"

#include "platform/Prompt.h"
#include "settings/SettingsGlobals.h"

namespace {

struct SDropQuestion {
    const char* text;
    const char* caption;
    uint32_t type;
    int proceed; // the answer that lets the data go
};

const SDropQuestion& QuestionOf(EPresentDataLoss loss)
{
    static const SDropQuestion kOverridden{"Present data will be overridden!", "Warning",
                                           vnk::MB_OKCANCEL | vnk::MB_ICONEXCLAMATION, vnk::IDOK};
    static const SDropQuestion kTechnique{
        "Present data will be lost if a different technique is selected!", "Warning",
        vnk::MB_OKCANCEL | vnk::MB_ICONWARNING, vnk::IDOK};
    static const SDropQuestion kImport{
        "Present data will be lost. \nTo avoid the data lost, please click File New before "
        "import.",
        "Warning", vnk::MB_OKCANCEL | vnk::MB_ICONEXCLAMATION, vnk::IDOK};
    // No is the default button, so a box nobody answers keeps the data.
    static const SDropQuestion kClose{
        "Present data has not been saved! Close without saving?!", "Are you sure??",
        vnk::MB_YESNOCANCEL | vnk::MB_ICONSTOP | vnk::MB_DEFBUTTON2, vnk::IDYES};
    switch (loss) {
    case EPresentDataLoss::TechniqueChange: return kTechnique;
    case EPresentDataLoss::Import: return kImport;
    case EPresentDataLoss::Close: return kClose;
    default: return kOverridden;
    }
}

} // namespace

bool CRoDoc::MayDropPresentData(EPresentDataLoss loss)
{
    // Retrieve asks whatever the setting, once more than three points would go; nothing is
    // asked about a window without data.
    const bool atRisk = loss == EPresentDataLoss::Retrieve
                            ? m_nPoints > 3 && !m_bDataSaved
                            : g_bWarnUnsavedData && !m_bDataSaved && !IsDataEmpty();
    if (!atRisk) return true;
    const SDropQuestion& q = QuestionOf(loss);
    std::string text = q.text;
    // Closing several windows asks once for each: the question names the one it is about by
    // the title its window shows.
    if (loss == EPresentDataLoss::Close && !m_strDataTitle.empty())
        text = m_strDataTitle + "\n\n" + text;
    return vnk::Prompt::BeepAndShow(text, q.type, q.caption) == q.proceed;
}

bool CRoDoc::OnCloseDocument()
{
    if (m_bMacroActive) {
        // The macro goes on using the document between its lines.
        vnk::Prompt::MessageBox("Please wait for the macro to end before closing this window.",
                                "Warning", vnk::MB_OK);
        return false;
    }
    return MayDropPresentData(EPresentDataLoss::Close);
}
