#pragma once
// Zaber Motor Test Panel: one positioner instruction picked from a list, sent through the
// instrument's relay command, with the six bytes sent and the six-byte reply shown and a
// position reply decoded into microsteps and micrometres.
#include "platform/ui/CTableDialog.h"
#include "stage/CStageSender.h"

#include <cstdint>
#include <string>

struct SZaberTestValues {
    int32_t m_nDataUnit = 0; // 0 um, 1 bits/microstep
    double m_dData = 0;
    int32_t m_nCommandIndex = 4; // "21: Move Relative"
    int32_t m_nDevice = 1;       // 0 All, 1..3 Motor 1..3
};

class CZaberTestDlg : public vnk::ui::CTableDialog {
public:
    explicit CZaberTestDlg(QWidget* parent = nullptr);

    enum : int {
        kSend = 1001,
        kCommand = 441,
        kData = 353,
        kReplyCount = 1201,
        kReplyMicrons = 361
    };
    static const int kSentIds[6];
    static const int kReplyIds[6];

    void OnSendInstruction();

    SZaberTestValues m_v;
    int32_t m_nLinkModel;
    int32_t m_nInstruction = 0;
    uint8_t m_nReplyByte[6] = {};

protected:
    void OnControlChanged(int id) override;

private:
    CSerialLink m_link;
    CStageSender m_sender;
};

// The instruction number of list entry index, -1 outside the list.
int ZaberListInstruction(int index);
// Opens the panel (it has no menu command; service use).
void OpenZaberTestPanel(QWidget* parent);
