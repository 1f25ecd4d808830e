#pragma once
// SECM Probe Control (stepper stage): the window of the stage driver. Home and reset, the
// moving speed, four stored positions with Set and Goto, absolute and relative read-outs with
// Zero, relative moves and Stop; every action goes through the driver's own operations.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageDriverDlg703.h"

#include <cstdint>

struct SStageDriverPanelValues {
    int32_t resetAxis = 3; // 0 X, 1 Y, 2 Z, 3 All
    float speed = 200;     // um/s
    int32_t maxSpeed = 1;
    double travel[3] = {}; // um
};

class CStageDriverPanel703 : public vnk::ui::CTableDialog {
public:
    explicit CStageDriverPanel703(QWidget* parent = nullptr);

    enum : int {
        kReset = 1344,
        kStop = 1376,
        kMoveX = 1025,
        kZeroX = 1346,
        kZeroY = 1347,
        kZeroZ = 1008,
        kTimeLeft = 278
    };
    static const int kSetIds[4];
    static const int kGotoIds[4];

    bool OnOK() override;
    void OnCancel() override;

    SStageDriverPanelValues m_v;
    CStageDriverDlg703 m_driver;
    double m_adStoredX[4] = {}, m_adStoredY[4] = {}, m_adStoredZ[4] = {};

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    bool Busy();
    void TakeSettings();
    void UpdatePositionDisplay();
    bool ReadAxis(int axis);
    void OnMove(int axis);
    void OnReset();
    void OnSet(int slot);
    void OnGoto(int slot);
};

// Opens the window of the stage driver with the opener's model (service use: no menu
// command reaches it).
void OpenStageDriverPanel(QWidget* parent, int32_t model);
