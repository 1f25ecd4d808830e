#pragma once
// The stage driver: reads, moves, homes and resets the three stepper axes through the
// motor controller behind the link. The macro language's stage commands build one on their
// stack for each line, call one or two operations and drop it; what it learns goes into the
// process-wide stepper positions and zero references. It is the driver behind the stage
// driver panel, without that panel's window.
#include "link/CSerialLink.h"
#include "stage/CStageSender.h"
#include "stage/StageGlobals.h"

#include <cstdint>
#include <functional>

class CStageDriverDlg703 {
public:
    CStageDriverDlg703();

    // Command 134 for axis 1..3: the position into m_dPosition and the axis's stepper position.
    void ReadStepperPosition(int axis);
    // Command 133: moves the axis by distance um, waits for the end and stores the position.
    // True only when the move ran to its end and read the axis's new position back.
    bool MoveStepper(int axis, double distance);
    // Command 131: drives the axis toward its zero; with showInfo the outcome is reported.
    void HomeAxis(int axis, int showInfo);
    // Resets m_nResetAxis (0 X, 1 Y, 2 Z, 3 all): home, back out, take the position as zero.
    void ResetAxis();

    // What the stage panels do before they go to a stored position: the three axes read and
    // each found within -1000 um .. the travel limit. One outside asks whether to reset
    // (reset runs on OK); that, or a failed read, gives false.
    bool CheckStepperPositions(const std::function<void()>& reset);
    bool InsideTravel(double um) const { return um >= -1000 && um <= m_fTravelLimit; }
    // A stored position reached at full speed: when it lies higher than the probe (a smaller
    // Z) Z moves first, else X and Y go first and Z comes down last.
    void GotoPosition(double x, double y, double z);

    float m_fSpeed = 200; // um/s
    int32_t m_bMaxSpeed = 1;
    int32_t m_nResetAxis = 3;
    CSerialLink m_link;
    int32_t m_bLinked = 0;
    int32_t m_bMotorOk = 1;
    int32_t m_bBusy = 0;
    int32_t m_bStopRequest = 0;
    int32_t m_bCtlForward = 1, m_bCtlSingle = 1, m_bCtlBit2 = 1, m_bCtlBit3 = 1;
    int32_t m_bResetting = 0;
    int32_t m_bJogRepeat = 0;
    int32_t m_bQuiet = 0;
    int32_t m_nModel;
    int32_t m_nAxis = 0;
    float m_fTravelLimit = 50000;
    float m_fMaxSpeed = 3200;
    float m_afBackOut[3] = {25000, 25000, 25000};
    double m_dPosition = 0;
    int32_t m_nDistanceLow = 0, m_nDistanceHigh = 0;
    int32_t m_nSpeedLow = 0, m_nSpeedHigh = 0;
    int32_t m_nControlWord = 0;
    int32_t m_anReply[4] = {};
    // Waits dispatch window messages while set (a panel clears it while it must not be
    // re-entered, as during a piezo calibration).
    int32_t m_bPumpMessages = 1;
    // Told the seconds a move has left, about every 0.1 s of its wait, and 0 when it ends;
    // within a reset, the seconds the whole reset has left.
    std::function<void(double)> m_onTimeLeft;

private:
    // The speed a move of `distance` on the axis runs at.
    float MoveSpeed(int axis, double distance) const;
    // The seconds a homing of the axis takes from where it stands.
    double HomeSeconds(int axis) const;
    void SendCommand(unsigned code);
    int BuildControlWord() const;
    // The status byte of a move or home, polled until it comes, a stop arrives (-2) or the
    // wait passes its limit (-1).
    int WaitForStatus(uint32_t limitMs, double expectedS = -1);
    void ShowTimeLeft(double s);
    void StorePosition(int axis, double um);
    void PumpMessages();

    CStageSender m_sender;
    double m_dTimeAfterMove = 0; // seconds the action still has after the move under way
};
