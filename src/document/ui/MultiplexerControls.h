#pragma once
// What the two multiplexer dialogs share: the 64 channel boxes, the prompt before each run,
// the base file name with its Browse button, and the command sent at once over a dialog's
// own link with its error box.
#include "link/AuxCommand.h"
#include "platform/ui/DialogTable.h"

#include <string>

class CSerialLink;

enum : int {
    IDC_MUX_PROMPT_NONE = 201, // 202 Manual, 203 External Trigger
    IDC_MUX_BASE_FILE = 298,
    IDC_MUX_SET_CHANNEL = 1195, // "&Set" of the immediate channel (or group)
    IDC_MUX_BROWSE = 1230,
    IDC_MUX_RUN = 1310,
    IDC_MUX_CHANNEL = 1311,       // the immediate channel (or group)
    IDC_MUX_FIRST_CHANNEL = 1401, // channel c is IDC_MUX_FIRST_CHANNEL + c - 1
};

template <class V> void AddMuxChannelControls(vnk::ui::DialogTable<V>& t)
{
    using R = vnk::ui::Control<V>;
    for (int k = 0; k < 64; ++k)
        t.controls.push_back(R::Check(IDC_MUX_FIRST_CHANNEL + k, std::to_string(k + 1),
                                      vnk::ui::Elem(&V::m_anChannels, size_t(k)))
                                 .In("Channel Selection"));
    t.controls.push_back(R::Radio(IDC_MUX_PROMPT_NONE, "Prompt Before Each Run", &V::m_nPromptMode,
                                  {"None", "Manual", "External Trigger"}));
    t.controls.push_back(
        R::Text(IDC_MUX_BASE_FILE, "&Base Filename ...", &V::m_strBaseFileName, 128));
    t.controls.push_back(R::Button(IDC_MUX_BROWSE, "&Browse"));
}

// The error box of the multiplexer dialogs (beep, "Error", warning icon).
void ShowMuxError(const char* text);

// One handshake, the command and its reply byte; "Link Failed." when it is not answered,
// "No multiplexer found." when the reply is 0. The reply byte, or 0 when there is none.
int SendMuxCommand(CSerialLink& link, int32_t model, unsigned code, const AuxCommandWords& words,
                   int32_t& linked);
