#pragma once
// SECM Probe Control: moves the stepper stage by typed distances, homes and re-centres it,
// keeps four stored positions and shows the stepper and piezo positions. The stepper actions
// go through the stage driver (one sender for every stage frame); positions land in the
// process-wide stage positions the runs and the status panels read.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/CStageSender.h"

#include <cstdint>
#include <string>

// The panel's settings: the opener fills them from the shared settings and copies them back
// after OK only.
struct SProbeControlValues {
    double travel[3] = {};      // stepper travel X, Y, Z (um)
    float speed = 200;          // stepper speed (um/s)
    int32_t maxSpeed = 1;
    int32_t resetAxis = 3;      // 0 X, 1 Y, 2 Z, 3 All
    int32_t closedLoop = 0;
    float piezoTravel[3] = {};  // um
    float range[3] = {85, 85, 85}; // piezo full ranges X, Y, Z (um)
    double stored[4][3] = {};   // stored positions 1-4, X, Y, Z (um)
};

class CProbeControlDlg730 : public vnk::ui::CTableDialog {
public:
    explicit CProbeControlDlg730(SProbeControlValues& values, QWidget* parent = nullptr);

    bool OnOK() override;
    void OnCancel() override;

    enum : int {
        kReset = 1344, kStop = 1376,
        kMoveX = 1025, kMoveY = 1026, kMoveZ = 1027,
        kPiezoMoveX = 1028, kPiezoMoveY = 1029, kPiezoMoveZ = 1030,
        kZeroX = 1346, kZeroY = 1347, kZeroZ = 1008,
        kPiezoZeroX = 1011, kPiezoZeroY = 1013, kPiezoZeroZ = 1014,
        kTimeLeft = 278,
    };

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void UpdatePositionDisplay();
    // The stepper axis 1..3 read; false without a link or with the motor not answering.
    bool ReadAxis(int axis);
    void OnMove(int axis);
    void OnPiezoMove(int axis);
    void OnReset();
    void OnSet(int slot);
    void OnGoto(int slot);
    bool CheckStepperPositions();
    // The closed-loop controller's presence check (once per opening).
    void CheckController();
    void MoveStepperTo(int axis, double um);
    bool AskReset(const char* text);
    void Show(int id, double value, const char* format = "%.3f");

    SProbeControlValues& m_v;
    CStageDriverDlg703 m_driver;
    CStageSender m_sender;
    int32_t m_bControllerPresent = 0;
};

// Control > SECM Probe: the panel over the shared scanning-probe settings.
void OpenProbeControlPanel(QWidget* parent);
