#include "document/ui/CRepetitiveRunsDlg.h"

#include "document/RunSeries.h"
#include "document/ui/SeriesBrowse.h"

#include <limits>

namespace {

using V = SRepetitiveRunsValues;
using R = vnk::ui::Control<V>;

const char* const kReportGroup = "Result Report File";

vnk::ui::DialogTable<V> RepetitiveTable()
{
    // clang-format off
    vnk::ui::DialogTable<V> t{172, "Repetitive Runs", {
        R::Int(IDC_REP_RUNS, "&Number of Runs", &V::m_nRepRuns, 1, 999999),
        R::Int(IDC_REP_INTERVAL, "&Time Interval Between Runs (sec)", &V::m_nRepInterval, 0,
               std::numeric_limits<int32_t>::max()),
        R::Radio(IDC_REP_PROMPT_NONE, "Prompt", &V::m_nRepPromptMode, {"None", "Manual", "External Trigger"}),
        R::Check(IDC_REP_AVERAGE, "&Data Averaging When Done", &V::m_bRepAverage),
        R::Check(IDC_REP_REPORT, "Enable", &V::m_bRepReport).In(kReportGroup),
        R::List(IDC_REP_PEAK_SHAPE, "Peak Shape:", &V::m_nRepPeakShape, {"Default", "Gaussian", "Diffusive", "Sigmoidal"})
            .In(kReportGroup),
        R::List(IDC_REP_DATA_TYPE, "Data Type:", &V::m_nRepDataType, {"Original", "Semi-derivative", "derivative"})
            .In(kReportGroup),
        R::Text(IDC_REP_BASE_FILE, "&Base Filename ...", &V::m_strBaseFileName),
        R::Button(IDC_REP_BROWSE, "&Browse"),
        R::Button(IDC_REP_RUN, "Repetitive Run"),
    }};
    // clang-format on
    return t;
}

const vnk::ui::DialogTable<V>& Table()
{
    static const auto table = RepetitiveTable();
    return table;
}

} // namespace

CRepetitiveRunsDlg::CRepetitiveRunsDlg(QWidget* parent) : CTableDialog(Table(), m_values, parent) {}

void CRepetitiveRunsDlg::OnControlChanged(int id)
{
    if (id == IDC_REP_BROWSE) OnBrowse();
    else if (id == IDC_REP_RUN) OnRepetitiveRun();
}

void CRepetitiveRunsDlg::OnBrowse()
{
    if (!UpdateData(true)) return;
    const std::string path = BrowseSeriesFile(this, m_values.m_strDataFolder);
    if (!path.empty()) TakeBrowsedPath(path);
}

void CRepetitiveRunsDlg::TakeBrowsedPath(const std::string& path)
{
    TakeSeriesPath(path, m_values.m_strBaseFileName, m_values.m_strDataFolder);
    UpdateData(false);
}

void CRepetitiveRunsDlg::OnRepetitiveRun()
{
    m_values.m_bRunNow = 1;
    if (!OnOK()) m_values.m_bRunNow = 0; // a bad value keeps the dialog open and the run off
}
