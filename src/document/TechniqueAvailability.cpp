// The part of the technique chooser that works without a window.
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"

int32_t g_bAlwaysShowParams = 0;
int32_t g_nDefaultTechnique = TECH_SECM;
int32_t g_bRunNow = 0;
int32_t g_bShowOnNewDocument = 0;
int32_t g_bShowOnStartup = 0;
int32_t g_bViewAsTree = 0;
std::map<std::string, int32_t> g_mapCategoryExpanded;

CTechniqueDlg::CTechniqueDlg(QWidget* pParent) : m_bViewAsTree(g_bViewAsTree), m_pParent(pParent) {}

CTechniqueDlg::~CTechniqueDlg()
{
    // The default is written when the object is destroyed, so g_nDefaultTechnique still holds the
    // old choice while the dialog lives.
    if (m_bUseAsDefault && IsTechniqueAvailable()) g_nDefaultTechnique = m_nTechnique;
}

int CTechniqueDlg::IsTechniqueAvailable(int32_t nTechnique)
{
    // The listed ids are refused although they lie inside the valid range.
    switch (nTechnique) {
    case TECH_QCM:
    case TECH_SSTEP:
    case TECH_SWG:
    case TECH_SONIC:
    case TECH_ICHRG: return 0;
    default: return nTechnique >= 0 && nTechnique < kTechniqueCount ? 1 : 0;
    }
}

int32_t CTechniqueDlg::GetDefaultTechnique()
{
    // A temporary chooser applies the dialog's own availability test to the stored default, which
    // LoadSettings takes from the profile without a range check.
    CTechniqueDlg dlg;
    dlg.m_nTechnique = g_nDefaultTechnique;
    return dlg.IsTechniqueAvailable() ? dlg.m_nTechnique : TECH_CV;
}
