/*
 * Runs one positioner instruction per press of the send button. The rows built here tie the list,
 * the radio groups and the data field to m_v, while the byte and reply fields are plain texts that
 * the send handler fills by id. Sending reads the controls into m_v, finds the instruction's entry
 * in kList, encodes it, relays it over the dialog's own link and shows as many sent and reply
 * bytes as that entry asks for. A refusal or failure ends the handler early with a box, leaving
 * the reply fields blank.
 */
#include "stage/ui/CZaberTestDlg.h"

#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/ui/CursorService.h"
#include "stage/PositionerRelay.h"

#include <QWidget>

#include <cstdio>
#include <iterator>

using namespace vnk::stage;

namespace {

using M = SZaberTestValues;
using R = vnk::ui::Control<M>;

// Both counts index six-element arrays, so neither may exceed 6.
struct Entry {
    const char* text;
    int number;
    int shown; // sent bytes shown
    int reply; // reply bytes shown; 0 none read
};
// The list control stores a row's index, not its instruction number, so a row inserted near the
// top shifts what the default index 4 selects.
const Entry kList[] = {
    {"0:   Reset", 0, 2, 0},
    {"1:   Home", 1, 2, 1},
    {"2:   Renumber", 2, 2, 1},
    {"20: Move Absolute", 20, 6, 6},
    {"21: Move Relative", 21, 6, 6},
    {"22: Constant Speed", 22, 6, 6},
    {"23: Stop", 23, 2, 6},
    {"36: Restore Factory Default", 36, 2, 6},
    {"40: Set Mode", 40, 6, 6},
    {"41: Set Max Step Time", 41, 3, 3},
    {"42: Set Min Step Time", 42, 3, 3},
    {"43: Set Acceleration Rate", 43, 3, 3},
    {"44: Set Max Extension Lim", 44, 0, 0},
    {"45: Set Position", 45, 6, 6},
    {"48: Set Alias", 48, 3, 3},
    {"50: Return Device ID", 50, 2, 6},
    {"51: Return Firmware Version", 51, 2, 6},
    {"52: Return Power Sup Volt", 52, 2, 6},
    {"53: Return Setting", 53, 3, 3},
    {"60: Return Position", 60, 2, 6},
};

// ShowRelayError indexes this without a range check, so codes must stay within 0 to 4 and a new
// text belongs at the end.
const char* const kErrors[] = {
    "",
    "Link failed.",
    "Not a valid Command.",
    "Change maximum extention limit is not allowed.",
    "Stepper motor does not respond.\nPlease check if the stepper motor is powered and connected properly",
};

constexpr uint32_t kReplyMs = 16000;

void ShowRelayError(int code)
{
    vnk::Prompt::BeepAndShow(kErrors[code], vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}

std::vector<std::string> ListTexts()
{
    std::vector<std::string> out;
    for (const Entry& e : kList) out.push_back(e.text);
    return out;
}

// Rows given nullptr have no member in SZaberTestValues behind them; their text comes only from
// SetItemText.
std::vector<R> Rows()
{
    std::vector<R> rows = {
        R::List(CZaberTestDlg::kCommand, "Command:", &M::m_nCommandIndex, ListTexts()),
        R::Radio(203, "", &M::m_nDevice, {"All", "Motor 1", "Motor 2", "Motor 3"}),
        R::Double(CZaberTestDlg::kData, "Data:", &M::m_dData, -1e12, 1e12),
        R::Radio(201, "", &M::m_nDataUnit, {"um", "bits/microstep"}),
        R::Button(CZaberTestDlg::kSend, "Send Instruction"),
    };
    for (int k = 0; k < 6; ++k)
        rows.push_back(
            R::Text(CZaberTestDlg::kSentIds[k], "", nullptr).In("Instruction Bytes Sent"));
    for (int k = 0; k < 6; ++k)
        rows.push_back(
            R::Text(CZaberTestDlg::kReplyIds[k], "", nullptr).In("Reply Bytes Received"));
    rows.push_back(R::Text(CZaberTestDlg::kReplyCount, "Reply data (bit / microsteps) :", nullptr));
    rows.push_back(R::Text(CZaberTestDlg::kReplyMicrons, "Reply data (um) :", nullptr));
    return rows;
}

const vnk::ui::DialogTable<M>& Table()
{
    // Built on the first call and kept until the program ends, so the returned reference outlives
    // every dialog.
    static const vnk::ui::DialogTable<M> table{540, "Zaber Motor Test Panel", Rows()};
    return table;
}

std::string Num(long long v) { return std::to_string(v); }

} // namespace

const int CZaberTestDlg::kSentIds[6] = {354, 355, 356, 357, 358, 359};
// The ids are not consecutive: 361 is left out because it is kReplyMicrons.
const int CZaberTestDlg::kReplyIds[6] = {360, 362, 363, 364, 365, 1200};

int ZaberListInstruction(int index)
{
    return index >= 0 && index < int(std::size(kList)) ? kList[index].number : -1;
}

// m_link is declared before m_sender in the class and so already exists when m_sender takes it;
// that declaration order must stay.
CZaberTestDlg::CZaberTestDlg(QWidget* parent)
    : CTableDialog(Table(), m_v, parent), m_nLinkModel(vnk::protocol::kModelClosedLoopProbe),
      m_sender(m_link)
{
}

void CZaberTestDlg::OnControlChanged(int id)
{
    if (id == kSend) OnSendInstruction();
}

void CZaberTestDlg::OnSendInstruction()
{
    if (!UpdateData(true)) return;
    const int index = m_v.m_nCommandIndex;
    if (index >= 0 && index < int(std::size(kList))) m_nInstruction = kList[index].number;
    // Cleared before any check can return, so bytes of an earlier instruction are not left beside
    // a refusal.
    for (int id : kSentIds) SetItemText(id, "");
    for (int id : kReplyIds) SetItemText(id, "");
    SetItemText(kReplyCount, "");
    SetItemText(kReplyMicrons, "");
    if (m_nInstruction == 44) {
        ShowRelayError(3);
        return;
    }
    const Entry* entry = nullptr;
    for (const Entry& e : kList)
        if (e.number == m_nInstruction) entry = &e;
    if (!entry || !IsRelayInstruction(m_nInstruction)) {
        ShowRelayError(2);
        return;
    }
    // Move Absolute and Set Position take the distance as positive, in the field too.
    if ((m_nInstruction == 20 || m_nInstruction == 45) && m_v.m_dData < 0) {
        m_v.m_dData = -m_v.m_dData;
        UpdateData(false);
    }
    const RelayInstruction ins =
        EncodeRelayInstruction(m_v.m_nDevice, m_nInstruction, m_v.m_dData, m_v.m_nDataUnit == 0);
    // Same order as kSentIds. Instruction 41 has a shown count of 3, so the device, 41 and data[0]
    // appear.
    const int sent[6] = {m_v.m_nDevice, m_nInstruction, ins.data[0],
                         ins.data[1],   ins.data[2],    ins.data[3]};
    for (int k = 0; k < entry->shown; ++k) SetItemText(kSentIds[k], Num(sent[k]));

    int replied;
    {
        // The inner block ends the wait cursor's scope before any error box opens.
        vnk::ScopedWaitCursor wait;
        replied = SendRelayInstruction(m_sender, m_nLinkModel, ins, kReplyMs, m_nReplyByte);
    }
    if (replied < 0) {
        ShowRelayError(1);
        return;
    }
    // Must come before the test for 0: Reset has a reply count of 0, so a missing answer is no
    // error for it.
    if (entry->reply == 0) return;
    if (replied == 0) {
        ShowRelayError(4);
        return;
    }
    for (int k = 0; k < entry->reply; ++k) SetItemText(kReplyIds[k], Num(m_nReplyByte[k]));
    if (ReplyCarriesPosition(m_nInstruction)) {
        const int32_t data = ReplyData(m_nReplyByte);
        char text[48];
        SetItemText(kReplyCount, Num(data));
        std::snprintf(text, sizeof text, "%.2f", data * kMicrostepUm);
        SetItemText(kReplyMicrons, text);
    }
}

void OpenZaberTestPanel(QWidget* parent)
{
    // The link and sender are members of this local dialog, so they last for the modal run and go
    // when it returns.
    CZaberTestDlg dlg(parent);
    dlg.DoModal();
}
