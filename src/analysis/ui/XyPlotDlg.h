#pragma once
// Dialog 262 "X-Y Plot": the x-y table typed in its editor or read from an ".xy" file, the
// axis texts, and "&Plot".
#include "document/AnalysisServices.h"
#include "platform/ui/CTableDialog.h"

enum : int {
    IDC_XY_EDITOR = 1300,
    IDC_XY_LINEAR_FIT = 1301,
    IDC_XY_XTITLE = 1302,
    IDC_XY_XUNIT = 1303,
    IDC_XY_YTITLE = 1304,
    IDC_XY_YUNIT = 1305,
    IDC_XY_HEADER = 1306,
    IDC_XY_NOTE = 1307,
    IDC_XY_READ = 1310,
    IDC_XY_SAVE = 1311,
    IDC_XY_OVERLAY = 1312,
    IDC_XY_PARALLEL = 1313,
    IDC_XY_PLOT = 1314,
};

class CXYPlotDlg : public vnk::ui::CTableDialog {
public:
    explicit CXYPlotDlg(QWidget* parent = nullptr);

    CAnalysisDialogs::SXyPlotValues m_values;

    void OnPlot();
    // "&Overlay Plot" (1) and "P&arallel Plot" (2): the table with x-y files beside it.
    void OnFilePlot(int layout);
    void OnRead();
    void OnSave();
    // Box after a beep, "XY Plot Error": 2 no data, 3 no present data, 7 not an xy file, 8
    // the extension, 9 the bare name exists.
    void ShowError(int code);

protected:
    void OnControlChanged(int id) override;

private:
    // The editor text into the points; false after message 1 with the bad line.
    bool Parse();
    // Closes with the plot request for the layout (0 the table alone); message 3 without points.
    void Accept(int layout);
};
