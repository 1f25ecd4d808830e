#pragma once
// DAC Calibration: the eight DAC outputs of the board are driven to +10 V, 0 V and -10 V, the
// technician types what a voltmeter reads, and the panel computes, checks and keeps a gain
// and an offset per DAC, saves the readings in the instrument and reads them back; the
// calibrated +9 V, 0 V and -9 V outputs check the result.
#include "platform/ui/CTableDialog.h"
#include "run/calibration/DacCalibration.h"

class CDacCalibrationDlg : public vnk::ui::CTableDialog {
public:
    explicit CDacCalibrationDlg(int32_t model, QWidget* parent = nullptr);

    // clang-format off
    enum : int {
        kPlus10 = 1590, kZero = 1592, kMinus10 = 1591, kCalibrate = 1589, kWrite = 1597, kRead = 380,
        kPlus9 = 1593, kZeroCalibrated = 1594, kMinus9 = 1595,
    };
    // clang-format on
    // The edit ids of DAC i in each column.
    static int Plus10Id(int i) { return i < 2 ? 1555 + i : 349 + i; }
    static int Minus10Id(int i) { return 1557 + i; }
    static int ZeroId(int i) { return 1565 + i; }
    static int GainId(int i) { return 1573 + i; }
    static int OffsetId(int i) { return 1581 + i; }

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void SetAll(double volts);
    void SetCalibrated(double target);
    // Checks the readings and computes and keeps the calibration; false when refused.
    bool Calibrate();
    void Write();
    void Read();
    void Keep();

    SDacCalibration m_values;
    CDacCalibrationLink m_link;
};
