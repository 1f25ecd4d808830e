#pragma once
// The technique chooser, dialog 263 "Electrochemical Techniques". The object also serves
// without a window: it tells which techniques this build offers and supplies the default
// technique of new documents. This header names no Qt type, so headless code includes it;
// only DoModal, LoadSettings and SaveSettings need the GUI library.
#include <cstdint>
#include <map>
#include <string>

class QWidget;

// Settings of the chooser, kept in the profile section "TkSel".
extern int32_t g_bAlwaysShowParams;   // "AlwaysShowParams"
extern int32_t g_nDefaultTechnique;   // "DefaultTechnique"
extern int32_t g_bRunNow;             // "RunNow"
extern int32_t g_bShowOnNewDocument;  // "ShowOnNewDocument"
extern int32_t g_bShowOnStartup;      // "ShowOnStartup"
extern int32_t g_bViewAsTree;         // "ViewAsTree"
// Expansion state of the tree categories by key (the category text without blanks).
extern std::map<std::string, int32_t> g_mapCategoryExpanded;

class CTechniqueDlg {
public:
    static constexpr int32_t kNoTechnique = 65537; // no technique / no row selected

    explicit CTechniqueDlg(QWidget* pParent = nullptr);
    // Stores m_nTechnique as the default technique when "Use current tech on startup" was
    // checked and the technique is offered.
    ~CTechniqueDlg();
    CTechniqueDlg(const CTechniqueDlg&) = delete;
    CTechniqueDlg& operator=(const CTechniqueDlg&) = delete;

    // 1 when this build offers the technique (data files, Retrieve, macros), else 0.
    static int IsTechniqueAvailable(int32_t nTechnique);
    int IsTechniqueAvailable() const { return IsTechniqueAvailable(m_nTechnique); }
    // The technique of a new document: the stored default when offered, else 0.
    static int32_t GetDefaultTechnique();

    static int IsRunNow() { return g_bRunNow; }
    static int IsShowOnNewDocument() { return g_bShowOnNewDocument; }
    static int IsShowOnStartup() { return g_bShowOnStartup; }
    static int IsAlwaysShowParams() { return g_bAlwaysShowParams; }

    // Profile section "TkSel": read once at start, written at exit.
    static void LoadSettings();
    static void SaveSettings();

    // Shows the dialog; returns IDOK or IDCANCEL.
    int DoModal();

    int32_t m_bPolarographic = 0;
    int32_t m_nReserved = 0;
    int32_t m_bStripping = 0;
    int32_t m_nTechnique = 0;
    int32_t m_nRow = 0;
    int32_t m_bPolarographicShown = 1;
    int32_t m_bUseAsDefault = 0;
    int32_t m_bViewAsTree = 0;
    int32_t m_bHelpFollows = 0;
    int32_t m_bHelpWindowShown = 0;
    int32_t m_bHelpForced = 0;

private:
    QWidget* m_pParent = nullptr;
};
