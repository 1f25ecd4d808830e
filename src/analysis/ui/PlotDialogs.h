#pragma once
// Dialogs of the derived plots: 160 "Peak Parameters Plot", 236 "Current-Potential Semilog
// Plot" and 360 "Polarization Resistance Plot".
#include "document/AnalysisServices.h"
#include "platform/ui/CTableDialog.h"

enum : int {
    IDC_PP_FIT = 1700,
    IDC_PP_FROM = 1701,
    IDC_PP_TO = 1702,
    IDC_PP_TYPE = 1703, // radios 1703..1707
    IDC_PP_TWO_ES = 1708,
    IDC_PP_SELECT = 1709,

    IDC_SL_FIT = 1720,
    IDC_SL_FROM = 1721,
    IDC_SL_TO = 1722,

    IDC_PR_E = 1730,
    IDC_PR_WINDOW = 1731,
};

class CIpV : public vnk::ui::CTableDialog {
public:
    explicit CIpV(QWidget* parent = nullptr);
    CAnalysisDialogs::SPeakParamValues m_values;
    // "Select &Files": the selection replaces the list; Cancel keeps it.
    void OnSelectFiles();

protected:
    void OnControlChanged(int id) override;
};

int RunSemilogDialog(CAnalysisDialogs::SSemilogValues& v);
int RunPolarizationDialog(CAnalysisDialogs::SPolarizationValues& v);
