#pragma once
// The application object: prepares the profile and the help file, creates the main window
// and the first document from the command line, runs a command-line macro or technique
// selection, writes its profile keys at exit and routes help requests.
// It works over the QApplication that main() (or a test) has made.
#include "app/CCommandLineInfoRo.h"
#include "app/CRecentFileList.h"
#include "document/CRoDoc.h"
#include "settings/CProfileSection.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;

// Help commands.
constexpr unsigned HELP_CONTEXT = 0x0001;
constexpr unsigned HELP_FINDER = 0x000B;

class CRoApp : public CRoDocHost {
public:
    static constexpr int32_t kProgramVersion = 100; // 01.00
    static constexpr int kVersionYear = 2026, kVersionMonth = 12, kVersionDay = 15;

    // args: the command-line parameters without the program name.
    explicit CRoApp(std::vector<std::string> args = {});
    ~CRoApp() override;
    CRoApp(const CRoApp&) = delete;
    CRoApp& operator=(const CRoApp&) = delete;

    static CRoApp* Instance();

    bool InitInstance();
    int ExitInstance();
    void WinHelp(uint32_t dwData, unsigned nCmd);
    // The compiled-help topic of a context or contents request: a context id by its low 16
    // bits; an id without a topic and the contents give the general topic.
    static uint32_t HelpTopic(uint32_t dwData, unsigned nCmd);

    // Commands of the application.
    void OnAppAbout();
    void OnOldHelp();
    void OnFileNew();
    void OnFileOpen();

    // Services for other parts.
    CRoDoc* GetActiveRoDoc() const;
    void SetActiveDocument(CRoDoc* doc); // shell: window activation
    std::string GetRetrieveFileName() const;
    bool IsAutoscanEnabled() const override { return m_bAutoscanDisabled == 0; }
    void EnableAutoscan(bool bEnable) override;
    void DisableAutoscan() { EnableAutoscan(false); }
    // The active document's instrument detection with detection on for the call, whatever
    // the profile says; the profile's setting is put back afterwards.
    void RunAutoscan(bool bForce, bool bShowErrors) override;
    // The active document opens its port; false also when there is no active document.
    bool OpenPort() override;
    bool IsStarted() const override { return m_bStarted != 0; }
    bool IsOldHelp() const { return m_bUseOldHelp != 0; }
    std::string GetHelpFilePath() const;
    static std::string VersionLine();

    // Documents (the one multi-document template).
    CRoDoc* CreateNewDocument();
    CRoDoc* OpenDocumentFile(const std::string& path);
    // An entry of the File menu's recent-file list; one that no longer opens leaves the list.
    void OpenRecentFile(int index);
    void CloseDocument(CRoDoc* doc);
    void CloseAllDocuments();
    const std::vector<std::unique_ptr<CRoDoc>>& Documents() const { return m_docs; }
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    const CCommandLineInfoRo& CommandLine() const { return m_cmdInfo; }

    int32_t m_bUseOldHelp = 0;
    int32_t m_bModelChanged = 1;
    int32_t m_bStarted = 0;
    int32_t m_bAutoscanDisabled = 0;
    std::string m_strExePath;
    std::string m_strStartupMacro;
    std::unique_ptr<CProfileSection> m_pProfile;

private:
    std::string HelpPath(const char* extension) const;
    void SetHelpPath();
    bool ModelChanged() const;
    void RunStartupAction();

    std::vector<std::string> m_args;
    CCommandLineInfoRo m_cmdInfo;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::vector<std::unique_ptr<CRoDoc>> m_docs;
    CRoDoc* m_pActiveDoc = nullptr;
    CRecentFileList m_recentFiles{8};
    std::string m_strHelpFile;
    CRoDocHost* m_pOldHost = nullptr;
};

// The active document of the application, or null.
CRoDoc* GetActiveRoDoc();
