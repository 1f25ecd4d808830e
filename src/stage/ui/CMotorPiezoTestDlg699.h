#pragma once
// Motor and Piezo Test: drives one of the three positioners directly through the relay
// (reset, relative and absolute moves, its position) and sets the three piezo high voltages.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageSender.h"

#include <cstdint>

struct SMotorPiezoTestValues {
    float m_fAbsTarget = 15000;                                    // um
    float m_fRelDistance = 1000;                                   // um
    float m_fPiezoVoltX = 0, m_fPiezoVoltY = 0, m_fPiezoVoltZ = 0; // V
    int32_t m_nMotor = 0;                                          // device = index + 1
};

class CMotorPiezoTestDlg699 : public vnk::ui::CTableDialog {
public:
    explicit CMotorPiezoTestDlg699(QWidget* parent = nullptr);

    enum : int {
        kReset = 1344,
        kRelativeMove = 1451,
        kAbsoluteMove = 1452,
        kPosition = 1453,
        kSetPiezo = 1455
    };

    // Sends one positioner instruction and reads its reply (none for reset); the position of
    // a reply that carries one goes into m_fPosition.
    void SendInstruction(int device, int instruction, float value);
    void OnRelativeMove();
    void OnAbsoluteMove();
    void OnReset();
    void OnSetPiezo();

    SMotorPiezoTestValues m_v;
    int32_t m_nModel;
    int32_t m_bLinked = 0;
    int32_t m_bReplied = 0;
    int32_t m_nReplyTimeout = 0; // 0: 16 s, 1: 32 s
    float m_fPosition = 0;
    float m_fTravelLimit = 28000;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void ShowPosition();
    int Device() const { return m_v.m_nMotor + 1; }

    CSerialLink m_link;
    CStageSender m_sender;
};

// Opens the panel with the model an opener passes (service use: it has no menu command).
void OpenMotorPiezoTestPanel(QWidget* parent, int32_t model);
