#pragma once
// "Closed Loop Controller": the service panel of the scanning-probe stage's closed-loop piezo
// controller. The controller tracks X, Y and Z positions or stops tracking, its three drive
// outputs are set directly, its three position sensors read through its converter, whose
// data rate and gain are set with the high-voltage filter switch. Everything goes out as
// sub-commands of the controller command; the hardware test panel's "Closed Loop" opens it.
#include "link/CSerialLink.h"
#include "platform/ui/CTableDialog.h"
#include "stage/CStageSender.h"

#include <cstdint>

struct SClosedLoopValues {
    float m_fTrack[3] = {};
    float m_fDac[4] = {}; // U is checked but no command carries it
    float m_fAdc[3] = {};
    int32_t m_bHvFilter = 0;
    int32_t m_nDataRate = 5; // 1,000 Hz
    int32_t m_nGain = 4;     // 16
};

class CClosedLoopDlg : public vnk::ui::CTableDialog {
public:
    explicit CClosedLoopDlg(QWidget* parent = nullptr);

    enum : int { kTrack = 1375, kStop = 1376, kSetDacs = 462, kReadAdc = 460, kSetRateGain = 1379 };

    // The converter's data-rate register code of a list index, and the wait after a change.
    static int DataRateCode(int index);
    static uint32_t SettleMs(int index);

    void OnTrack();
    void OnStop();
    void OnSetDacs();
    void OnReadAdc();
    void OnSetRateGain();

    SClosedLoopValues m_v;
    int32_t m_nModel;
    int32_t m_bLinked = 0, m_bPresent = 0;
    float m_fFullScale = 2.0f;

protected:
    void OnControlChanged(int id) override;

private:
    // One sub-command of the controller command: (sub-command, parameter, word 1, 0, 0);
    // word 1 stays what it was unless given.
    void SendLoop(int sub, int param);
    void SendLoop(int sub, int param, int32_t word) { m_nWord1 = word, SendLoop(sub, param); }
    // The presence check, until the controller has answered once; true when it may act.
    bool CheckController();

    CSerialLink m_link;
    CStageSender m_sender;
    int32_t m_nWord1 = 0;
};

// Opens the panel modally with the opener's model code.
void OpenClosedLoopPanel(QWidget* parent, int32_t model);
