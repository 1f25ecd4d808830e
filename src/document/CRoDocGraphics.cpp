// CRoDoc Graphics commands: overlay and parallel plots of data files with their name lists,
// replotting and managing those lists, and the zoom mode. None of them draws: each sets what
// the view plots and which files it reads, and asks the views to repaint.
#include "document/CRoDoc.h"

#include "document/FrameServices.h"
#include "document/PlotListServices.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"

#include <algorithm>

namespace {

const char kDataFilter[] = "Data Files (*.bin) |*.bin||";

bool Busy(const CRoDoc& d) { return d.m_bRunning || g_bSpecialViewMode; }

} // namespace

std::vector<std::string>* CRoDoc::GetPlotFileList(int list)
{
    return list == 0 ? &m_astrOverlayFiles : list == 1 ? &m_astrParallelFiles : nullptr;
}

// The replot shared by the commands: back to the present data prepared afresh, then the
// command's kind of plot when there is anything to plot.
bool CRoDoc::PlotFileStep(int32_t kind)
{
    ResetResultFlags();
    m_bZoomed = 0;
    PreparePlotData();
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return false;
    }
    m_nPlotLayout = kind;
    CFrameServices::Get().UpdateAllViews(*this);
    return true;
}

bool CRoDoc::LoadFirstSelectedFile()
{
    if (m_nFileCount <= 1) {
        vnk::Prompt::MessageBox("Error: Overlay/Parallel Plot requires 2 or more data files.",
                                "Error", vnk::MB_OK | vnk::MB_ICONERROR);
        return false;
    }
    NextSelectedFile();
    // The rest of the selection, each entry with its folder, as the view will read it.
    std::string rest;
    for (size_t i = 1; i < m_astrSelectedFiles.size(); ++i)
        rest += (rest.empty() ? "" : "|") + m_astrSelectedFiles[i];
    m_strFileList = m_strSelectedPath = rest;
    --m_nFileCount;
    const std::string path = m_strFilePath;
    if (!OnOpenDocument(path)) return false;
    const size_t sep = path.find_last_of("\\/");
    m_strDataTitle = sep == std::string::npos ? path : path.substr(sep + 1);
    CFrameServices::Get().SetDocumentTitle(*this, m_strDataTitle);
    m_bTitleChanged = 0;
    return true;
}

void CRoDoc::OnOverlayPlots()
{
    if (Busy(*this)) return;
    m_strFileFilter = kDataFilter;
    m_strFileDialogTitle = "Overlay Data Display";
    if (!PromptForFiles()) return;
    m_astrOverlayFiles.clear();
    m_astrParallelFiles.clear();
    if (IsDataEmpty() && !LoadFirstSelectedFile()) return;
    PlotFileStep(1);
}

void CRoDoc::OnParallelPlots()
{
    if (Busy(*this)) return;
    if (m_nPlotLayout == 2 || !m_astrParallelFiles.empty()) {
        const int answer = vnk::Prompt::MessageBox(
            "Overwrite existing parallel plots?\n\nThis will remove all but the first plot; to "
            "add data series, use the Add Data to Parallel command instead.\nTo display the "
            "current plot, use the Replot Parallel command.",
            "VNK", vnk::MB_YESNOCANCEL | vnk::MB_ICONWARNING | vnk::MB_DEFBUTTON2);
        if (answer != vnk::IDYES) return;
    }
    m_strFileFilter = kDataFilter;
    m_strFileDialogTitle = "Parallel Data Display";
    if (!PromptForFiles()) return;
    m_astrParallelFiles.clear();
    if (IsDataEmpty() && !LoadFirstSelectedFile()) return;
    PlotFileStep(2);
}

// Add Data: the new selection joins the list of the plot now shown; the view records each
// file it reads, once.
void CRoDoc::AddDataToFilePlot(int32_t kind, const char* title)
{
    if (Busy(*this)) return;
    m_strFileFilter = kDataFilter;
    m_strFileDialogTitle = title;
    std::string shown = m_strSelectedPath;
    while (!shown.empty() && shown.back() == '|') shown.pop_back();
    if (!PromptForFiles()) return;
    m_strSelectedPath = shown.empty() ? m_strSelectedPath : shown + "|" + m_strSelectedPath;
    m_strFileList = m_strSelectedPath;
    // One more name than bars, a bar at the very end not counted.
    const auto end = m_strFileList.empty() ? m_strFileList.end() : m_strFileList.end() - 1;
    m_nFileCount = 1 + int32_t(std::count(m_strFileList.begin(), end, '|'));
    PlotFileStep(kind);
}

void CRoDoc::OnAddDataToOverlay() { AddDataToFilePlot(1, "Add Data to Overlay"); }

void CRoDoc::OnAddDataToParallel() { AddDataToFilePlot(2, "Add Data to Parallel Plots"); }

void CRoDoc::ReplotFileList(int list)
{
    std::vector<std::string>* names = GetPlotFileList(list);
    if (!names) return;
    std::vector<std::string> missing;
    for (size_t i = names->size(); i-- > 0;)
        if (!vnk::FileExists((*names)[i])) {
            missing.insert(missing.begin(), (*names)[i]);
            names->erase(names->begin() + std::ptrdiff_t(i));
            m_bDataSaved = 0;
        }
    if (!missing.empty()) {
        std::string report = "The following files could not be found:\n\n";
        for (const std::string& name : missing) report += name + "\n";
        report += "\nPress Ctrl+C to copy this information.";
        vnk::Prompt::MessageBox(report, "VNK", vnk::MB_OK | vnk::MB_ICONWARNING);
    }
    // Nothing left to read: the report was the whole answer.
    if (names->empty()) return;
    m_nFileCount = int32_t(names->size());
    std::string joined;
    for (const std::string& name : *names) joined += (joined.empty() ? "" : "|") + name;
    m_strFileList = m_strSelectedPath = joined;
    m_astrSelectedFiles = *names;
    PlotFileStep(list == 0 ? 1 : 2);
}

void CRoDoc::OnReplotOverlay() { ReplotFileList(0); }

void CRoDoc::OnReplotParallel() { ReplotFileList(1); }

void CRoDoc::ManageFileList(int list)
{
    std::vector<std::string>* names = GetPlotFileList(list);
    if (!names) return;
    std::vector<std::string> edited;
    edited.push_back(m_strDataTitle);
    edited.insert(edited.end(), names->begin(), names->end());
    if (CPlotListServices::Get().RunManageFilesDialog(edited, list) != vnk::IDOK) return;
    if (!edited.empty()) edited.erase(edited.begin());
    if (edited != *names) m_bDataSaved = 0;
    *names = edited;
    if (!names->empty()) ReplotFileList(list);
}

void CRoDoc::OnManageOverlay() { ManageFileList(0); }

void CRoDoc::OnManageParallel() { ManageFileList(1); }

void CRoDoc::LeaveZoom()
{
    m_bZoomMode = 0;
    m_bZoomed = 0;
}

void CRoDoc::OnZoomIn()
{
    if (Busy(*this)) return;
    m_bZoomMode = !m_bZoomMode;
    // One mouse mode at a time; the manual results already shown keep their room.
    m_bBaselineCorrMode = 0;
    m_bPointModifyMode = 0;
    m_bManualResultsMode = 0;
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return;
    }
    if (m_bZoomMode) return;
    if (m_bZoomed) {
        m_bZoomed = 0;
        CFrameServices::Get().UpdateAllViews(*this);
    }
}
