#pragma once
// The technique chooser, dialog 263 "Electrochemical Techniques". The object also serves
// without a window: it tells which techniques this build offers and supplies the default
// technique of new documents. This header names no Qt type, so headless code includes it;
// only DoModal, LoadSettings and SaveSettings need the GUI library.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QWidget;

// Settings of the chooser, kept in the profile section "TkSel".
extern int32_t g_bAlwaysShowParams;  // "AlwaysShowParams"
extern int32_t g_nDefaultTechnique;  // "DefaultTechnique"
extern int32_t g_bRunNow;            // "RunNow"
extern int32_t g_bShowOnNewDocument; // "ShowOnNewDocument"
extern int32_t g_bShowOnStartup;     // "ShowOnStartup"
extern int32_t g_bViewAsTree;        // "ViewAsTree"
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

    // ---- The chooser's tables (no window needed) ----
    // List rows: 37, and a 38th (Sampling Scheme, no text) with the "Oriental" windows option.
    static int RowCount();
    static int32_t RowTechnique(int nRow); // kNoTechnique outside the rows
    // The row of a technique: its own row, else the row whose number equals the id, else
    // kNoTechnique.
    static int32_t RowOfTechnique(int32_t nTechnique);
    // The polarographic box is enabled on the rows of SCV, DPV, NPV, DNPV, ACV and SHACV.
    static bool IsPolarographicRow(int32_t nRow);
    // "CV - Cyclic Voltammetry"; empty for the Sampling Scheme row.
    static std::string RowText(int nRow, int32_t bPolarographic, int32_t bStripping);
    // Code, " - ", name of a technique; empty outside 0..43.
    static std::string TechniqueText(int32_t nTechnique, int32_t bPolarographic,
                                     int32_t bStripping);
    // The seven tree categories in order, the one a technique is filed under, and the
    // category's profile key (its text without blanks).
    static constexpr int kCategoryCount = 7;
    static const char* CategoryText(int nCategory);
    static int CategoryOfTechnique(int32_t nTechnique);
    static std::string CategoryKey(int nCategory);
    // Help context of a technique's topic (0x20000 + topic; kNoTechnique gives the
    // chooser's own topic).
    static uint32_t HelpContext(int32_t nTechnique);
    // Opens a help topic by context id; tests replace it. Returns the previous handler.
    using HelpHandler = std::function<void(uint32_t)>;
    static HelpHandler SetHelpHandler(HelpHandler handler);
    static void ShowHelpTopic(uint32_t nContext);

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
