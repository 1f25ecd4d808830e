#pragma once
// Dialog 387 "Corrosion Rate Calculation": the inputs, "&Calculate", "Fit", "&Default
// Setting" and the segment list over the working data, the results read-only.
#include "document/AnalysisServices.h"
#include "platform/ui/CTableDialog.h"

enum : int {
    IDC_CR_SEGMENT = 1800,
    IDC_CR_EQ = 1801,
    IDC_CR_RANGE = 1802,
    IDC_CR_CATH_START = 1803,
    IDC_CR_CATH_END = 1804,
    IDC_CR_AN_START = 1805,
    IDC_CR_AN_END = 1806,
    IDC_CR_AREA = 1807,
    IDC_CR_WEIGHT = 1808,
    IDC_CR_ELECTRONS = 1809,
    IDC_CR_DENSITY = 1810,
    IDC_CR_FIX_CATH = 1811,
    IDC_CR_FIX_AN = 1812,
    IDC_CR_RESULT = 1820, // 1820..1828: cathodic and anodic Tafel slopes, intercepts, Rp,
                          // corrosion current, the three rates
    IDC_CR_CALCULATE = 1830,
    IDC_CR_FIT = 1831,
    IDC_CR_DEFAULT = 1832,
};

struct SCorrosionModel {
    int32_t segment = 0;
    float eq = 0, range = 0.06f, cathStart = 0, cathEnd = 0, anStart = 0, anEnd = 0;
    float area = 1, weight = 0, electrons = 0, density = 0;
    int32_t fixCath = 0, fixAn = 0;
    std::string results[9];
};

class CCorrosionRateDlg : public vnk::ui::CTableDialog {
public:
    CCorrosionRateDlg(const CCorrosionRate& data, QWidget* parent = nullptr);
    SCorrosionModel m_model;
    SCorrosionResults m_results;

    void SetInputs(const SCorrosionInputs& in);
    SCorrosionInputs Inputs() const;
    bool Calculate();
    void OnFit();
    void SetDefaultRanges();
    bool OnOK() override;
    // Beep and box "Error": 1 to 5.
    void ShowError(int code);

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void ShowResults();
    // A box naming the branch or the zero-current potential a one-line result went without.
    void TellWhatIsMissing();
    const CCorrosionRate& m_data;
    std::string m_strToldNote; // the one-line note last said
};
