#pragma once
// "Hardware Test": the service window of the hardware-test object. A technician sets each
// output, amplifier stage, filter and cell mode by hand, reads the converter inputs, trims the
// bias DACs against a meter, runs the CC test, the sine generator, the converter calibration,
// the self test and the channel-2 test, finds the model the instrument answers to, changes
// the port and opens the stepper-motor and closed-loop controller panels. Control > Hardware
// Test Panel... opens it through OpenHardwareTestPanel.
#include "platform/ui/CTableDialog.h"
#include "run/CHardwareTestDlg.h"

#include <cstdint>

class CHardwareTestPanel814 : public vnk::ui::CTableDialog {
public:
    explicit CHardwareTestPanel814(int32_t model, QWidget* parent = nullptr);

    // clang-format off
    enum : int {
        kSetDacs = 459, kSetPiezo = 462, kReadAdcs = 460, kSetFilters = 1319, kSetCellMode = 1315,
        kCellOn = 330, kCellOff = 331, kSetSens1 = 464, kSetSens2 = 465, kSetESens = 466,
        kReadDacOffset = 1674, kAdjustDacOffset = 1565, kReadDacFs = 1675, kAdjustDacFs = 1677,
        kCcTest = 1365, kStop = 1368, kSetSine = 1393, kSetComPort = 1598, kMonostable = 1682,
        kAdcOffset = 1371, kSelfTest = 463, kTestChannel2 = 1548, kFindModel = 1065, kClosedLoop = 1374,
        kMotor85V = 1334, kMotor56V = 1335, kModel = 476,
        kI1 = 449, kI2 = 450, kRef = 484, kExt = 1512, kRefReading = 1683,
    };
    // clang-format on

    bool OnOK() override;
    void OnCancel() override;

    CHardwareTestDlg m_test;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;
};

// Opens the panel modally with the opener's model code.
void OpenHardwareTestPanel(QWidget* parent, int32_t model);
