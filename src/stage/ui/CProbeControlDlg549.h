#pragma once
// SECM Probe Control for a stage of three positioners behind the instrument's relay (device
// 1 X, 2 Y, 3 Z, Z counted against the positioner's own sense): stepper and piezo position
// read-outs, typed moves and jog bars, reset and full retract, the motor length, the motor and
// piezo test panel, and the piezo stage's calibration against the boundary contacts, its
// ".pz" files and its voltage scan. Piezo moves use the drive path for the stepper model and
// the closed-loop controller for the piezo model with "Closed-loop Piezo" on.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageSender.h"
#include "stage/ClosedLoopPiezo.h"

#include <cstdint>

struct SProbeControl549Values {
    float travel[3] = {};    // stepper travel X, Y, Z (um)
    int32_t motorLength = 0; // 0 "25 mm", 1 "50 mm"
    int32_t resetAxis = 3;   // 0 X, 1 Y, 2 Z, 3 All
    int32_t closedLoop = 0;
    float piezoTravel[3] = {};  // um
    float range[3] = {};        // piezo full ranges (um)
    int32_t stepperBar[3] = {}; // jog bar positions, 0..25000
    int32_t piezoBar[3] = {};
};

class CProbeControlDlg549 : public vnk::ui::CTableDialog {
public:
    explicit CProbeControlDlg549(SProbeControl549Values& values, QWidget* parent = nullptr);

    // clang-format off
    enum : int {
        kLength25 = 201, kLength50 = 202, kRetract = 1348, kReset = 1344, kMotorTest = 1450,
        kMoveX = 1025, kPiezoMoveX = 1028, kClosedLoop = 450,
        kCalibrateX = 1345, kCalibrateY = 1342, kCalibrateZ = 1343,
        kScanPiezo = 1458, kSaveToDisk = 381, kLoadFromDisk = 1546,
        kStepperBarX = 1000, kPiezoBarX = 1012, kPiezoBarY = 1015, kPiezoBarZ = 1031,
    };
    // clang-format on
    static constexpr int kBarMax = 25000;

    // One positioner instruction through the relay; false without a link or a reply (its box
    // shown). Instructions that report a position leave it in m_fReported.
    bool SendZaberInstruction(int device, int instruction, float value);
    void OnMove(int axis);
    void OnPiezoMove(int axis);
    void OnReset();
    void OnRetract();
    void OnMotorTest();
    void SetMotorLength(int index);
    void UpdatePositionDisplay();

    SProbeControl549Values& m_v;
    int32_t m_nModel;
    float m_fMotorTravel = 28000;
    float m_afResetOffset[3] = {17000, 17000, 17000};
    int32_t m_bMotorReplied = 1;
    float m_fReported = 0;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    // The stepper position of an axis read into the shared position; false on a failure.
    bool ReadAxis(int axis);
    bool AskReset();
    // The piezo models: the drive path (commands 63-65), the closed-loop controller, or none.
    bool DrivePath() const;
    bool ClosedLoop() const;
    // The drive path: the axis's piezo to a position, drive word of (um / range x 9 + 0.5) V.
    bool DrivePiezoTo(int axis, float um);
    // The axis's drive at volts by the model's path; true for a model without one.
    bool SetDrive(int axis, float volts);
    void DrivePiezosToZero();
    // The jog bars (ProbeControl549Piezo.cpp).
    void ShowBars();
    void OnHScroll();
    void MovePiezoTo(int axis, float um);
    // Calibration, files and the voltage scan (ProbeControl549Piezo.cpp).
    void OnCalibrate(int axis);
    bool RunCalibration(int axis);
    // Command 79: the positioner stepped by step um until the boundary contact, at most 5000
    // steps; false after its box.
    bool Approach(int axis, float step);
    void CloseCalibration(int axis);

    CSerialLink m_link;
    CStageSender m_sender;
    vnk::stage::CClosedLoopPiezo m_piezo;
    int32_t m_nLastStepperBar[3] = {}, m_nLastPiezoBar[3] = {};
};

// The piezo drive word of a drive voltage (0..10 V).
int32_t PiezoDriveWord(double volts);
// Opens the panel with the opener's model and the shared settings; the travels and ranges go
// back after OK (service use: no menu command reaches it).
void OpenProbeControlPanel549(QWidget* parent, int32_t model);
