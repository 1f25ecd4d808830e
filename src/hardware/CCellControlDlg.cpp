/*
 * Builds a Cell Control dialog from one row of a panel table and carries out its immediate
 * actions. The constructor looks up the Panel by id, takes the control table made from it and
 * creates an encoder where the path calls for one. OnControlChanged routes the buttons and radio
 * pairs to their handlers; a timed action reads the controls into the caller's SCellControlValues,
 * switches on, checks the link, runs a countdown prompt and switches off again. m_bBusy makes
 * control events be ignored while a prompt is up, and Panel::path decides whether commands travel
 * through the shared command object or the encoder.
 */
#include "hardware/CCellControlDlg.h"

#include "hardware/CellPrompts.h"
#include "hardware/DialogRows.h"
#include "link/CCellPanelEncoder.h"
#include "link/CInstrumentCommand.h"
#include "link/CellGate.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogWidgets.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <vector>

namespace {

using M = SCellControlValues;
using R = vnk::ui::Control<M>;
using D = CCellControlDlg;

using hwdlg::FirstMeansOne;

// How a panel reaches the instrument.
enum class Path {
    Shared,    // every action through the shared command object
    OwnCellOn, // "&Cell On" through the panel's plain encoder, the rest shared
    Own,       // every action through the panel's ranged encoder
    None,      // the panel has no path: "&Cell On" is not available
};

// The stabilising capacitor in automatic mode: the techniques that keep it on after "O&n",
// and after "O&ff" or switching automatic on.
struct CapacitorRule {
    // Membership means on: a technique found in the list consulted gets the capacitor switched on,
    // any other gets it off. A technique in both lists ends with it on whichever button is
    // clicked.
    std::vector<int> on, off;
    bool exchangeFirst = false; // each handler first reads every control, with the checks
    bool applyAtOpen = false;   // automatic mode applies the rule when the panel opens
};

const std::vector<int> kCapOn131 = {TECH_BE,   TECH_HMV, TECH_CP,    TECH_PSA, TECH_CPCR,
                                    TECH_SECM, TECH_PAC, TECH_ISTEP, TECH_SPC, TECH_SISECM};
const std::vector<int> kCapOff131 = {TECH_BE, TECH_HMV, TECH_CP, TECH_PSA, TECH_CPCR, TECH_ISTEP};
const std::vector<int> kCapCrystal = {TECH_BE, TECH_HMV};
const std::vector<int> kCapOn578 = {TECH_BE,  TECH_HMV, TECH_CP,    TECH_PSA, TECH_CPCR,  TECH_SECM,
                                    TECH_PAC, TECH_PSC, TECH_ISTEP, TECH_SPC, TECH_SISECM};
const std::vector<int> kCapOff578 = {TECH_BE,   TECH_HMV,   TECH_CP,   TECH_PSA,
                                     TECH_CPCR, TECH_ISTEP, TECH_ICHRG};

enum class Extra { None, Crystal, Electrode2 };

} // namespace

// One row describes one instrument configuration, and both the table builder and the action
// handlers branch on it. A row with twoPotentials needs path OwnCellOn or Own, because its cell-on
// goes through CellOnOwn, which dereferences the encoder created only for those two paths.
struct CCellControlDlg::Panel {
    int id;
    bool cellOnOnly;    // only the between-runs checks and the immediate cell on
    // Used symmetrically: 3.276 allows -3.276 to 3.276 V.
    double eLimit;      // V, both cell-on potentials
    bool twoPotentials; // "E &1 (V)" and "E &2 (V)", each with its "On"
    bool capacitor;     // the stabilising-capacitor group
    bool fourElectrodes;
    Extra extra;
    CapacitorRule cap;
    Path path;
};

namespace {

// Row 131 must stay first because PanelOf falls back to the front row. The capacitor lists have to
// be defined above this vector, which copies them during static initialisation in order of
// definition.
const std::vector<D::Panel> kPanels = {
    {131, false, 10, false, true, true, Extra::None, {kCapOn131, kCapOff131}, Path::Shared},
    {503, true, 2, false, false, false, Extra::None, {}, Path::None},
    {432,
     false,
     10,
     false,
     true,
     true,
     Extra::Crystal,
     {kCapCrystal, kCapCrystal, false, true},
     Path::Shared},
    {431,
     false,
     10,
     false,
     true,
     true,
     Extra::Electrode2,
     {kCapCrystal, kCapCrystal, false, true},
     Path::Shared},
    {140, false, 2, false, false, false, Extra::None, {}, Path::Shared},
    {300, false, 3.276, true, false, false, Extra::None, {}, Path::OwnCellOn},
    {578,
     false,
     10,
     true,
     true,
     true,
     Extra::None,
     {kCapOn578, kCapOff578, true, false},
     Path::Own},
};

const char* const kCellOnGroup = "Immediate Cell On";
const char* const kDropGroup = "Mercury Drop Collection";

// Rows used by both layouts are made first and placed later. A cellOnOnly panel returns early with
// six controls; the others get optional rows between the fixed ones, so the order of the push_back
// and insert calls is the order of the controls in the table.
vnk::ui::DialogTable<M> BuildTable(const D::Panel& p)
{
    const R betweenRuns[] = {
        R::Check(333, "Cell On Between Runs", &M::cellOnBetweenRuns),
        R::Check(1178, "Return to Init E after Run", &M::returnToInitE),
    };
    const R dummyCell = R::Check(1263, "Test with Internal Dummy Cell", &M::internalDummyCell);
    const R cellOnTime =
        R::Int(351, "&Time (sec)", &M::cellOnTime, 0, 32767).Unit("s").In(kCellOnGroup);
    const R cellOnE = R::Float(326, p.twoPotentials ? "E &1 (V)" : "&Potential (V)", &M::cellOnE,
                               -p.eLimit, p.eLimit)
                          .Unit("V")
                          .In(kCellOnGroup);
    const R cellOnButton = R::Button(D::kCellOn, "&Cell On").In(kCellOnGroup);
    vnk::ui::DialogTable<M> t{p.id, "Cell Control", {}};
    std::vector<R>& rows = t.controls;
    if (p.cellOnOnly) {
        rows = {betweenRuns[0], betweenRuns[1], dummyCell, cellOnTime, cellOnE, cellOnButton};
        return t;
    }
    rows.push_back(R::Check(322, "Purge Bet&ween Run", &M::purgeBetweenRuns));
    if (p.capacitor)
        rows.push_back(R::Check(D::kStabCapAuto, "&Automatic Setting", &M::stabCapAuto)
                           .In("Stabilizing Capacitor"));
    rows.insert(
        rows.end(),
        {
            R::Check(329, "Stir &Between Run", &M::stirBetweenRuns),
            cellOnTime,
            R::Int(335, "Number of D&rops", &M::collectDrops, 1, 1000).In(kDropGroup),
            R::Int(334, "SMDE &Drops Before Run", &M::dropsBeforeRun, 0, 20).In(kDropGroup),
            R::Int(324, "Purge Ti&me (sec)", &M::purgeTime, 0, 32767)
                .Unit("s")
                .In("Immediate Purge"),
            R::Int(327, "Stir T&ime (sec)", &M::stirTime, 0, 32767).Unit("s").In("Immediate Stir"),
            R::Float(278, "Time Inter&val (sec)", &M::dropInterval, 0.5, 10)
                .Unit("s")
                .In(kDropGroup),
            cellOnE,
        });
    if (p.twoPotentials) {
        rows.push_back(R::Check(D::kE1On, "On", &M::cellOnE1On).In(kCellOnGroup));
        rows.push_back(R::Float(330, "E &2 (V)", &M::cellOnE2, -p.eLimit, p.eLimit)
                           .Unit("V")
                           .In(kCellOnGroup));
        rows.push_back(R::Check(D::kE2On, "On", &M::cellOnE2On).In(kCellOnGroup));
    }
    if (p.fourElectrodes) rows.push_back(R::Check(1000, "4 Electrodes", &M::fourElectrodes));
    rows.insert(rows.end(), {betweenRuns[0], betweenRuns[1],
                             R::Check(1205, "Stir and Purge Simultaneously", &M::stirPurgeTogether),
                             dummyCell});
    if (p.extra == Extra::Crystal)
        rows.push_back(
            R::Float(157, "Ref. Crystal Frequency (Hz)", &M::crystalFrequency, 1000000, 10000000)
                .Unit("Hz"));
    if (p.extra == Extra::Electrode2) {
        const char* group = "Electrode 2 (No Data Acquisition)";
        rows.push_back(
            R::Float(522, "Potential (V)", &M::electrode2E, -10, 10).Unit("V").In(group));
        rows.push_back(R::Check(521, "On", &M::electrode2On).In(group));
    }
    rows.push_back(R::Radio(D::kStirLevel, "", FirstMeansOne(&M::stirActiveHigh),
                            {"Active &High", "Active &Low"})
                       .In("Control Level of Stir Line"));
    if (p.capacitor)
        rows.push_back(R::Radio(D::kStabCap, "", FirstMeansOne(&M::stabCapOn), {"O&n", "O&ff"})
                           .In("Stabilizing Capacitor"));
    rows.insert(rows.end(), {
                                R::Button(D::kStir, "&Stir").In("Immediate Stir"),
                                R::Button(D::kPurge, "P&urge").In("Immediate Purge"),
                                cellOnButton,
                                R::Button(D::kCollect, "C&ollect").In(kDropGroup),
                            });
    return t;
}

// An unknown id yields the row for 131 instead of an error. The reference points into kPanels,
// which TableOf relies on.
const D::Panel& PanelOf(int id)
{
    for (const D::Panel& p : kPanels)
        if (p.id == id) return p;
    return kPanels.front();
}

// Builds all tables once, in the order of kPanels, and finds the right one by the position of p in
// that vector. Pass an element of kPanels, never a copy: the pointer difference has no meaning for
// an object outside it.
const vnk::ui::DialogTable<M>& TableOf(const D::Panel& p)
{
    static const std::vector<vnk::ui::DialogTable<M>> tables = [] {
        std::vector<vnk::ui::DialogTable<M>> v;
        for (const D::Panel& panel : kPanels) v.push_back(BuildTable(panel));
        return v;
    }();
    return tables[std::size_t(&p - kPanels.data())];
}

bool OneOf(int t, const std::vector<int>& set)
{
    return std::find(set.begin(), set.end(), t) != set.end();
}

} // namespace

const std::vector<int>& CCellControlDlg::PanelIds()
{
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (const Panel& p : kPanels) v.push_back(p.id);
        return v;
    }();
    return ids;
}

// The base class is initialised before m_panel, so the panel is looked up separately for its
// table. m_v is a reference: the values must outlive the dialog, and handlers write straight into
// the caller's object.
CCellControlDlg::CCellControlDlg(int panelId, SCellControlValues& values, QWidget* parent)
    : CTableDialog(TableOf(PanelOf(panelId)), values, parent), m_panel(PanelOf(panelId)),
      m_v(values)
{
    if (m_panel.path == Path::OwnCellOn)
        m_encoder = std::make_unique<CCellPanelEncoder>(CCellPanelEncoder::Form::Plain);
    if (m_panel.path == Path::Own)
        m_encoder = std::make_unique<CCellPanelEncoder>(CCellPanelEncoder::Form::Ranged);
}

// Defined here, where CCellPanelEncoder is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
CCellControlDlg::~CCellControlDlg() = default;

void CCellControlDlg::OnInitDialog()
{
    // A panel without a path to the instrument offers no immediate cell on.
    if (m_panel.path == Path::None)
        if (QWidget* button = Item(kCellOn)) button->setEnabled(false);
    // Panels 432 and 431 bring the capacitor into line with the technique on opening; the others
    // keep the stored state until a capacitor control is used.
    if (m_panel.capacitor && m_panel.cap.applyAtOpen && m_v.stabCapAuto) {
        m_v.stabCapOn = OneOf(m_v.technique, m_panel.cap.off) ? 1 : 0;
        ShowCapacitor();
    }
}

void CCellControlDlg::OnControlChanged(int id)
{
    if (m_bBusy) return;
    switch (id) {
    case kStir: OnStir(); break;
    case kPurge: OnPurge(); break;
    case kCellOn: OnCellOn(); break;
    case kCollect: OnCollect(); break;
    case kStirLevel: m_v.stirActiveHigh = ItemValue(kStirLevel) == 0 ? 1 : 0; break;
    case kStabCap:
    case kStabCapAuto: OnCapacitor(id); break;
    default: break;
    }
}

// In manual mode the clicked button decides. In automatic mode it only selects the list to
// consult: on panel 131 TECH_CP is in both lists, so "O&ff" still ends with the capacitor on,
// while TECH_SECM is only in the on list, so "O&ff" turns it off. ShowCapacitor then moves the
// radio pair to the result, which may differ from the click.
void CCellControlDlg::OnCapacitor(int id)
{
    const CapacitorRule& rule = m_panel.cap;
    // Read before the exchange: the radio pair is kept by the handlers, not by the exchange.
    const bool onClicked = ItemValue(kStabCap) == 0;
    // Panel 578 alone exchanges first; a failed check ends the handler before stabCapOn changes.
    if (rule.exchangeFirst && !UpdateData(true)) return;
    if (id == kStabCapAuto) {
        m_v.stabCapAuto = ItemValue(kStabCapAuto);
        if (!m_v.stabCapAuto) return; // turning automatic off leaves the capacitor as it was
        m_v.stabCapOn = OneOf(m_v.technique, rule.off) ? 1 : 0;
    } else {
        m_v.stabCapOn = onClicked ? 1 : 0;
        if (m_v.stabCapAuto)
            m_v.stabCapOn = OneOf(m_v.technique, onClicked ? rule.on : rule.off) ? 1 : 0;
    }
    ShowCapacitor();
}

// Finds the radio group by its object name, grp_203 for this id, and maps a stored 1 to index 0,
// the "O&n" button. If no group has that name, nothing happens.
void CCellControlDlg::ShowCapacitor()
{
    if (auto* group = findChild<vnk::ui::CRadioGroup*>(QStringLiteral("grp_%1").arg(kStabCap)))
        group->SetCheckedIndex(m_v.stabCapOn ? 0 : 1);
}

void CCellControlDlg::LinkFailed()
{
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox("Link Failed.", "Error", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
    activateWindow();
}

// Returns true after telling the user that both "On" boxes are clear, so the caller stops before
// sending anything.
bool CCellControlDlg::NoPotentialEnabled()
{
    if (m_v.cellOnE1On || m_v.cellOnE2On) return false;
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox("No potential is enabled.", "Error",
                            vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
    activateWindow();
    return true;
}

bool CCellControlDlg::OwnSwitches() const { return m_panel.path == Path::Own; }

// The encoder lives as long as the dialog, so the model and stir level are copied to it on every
// call in case the values have changed. The shared object is set up by the caller, and its branch
// waits two ticks after the command.
void CCellControlDlg::Send(CInstrumentCommand& shared, unsigned code)
{
    if (OwnSwitches()) {
        m_encoder->m_nModel = m_v.model;
        m_encoder->m_bStirActiveHigh = m_v.stirActiveHigh;
        m_encoder->SendCommand(code);
        return;
    }
    shared.SendCommand(code);
    shared.DelayTicks(2);
}

// Reads the flag of the object Send used, so it tells something about an action only after its
// Send.
bool CCellControlDlg::Linked(const CInstrumentCommand& shared) const
{
    return (OwnSwitches() ? m_encoder->m_bLinked : shared.m_bLinked) != 0;
}

void CCellControlDlg::OnCellOn()
{
    // A failed exchange or a time of zero ends the action before anything is sent.
    if (!UpdateData(true) || m_v.cellOnTime == 0) return;
    if (m_panel.path == Path::None) return; // nothing to switch
    // A potential the cell's gate refused ends the Cell On there, the cell off; its box says so.
    const CellGateOperation operation("Cell On");
    if (m_panel.twoPotentials) CellOnOwn();
    else CellOnShared();
}

void CCellControlDlg::CellOnShared()
{
    CCellOnPromptDlg prompt(this);
    prompt.m_nTime = prompt.m_nRemaining = m_v.cellOnTime;
    CInstrumentCommand command;
    command.m_nModel = m_v.model;
    command.m_fCellOnE = m_v.cellOnE;
    command.CellOnAtPotential();
    // Tested before the link, so that a refusal by the gate is not also reported as a failed link.
    if (CellGateStopped()) return;
    if (!command.m_bLinked) {
        LinkFailed();
        return;
    }
    m_bBusy = true;
    prompt.DoModal();
    command.CellOffAndZero();
    m_bBusy = false;
}

// Switches on through the panel's encoder in both cases, but off by path: panel 578 uses
// CellOffRanged on the same encoder, while panel 300 uses CellOffAndZero on the shared command
// object. That is why command gets its model here although the switch-on does not use it.
void CCellControlDlg::CellOnOwn()
{
    CCellOnPromptDlg prompt(this);
    prompt.m_nTime = prompt.m_nRemaining = m_v.cellOnTime;
    CInstrumentCommand command;
    command.m_nModel = m_v.model;
    if (NoPotentialEnabled()) return;
    CCellPanelEncoder& e = *m_encoder;
    e.m_nModel = m_v.model;
    const bool ranged = m_panel.path == Path::Own;
    const bool on = ranged
                        ? e.CellOnRanged(m_v.cellOnE1On, m_v.cellOnE, m_v.cellOnE2On, m_v.cellOnE2)
                        : e.CellOnPlain(m_v.cellOnE1On, m_v.cellOnE, m_v.cellOnE2On, m_v.cellOnE2);
    if (CellGateStopped()) return;
    if (!on) {
        LinkFailed();
        return;
    }
    m_bBusy = true;
    prompt.DoModal();
    if (ranged) e.CellOffRanged();
    else command.CellOffAndZero();
    e.ClearSwitches();
    m_bBusy = false;
}

// Serves both buttons: stir picks the time, the prompt and the first command, and !stir names the
// partner when stirPurgeTogether is set. With a stir time of 30 s, a purge time of 10 s and both
// together, "&Stir" runs the two under one 30 s prompt and the purge time is not used.
void CCellControlDlg::StirOrPurge(bool stir)
{
    if (!UpdateData(true)) return;
    const int32_t seconds = stir ? m_v.stirTime : m_v.purgeTime;
    if (seconds == 0) return;
    CStirPromptDlg stirPrompt(this);
    CPurgePromptDlg purgePrompt(this);
    CTimedPromptDlg& prompt = stir ? static_cast<CTimedPromptDlg&>(stirPrompt) : purgePrompt;
    prompt.m_nTime = prompt.m_nRemaining = seconds;
    CInstrumentCommand command;
    command.m_nModel = m_v.model;
    command.m_bStirActiveHigh = m_v.stirActiveHigh;
    const bool both = m_v.stirPurgeTogether != 0;
    auto on = [&](bool s) { Send(command, s ? kCmdStirOn : kCmdPurgeOn); };
    auto off = [&](bool s) { Send(command, s ? kCmdStirOff : kCmdPurgeOff); };
    on(stir);
    if (both) on(!stir);
    if (!Linked(command)) {
        LinkFailed();
        return;
    }
    m_bBusy = true;
    prompt.DoModal();
    off(stir);
    if (both) off(!stir);
    m_bBusy = false;
}

void CCellControlDlg::OnStir() { StirOrPurge(true); }
void CCellControlDlg::OnPurge() { StirOrPurge(false); }

// Sends the first knock itself and leaves the rest to the prompt: a collectDrops of 5 gives one
// knock here and a prompt with m_nTotal 5 and m_nRemaining 4. A count of 1 is done after that
// knock and opens no prompt.
void CCellControlDlg::OnCollect()
{
    if (!UpdateData(true)) return;
    CDropCollectionDlg prompt(this);
    prompt.m_nModel = m_v.model;
    prompt.m_nTotal = m_v.collectDrops;
    prompt.m_nRemaining = m_v.collectDrops - 1;
    prompt.m_fInterval = m_v.dropInterval;
    CInstrumentCommand command;
    command.m_nModel = m_v.model;
    Send(command, kCmdKnock); // the first drop
    if (m_v.collectDrops <= 1) return;
    if (!Linked(command)) {
        LinkFailed();
        return;
    }
    m_bBusy = true;
    prompt.DoModal();
    m_bBusy = false;
}
