// The File commands over several data files: the multi-selection, Delete, Convert to Text and
// Print Multiple Files. The selection is kept as the list of full paths the dialog returned,
// so a name holding the list's bar character stays one name.
#include "document/CRoDoc.h"

#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "document/DocFileTwin.h"
#include "document/FrameServices.h"
#include "document/TextDialogs.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <cstdio>

namespace {

using vnk::AfterLastSeparator;

// The path up to the last dot of its file name, then ".txt" (a name without a dot gets
// ".txt" added).
std::string TextNameOf(const std::string& path)
{
    const size_t sep = path.find_last_of("\\/");
    const size_t dot = path.rfind('.');
    const bool hasDot = dot != std::string::npos && (sep == std::string::npos || dot > sep);
    return (hasDot ? path.substr(0, dot) : path) + ".txt";
}

} // namespace

bool CRoDoc::PromptForFiles(const char* initialName)
{
    SFileDialogRequest req;
    req.bMultiSelect = true;
    req.bMustExist = true;
    req.filter = m_strFileFilter;
    req.title = m_strFileDialogTitle;
    req.initialName = initialName;
    req.initialFolder = g_strDataFolder;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return false;
    m_astrSelectedFiles = res.paths;
    // The shown form: the first full path, then the bare name of each further file.
    std::string list = res.paths.front();
    for (size_t i = 1; i < res.paths.size(); ++i) list += "|" + AfterLastSeparator(res.paths[i]);
    m_strSelectedPath = m_strFileList = list;
    m_nFileCount = int32_t(res.paths.size());
    const std::string& first = res.paths.front();
    const size_t sep = first.find_last_of("\\/");
    if (sep != std::string::npos && sep > 0) g_strDataFolder = first.substr(0, sep);
    return true;
}

void CRoDoc::OnDelete()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    m_strFileFilter =
        "Data Files (*.bin)|*.bin|Text Files (*.txt)|*.txt|Macro Files (*.mcr)|*.mcr|Sim Files "
        "(*.sim)|*.sim|XY Files (*.xy)|*.xy|Calibration Curve Files (*.cal)|*.cal|Standard "
        "addition Files (*.sa)|*.sa|Report Files (*.rep)|*.rep|Time Dependence Files "
        "(*.td)|*.td|All Files (*.*)|*.*||";
    m_strFileDialogTitle = "File Deletion";
    if (!PromptForFiles()) return;
    const std::string count = std::to_string(m_astrSelectedFiles.size());
    const std::string question =
        m_strSelectedPath.size() >= 65536
            ? count + "files will be deleted. Are you sure?"
            : count + " files: \n" + m_strSelectedPath + "\nwill be deleted. Are you sure?";
    if (vnk::Prompt::BeepAndShow(question, vnk::MB_YESNO | vnk::MB_ICONEXCLAMATION, "Warning") !=
        vnk::IDYES)
        return;
    for (const std::string& path : m_astrSelectedFiles)
        if (std::remove(path.c_str()) != 0) {
            vnk::Prompt::MessageBox(path + " could not be deleted.", "Error",
                                    vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
            return;
        }
}

void CRoDoc::OnConvertToText()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    m_strFileFilter = "Data Files (*.bin) |*.bin||";
    m_strFileDialogTitle = "File Conversion";
    if (!PromptForFiles()) return;
    for (const std::string& path : m_astrSelectedFiles) {
        m_strFilePath = path;
        m_strTextFileName = TextNameOf(path);
        if (!vnk::FileExists(path)) continue;
        CDataFile file(m_nArrayLength);
        PrepareDataFile(file, true, 0);
        file.m_strPathName = path;
        if (!file.OpenAndRead()) continue; // the reader told why
        if (vnk::FileExists(m_strTextFileName)) {
            const int answer = vnk::Prompt::MessageBox(
                m_strTextFileName + " already exists.\nDo you want to replace it?",
                "File Conversion", vnk::MB_YESNOCANCEL | vnk::MB_ICONQUESTION | vnk::MB_DEFBUTTON2);
            if (answer == vnk::IDCANCEL) return;
            if (answer != vnk::IDYES) continue; // that file is kept, the others go on
        }
        WriteFileAsText(file, m_strTextFileName);
    }
}

void CRoDoc::OnPrintMultipleFiles()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    m_strFileFilter = "Data Files (*.bin) |*.bin||";
    m_strFileDialogTitle = "Multiple File Print";
    if (!PromptForFiles()) return;
    // One printer for the whole selection, chosen as File > Print chooses it.
    if (!CTextDialogs::Get().ChoosePrinter(*this)) return;
    ResetResultFlags();
    m_bPrintingFiles = 1;
    for (const std::string& path : m_astrSelectedFiles) {
        m_strFilePath = path;
        // The print's name ends before the first dot; a PDF file takes the whole name but
        // its last extension, so that run.1.bin and run.2.bin print to files of their own.
        std::string name = AfterLastSeparator(path);
        const size_t first = name.find('.');
        m_strPrintFileName = first != std::string::npos && first > 0 ? name.substr(0, first) : name;
        const size_t last = name.rfind('.');
        if (last != std::string::npos && last > 0) name = name.substr(0, last);
        if (!vnk::FileExists(path)) {
            vnk::Prompt::MessageBox(path + " was not found: it is not printed.",
                                    "Multiple File Print", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
            continue;
        }
        CDataFile file(m_nArrayLength);
        PrepareDataFile(file, true, 0);
        file.m_strPathName = path;
        // The reader's message names the file: several are read one after the other.
        file.m_bShowMessages = 0;
        file.m_nLastError = 0;
        if (!file.OpenAndRead()) {
            const std::string why = file.m_nLastError != 0
                                        ? DataFileErrorText(file.m_nLastError)
                                        : std::string("Can not open file for read.");
            vnk::Prompt::BeepAndShow(path + ":\n" + why + "\nIt is not printed.",
                                     vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Multiple File Print");
            continue;
        }
        CopyFileToDoc(file, *this, ETwinSet::Data);
        CopyFileArraysToData(file, false);
        PrepareFilePlotData();
        // A page refused (portrait) or a Cancel ends the sequence; a file not replaced is
        // passed over.
        using EPrinted = CTextDialogs::EPrinted;
        const EPrinted printed = CTextDialogs::Get().PrintView(*this, name);
        if (printed == EPrinted::Refused || printed == EPrinted::Cancelled) break;
    }
    m_bPrintingFiles = 0;
    CopySetupToData();
    PreparePlotData();
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return;
    }
    CFrameServices::Get().UpdateAllViews(*this);
}
