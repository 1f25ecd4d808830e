#include "app/CRoApp.h"
#include "link/ui/CConnectingDlg.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/DataFileDocumentScope.h"
#include "document/ui/CTechniqueDlg.h"
#include "macro/CMacro.h"
#include "platform/Paths.h"
#include "platform/Profile.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

CRoApp* g_pApp = nullptr;

const char* const kDefaultMacroLines[] = {
    "# Welcome to Macro Command!",
    "#",
    "# Use this dialog box to execute a series of commands.",
    "# This is analogous to batch files in Windows or shell scripts in Unix/Linux.",
    "# Click the 'Help' button for more information.",
    "# -------------------------",
    "",
    "# Beep three times.",
    "for: 3       ; comments following ';' are also ignored",
    "  beep",
    "  delay: 1",
    "next         # end of 'for...next' loop",
    "",
    "# Run a CV with internal dummy cell (resistor).",
    "dummyon      # Control > Cell > Test with Internal Dummy Cell",
    "tech: cv",
    "ei: 0.1",
    "eh: 0.1",
    "el: -0.1",
    "qt: 0        # Quiet Time",
    "run",
    "dummyoff",
};

std::string DefaultMacroText()
{
    std::string text;
    for (const char* line : kDefaultMacroLines) text += std::string(line) + "\r\n";
    return text;
}

// Help contexts the old help file does not hold: it opens its contents instead.
const uint16_t kOldHelpFinderIds[] = {284, 285, 286, 287, 288, 421, 434,
                                      473, 511, 539, 707, 737, 738};

struct HelpTopicRow {
    uint16_t id;
    uint32_t topic;
};

// Context id to compiled-help topic; the last row serves every id not listed.
// clang-format off
const HelpTopicRow kHelpTopics[] = {
    {284, 131200}, {285, 131200}, {286, 131200}, {287, 131200},   {288, 131200},
    {421, 131200}, {434, 131200}, {473, 131200}, {511, 131200},   {539, 131200},
    {707, 131200}, {737, 131200}, {738, 131200}, {57600, 123136}, {57601, 123137},
    {0, 131200},
};
// clang-format on

const char kProfileModelKey[] = "InstrumentModel";
const char kProfileModelExtKey[] = "InstrumentModelExt";

// Said once at start-up when no folder can keep the settings.
void TellSettingsNotKept()
{
    if (vnk::SettingsKept()) return;
    vnk::Prompt::BeepAndShow("Settings will not be kept: neither " + vnk::ProgramFolder() +
                                 " nor " + vnk::UserFolder() +
                                 " can be written.\n\nThe program runs on the settings found in " +
                                 vnk::SettingsFolder() + ", or on the defaults.",
                             vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
}

// Said once at start-up when the settings file is too large to be one: what it is, and what
// follows (no setting kept, not even the mark of a run under way).
void TellSettingsTooLarge()
{
    if (!vnk::Profile::TooLarge()) return;
    vnk::Prompt::BeepAndShow(
        "The settings file " + vnk::Profile::Path() + " is larger than " +
            vnk::Profile::LimitText() +
            ": it is no settings file of this program, and is neither read nor written.\n\nIts "
            "settings take their defaults and none is kept. Should the program stop during a "
            "run, its next start cannot end the instrument's run and switch its cell off.",
        vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Warning");
}

} // namespace

CRoApp::CRoApp(std::vector<std::string> args)
    : m_pProfile(std::make_unique<CProfileSection>("CRoApp")), m_args(std::move(args))
{
    m_strExePath = vnk::ProgramFolder() + "/" + vnk::ProgramName();
    g_pApp = this;
    m_pOldHost = CRoDocHost::Install(this);
}

CRoApp::~CRoApp()
{
    m_docs.clear();
    m_pMainFrame.reset();
    CRoDocHost::Install(m_pOldHost);
    if (g_pApp == this) g_pApp = nullptr;
}

CRoApp* CRoApp::Instance() { return g_pApp; }

CRoDoc* GetActiveRoDoc() { return g_pApp ? g_pApp->GetActiveRoDoc() : nullptr; }

std::string CRoApp::HelpPath(const char* extension) const
{
    return vnk::ProgramFolder() + "/" + vnk::ProgramName() + extension;
}

std::string CRoApp::GetHelpFilePath() const { return m_strHelpFile; }

void CRoApp::SetHelpPath() { m_strHelpFile = HelpPath(m_bUseOldHelp ? ".hlp" : ".chm"); }

std::string CRoApp::GetRetrieveFileName() const { return vnk::SettingsFile(".tmp"); }

void CRoApp::EnableAutoscan(bool bEnable)
{
    m_bAutoscanDisabled = bEnable ? 0 : 1;
    m_pProfile->WriteInt("AutoscanDisabledOnStartup", m_bAutoscanDisabled);
}

void CRoApp::RunAutoscan(bool bForce, bool bShowErrors)
{
    CRoDoc* doc = GetActiveRoDoc();
    if (!doc) return;
    const bool enabled = IsAutoscanEnabled();
    EnableAutoscan(true);
    doc->AutoDetectInstrument(bForce ? 1 : 0, bShowErrors ? 1 : 0);
    EnableAutoscan(enabled);
}

bool CRoApp::OpenPort()
{
    CRoDoc* doc = GetActiveRoDoc();
    return doc && doc->OpenInstrumentPort() != 0;
}

std::string CRoApp::VersionLine()
{
    char line[96];
    std::snprintf(line, sizeof line, "VNK Version %02d.%02d revised on %d/%d/%d",
                  kProgramVersion / 100, kProgramVersion % 100, kVersionMonth, kVersionDay,
                  kVersionYear);
    return line;
}

bool CRoApp::ModelChanged() const
{
    // A key that returns each of two different defaults is missing.
    int model = m_pProfile->GetInt(kProfileModelKey, 30359);
    if (model == 30359) {
        model = m_pProfile->GetInt(kProfileModelKey, 30360);
        if (model == 30360) return true;
    }
    int ext = m_pProfile->GetInt(kProfileModelExtKey, 30359);
    if (ext == 30359) {
        ext = m_pProfile->GetInt(kProfileModelExtKey, 30360);
        if (ext == 30360) return true;
    }
    return !(model == g_nBuiltInModel && ext == g_nModelExt);
}

bool CRoApp::InitInstance()
{
    // What a rewrite of the settings killed half-way left beside them.
    vnk::RemoveStaleReplacements(vnk::Profile::Path());
    vnk::RemoveStaleReplacements(vnk::SettingsFile(".cfg"));
    // Profile and help.
    m_bUseOldHelp = 0;
    m_pProfile->GetInt("ProgramVersion", 0);
    m_bUseOldHelp = m_pProfile->GetInt("UseOldHelp", 0);
    if (!vnk::FileExists(HelpPath(".hlp"))) m_bUseOldHelp = 0;
    SetHelpPath();
    CTechniqueDlg::LoadSettings();
    CMacro::LoadSettings();
    m_bAutoscanDisabled = m_pProfile->GetInt("AutoscanDisabledOnStartup", 0);
    m_recentFiles.ReadList();
    InstallScanProgressWindow(); // link: the port scan shows its progress

    m_pMainFrame = std::make_unique<CMainFrame>();
    if (!m_pMainFrame->LoadFrame()) {
        m_pMainFrame.reset();
        return false;
    }

    g_strMacroText = DefaultMacroText();

    m_cmdInfo = CCommandLineInfoRo();
    m_cmdInfo.ParseCommandLine(m_args);
    if (m_cmdInfo.m_bRunMacro && m_cmdInfo.m_strFileName.empty())
        m_strStartupMacro = m_cmdInfo.m_strMacroFile;

    TellSettingsNotKept();
    TellSettingsTooLarge();
    const CRoDoc* first = m_cmdInfo.m_nShellCommand == CCommandLineInfoRo::FileOpen
                              ? OpenDocumentFile(m_cmdInfo.m_strFileName)
                              : nullptr;
    // A file that could not be opened has said why; the program goes on with an empty document.
    if (!first) first = CreateNewDocument();
    if (!first) return false;

    m_bModelChanged = ModelChanged() ? 1 : 0;
    if (!m_bModelChanged) m_pMainFrame->RestoreToolbarLayout();

    m_pMainFrame->ShowPlaced();
    RunStartupAction();
    m_bStarted = 1;
    return true;
}

void CRoApp::RunStartupAction()
{
    CRoDoc* doc = GetActiveRoDoc();
    if (doc && m_cmdInfo.m_strFileName.empty()) {
        if (!m_strStartupMacro.empty()) doc->RunStartupMacro(m_strStartupMacro);
        else if (CTechniqueDlg::IsShowOnStartup()) doc->SelectTechnique();
    }
    QCoreApplication::processEvents();
}

int CRoApp::ExitInstance()
{
    if (m_pMainFrame) m_pMainFrame->SavePlacement();
    m_pProfile->WriteInt("UseOldHelp", m_bUseOldHelp);
    m_pProfile->WriteInt("ProgramVersion", kProgramVersion);
    m_pProfile->WriteInt(kProfileModelKey, g_nBuiltInModel);
    m_pProfile->WriteInt(kProfileModelExtKey, g_nModelExt);
    m_pProfile->WriteInt("HideWin8PinTipOnStartup", 0);
    m_pProfile->WriteInt("AutoscanDisabledOnStartup", m_bAutoscanDisabled);
    CTechniqueDlg::SaveSettings();
    CMacro::SaveSettings();
    m_recentFiles.WriteList();
    return 0;
}

CRoDoc* CRoApp::CreateNewDocument()
{
    auto doc = std::make_unique<CRoDoc>();
    if (!doc->IsUsable() || !doc->OnNewDocument()) return nullptr;
    m_docs.push_back(std::move(doc));
    m_pActiveDoc = m_docs.back().get();
    if (m_pMainFrame) m_pMainFrame->AddDocumentWindow(m_pActiveDoc); // shell: its window
    return m_pActiveDoc;
}

CRoDoc* CRoApp::OpenDocumentFile(const std::string& path)
{
    // A file already open is not read a second time: its window comes to the front.
    if (m_pMainFrame)
        if (CChildFrame* shown = m_pMainFrame->ActivateWindowOf(path)) {
            m_recentFiles.Add(path);
            m_pActiveDoc = shown->Document();
            return m_pActiveDoc;
        }
    std::unique_ptr<CRoDoc> doc;
    {
        const CDataFileDocumentScope forFile; // no port for showing a file
        doc = std::make_unique<CRoDoc>();
    }
    if (!doc->IsUsable() || !doc->OnOpenDocument(path)) return nullptr;
    m_recentFiles.Add(path);
    m_docs.push_back(std::move(doc));
    m_pActiveDoc = m_docs.back().get();
    if (m_pMainFrame) m_pMainFrame->AddDocumentWindow(m_pActiveDoc); // shell: its window
    return m_pActiveDoc;
}

void CRoApp::OpenRecentFile(int index)
{
    const std::vector<std::string>& items = m_recentFiles.Items();
    if (index < 0 || index >= int(items.size())) return;
    const std::string path = items[size_t(index)];
    if (!OpenDocumentFile(path)) m_recentFiles.Remove(index);
}

void CRoApp::CloseDocument(CRoDoc* doc)
{
    const auto it =
        std::find_if(m_docs.begin(), m_docs.end(),
                     [doc](const std::unique_ptr<CRoDoc>& d) { return d.get() == doc; });
    if (it == m_docs.end()) return;
    if (m_pMainFrame) m_pMainFrame->RemoveDocumentWindow(doc); // shell: its window first
    m_docs.erase(it);
    if (m_pActiveDoc == doc) m_pActiveDoc = m_docs.empty() ? nullptr : m_docs.back().get();
}

void CRoApp::CloseAllDocuments()
{
    while (!m_docs.empty()) CloseDocument(m_docs.back().get());
}

CRoDoc* CRoApp::GetActiveRoDoc() const { return m_pActiveDoc; }

// Shell: the document of the activated window becomes the active one.
void CRoApp::SetActiveDocument(CRoDoc* doc)
{
    for (const auto& d : m_docs)
        if (d.get() == doc) m_pActiveDoc = doc;
}

void CRoApp::OnFileNew()
{
    CRoDoc* doc = CreateNewDocument();
    if (doc && m_bStarted && CTechniqueDlg::IsShowOnNewDocument()) doc->SelectTechnique();
}

void CRoApp::OnFileOpen()
{
    const QString filter = QStringLiteral("VNK binary data files (*.bin);;Text files (*.txt);;"
                                          "Excel Comma Separated Values (*.csv);;"
                                          "All Files (*)");
    const QStringList files = QFileDialog::getOpenFileNames(
        m_pMainFrame.get(), QStringLiteral("Open"), QString(), filter);
    for (const QString& f : files) {
        std::string path = f.toStdString();
        if (!vnk::FileExists(path) && QFileInfo(f).suffix().isEmpty()) path += ".bin";
        OpenDocumentFile(path);
    }
}

void CRoApp::OnOldHelp()
{
    m_bUseOldHelp = !m_bUseOldHelp;
    const std::string hlp = HelpPath(".hlp");
    if (!vnk::FileExists(hlp)) {
        if (m_bUseOldHelp) vnk::Prompt::MessageBox(hlp, "Error: File Not Found");
        m_bUseOldHelp = 0;
    }
    SetHelpPath();
}

uint32_t CRoApp::HelpTopic(uint32_t dwData, unsigned nCmd)
{
    const uint16_t key = nCmd == HELP_FINDER ? 0 : static_cast<uint16_t>(dwData & 0xFFFF);
    const auto row = std::find_if(std::begin(kHelpTopics), std::end(kHelpTopics) - 1,
                                  [key](const HelpTopicRow& t) { return t.id == key; });
    return row->topic;
}

void CRoApp::WinHelp(uint32_t dwData, unsigned nCmd)
{
    const uint16_t id = static_cast<uint16_t>(dwData & 0xFFFF);
    if (m_bUseOldHelp) {
        if (nCmd == HELP_CONTEXT &&
            std::find(std::begin(kOldHelpFinderIds), std::end(kOldHelpFinderIds), id) !=
                std::end(kOldHelpFinderIds)) {
            nCmd = HELP_FINDER;
            dwData = 0;
        }
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(HelpPath(".hlp"))));
        return;
    }
    const std::string chm = HelpPath(".chm");
    if (!vnk::FileExists(chm)) {
        vnk::Prompt::MessageBox("Cannot find the " + chm +
                                    " Help file. Check to see that the file exists on your disk. "
                                    "If it doesn't, you need to reinstall it.",
                                "Help");
        return;
    }
    if (nCmd != HELP_CONTEXT && nCmd != HELP_FINDER) {
        vnk::Prompt::MessageBox("WinHelp chm patch called with unknown nCmd");
        return;
    }
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(chm));
    url.setFragment(QString::number(HelpTopic(dwData, nCmd)));
    QDesktopServices::openUrl(url);
}

void CRoApp::OnAppAbout()
{
    QMessageBox::about(m_pMainFrame.get(), QStringLiteral("About VNK"),
                       QString::fromStdString(VersionLine()) +
                           QStringLiteral("\nCopyright (C) 2026 The VNK developers"));
}
