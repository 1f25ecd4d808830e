#pragma once
// Dialog 514 "Multiplexer": the 64 channel check boxes, the prompt before each run, the base
// file name with Browse, the immediate channel and the counter/reference wiring. "&Set" and
// "S&et" switch the multiplexer at once over the dialog's own link; "Run Multiplexer" sends the
// wiring, then closes it like OK and asks for the runs over the checked channels.
#include "document/SeriesServices.h"
#include "document/ui/MultiplexerControls.h"
#include "link/CSerialLink.h"
#include "platform/ui/CTableDialog.h"

#include <string>

class CMultiplexerDlg514 : public vnk::ui::CTableDialog {
public:
    explicit CMultiplexerDlg514(QWidget* parent = nullptr);

    SMultiplexerValues m_values;

    void OnBrowse();
    void TakeBrowsedPath(const std::string& path);
    void OnRunMultiplexer();
    void OnSetCounterRef(); // "S&et": command 108 with the wiring
    void OnSetChannel();    // "&Set": command 109 with the immediate channel's word

    CSerialLink m_link;
    int32_t m_bLinked = 0;
    int32_t m_nReply = 0;       // reply byte of the last command (0: no multiplexer)
    int32_t m_nChannelWord = 0; // word of the last channel command

protected:
    void OnControlChanged(int id) override;

private:
    void SendMuxCommand(unsigned code);
};

enum : int {
    IDC_MUX_INDIVIDUAL = 204, // 205 Common
    IDC_MUX_SET_WIRING = 1380,
};
