/*
 * Runs the Cell Control dialog of panel 131 from a fixed control table, with the commands going
 * through a CInstrumentCommand created for each action. OnControlChanged dispatches the buttons;
 * their handlers first exchange the controls into the caller's values, then send, test the link
 * and show a countdown prompt. The stir level and capacitor state are written by OnControlChanged
 * itself as the radios change. m_bBusy makes it ignore control events while a prompt is up.
 */
#include "hardware/CCellControlDlg131.h"

#include "hardware/CellPrompts.h"
#include "hardware/DialogRows.h"
#include "link/CInstrumentCommand.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogWidgets.h"

#include <QCheckBox>

#include <algorithm>
#include <initializer_list>

namespace {

using M = SCellControlValues;
using R = vnk::ui::Control<M>;

using hwdlg::FirstMeansOne;

// Built on first use and shared by all dialogs of this class. The rows bind a control id to a
// field, except the buttons, whose ids OnControlChanged handles.
const vnk::ui::DialogTable<M>& CellControlTable()
{
    // clang-format off
    static const vnk::ui::DialogTable<M> table{131, "Cell Control", {
        R::Check(322, "Purge Bet&ween Run", &M::purgeBetweenRuns),
        R::Check(CCellControlDlg131::kStabCapAuto, "&Automatic Setting", &M::stabCapAuto).In("Stabilizing Capacitor"),
        R::Check(329, "Stir &Between Run", &M::stirBetweenRuns),
        R::Int(351, "&Time (sec)", &M::cellOnTime, 0, 32767).Unit("s").In("Immediate Cell On"),
        R::Int(335, "Number of D&rops", &M::collectDrops, 1, 1000).In("Mercury Drop Collection"),
        R::Int(334, "SMDE &Drops Before Run", &M::dropsBeforeRun, 0, 20).In("Mercury Drop Collection"),
        R::Int(324, "Purge Ti&me (sec)", &M::purgeTime, 0, 32767).Unit("s").In("Immediate Purge"),
        R::Int(327, "Stir T&ime (sec)", &M::stirTime, 0, 32767).Unit("s").In("Immediate Stir"),
        R::Float(278, "Time Inter&val (sec)", &M::dropInterval, 0.5, 10).Unit("s").In("Mercury Drop Collection"),
        R::Float(326, "&Potential (V)", &M::cellOnE, -10, 10).Unit("V").In("Immediate Cell On"),
        R::Check(1000, "4 Electrodes", &M::fourElectrodes),
        R::Check(333, "Cell On Between Runs", &M::cellOnBetweenRuns),
        R::Check(1178, "Return to Init E after Run", &M::returnToInitE),
        R::Check(1205, "Stir and Purge Simultaneously", &M::stirPurgeTogether),
        R::Check(1263, "Test with Internal Dummy Cell", &M::internalDummyCell),
        R::Radio(CCellControlDlg131::kStirLevel, "", FirstMeansOne(&M::stirActiveHigh), {"Active &High", "Active &Low"})
            .In("Control Level of Stir Line"),
        R::Radio(CCellControlDlg131::kStabCap, "", FirstMeansOne(&M::stabCapOn), {"O&n", "O&ff"})
            .In("Stabilizing Capacitor"),
        R::Button(CCellControlDlg131::kStir, "&Stir").In("Immediate Stir"),
        R::Button(CCellControlDlg131::kPurge, "P&urge").In("Immediate Purge"),
        R::Button(CCellControlDlg131::kCellOn, "&Cell On").In("Immediate Cell On"),
        R::Button(CCellControlDlg131::kCollect, "C&ollect").In("Mercury Drop Collection"),
    }};
    // clang-format on
    return table;
}

bool OneOf(int t, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), t) != set.end(); }

} // namespace

CCellControlDlg131::CCellControlDlg131(SCellControlValues& values, QWidget* parent)
    : CTableDialog(CellControlTable(), values, parent), m_v(values)
{
}

// Technique 23 is in this set but not in set B, so in automatic mode "O&n" gives on and "O&ff"
// gives off. Technique 12 is in both and ends on either way; one in neither set ends off either
// way.
bool CCellControlDlg131::InCapacitorSetA(int t) { return OneOf(t, {12, 13, 15, 16, 21, 23, 24, 32, 34, 39}); }
bool CCellControlDlg131::InCapacitorSetB(int t) { return OneOf(t, {12, 13, 15, 16, 21, 32}); }

void CCellControlDlg131::OnControlChanged(int id)
{
    if (m_bBusy) return;
    // clang-format off
    switch (id) {
    case kStir: OnStir(); break;
    case kPurge: OnPurge(); break;
    case kCellOn: OnCellOn(); break;
    case kCollect: OnCollect(); break;
    // Index 0 is "Active &High", so it is stored as 1 and the other button as 0.
    case kStirLevel: m_v.stirActiveHigh = ItemValue(kStirLevel) == 0 ? 1 : 0; break;
    case kStabCap: {
        const bool on = ItemValue(kStabCap) == 0;
        m_v.stabCapOn = on ? 1 : 0;
        // With automatic on, the click only chooses which set to ask, so the outcome can be the
        // opposite of the button clicked.
        if (m_v.stabCapAuto) m_v.stabCapOn = (on ? InCapacitorSetA(m_v.technique) : InCapacitorSetB(m_v.technique)) ? 1 : 0;
        ShowCapacitor();
        break;
    }
    case kStabCapAuto:
        m_v.stabCapAuto = ItemValue(kStabCapAuto);
        // Turning automatic off leaves the capacitor state as it is.
        if (m_v.stabCapAuto) {
            m_v.stabCapOn = InCapacitorSetB(m_v.technique) ? 1 : 0;
            ShowCapacitor();
        }
        break;
    default: break;
    }
    // clang-format on
}

// Brings the radio pair back to the stored state, with 1 shown as index 0, the "O&n" button.
void CCellControlDlg131::ShowCapacitor()
{
    if (auto* group = findChild<vnk::ui::CRadioGroup*>(QStringLiteral("grp_%1").arg(kStabCap)))
        group->SetCheckedIndex(m_v.stabCapOn ? 0 : 1);
}

void CCellControlDlg131::LinkFailed()
{
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox("Link Failed.", "Error", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
    activateWindow();
}

void CCellControlDlg131::OnCellOn()
{
    // A failed exchange or a time of zero ends here, before any command is sent.
    if (!UpdateData(true) || m_v.cellOnTime == 0) return;
    CCellOnPromptDlg prompt(this);
    prompt.m_nTime = prompt.m_nRemaining = m_v.cellOnTime;
    CInstrumentCommand command;
    command.m_nModel = m_v.model;
    command.m_fCellOnE = m_v.cellOnE;
    command.CellOnAtPotential();
    if (!command.m_bLinked) {
        LinkFailed();
        return;
    }
    m_bBusy = true;
    prompt.DoModal();
    // The result of DoModal is not looked at: the cell goes off however the prompt was closed.
    command.CellOffAndZero();
    m_bBusy = false;
}

void CCellControlDlg131::StirOrPurge(bool stir)
{
    if (!UpdateData(true)) return;
    const int32_t seconds = stir ? m_v.stirTime : m_v.purgeTime;
    if (seconds == 0) return;
    CStirPromptDlg stirPrompt(this);
    CPurgePromptDlg purgePrompt(this);
    // The cast gives the conditional a common type, since the two prompt classes meet only in
    // their base CTimedPromptDlg.
    CTimedPromptDlg& prompt = stir ? static_cast<CTimedPromptDlg&>(stirPrompt) : purgePrompt;
    prompt.m_nTime = prompt.m_nRemaining = seconds;
    CInstrumentCommand command;
    command.m_nModel = m_v.model;
    command.m_bStirActiveHigh = m_v.stirActiveHigh;
    const bool both = m_v.stirPurgeTogether != 0;
    // The flag names the line, true for stir and false for purge, so passing !stir reaches the
    // partner of the button clicked.
    auto on = [&](bool s) { s ? command.StirOn() : command.PurgeOn(); };
    auto off = [&](bool s) { s ? command.StirOff() : command.PurgeOff(); };
    on(stir);
    if (both) on(!stir);
    if (!command.m_bLinked) {
        LinkFailed();
        return;
    }
    m_bBusy = true;
    prompt.DoModal();
    off(stir);
    if (both) off(!stir);
    m_bBusy = false;
}

void CCellControlDlg131::OnStir() { StirOrPurge(true); }
void CCellControlDlg131::OnPurge() { StirOrPurge(false); }

// The prompt is told that one drop has already fallen: with collectDrops at 3, Knock makes the
// first and m_nRemaining starts at 2.
void CCellControlDlg131::OnCollect()
{
    if (!UpdateData(true)) return;
    CDropCollectionDlg prompt(this);
    prompt.m_nModel = m_v.model;
    prompt.m_nTotal = m_v.collectDrops;
    prompt.m_nRemaining = m_v.collectDrops - 1;
    prompt.m_fInterval = m_v.dropInterval;
    CInstrumentCommand command;
    command.m_nModel = m_v.model;
    command.Knock(); // the first drop
    if (m_v.collectDrops <= 1) return;
    if (!command.m_bLinked) {
        LinkFailed();
        return;
    }
    m_bBusy = true;
    prompt.DoModal();
    m_bBusy = false;
}
