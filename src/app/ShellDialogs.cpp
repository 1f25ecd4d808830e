/*
 * Describes the clock, run status and system setup dialogs as tables that tie control ids to
 * members of a values struct, and adds the behaviour a table cannot express. CTableDialog works
 * from the table, while the overrides here grey out controls, react to buttons and correct values
 * around the base OnOK. System setup also works on the live link: it remembers the port and speed
 * in use when it is made, and detects or opens a port through callbacks in its values. Its port
 * radio positions count from 0, but g_nComPort counts from 1.
 */
#include "app/ShellDialogs.h"

#include "link/CellGate.h"
#include "link/LinkState.h"
#include "platform/Prompt.h"
#include "platform/ui/DialogBuilder.h"
#include "run/CHardwareTestDlg.h"
#include "technique/TechniqueId.h"

#include <QCheckBox>
#include <QDateTime>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using vnk::ui::Control;
using vnk::ui::DialogTable;

namespace {

using C = Control<SClockValues>;
const DialogTable<SClockValues> kClockDlg141{
    141,
    "Clock",
    {C::Text(277, "Date:", &SClockValues::strDate), C::Text(278, "Time:", &SClockValues::strTime)},
    false};

using R = Control<SRunStatusValues>;
using V = SRunStatusValues;
const char* const kChecks = "Options";
// The position in the abort radio is the stored mode, so the order of the labels is part of the
// data: mode 2 is "Current (A) >" and goes with the level in control 1060, mode 4 is "Charge (C)
// >" with 1061. A new choice belongs at the end, or values already stored would change meaning.
const DialogTable<SRunStatusValues> kRunStatusDlg758{
    758,
    "Run Status",
    {
        R::Check(362, "&Calibration Before Run", &V::bCalibrateBeforeRun).In(kChecks),
        R::Check(506, "Chec&k Connection Before Run", &V::bCheckConnectionBeforeRun).In(kChecks),
        R::Check(539, "Use Open Circuit E as Init E", &V::bOcpAsInitE).In(kChecks),
        R::Check(372, "&iR Comp for Next Run", &V::bIrCompNextRun).In(kChecks),
        R::Check(363, "S&mooth After Run", &V::bSmoothAfterRun).In(kChecks),
        R::Check(322, "&Purge Between Runs", &V::bPurgeBetweenRuns).In(kChecks),
        R::Check(329, "&Stir Between Runs", &V::bStirBetweenRuns).In(kChecks),
        R::Int(334, "SMDE &Drops Before Run ....", &V::nDropsBeforeRun, 0, 20).In(kChecks),
        R::Radio(201, "", &V::nAbortMode,
                 {"No", "Current Overflow", "Current (A) >", "Current (A) <", "Charge (C) >",
                  "10s Change <"})
            .In("Abort at Level"),
        R::Float(1060, "Current (A) >", &V::fAbortCurrentAbove, 0, 10).In("Abort at Level"),
        R::Float(1062, "Current (A) <", &V::fAbortCurrentBelow, 0, 10).In("Abort at Level"),
        R::Float(1061, "Charge (C) >", &V::fAbortChargeAbove, 0, 100000).In("Abort at Level"),
        R::Float(1245, "10s Change <", &V::fAbortChangeBelow, 0, 1).In("Abort at Level"),
        R::Radio(208, "", &V::nQuietAbortMode, {"No", "Current (A) >", "Current (A) <"})
            .In("Abort Quiet Time"),
        R::Float(1179, "Level (A)", &V::fQuietAbortCurrent, 0, 0.25).In("Abort Quiet Time"),
        R::Check(1204, "External Trigger Run", &V::bExtTriggerRun).In("Trigger"),
        R::Radio(1109, "", &V::nTriggerMode, {"Before", "After"}).In("Trigger"),
        R::Radio(211, "", &V::nQuietDisplay, {"No", "Numerical", "Graphical"})
            .In("Current Display during Quiet Time"),
        R::Check(1214, "E2 Off During Quiet Time", &V::bE2OffDuringQuiet).In("Quiet Time"),
        R::Radio(1215, "", &V::nCurrentBiasMode,
                 {"No", "Before Run", "After Quiet Time", "Manual (A):"})
            .In("Current Bias"),
        R::Float(1410, "", &V::fManualBiasCurrent, -1, 1).In("Current Bias"),
        R::Check(521, "E2 On", &V::bE2ControlOn).In("E2 on/off Control (if Applicable)"),
        R::Float(522, "E2 (V):  ", &V::fE2Control, -10, 10).In("E2 on/off Control (if Applicable)"),
        R::Button(361, "&Run"),
    }};

using S = Control<SSystemSetupValues>;
using SV = SSystemSetupValues;

// A radio pair whose first button stands for the flag being set.
vnk::ui::Member<SV> FirstMeansSet(int32_t SV::*p)
{
    // A radio's value is its button position, so a set flag has to read as 0 and a clear one as 1.
    // With bCathodicPositive at 1 the first button, "Cathodic Positive", is selected; choosing the
    // second gives position 1 and stores 0.
    vnk::ui::Member<SV> m;
    m.get = [p](const SV& v) { return v.*p ? 0.0 : 1.0; };
    m.set = [p](SV& v, double pos) { v.*p = pos == 0 ? 1 : 0; };
    return m;
}

// The line frequency as the position of "60 Hz" / "50 Hz".
vnk::ui::Member<SV> LineFrequency()
{
    vnk::ui::Member<SV> m;
    // Only 50 selects the second button; any other number shows as 60 Hz and is written back as
    // 60.
    m.get = [](const SV& v) { return v.nLineFrequency == 50 ? 1.0 : 0.0; };
    m.set = [](SV& v, double pos) { v.nLineFrequency = pos == 1 ? 50 : 60; };
    return m;
}

// clang-format off
const DialogTable<SSystemSetupValues> kSystemSetupDlg701{
    701,
    "System Setup",
    {
        S::Check(450, "Present Data Override Warning", &SV::bWarnUnsavedData),
        S::Check(452, "Save retrieve data during run", &SV::bRetrieveEnabled),
        S::Radio(CSystemSetupDlg701::kFirstPort, "", &SV::nComPortIndex,
                 {"Com &1", "Com 2", "Com 3", "Com 4", "Com 5", "Com 6", "Com 7", "Com 8",
                  "Com 9", "Com 10", "Com 11", "Com 12"})
            .In("Communication Port"),
        S::Radio(201, "", &SV::bOrientalWindows, {"English", "Oriental"}).In("Windows"),
        S::List(1248, "Data Length:", &SV::nDataLengthIndex,
                {"256K", "512K", "1024K", "2048K", "4096K", "8192K", "16384K"}),
        S::Check(1262, "Save Text File As Well", &SV::bSaveTextToo),
        S::Radio(CSystemSetupDlg701::kSpeed, "", &SV::bFastBaud, {"Standard", "Fast"})
            .ButtonIds({211, 1198})
            .In("Com Port Speed"),
        S::Check(1630, "Check Com port while idling", &SV::bCheckPortWhileIdle),
        S::Check(CSystemSetupDlg701::kAutoDetect, "Au&tomatically detect Com port", &SV::bAutoDetect),
        S::Radio(203, "", FirstMeansSet(&SV::bCathodicPositive),
                 {"&Cathodic Positive", "&Anodic Positive"})
            .In("Current Polarity"),
        S::Radio(205, "", FirstMeansSet(&SV::bPotentialPositiveLeft),
                 {"Positive &Left", "Positive &Right"})
            .In("Potential Axis"),
        S::Radio(207, "", FirstMeansSet(&SV::bCurrentPositiveUp), {"Positive &Up", "Positive &Down"})
            .In("Current Axis"),
        S::Radio(209, "", LineFrequency(), {"60 Hz", "50 Hz"}).In("Line Frequency"),
        S::Button(CSystemSetupDlg701::kSetComPort, "&Set Com Port"),
        S::Button(CSystemSetupDlg701::kAdcCalibration, "ADC Calibration"),
    }};
// clang-format on

// The form without the speed group.
const DialogTable<SSystemSetupValues>& SystemSetupTable(int templateId)
{
    // Built once, on the first call, from a copy of the full table, so a control added to the 701
    // form also appears in the 251 form unless it is removed here.
    static const DialogTable<SSystemSetupValues> k251 = [] {
        DialogTable<SSystemSetupValues> t = kSystemSetupDlg701;
        t.templateId = 251;
        t.controls.erase(
            std::remove_if(t.controls.begin(), t.controls.end(),
                           [](const S& c) { return c.id == CSystemSetupDlg701::kSpeed; }),
            t.controls.end());
        return t;
    }();
    return templateId == 251 ? k251 : kSystemSetupDlg701;
}

} // namespace

CSystemSetupDlg701::CSystemSetupDlg701(SSystemSetupValues& values, QWidget* parent)
    : CSystemSetupDlg701(701, values, parent)
{
}

// The saved port and speed are those in use before the dialog changes anything. OnSetComPort
// compares the user's choice with them, and the 251 form puts the port back from them on Cancel.
CSystemSetupDlg701::CSystemSetupDlg701(int templateId, SSystemSetupValues& values, QWidget* parent)
    : CTableDialog(SystemSetupTable(templateId), values, parent), m_bWithSpeed(templateId != 251),
      m_v(values), m_nSavedPort(g_nComPort), m_bSavedFast(g_bFastBaud ? 1 : 0)
{
}

void CSystemSetupDlg251::OnInitDialog()
{
    CSystemSetupDlg701::OnInitDialog();
    // The port in use wins over the index held in the values: with g_nComPort at 3 the selected
    // position is 2, "Com 3".
    SetItemValue(kFirstPort, g_nComPort - 1);
}

void CSystemSetupDlg251::OnCancel()
{
    // Detection may have changed the port number while the dialog was open, so Cancel restores the
    // one from before.
    g_nComPort = m_nSavedPort;
    CTableDialog::OnCancel();
}

void CSystemSetupDlg701::OnInitDialog() { UpdatePortButtons(); }

bool CSystemSetupDlg701::AutoDetectChecked() const { return ItemValue(kAutoDetect) != 0; }

void CSystemSetupDlg701::UpdatePortButtons()
{
    // With automatic detection on, the choice of port is not the user's, so all twelve buttons are
    // disabled. The buttons are found by consecutive ids from kFirstPort, and the count here must
    // match the labels in the table.
    const bool open = !AutoDetectChecked();
    for (int k = 0; k < 12; ++k)
        if (auto* b = findChild<QWidget*>(vnk::ui::ControlName(kFirstPort + k)))
            b->setEnabled(open);
}

void CSystemSetupDlg701::OnControlChanged(int id)
{
    if (id == kAutoDetect) UpdatePortButtons();
    if (id == kSetComPort) OnSetComPort();
    if (id == kAdcCalibration && m_bWithSpeed)
        OnAdcCalibration(); // the other form's button does nothing
}

void CSystemSetupDlg701::OnAdcCalibration()
{
    if (vnk::Prompt::MessageBox(
            "ADC calibration is not recommended, unless you think you have large offset and "
            "gain errors. \nDo you want to proceed?",
            "Warning", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) != vnk::IDOK)
        return;
    RunAdcOffsetCheck();
}

void CSystemSetupDlg701::RunAdcOffsetCheck()
{
    CHardwareTestDlg test;
    test.m_nModel = m_v.nModel;
    // The test object is driven directly as a calculator of the offsets for this model, without
    // being shown from here.
    test.EnableOptions();
    // A setting the cell's gate refused ends the calibration there; its box says so.
    const CellGateOperation operation("ADC calibration");
    test.AdcOffsetCheckAndSave();
}

bool CSystemSetupDlg701::DetectAndTest()
{
    // A missing callback counts as a failed detection. The result is kept because OnOK uses it to
    // decide whether a detection is still due.
    m_bPortOk = m_v.detectAndTest && m_v.detectAndTest();
    // The detection may have moved to another port: show the one in use.
    if (auto* b = qobject_cast<QRadioButton*>(
            findChild<QWidget*>(vnk::ui::ControlName(kFirstPort + g_nComPort - 1))))
        b->setChecked(true);
    return m_bPortOk;
}

void CSystemSetupDlg701::OnSetComPort()
{
    if (AutoDetectChecked()) {
        if (DetectAndTest()) {
            // m_bPortOk is now set, so OnOK does not detect a second time. After a failure the
            // dialog stays open for another try.
            OnOK();
        } else {
            vnk::Prompt::MessageBox(
                "Cannot open com port.\n\nMake sure the instrument is connected and powered on.",
                "", vnk::MB_OK);
        }
        return;
    }
    const int port = ItemValue(kFirstPort);
    // The 251 form has no speed group to read, so it keeps the speed in use.
    const int fast = m_bWithSpeed ? (ItemValue(kSpeed) == 1 ? 1 : 0) : (g_bFastBaud ? 1 : 0);
    // Nothing is reopened when the choice equals the working link. If the dialog began on port 3,
    // "Com 3" gives position 2, and 2 + 1 matches; with g_bLinkOk set and the speed unchanged the
    // dialog just closes. A link that is down is opened again even on the same port.
    if (port + 1 == m_nSavedPort && g_bLinkOk && (!m_bWithSpeed || fast == m_bSavedFast)) {
        OnOK();
        return;
    }
    // The callback takes the position counted from 0, not the port number. The dialog closes only
    // if the port opened.
    if (m_v.openPort && m_v.openPort(port, fast)) OnOK();
}

bool CSystemSetupDlg701::OnOK()
{
    InitDialog();
    // Covers a user who ticks automatic detection and presses OK without using the Set Com Port
    // button. The result does not hold the dialog open: the base OnOK runs either way.
    if (AutoDetectChecked() && !m_bPortOk) DetectAndTest();
    return CTableDialog::OnOK();
}

CClockDlg::CClockDlg(QWidget* parent) : CTableDialog(kClockDlg141, m_values, parent) {}

std::string CClockDlg::DateText(int day, int month, int year)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 falls back to "Jan" rather than reading past the array. DateText(5,
    // 3, 2024) gives "5-Mar-2024"; the day is not padded.
    const int m = month >= 1 && month <= 12 ? month - 1 : 0;
    return std::to_string(day) + "-" + kMonths[m] + "-" + std::to_string(year);
}

std::string CClockDlg::TimeText(int hour, int minute, int second)
{
    char text[32];
    // The precision of 2 pads with zeros, so 9, 5, 7 becomes "09 : 05 : 07".
    std::snprintf(text, sizeof text, "%2.2d : %2.2d : %2.2d", hour, minute, second);
    return text;
}

void CClockDlg::ShowTime()
{
    const QTime t = QTime::currentTime();
    SetItemText(278, TimeText(t.hour(), t.minute(), t.second()));
}

void CClockDlg::OnInitDialog()
{
    // The date is read once, when the dialog opens; the timer refreshes only the time.
    const QDate d = QDate::currentDate();
    SetItemText(277, DateText(d.day(), d.month(), d.year()));
    if (QWidget* w = Item(277)) w->setEnabled(false);
    if (QWidget* w = Item(278)) w->setEnabled(false);
    ShowTime();
    m_pTimer = new QTimer(this);
    // Two ticks a second keep the shown seconds at most about half a second behind. A full
    // second's interval could skip a value when a tick comes late.
    m_pTimer->setInterval(500);
    connect(m_pTimer, &QTimer::timeout, this, [this] { ShowTime(); });
    m_pTimer->start();
}

CRunStatusDlg::CRunStatusDlg(SRunStatusValues& values, QWidget* parent)
    : CTableDialog(kRunStatusDlg758, values, parent), m_v(values)
{
}

void CRunStatusDlg::OnInitDialog()
{
    // Bulk electrolysis cannot smooth after the run; automatic iR compensation can be
    // switched only after a valid iR test.
    if (m_v.nTechnique == TECH_BE) {
        // Cleared in the values too, since the box only shows that the setting does not apply.
        m_v.bSmoothAfterRun = 0;
        if (auto* box = qobject_cast<QCheckBox*>(Item(363))) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            box->setEnabled(false);
        }
    }
    // Here the stored flag is left as it is; the box is only locked, and OnOK restores the flag.
    if (m_v.bIrCompAuto && !m_v.bIrTestDone)
        if (auto* box = qobject_cast<QCheckBox*>(Item(372))) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
            box->setEnabled(false);
        }
}

bool CRunStatusDlg::OnOK()
{
    // Must be read before the base OnOK, which may overwrite it from the box. Qt counts a
    // partially checked box as checked, so a flag of 0 could otherwise come back as 1 without the
    // user touching it.
    const int32_t irBefore = m_v.bIrCompNextRun;
    const bool ok = CTableDialog::OnOK();
    // A box shown indeterminate was not the user's to change.
    if (m_v.nTechnique == TECH_BE) m_v.bSmoothAfterRun = 0;
    if (m_v.bIrCompAuto && !m_v.bIrTestDone) m_v.bIrCompNextRun = irBefore;
    return ok;
}

void CRunStatusDlg::OnControlChanged(int id)
{
    if (id != 361) return;
    // Run is OK plus a request: the flag is set first, so it is already in the values when OnOK
    // finishes the dialog.
    m_v.bRunRequest = 1;
    OnOK();
}
