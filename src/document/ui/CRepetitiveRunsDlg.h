#pragma once
// Dialog 172 "Repetitive Runs": the number of runs, the interval and prompt before each run,
// averaging, the report's peak shape and data type, and the base file name with Browse.
// "Repetitive Run" closes it like OK and asks for the series to start.
#include "document/SeriesServices.h"
#include "platform/ui/CTableDialog.h"

#include <string>

class CRepetitiveRunsDlg : public vnk::ui::CTableDialog {
public:
    explicit CRepetitiveRunsDlg(QWidget* parent = nullptr);

    SRepetitiveRunsValues m_values;

    void OnBrowse();
    // Browse's use of a chosen path: the base name without the file's extension, the folder
    // as the data folder.
    void TakeBrowsedPath(const std::string& path);
    void OnRepetitiveRun();

protected:
    void OnControlChanged(int id) override;
};

enum : int {
    IDC_REP_PROMPT_NONE = 201, // 202 Manual, 203 External Trigger
    IDC_REP_REPORT = 289,
    IDC_REP_RUNS = 297,
    IDC_REP_BASE_FILE = 298,
    IDC_REP_INTERVAL = 299,
    IDC_REP_AVERAGE = 302,
    IDC_REP_PEAK_SHAPE = 1161,
    IDC_REP_DATA_TYPE = 1162,
    IDC_REP_BROWSE = 1230,
    IDC_REP_RUN = 1309,
};
