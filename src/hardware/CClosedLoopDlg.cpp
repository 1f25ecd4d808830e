/*
 * Runs a service panel whose buttons turn the entered values into sub-commands of one serial
 * controller command. Handlers that use entries first copy the controls into m_v with UpdateData,
 * and every handler passes CheckController before it sends anything. SendLoop is the common way
 * out: it forwards the sub-command through m_sender and records in m_bLinked whether that send got
 * its handshake. Replies are read only after a linked send, and pauses separate successive
 * sub-commands.
 */
#include "hardware/CClosedLoopDlg.h"

#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "run/CHardwareTestDlg.h"
#include "stage/StageProtocol.h"

#include <string>

namespace {

using M = SClosedLoopValues;
using R = vnk::ui::Control<M>;
using vnk::ui::Elem;

constexpr uint32_t kPresenceMs = 1000;
constexpr uint32_t kSensorMs = 1000; // the three sensor bytes come at once
constexpr uint8_t kPresentAlso = 90; // a controller that echoes the command counts as present

vnk::ui::DialogTable<M> BuildTable()
{
    vnk::ui::DialogTable<M> t{588, "Closed Loop Controller", {}};
    auto add = [&t](R row) { t.controls.push_back(std::move(row)); };
    static const char* const kAxes[4] = {"X:", "Y:", "Z:", "U:"};
    static const int kTrackIds[3] = {349, 350, 353};
    static const int kAdcIds[3] = {387, 361, 366};
    for (int i = 0; i < 3; ++i)
        add(R::Float(kTrackIds[i], kAxes[i], Elem(&M::m_fTrack, i), 0, 100)
                .In("XYZ Position Track"));
    for (int i = 0; i < 4; ++i)
        add(R::Float(362 + i, kAxes[i], Elem(&M::m_fDac, i), 0, 10).In("DACs Direct Set"));
    for (int i = 0; i < 3; ++i) {
        vnk::ui::Member<M> shown = Elem(&M::m_fAdc, i);
        shown.set = nullptr; // read-only
        add(R::Float(kAdcIds[i], kAxes[i], shown, -1e9, 1e9).In("ADS1256 Reading"));
    }
    add(R::Check(1370, "HV Filter On", &M::m_bHvFilter));
    add(R::List(1377, "Data Rate (Hz):", &M::m_nDataRate,
                {"30,000", "15,000", "7,500", "3,750", "2,000", "1,000", "500", "100", "60", "50",
                 "30", "25", "15", "10", "5", "2.5"}));
    add(R::List(1378, "Gain:", &M::m_nGain, {"1", "2", "4", "8", "16", "32", "64", "64"}));
    add(R::Button(CClosedLoopDlg::kTrack, "Track").In("XYZ Position Track"));
    add(R::Button(CClosedLoopDlg::kStop, "Stop").In("XYZ Position Track"));
    add(R::Button(CClosedLoopDlg::kSetDacs, "Se&t").In("DACs Direct Set"));
    add(R::Button(CClosedLoopDlg::kReadAdc, "&Read").In("ADS1256 Reading"));
    add(R::Button(CClosedLoopDlg::kSetRateGain, "&Set"));
    return t;
}

const vnk::ui::DialogTable<M>& Table588()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every dialog opened later.
    static const vnk::ui::DialogTable<M> table = BuildTable();
    return table;
}

} // namespace

// m_sender is given m_link, so m_link must stay declared before it in the class: members are
// constructed in declaration order.
CClosedLoopDlg::CClosedLoopDlg(QWidget* parent)
    : CTableDialog(Table588(), m_v, parent), m_nModel(vnk::protocol::kModelStepperProbe),
      m_sender(m_link)
{
}

int CClosedLoopDlg::DataRateCode(int index)
{
    static const int kCodes[16] = {0xF0, 0xE0, 0xD0, 0xC0, 0xB0, 0xA1, 0x92, 0x82,
                                   0x72, 0x63, 0x53, 0x43, 0x33, 0x23, 0x13, 0x03};
    // An index outside the list falls back to entry 5, code 0xA1, which is the 1,000 Hz entry and
    // the default of m_nDataRate.
    return index >= 0 && index < 16 ? kCodes[index] : kCodes[5];
}

// Indexes 11 to 15 are the rates from 25 Hz down, where one conversion takes long enough to need a
// longer wait: at 5 Hz, index 14, a sample lasts 200 ms and the wait is 600 ms.
uint32_t CClosedLoopDlg::SettleMs(int index)
{
    switch (index) {
    case 11: return 120;
    case 12: return 180;
    case 13: return 300;
    case 14: return 600;
    case 15: return 1200;
    default: return 100;
    }
}

void CClosedLoopDlg::SendLoop(int sub, int param)
{
    // The model is handed to the link at each send because OpenClosedLoopPanel sets m_nModel only
    // after the constructor has run.
    m_link.m_nModel = m_nModel;
    m_sender.Send(m_nModel, vnk::stage::kCmdClosedLoop, {sub, param, m_nWord1, 0, 0});
    m_bLinked = m_sender.m_bLinked;
}

bool CClosedLoopDlg::CheckController()
{
    // The query is skipped once m_bPresent is set, so a controller that has answered is not asked
    // again while the panel is open.
    if (!m_bPresent) {
        SendLoop(vnk::stage::kSubPresence, 0);
        if (!m_bLinked) {
            CHardwareTestDlg::ShowError(1);
            return false;
        }
        const int b = m_link.ReadByteTimeout(kPresenceMs);
        m_bPresent = b == vnk::stage::kClosedLoopPresent || b == kPresentAlso;
        if (!m_bPresent) CHardwareTestDlg::ShowError(39);
        vnk::Sleep(100);
    }
    return m_bLinked && m_bPresent;
}

void CClosedLoopDlg::OnTrack()
{
    if (!UpdateData(true) || !CheckController()) return;
    for (int axis = 0; axis < 3; ++axis) {
        // Half of the entered value times 1000, with the fraction cut off: an entry of 50 is sent
        // as 25000, and the limits 0 and 100 give 0 and 50000. Adding the axis to kSubMoveX relies
        // on the X, Y and Z sub-commands being numbered in a row.
        SendLoop(vnk::stage::kSubMoveX + axis, 1, int32_t(double(m_v.m_fTrack[axis]) * 1000 / 2));
        vnk::Sleep(60);
    }
    // Sent last, so that all three targets have gone out before tracking starts.
    SendLoop(vnk::stage::kSubStartClosedLoop, 0);
}

void CClosedLoopDlg::OnStop()
{
    // The controls are not read here, so an entry that UpdateData would refuse cannot hold back a
    // stop.
    if (CheckController()) SendLoop(vnk::stage::kSubLoadScales, 0);
}

void CClosedLoopDlg::OnSetDacs()
{
    if (!UpdateData(true) || !CheckController()) return;
    for (int axis = 0; axis < 3; ++axis) {
        // Scales 0 to 10 onto the 16-bit range 0 to 65535, cutting off the fraction: 5 gives
        // 32767.
        SendLoop(vnk::stage::kSubDriveX + axis, 1, int32_t(double(m_v.m_fDac[axis]) * 65535 / 10));
        vnk::Sleep(100);
    }
}

void CClosedLoopDlg::OnReadAdc()
{
    if (!CheckController()) return;
    for (int axis = 0; axis < 3; ++axis) {
        SendLoop(vnk::stage::kSubReadAfterMoveX + axis, 0);
        // The three-byte count has its zero in the middle, at 8388608. With a full scale of 2, a
        // count of 12582912 becomes 1.0 and a count of 0 becomes -2.0.
        double r = 0;
        // A read whose handshake failed awaits nothing and keeps the last reading.
        if (m_bLinked && m_sender.ReadReply(3, kSensorMs, r))
            m_v.m_fAdc[axis] = float((r - 8388608) * m_fFullScale / 8388608);
        vnk::Sleep(100);
    }
    UpdateData(false);
}

void CClosedLoopDlg::OnSetRateGain()
{
    if (!UpdateData(true) || !CheckController()) return;
    // The rate goes first because both settling waits below are chosen from it. It is sent as a
    // register code, not as the list index.
    SendLoop(12, 1, DataRateCode(m_v.m_nDataRate));
    vnk::Sleep(SettleMs(m_v.m_nDataRate));
    // Here the list index itself is sent, so a gain of 16 goes out as 4. The wait for the selected
    // data rate is repeated after the change.
    SendLoop(13, 1, m_v.m_nGain);
    vnk::Sleep(100);
    vnk::Sleep(SettleMs(m_v.m_nDataRate));
    SendLoop(14, 1, m_v.m_bHvFilter);
    vnk::Sleep(100);
}

void CClosedLoopDlg::OnControlChanged(int id)
{
    switch (id) {
    case kTrack: OnTrack(); break;
    case kStop: OnStop(); break;
    case kSetDacs: OnSetDacs(); break;
    case kReadAdc: OnReadAdc(); break;
    case kSetRateGain: OnSetRateGain(); break;
    default: break;
    }
}

void OpenClosedLoopPanel(QWidget* parent, int32_t model)
{
    CClosedLoopDlg dlg(parent);
    // Must come before DoModal, since the first button press already sends with this model.
    dlg.m_nModel = model;
    dlg.DoModal();
}
