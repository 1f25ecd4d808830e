#pragma once
// SECM Probe Control (stepper stage): the window of the stage driver. Home and reset, the
// moving speed, four stored positions with Set and Goto, absolute and relative read-outs with
// Zero, relative moves, jog bars and Stop; every action goes through the driver's own
// operations.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageDriverDlg703.h"

#include <cstdint>

struct SStageDriverPanelValues {
    int32_t resetAxis = 3; // 0 X, 1 Y, 2 Z, 3 All
    float speed = 200;     // um/s
    int32_t maxSpeed = 1;
    float topSpeed = 3200;  // the motor type's top speed (um/s): the panel sets it
    double travel[3] = {};  // um
    int32_t jogBar[3] = {}; // jog bar positions X, Y, Z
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
        kTimeLeft = 278,
        kJogBarX = 1000 // 1000, 1001, 1002: X, Y, Z
    };
    // The jog bars' range and their arrow step, a hundredth of it.
    static constexpr int kBarMin = 0, kBarMax = 25000, kBarLineDivisor = 100;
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
    // A jog bar settled at a new place: each axis whose bar moved goes to the place along
    // its travel that the bar shows, at full speed.
    void OnHScroll();
    void MoveStepperTo(int axis, double um);

    int32_t m_anLastJogBar[3] = {};
    uint32_t m_anLastJogTick[3] = {};
    int m_anLastJogDirection[3] = {};
};

// Opens the window of the stage driver with the opener's model (service use: no menu
// command reaches it).
void OpenStageDriverPanel(QWidget* parent, int32_t model);
