// What repetitive and multiplexer runs share in the document: one run through the ordinary
// Run Experiment path, the numbered save, the questions before a series and the end of it.
#include "document/CRoDoc.h"

#include "document/DocSeriesSteps.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>
#include <cstring>

namespace {
// A run that no view has picked up by then never starts (no window shows the document).
constexpr uint32_t kRunStartLimitMs = 3000;
} // namespace

bool CRoDoc::WaitForPendingRun()
{
    const uint32_t since = vnk::GetTickCount();
    bool picked = true;
    while (m_bRunning) {
        vnk::PumpMessages();
        if (!m_bRunning) break;
        if (!m_bRunStarted && vnk::GetTickCount() - since >= kRunStartLimitMs) {
            m_bRunning = 0;
            g_bRunning = 0;
            picked = false;
            break;
        }
        vnk::Sleep(1);
    }
    vnk::PumpMessages();
    return picked;
}

bool CRoDoc::StartRunAndWait()
{
    m_bRunStarted = 0;
    OnRunExperiment();
    // The run executes inside the pumping, from the view's paint.
    bool started = m_bRunStarted || m_bRunning;
    if (!WaitForPendingRun()) started = false;
    if (!started) m_bRunFailed = 1; // the run was refused before it began
    return started;
}

bool CRoDoc::RunSeriesStep(bool afterOwnRun)
{
    m_bRunFailed = 0;
    m_bMacroStop = 0;
    m_bRunOverSeriesData = afterOwnRun ? 1 : 0;
    StartRunAndWait();
    m_bRunOverSeriesData = 0;
    return !m_bRunFailed && !m_bMacroStop;
}

bool CRoDoc::SaveSeriesRun(const std::string& stem)
{
    // The data set describes this run before it is written.
    CopySetupToData();
    m_strSaveFileName = stem + ".bin";
    m_nSaveMode = 1;
    const bool written = OnSaveDocument(m_strSaveFileName);
    if (g_bSaveTextToo) {
        m_strSaveFileName = stem + ".txt";
        m_strDataTitle = m_strSaveFileName;
        m_strTextFileName = m_strSaveFileName;
    }
    return written;
}

bool CRoDoc::ConfirmSeriesFiles(const std::string& base, const std::vector<int>& numbers)
{
    if (base.empty()) {
        vnk::Prompt::Beep();
        return vnk::Prompt::MessageBox(
                   "No file base name is given. Data will not be saved. Do you still "
                   "want to continue?",
                   "Warning", vnk::MB_YESNO | vnk::MB_ICONWARNING) == vnk::IDYES;
    }
    const int existing = CountExistingSeriesFiles(base, numbers);
    if (existing == 0) return true;
    vnk::Prompt::Beep();
    return vnk::Prompt::MessageBox(std::to_string(existing) +
                                       " files will be overridden. Do you still want to continue?",
                                   "Warning", vnk::MB_YESNO) == vnk::IDYES;
}

void CRoDoc::FinishSeries(bool titledByFile)
{
    CopySetupToData();
    m_nPlotType = 0;
    PreparePlotData();
    if (titledByFile) {
        m_strDataTitle = m_strSaveFileName;
        m_bDataSaved = 1;
    } else if (!IsDataEmpty()) {
        // The last run was not written: its data are kept under no file name.
        m_strDataTitle = "Run Unsaved";
        m_bDataSaved = 0;
    }
    m_bTitleChanged = 1;
    m_bPlotEnabled = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}

// ---- the document's steps of the series loop ----

SSeriesPrompt CDocSeriesSteps::PromptFor(int number) const
{
    SSeriesPrompt prompt;
    prompt.nextRun = number;
    prompt.totalRuns = m_doc.m_nRepRuns;
    prompt.baseFile = m_base;
    prompt.model = m_doc.m_nModel;
    return prompt;
}

bool CDocSeriesSteps::Run(int)
{
    m_bLastWritten = false;
    // A run after the first follows one of this series that was carried out (any other
    // ends the series).
    return m_doc.RunSeriesStep(++m_nRuns > 1);
}

const float* CDocSeriesSteps::PresentY() const { return m_doc.m_pfY; }

void CDocSeriesSteps::SetPresentY(const std::vector<float>& y)
{
    const size_t n = std::min(y.size(), size_t(std::max(m_doc.m_nArrayLength, 0)));
    std::memcpy(m_doc.m_pfY, y.data(), n * sizeof(float));
}

bool CDocSeriesSteps::Save(const std::string& stem)
{
    m_bLastWritten = m_doc.SaveSeriesRun(stem);
    return m_bLastWritten;
}

void CDocSeriesSteps::Finish(const RunSeriesResult& result)
{
    // Without a run (nothing selected, the first prompt cancelled) the data stay as they were.
    if (result.aborted || m_nRuns == 0) return;
    // A refused run brought no data; a stopped one keeps its points as the present data,
    // as a single stopped run does.
    if (result.stopped && m_doc.m_bRunFailed) return;
    m_doc.FinishSeries(m_bLastWritten);
}
