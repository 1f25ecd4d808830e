#pragma once
// Dialog 379 "Data File Report", dialog 382 "Time Dependence" and the report window 384
// "Analytical Report" both show their report in.
#include "document/AnalysisServices.h"
#include "platform/ui/CTableDialog.h"

enum : int {
    IDC_REP_SPECIES = 1500,   // 1500..1503 names
    IDC_REP_EP_FROM = 1504,   // 1504..1507
    IDC_REP_EP_TO = 1508,     // 1508..1511
    IDC_REP_SLOPE = 1512,     // 1512..1515
    IDC_REP_INTERCEPT = 1516, // 1516..1519
    IDC_REP_COUNT = 1520,
    IDC_REP_NAME = 1521,
    IDC_REP_UNIT = 1522,
    IDC_REP_SHAPE = 1523,
    IDC_REP_DATA_TYPE = 1524,
    IDC_REP_HEADER = 1525,
    IDC_REP_NOTE = 1526,
    IDC_REP_CONC = 1527, // radios 1527 "Conc.", 1528 "Current"
    IDC_REP_READ = 1530,
    IDC_REP_SAVE = 1531,
    IDC_REP_REPORT = 1532,

    IDC_TD_DATA_TYPE = 1600,
    IDC_TD_SHAPE = 1601,
    IDC_TD_EP_FROM = 1602,
    IDC_TD_EP_TO = 1603,
    IDC_TD_HEADER = 1604,
    IDC_TD_INTERCEPT = 1605,
    IDC_TD_NOTE = 1606,
    IDC_TD_SLOPE = 1607,
    IDC_TD_YTITLE = 1608,
    IDC_TD_YUNIT = 1609,
    IDC_TD_NAME = 1610,
    IDC_TD_CONC = 1611, // radios 1611 "Conc.", 1612 "Current"
    IDC_TD_BASE = 1613,
    IDC_TD_FILES = 1614,
    IDC_TD_ONE_POINT = 1615,
    IDC_TD_READ = 1620,
    IDC_TD_SAVE = 1621,
    IDC_TD_REPORT = 1622,
    IDC_TD_PLOT = 1623,
    IDC_TD_COMBINE = 1624,
    IDC_TD_BROWSE = 1625,

    IDC_REPORT_TEXT = 1650,
};

class CAnalyticalReportDlg : public vnk::ui::CTableDialog {
public:
    // The report text with its "\n" shown as line ends.
    CAnalyticalReportDlg(const std::string& report, QWidget* parent = nullptr);
    std::string m_strText;

protected:
    void OnInitDialog() override;
};

class CDataFileReportDlg : public vnk::ui::CTableDialog {
public:
    explicit CDataFileReportDlg(QWidget* parent = nullptr);
    SReportValues m_values;

    void OnRead();
    void OnSave();
    void OnReport();
    // Beep and box "Data File Report Error": 1, 2, 3, 7, 8.
    void ShowError(int code);

protected:
    void OnControlChanged(int id) override;
};

class CTimeDependenceDlg : public vnk::ui::CTableDialog {
public:
    explicit CTimeDependenceDlg(QWidget* parent = nullptr);
    CAnalysisDialogs::STimeDependenceValues m_values;

    void OnRead();
    void OnSave();
    void OnReport();
    void OnPlot();
    void OnCombine();
    void OnFolderBrowse();
    // Beep and box "Time Dependence Error": 1, 2, 3, 4, 5, 7, 8.
    void ShowError(int code);

protected:
    void OnControlChanged(int id) override;

private:
    // The exchange, the checks, the selection and the points; false when it ended.
    bool Collect();
    std::string m_strDialogFolder; // where the data-file dialogs start
};

// Shows a report text in the report window.
void ShowAnalyticalReport(const std::string& report);
