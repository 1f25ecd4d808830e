#pragma once
// "Filter Setting" with one cut-off choice, 1600 Hz or 16 Hz, for instruments with a single
// switchable filter. With "Automatic Setting" the technique picks the cut-off (slow sweeps
// and slow sampling the low one) and the buttons follow it. No command opens this form; an
// opener fills the inputs and reads the choice back after OK.
#include "platform/ui/CTableDialog.h"

#include <cstdint>

struct SFilter433Values {
    int32_t m_bAutomatic = 0;
    int32_t m_nCutoff = -1; // 0 "1600 Hz", 1 "16 Hz"; -1 none chosen yet
    int32_t m_nTechnique = 0;
    float m_fScanRate = 0.1f;         // V/s
    float m_fSampleInterval = 0.001f; // s
};

class CFilterSettingDlg433 : public vnk::ui::CTableDialog {
public:
    explicit CFilterSettingDlg433(SFilter433Values& values, QWidget* parent = nullptr);

    enum : int { kAutomatic = 450, kCutoff = 201 };

    // The cut-off the technique asks for: the sweeps (0, 1) at 0.1 V/s or slower and the
    // amperometric i-t (11) sampled every 10 ms or slower take 16 Hz.
    static int32_t AutomaticCutoff(const SFilter433Values& v);

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    SFilter433Values& m_v;
};
