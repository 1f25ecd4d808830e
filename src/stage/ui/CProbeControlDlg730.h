#pragma once
// SECM Probe Control: moves the stepper stage by typed distances and jog bars, homes and
// re-centres it, keeps four stored positions, moves and jogs the closed-loop piezo axes,
// calibrates them against the stage's boundary contacts, keeps their calibration in ".pz"
// files and scans their drive voltage. The stepper actions go through the stage driver and
// the piezo ones through the shared piezo calibration (one sender for every stage frame);
// positions land in the process-wide stage positions the runs and the status panel read.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/CStageSender.h"
#include "stage/ClosedLoopPiezo.h"

#include <cstdint>
#include <string>

// The panel's settings: the opener fills them from the shared settings and copies them back
// after OK only.
struct SProbeControlValues {
    double travel[3] = {}; // stepper travel X, Y, Z (um)
    float speed = 200;     // stepper speed (um/s)
    int32_t maxSpeed = 1;
    float topSpeed = 3200; // the motor type's top speed (um/s): the panel sets it
    int32_t resetAxis = 3; // 0 X, 1 Y, 2 Z, 3 All
    int32_t closedLoop = 0;
    float piezoTravel[3] = {};     // um
    float range[3] = {85, 85, 85}; // piezo full ranges X, Y, Z (um)
    double stored[4][3] = {};      // stored positions 1-4, X, Y, Z (um)
    int32_t stepperBar[3] = {};    // jog bar positions, 0..25000
    int32_t piezoBar[3] = {};
};

class CProbeControlDlg730 : public vnk::ui::CTableDialog {
public:
    explicit CProbeControlDlg730(SProbeControlValues& values, QWidget* parent = nullptr);

    bool OnOK() override;
    void OnCancel() override;

    // clang-format off
    enum : int {
        kReset = 1344, kStop = 1376,
        kMoveX = 1025, kMoveY = 1026, kMoveZ = 1027,
        kPiezoMoveX = 1028, kPiezoMoveY = 1029, kPiezoMoveZ = 1030,
        kZeroX = 1346, kZeroY = 1347, kZeroZ = 1008,
        kPiezoZeroX = 1011, kPiezoZeroY = 1013, kPiezoZeroZ = 1014,
        kTimeLeft = 278, kClosedLoop = 450,
        kCalibrateX = 1345, kCalibrateY = 1342, kCalibrateZ = 1343,
        kScanPiezo = 1458, kSaveToDisk = 381, kLoadFromDisk = 1546,
        kStepperBarX = 1000, kStepperBarY = 1001, kStepperBarZ = 1002,
        kPiezoBarX = 1012, kPiezoBarY = 1015, kPiezoBarZ = 1031,
    };
    // clang-format on
    static constexpr int kBarMax = 25000;
    // No stepper action runs and the opening has asked for any reset it needs.
    bool Idle() const { return !m_bResetPending && !m_driver.m_bBusy; }

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void UpdatePositionDisplay();
    void ShowBars();
    // The stepper axis 1..3 read; false without a link or with the motor not answering.
    bool ReadAxis(int axis);
    void OnMove(int axis);
    // Piezo axes 0 X, 1 Y, 2 Z (ProbeControlPiezo.cpp).
    void OnPiezoMove(int axis);
    void OnHScroll();
    // Calibration, files and the voltage scan (ProbeControlCalibration.cpp).
    void OnCalibrate(int axis);
    bool RunCalibration(int axis);
    bool Approach(int axis, float distance, float speed, uint32_t firstMs, int noContactError);
    bool SetDrive(int axis, float volts);
    void CloseCalibration(int axis);
    void OnScanPiezo();
    void OnReset();
    void OnSet(int slot);
    void OnGoto(int slot);
    // The closed-loop controller's presence check (once per opening).
    void CheckController();
    void MoveStepperTo(int axis, double um);
    bool AskReset(const char* text);
    void Show(int id, double value, const char* format = "%.3f");

    SProbeControlValues& m_v;
    CStageDriverDlg703 m_driver;
    CStageSender m_sender;
    int32_t m_bControllerPresent = 0;
    bool m_bResetPending = false;
    vnk::stage::CClosedLoopPiezo m_piezo;
    int32_t m_nLastStepperBar[3] = {}, m_nLastPiezoBar[3] = {};
    int32_t m_nLastJogDir[3] = {};
    uint32_t m_dwLastJogTick[3] = {};
};

// Control > SECM Probe: the panel over the shared scanning-probe settings.
void OpenProbeControlPanel(QWidget* parent);
