#pragma once
// Dialogs 378 "Calibration Curve" and 380 "Standard Addition": one table dialog for both,
// with "&Calculate", "&Plot", "&Read" and "&Save".
#include "analysis/StandardCurves.h"
#include "document/AnalysisServices.h"
#include "platform/ui/CTableDialog.h"

enum : int {
    IDC_ROWS_CONC = 1200, // 1200.. the standards' or additions' concentrations
    IDC_ROWS_UNKNOWN_CONC = 1206,
    IDC_ROWS_PEAK = 1210, // 1210.. their peak heights
    IDC_ROWS_UNKNOWN_PEAK = 1216,
    IDC_ROWS_SLOPE = 1220,
    IDC_ROWS_INTERCEPT = 1221,
    IDC_ROWS_CORRELATION = 1222,
    IDC_ROWS_HEADER = 1230,
    IDC_ROWS_NOTE = 1231,
    IDC_ROWS_XTITLE = 1232,
    IDC_ROWS_XUNIT = 1233,
    IDC_ROWS_YTITLE = 1234,
    IDC_ROWS_YUNIT = 1235,
    IDC_ROWS_CALCULATE = 1240,
    IDC_ROWS_PLOT = 1241,
    IDC_ROWS_READ = 1242,
    IDC_ROWS_SAVE = 1243,
};

class CStandardCurveDlg : public vnk::ui::CTableDialog {
public:
    CStandardCurveDlg(ERowsKind kind, QWidget* parent = nullptr);

    SRowsValues m_values;

    void OnCalculate();
    void OnPlot();
    void OnRead();
    void OnSave();
    // The dialog's own message box by code (3, 4, 5, 7, 8).
    void ShowError(int code);

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    // Collect and fit with the dialog's checks; false after its message.
    bool CollectAndFit();

    ERowsKind m_kind;
};

class CAnalysisDialogsUi : public CAnalysisDialogs {
public:
    int RunRows(ERowsKind kind, SRowsValues& v) override;
    int RunXyPlot(SXyPlotValues& v) override;
    // AnalysisDialogsUi.cpp
    int RunDataFileReport(SReportValues& v) override;
    int RunTimeDependence(STimeDependenceValues& v) override;
    int RunPeakParameters(SPeakParamValues& v) override;
    int RunSemilog(SSemilogValues& v) override;
    int RunPolarization(SPolarizationValues& v) override;
    int RunCorrosionRate(SCorrosionValues& v) override;
};

void InstallAnalysisDialogs();
