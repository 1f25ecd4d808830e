#pragma once
// Probe Status: the one window, beside the plots, that shows five times a second where the
// piezo and stepper stages are and the last probe and substrate currents of a probe run, with
// a Zero button per axis that takes the present position as the axis's zero reference. It
// only reads and writes the process-wide stage values; it sends nothing to the instrument.
#include "platform/ui/CTableDialog.h"

class CProbeStatusDlg628 : public vnk::ui::CTableDialog {
public:
    CProbeStatusDlg628();

    bool OnOK() override;
    void OnCancel() override;
    // Formats every read-out from the present values.
    void UpdateDisplay();

    static constexpr int kTimerId = 2;
    static constexpr int kPeriodMs = 200;
    // clang-format off
    enum : int {
        kZeroStepperX = 1346, kZeroStepperY = 1347, kZeroStepperZ = 1008,
        kZeroPiezoX = 1011, kZeroPiezoY = 1013, kZeroPiezoZ = 1014,
        kProbeCurrent = 449, kSubstrateCurrent = 450,
    };
    // clang-format on

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;
    void OnTimer(int id) override;

private:
    // Closing the window ends the panel: it is destroyed, and whoever shows it sees it gone.
    void Close();
};
