#pragma once
// Dialog 514 "Multiplexer": the 64 channel check boxes, the prompt before each run, the base
// file name with Browse, the immediate channel and the counter/reference mode. "Run
// Multiplexer" closes it like OK and asks for the runs over the checked channels.
#include "document/SeriesServices.h"
#include "platform/ui/CTableDialog.h"

#include <string>

class CMultiplexerDlg514 : public vnk::ui::CTableDialog {
public:
    explicit CMultiplexerDlg514(QWidget* parent = nullptr);

    SMultiplexerValues m_values;

    void OnBrowse();
    void TakeBrowsedPath(const std::string& path);
    void OnRunMultiplexer();

protected:
    void OnControlChanged(int id) override;
};

enum : int {
    IDC_MUX_PROMPT_NONE = 201, // 202 Manual, 203 External Trigger
    IDC_MUX_INDIVIDUAL = 204,  // 205 Common
    IDC_MUX_BASE_FILE = 298,
    IDC_MUX_BROWSE = 1230,
    IDC_MUX_RUN = 1310,
    IDC_MUX_CHANNEL = 1311,
    IDC_MUX_FIRST_CHANNEL = 1401, // channel c is IDC_MUX_FIRST_CHANNEL + c - 1
};
