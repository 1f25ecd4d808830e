/*
 * Runs the data file report and time dependence dialogs and the window that shows a finished
 * report. The Save, Report, Plot and Combine handlers first bring the fields into m_values with
 * UpdateData(true), then call the routine that does the work, and show a message for a positive
 * code. Read goes the other way: it fills m_values from a file and refreshes the fields. Time
 * dependence ends with OK after both Report and Plot, and bPlot tells the caller which it was. Its
 * handlers share m_strDialogFolder, which Folder Browse can move.
 */
#include "analysis/ui/ReportDialogs.h"

#include "analysis/AnalysisText.h"
#include "analysis/ui/SettingsFileIo.h"
#include "datafile/DataFileDialogs.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace {

struct SReportText {
    std::string text;
};

const vnk::ui::DialogTable<SReportText>& ReportWindowTable()
{
    using R = vnk::ui::Control<SReportText>;
    static const vnk::ui::DialogTable<SReportText> t{
        384, "Analytical Report", {R::Lines(IDC_REPORT_TEXT, "", &SReportText::text)}, false};
    return t;
}

// One text shared by all report windows: the text of a new window replaces that of the last. Being
// static, it exists before the dialog's base class is given a reference to it.
SReportText& ReportModel()
{
    static SReportText m;
    return m;
}

using RV = SReportValues;
using RR = vnk::ui::Control<RV>;

vnk::ui::DialogTable<RV> MakeReportTable()
{
    vnk::ui::DialogTable<RV> t{379, "Data File Report", {}};
    // All four groups are built whatever nSpecies holds. Control ids are a base plus k, so each
    // base needs four free ids, and the limit of 4 on the species count has to change with this
    // loop.
    for (int k = 0; k < 4; ++k) {
        const std::string group = "Species " + std::to_string(k + 1);
        vnk::ui::Member<RV> name;
        // k is captured by value, since the table is kept after the loop has ended.
        name.getText = [k](const RV& v) { return v.species[k]; };
        name.setText = [k](RV& v, const std::string& s) { v.species[k] = s; };
        t.controls.push_back(RR::Text(IDC_REP_SPECIES + k, "Species:", name, 14).In(group));
        // windows holds a pair for each species, from at 2k and to at 2k + 1: species 3 (k = 2)
        // uses elements 4 and 5.
        t.controls.push_back(RR::Float(IDC_REP_EP_FROM + k, "Ep From (V):",
                                       vnk::ui::Elem(&RV::windows, size_t(2 * k)), -10, 10)
                                 .In(group));
        t.controls.push_back(RR::Float(IDC_REP_EP_TO + k, "Ep To (V):",
                                       vnk::ui::Elem(&RV::windows, size_t(2 * k + 1)), -10, 10)
                                 .In(group));
        t.controls.push_back(RR::Make(IDC_REP_SLOPE + k, vnk::ui::Kind::EditFloat,
                                      "Slope:", vnk::ui::Elem(&RV::slopes, size_t(k)))
                                 .In(group));
        t.controls.push_back(RR::Make(IDC_REP_INTERCEPT + k, vnk::ui::Kind::EditFloat,
                                      "Intercept:", vnk::ui::Elem(&RV::intercepts, size_t(k)))
                                 .In(group));
    }
    t.controls.push_back(RR::Int(IDC_REP_COUNT, "Number of Species:", &RV::nSpecies, 1, 4));
    t.controls.push_back(RR::Text(IDC_REP_NAME, "Report Filename:", &RV::reportName));
    t.controls.push_back(RR::Text(IDC_REP_UNIT, "Concentration Uni&t:", &RV::unit));
    t.controls.push_back(RR::List(IDC_REP_SHAPE, "Peak Shape:", &RV::peakShape,
                                  {"Gaussian", "Diffusive", "Sigmoidal"}));
    t.controls.push_back(RR::List(IDC_REP_DATA_TYPE, "Data Type:", &RV::dataType,
                                  {"Original", "Semi-derivative", "Derivative"}));
    t.controls.push_back(RR::Text(IDC_REP_HEADER, "&Header:", &RV::header, 255));
    t.controls.push_back(RR::Text(IDC_REP_NOTE, "&Note:", &RV::note, 255));
    t.controls.push_back(
        RR::Radio(IDC_REP_CONC, "Report Data Type", &RV::reportType, {"Conc.", "Current"}));
    t.controls.push_back(RR::Button(IDC_REP_READ, "&Read"));
    t.controls.push_back(RR::Button(IDC_REP_SAVE, "&Save"));
    t.controls.push_back(RR::Button(IDC_REP_REPORT, "R&eport"));
    return t;
}

using TV = CAnalysisDialogs::STimeDependenceValues;
using TR = vnk::ui::Control<TV>;

vnk::ui::DialogTable<TV> MakeTimeTable()
{
    vnk::ui::DialogTable<TV> t{382, "Time Dependence", {}};
    auto& c = t.controls;
    c.push_back(TR::List(IDC_TD_DATA_TYPE, "Data Type:", &TV::dataType,
                         {"Original", "Semi-derivative", "derivative"}));
    c.push_back(TR::List(IDC_TD_SHAPE, "Peak Shape:", &TV::peakShape,
                         {"Gaussian", "Diffusive", "Sigmoidal"}));
    c.push_back(TR::Float(IDC_TD_EP_FROM, "Ep From (V):", &TV::epFrom, -10, 10));
    c.push_back(TR::Float(IDC_TD_EP_TO, "Ep To  (V):", &TV::epTo, -10, 10));
    c.push_back(TR::Text(IDC_TD_HEADER, "&Header:", &TV::header, 255));
    c.push_back(TR::Make(IDC_TD_INTERCEPT, vnk::ui::Kind::EditFloat, "Intercept:", &TV::intercept));
    c.push_back(TR::Text(IDC_TD_NOTE, "&Note:", &TV::note, 255));
    c.push_back(TR::Make(IDC_TD_SLOPE, vnk::ui::Kind::EditFloat, "Slope:", &TV::slope));
    c.push_back(TR::Text(IDC_TD_YTITLE, "Y Axis Title:", &TV::yTitle));
    c.push_back(TR::Text(IDC_TD_YUNIT, "Y Axis Uni&t:", &TV::yUnit));
    c.push_back(TR::Text(IDC_TD_NAME, "Report Name:", &TV::reportName));
    c.push_back(TR::Radio(IDC_TD_CONC, "Report Data Type", &TV::reportType, {"Conc.", "Current"}));
    c.push_back(TR::Text(IDC_TD_BASE, "Folder and Base Filename: ", &TV::baseName));
    c.push_back(TR::Int(IDC_TD_FILES, "Number of Files:", &TV::nFiles, kCombineLeastFiles, 8192));
    c.push_back(
        TR::Check(IDC_TD_ONE_POINT, "Combine to One Point per File", &TV::bOnePointPerFile));
    c.push_back(TR::Button(IDC_TD_READ, "&Read"));
    c.push_back(TR::Button(IDC_TD_SAVE, "&Save"));
    c.push_back(TR::Button(IDC_TD_REPORT, "R&eport"));
    c.push_back(TR::Button(IDC_TD_PLOT, "Plot"));
    c.push_back(TR::Button(IDC_TD_COMBINE, "Combine"));
    c.push_back(TR::Button(IDC_TD_BROWSE, "Folder Browse"));
    return t;
}

const vnk::ui::DialogTable<RV>& ReportTable()
{
    // Built at the first call; later dialogs share the table, each with its own m_values.
    static const auto t = MakeReportTable();
    return t;
}

const vnk::ui::DialogTable<TV>& TimeTable()
{
    static const auto t = MakeTimeTable();
    return t;
}

void Warn(const char* text, const char* title)
{
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, title);
}

} // namespace

CAnalyticalReportDlg::CAnalyticalReportDlg(const std::string& report, QWidget* parent)
    : CTableDialog(ReportWindowTable(), ReportModel(), parent)
{
    m_strText = analysis::WithCrLf(report);
    // The base class is already bound to ReportModel(), so setting the text here, before DoModal,
    // is enough for the window to show it.
    ReportModel().text = m_strText;
}

void CAnalyticalReportDlg::OnInitDialog()
{
    // qobject_cast gives null for a missing item or another widget type, and the settings are then
    // skipped.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(Item(IDC_REPORT_TEXT))) {
        edit->setReadOnly(true);
        // Without wrapping, a report line stays on one row, however narrow the window is.
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
}

void ShowAnalyticalReport(const std::string& report)
{
    CAnalyticalReportDlg dlg(report, QApplication::activeWindow());
    dlg.DoModal();
}

// ---- Data File Report ----

CDataFileReportDlg::CDataFileReportDlg(QWidget* parent)
    : CTableDialog(ReportTable(), m_values, parent)
{
}

void CDataFileReportDlg::OnControlChanged(int id)
{
    if (id == IDC_REP_READ) OnRead();
    else if (id == IDC_REP_SAVE) OnSave();
    else if (id == IDC_REP_REPORT) OnReport();
}

void CDataFileReportDlg::ShowError(int code)
{
    const char* text = code == 1   ? "Slope can not be zero or negative."
                       : code == 2 ? "Ep From and Ep To can not be the same."
                       : code == 3 ? "No data file selected."
                       : code == 7 ? "Not a report file."
                                   : "File must have a .rep extension.";
    Warn(text, "Data File Report Error");
}

void CDataFileReportDlg::OnRead()
{
    // Decodes straight into m_values, and the fields are refreshed only if the read succeeds.
    // Typed values are not collected first, since the file is there to replace them.
    const auto decode = [this](const std::vector<uint8_t>& b) {
        return DecodeReportFile(b, m_values);
    };
    if (analysis_ui::ReadSettingsFile("rep", g_strDataFolder, decode,
                                      [this](int code) { ShowError(code); }))
        UpdateData(false);
}

void CDataFileReportDlg::OnSave()
{
    // The fields are collected first, as the file is encoded from m_values.
    if (!UpdateData(true)) return;
    analysis_ui::SaveSettingsFile("rep", g_strDataFolder, EncodeReportFile(m_values),
                                  [this](int code) { ShowError(code); });
}

void CDataFileReportDlg::OnReport()
{
    if (!UpdateData(true)) return;
    // ShowAnalyticalReport is passed as the callback that takes the report text. Code 0 closes the
    // dialog as OK does, a positive code is shown, and a negative one leaves the dialog open
    // without a message.
    const int code = RunDataFileReport(m_values, g_nDataLength, ShowAnalyticalReport);
    if (code > 0) ShowError(code);
    if (code == 0) OnOK();
}

// ---- Time Dependence ----

CTimeDependenceDlg::CTimeDependenceDlg(QWidget* parent)
    : CTableDialog(TimeTable(), m_values, parent)
{
}

void CTimeDependenceDlg::OnControlChanged(int id)
{
    switch (id) {
    case IDC_TD_READ: OnRead(); break;
    case IDC_TD_SAVE: OnSave(); break;
    case IDC_TD_REPORT: OnReport(); break;
    case IDC_TD_PLOT: OnPlot(); break;
    case IDC_TD_COMBINE: OnCombine(); break;
    case IDC_TD_BROWSE: OnFolderBrowse(); break;
    default: break;
    }
}

void CTimeDependenceDlg::ShowError(int code)
{
    // A code that has no case below shows the box with an empty text.
    const char* text = "";
    switch (code) {
    case 1: text = "Slope can not be zero or negative."; break;
    case 2: text = "Ep From and Ep To can not be the same."; break;
    case 3: text = "No data file selected."; break;
    case 4: text = "Exceeds maximum allow points."; break;
    case 5: text = "No proper data files are found."; break;
    case 7: text = "Not a time dependence file."; break;
    case 8: text = "File must have a .td extension."; break;
    default: break;
    }
    Warn(text, "Time Dependence Error");
}

void CTimeDependenceDlg::OnRead()
{
    const auto decode = [this](const std::vector<uint8_t>& b) {
        STimeValues& v = m_values;
        return DecodeTimeFile(b, v);
    };
    if (analysis_ui::ReadSettingsFile("td", m_strDialogFolder, decode,
                                      [this](int code) { ShowError(code); }))
        UpdateData(false);
}

void CTimeDependenceDlg::OnSave()
{
    if (!UpdateData(true)) return;
    analysis_ui::SaveSettingsFile("td", m_strDialogFolder, EncodeTimeFile(m_values),
                                  [this](int code) { ShowError(code); });
}

// The common first step of Report and Plot. It shows its own error, so the callers just return on
// false.
bool CTimeDependenceDlg::Collect()
{
    if (!UpdateData(true)) return false;
    if (const int code = CheckTimeValues(m_values)) {
        ShowError(code);
        return false;
    }
    return true;
}

void CTimeDependenceDlg::OnReport()
{
    // ConfirmReportName runs only after the values have passed, and its false ends the report
    // before a series is collected.
    if (!Collect() || !ConfirmReportName(m_values.reportName)) return;
    const int code = CollectTimeSeries(m_values, m_strDialogFolder, g_nDataLength, m_values.points);
    if (code) {
        if (code > 0) ShowError(code);
        return;
    }
    const std::string text = TimeReportText(m_values.points, m_values);
    int error = 0;
    // The file is written before the report is shown. If that fails, the error is shown, no report
    // window opens and the dialog stays as it is.
    if (!analysis::WriteTextFile(ReportTextPath(m_values.reportName), text, &error)) {
        vnk::ShowCannotWrite(error);
        return;
    }
    ShowAnalyticalReport(text);
    // Cleared explicitly, because the values may have come in with 1 from an earlier plot.
    m_values.bPlot = 0;
    OnOK();
}

void CTimeDependenceDlg::OnPlot()
{
    // Plot takes the same path as Report up to the points, but asks for no report name and writes
    // no text file.
    if (!Collect()) return;
    const int code = CollectTimeSeries(m_values, m_strDialogFolder, g_nDataLength, m_values.points);
    if (code) {
        if (code > 0) ShowError(code);
        return;
    }
    // A plot needs points, and no more than the present data can hold.
    if (m_values.points.empty()) {
        ShowError(5);
        return;
    }
    // g_nDataLength is raised to at least 1 before the cast, so 0 still allows one point and a
    // negative value cannot turn into a huge size_t.
    if (m_values.points.size() > size_t(std::max<int32_t>(g_nDataLength, 1))) {
        ShowError(4);
        return;
    }
    // Set before OnOK and taken back if OnOK refuses, so a later close is not mistaken for a plot.
    m_values.bPlot = 1;
    if (!OnOK()) m_values.bPlot = 0;
}

void CTimeDependenceDlg::OnCombine()
{
    if (!UpdateData(true)) return;
    int error = 0;
    // Codes 10 and 11 are handled here: 10 has its own box title, and 11 goes with the number left
    // in error. Other positive codes use ShowError; 0 and negative ones show nothing. The dialog
    // stays open in each case.
    const int code = CombineFiles(m_values, g_nDataLength, &error);
    if (code == 10) Warn("No file base name is given.", "Error!");
    else if (code == 11) vnk::ShowCannotWrite(error);
    else if (code > 0) ShowError(code);
}

void CTimeDependenceDlg::OnFolderBrowse()
{
    // Typed values are taken in first; otherwise the UpdateData(false) at the end would overwrite
    // them with the old ones.
    if (!UpdateData(true)) return;
    SFileDialogRequest req;
    req.bSave = true;
    req.filter = "Data Files (*.bin) |*.bin||";
    req.initialFolder = m_strDialogFolder;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    const std::string path = res.paths.front();
    const size_t dot = path.find('.');
    m_values.baseName = dot == std::string::npos ? path : path.substr(0, dot);
    // Either slash counts. A base name "D:/runs/cv" makes "D:/runs" the folder for the next
    // Browse, Report or Plot; a name without a slash keeps the old folder.
    const size_t slash = m_values.baseName.find_last_of("\\/");
    if (slash != std::string::npos) m_strDialogFolder = m_values.baseName.substr(0, slash);
    UpdateData(false);
}
