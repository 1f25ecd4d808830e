// Control > Repetitive Runs: the dialog, then the series of runs with their numbered files,
// the optional mean and the report.
#include "document/CRoDoc.h"

#include "document/DocSeriesSteps.h"
#include "document/RepReport.h"
#include "document/SeriesServices.h"
#include "document/ShellGlobals.h"
#include "link/InstrumentProtocol.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>

namespace {

// Supplies only the wait before a run, chosen by the document's prompt mode; the other steps are
// inherited from CDocSeriesSteps.
class CRepetitiveSteps : public CDocSeriesSteps {
public:
    using CDocSeriesSteps::CDocSeriesSteps;

    SeriesStep BeforeRun(int index, int number) override
    {
        SSeriesPrompt prompt = PromptFor(number);
        CSeriesServices& ui = CSeriesServices::Get();
        // Mode 2 waits for the trigger before the first run as well. The other modes let the run
        // at index 0 start at once and ask only between runs.
        switch (m_doc.m_nRepPromptMode) {
        case 2:
            if (ui.ShowTriggerWait(prompt) != vnk::IDOK) {
                m_doc.m_link.WriteAbort(); // ends the instrument's wait
                return SeriesStep::Cancel;
            }
            return SeriesStep::Go;
        case 1:
            if (index > 0 && ui.ShowRunPrompt(prompt) != vnk::IDOK) return SeriesStep::Cancel;
            return SeriesStep::Go;
        default:
            prompt.interval = m_doc.m_nRepInterval;
            // An interval of 0 or less starts the next run without a prompt.
            if (index > 0 && m_doc.m_nRepInterval > 0 && ui.ShowIntervalPrompt(prompt) != vnk::IDOK)
                return SeriesStep::Cancel;
            return SeriesStep::Go;
        }
    }
};

} // namespace

void CRoDoc::OnRepetitiveRuns()
{
    // A series never starts inside another one (a menu click taken while it pumps), nor
    // while another window's run has the port.
    if (IsBusy() || m_bSeriesRunning || g_bSpecialViewMode) return;
    // The dialog edits this copy, so cancelling it leaves the document and the global settings
    // unchanged.
    SRepetitiveRunsValues v;
    v.m_nRepRuns = m_nRepRuns;
    v.m_nRepInterval = m_nRepInterval;
    v.m_nRepPromptMode = m_nRepPromptMode;
    v.m_bRepAverage = m_bRepAverage;
    v.m_bRepReport = m_bRepReport;
    v.m_nRepPeakShape = g_nRepPeakShape;
    v.m_nRepDataType = g_nRepDataType;
    v.m_strBaseFileName = m_strBaseFileName;
    v.m_strDataFolder = g_strDataFolder;
    if (CSeriesServices::Get().RunRepetitiveRunsDialog(v) != vnk::IDOK) return;
    m_nRepRuns = v.m_nRepRuns;
    m_nRepInterval = v.m_nRepInterval;
    m_nRepPromptMode = v.m_nRepPromptMode;
    m_bRepAverage = v.m_bRepAverage;
    m_bRepReport = v.m_bRepReport;
    g_nRepPeakShape = v.m_nRepPeakShape;
    g_nRepDataType = v.m_nRepDataType;
    m_strBaseFileName = v.m_strBaseFileName;
    g_strDataFolder = v.m_strDataFolder;
    // The dialog can be accepted without starting a series; the settings taken over above are kept
    // in that case too.
    if (!v.m_bRunNow) return;

    m_strBaseFileName = SeriesBaseName(m_strBaseFileName);
    // This copy holds the name for the whole series, so the confirmation, the runs and the report
    // all use the same one.
    const std::string base = m_strBaseFileName;
    std::vector<int> numbers;
    // Three runs give the numbers 1, 2 and 3. A run count below 1 leaves the list empty.
    for (int k = 1; k <= m_nRepRuns; ++k) numbers.push_back(k);
    std::vector<int> named = numbers;
    // For three runs the names checked are 0, 1, 2 and 3. The 0 goes into a separate list because
    // RunSeries must not take it for a run.
    named.insert(named.begin(), 0); // the mean's file counts whether or not it is made
    if (!ConfirmSeriesFiles(base, named)) return;

    // The flag is raised only after the last early return, so none of them has to lower it. While
    // it is set, another call to this method returns at its first check.
    m_bSeriesRunning = 1;
    CRepetitiveSteps steps(*this, base);
    // The result lists the runs that were saved, and that list decides below between writing the
    // report and giving the warning.
    const RunSeriesResult r = RunSeries(steps, numbers, base, m_bRepAverage != 0, g_nDataLength);
    steps.Finish(r);
    if (!base.empty() && m_bRepReport && r.saved.empty()) {
        // A report of no file would replace an older one with nothing.
        const std::string report = base + "Rep.txt";
        vnk::Prompt::MessageBox(
            "No run of this series was saved, so no report was written." +
                std::string(vnk::FileExists(report)
                                ? "\nThe older report " + report + " is kept as it was."
                                : ""),
            "Warning", vnk::MB_OK | vnk::MB_ICONWARNING);
    } else if (!base.empty() && m_bRepReport) {
        SRepReportSettings settings;
        settings.peakShape = g_nRepPeakShape;
        settings.dataType = g_nRepDataType;
        settings.cathodicPositive = g_bCathodicPositive;
        settings.currentPeakPolarity = m_anPeakSettings[1];
        std::copy(m_afPeakSettings, m_afPeakSettings + 3, settings.peakReals);
        settings.dataLength = g_nDataLength;
        // The report is given the list of saved runs rather than the planned numbers, so a run
        // that was not saved is not in the list.
        WriteRepReport(base, r.saved, settings);
    }
    m_nPlotType = 0;
    m_bSeriesRunning = 0;
    vnk::Prompt::Beep();
}
