/*
 * Runs the inchworm motors from a modal panel: numbered commands go out through the sender, and a
 * move or calibration is then followed byte by byte from the reply stream. The shared count, click
 * count and direction flag of an axis are updated from those bytes, and the displayed position is
 * worked out afresh from shared values. A move pumps messages inside its reply loop, so button
 * handlers and the display timer run in the middle of it; m_bMoving and m_bStopRequest carry the
 * state between them. Electrodes, when selected, are switched on before the move and off after it.
 */
#include "stage/ui/CInchwormProbeDlg302.h"

#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "run/AdcCalibration.h"
#include "settings/SecmGlobals.h"
#include "stage/StageGlobals.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace vnk::stage;

namespace {

using M = SInchwormValues;
using R = vnk::ui::Control<M>;
using vnk::ui::Elem;

// Waits of the panel's replies: one byte that follows a frame, one byte of a running move or
// calibration (updates come many times a second).
constexpr uint32_t kReplyMs = 2000;
constexpr uint32_t kStreamByteMs = 5000;

// clang-format off
const char* const kErrors[] = {
    "", "Link failed.", "There is an error in calibration.\nPlease check if motor moves back.",
    "There is an error in calibration.\nMotor should not move forward.", "There is an error in calibration.\nReverse limit hit.",
    "There is an error in calibration.\nforward limit hit.", "The previous move is not finished. Please wait.",
};
// clang-format on

void ShowError(int code)
{
    // There is no range check here: the code must be a valid index of kErrors, 0 to 6. The calls
    // in this panel pass 1 to 6.
    vnk::Prompt::BeepAndShow(kErrors[code], vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
}
void LinkFailedBox() { vnk::Prompt::BeepAndShow("Link Failed.", vnk::MB_OK, "Error"); }
void Inform(const char* text) { vnk::Prompt::MessageBox(text, "Inform", vnk::MB_OK); }

// The dialog stores the list position, not the text, and InchwormSensitivityOf turns that position
// into a range code and a factor. The default position 3 reads 1.e-006. Keep the order in step
// with that function.
const std::vector<std::string> kScale = {"1.e-003", "1.e-004", "1.e-005", "1.e-006", "1.e-007",
                                         "1.e-008", "1.e-009", "1.e-010", "1.e-011", "1.e-012"};

// Builds the rows axis by axis, with most ids formed as a base plus the axis, such as 1019 to 1021
// for travel and 1022 to 1024 for rate. OnInitDialog and OnControlChanged rely on the same
// arithmetic, so an id changed here must change there too. Ids that do not run in sequence come
// from the static arrays.
std::vector<R> Rows()
{
    std::vector<R> rows;
    const char* axes[3] = {"X", "Y", "Z"};
    for (int a = 0; a < 3; ++a) {
        const std::string n = axes[a];
        rows.push_back(R::Text(CInchwormProbeDlg302::kAbsIds[a], n + ": Absolute (um)", nullptr)
                           .In("Probe Position"));
        rows.push_back(R::Text(CInchwormProbeDlg302::kRelIds[a], n + ": Relative (um)", nullptr)
                           .In("Probe Position"));
        rows.push_back(R::Button(CInchwormProbeDlg302::kZeroX + a, "&Zero").In("Probe Position"));
        rows.push_back(
            R::Float(1019 + a, n + ": Travel (um)", Elem(&M::travel, size_t(a)), -50000, 50000)
                .Unit("um")
                .In("Probe Position"));
        rows.push_back(
            R::Float(1022 + a, n + ": Rate (um/s)", Elem(&M::rate, size_t(a)), 0.001, 200)
                .Unit("um/s")
                .In("Probe Position"));
        rows.push_back(R::Button(CInchwormProbeDlg302::kMoveX + a, "&Move").In("Probe Position"));
        rows.push_back(R::Button(CInchwormProbeDlg302::kStopIds[a], "S&top").In("Probe Position"));
    }
    const char* calib = "Inchworm Motor Calibration";
    const char* calText[3] = {"&Calib X Motor", "&Calib Y Motor", "&Calib Z Motor"};
    for (int a = 0; a < 3; ++a) {
        const std::string n = axes[a];
        rows.push_back(R::Float(1053 + a, n + ": Number of Clicks", Elem(&M::calClicks, size_t(a)),
                                1000, 50000)
                           .In(calib));
        rows.push_back(
            R::Float(1037 + a, n + ": Distance (um)", Elem(&M::calDistance, size_t(a)), 1000, 50000)
                .Unit("um")
                .In(calib));
        rows.push_back(R::Button(CInchwormProbeDlg302::kCalibIds[a], calText[a]).In(calib));
    }
    rows.push_back(
        R::Float(1006, "Potential (V)", &M::probeE, -3.276, 3.276).Unit("V").In("Probe Electrode"));
    rows.push_back(R::List(321, "Sensitivity (A/V)", &M::probeSens, kScale).In("Probe Electrode"));
    rows.push_back(R::Check(1012, "On", &M::probeOn).In("Probe Electrode"));
    rows.push_back(R::Float(1007, "Potential (V)", &M::substrateE, -3.276, 3.276)
                       .Unit("V")
                       .In("Substrate Electrode"));
    rows.push_back(
        R::List(510, "Sensitivity (A/V)", &M::substrateSens, kScale).In("Substrate Electrode"));
    rows.push_back(R::Check(521, "On", &M::substrateOn).In("Substrate Electrode"));
    rows.push_back(R::Float(1046, "Prode &Radius (um) .....", &M::radius, 0.001, 100).Unit("um"));
    rows.push_back(
        R::Float(1047, "X", Elem(&M::ratio, 0), 0.9, 1.1).In("Forward and Reverse Distance Ratio"));
    rows.push_back(
        R::Float(1048, "Y", Elem(&M::ratio, 1), 0.9, 1.1).In("Forward and Reverse Distance Ratio"));
    rows.push_back(
        R::Text(CInchwormProbeDlg302::kProbeI, "Probe i (A)", nullptr).In("Current Reading"));
    rows.push_back(R::Text(CInchwormProbeDlg302::kSubstrateI, "Substrate i (A)", nullptr)
                       .In("Current Reading"));
    return rows;
}

const vnk::ui::DialogTable<M>& Table()
{
    // Built at the first call, when kScale has already been filled, and kept until the program
    // ends, so the returned reference stays valid for later dialogs.
    static const vnk::ui::DialogTable<M> table{302, "SECM Probe Control", Rows()};
    return table;
}

std::string Format(const char* f, double v)
{
    char text[48];
    std::snprintf(text, sizeof text, f, v);
    return text;
}

} // namespace

const int CInchwormProbeDlg302::kStopIds[3] = {1028, 1035, 1036};
const int CInchwormProbeDlg302::kCalibIds[3] = {1018, 1040, 1041};
const int CInchwormProbeDlg302::kAbsIds[3] = {1004, 351, 353};
const int CInchwormProbeDlg302::kRelIds[3] = {1005, 352, 354};

// m_link is declared before m_sender and so exists when the sender receives it; keep that order in
// the class. The model set here is a default that OpenInchwormProbePanel replaces before the
// dialog runs.
CInchwormProbeDlg302::CInchwormProbeDlg302(SInchwormValues& values, QWidget* parent)
    : CTableDialog(Table(), values, parent), m_v(values),
      m_nModel(vnk::protocol::kModelStepperProbe), m_sender(m_link)
{
}

void CInchwormProbeDlg302::OnInitDialog()
{
    for (int a = 0; a < 3; ++a) {
        SetItemText(1019 + a, Format("%.1f", double(m_v.travel[a])));
        SetItemText(1022 + a, Format("%.1f", double(m_v.rate[a])));
    }
    // The link gets its model here and not in the constructor, because the opener assigns m_nModel
    // after construction.
    m_link.m_nModel = m_nModel;
    UpdatePositionDisplay();
    SetTimer(kTimerId, 200);
}

void CInchwormProbeDlg302::OnTimer(int) { UpdatePositionDisplay(); }

// Recomputes the three positions and keeps them in m_afPosition, which the Zero buttons later take
// as the new origin. StepperZero counts axes from 1, hence a + 1. With a position of 120.5 and a
// zero of 100, the relative field shows 20.5000.
void CInchwormProbeDlg302::UpdatePositionDisplay()
{
    for (int a = 0; a < 3; ++a) {
        m_afPosition[a] = InchwormPosition(a, g_afPiezoRange[a], g_afInchwormClicks[a]);
        SetItemText(kAbsIds[a], Format("%.4f", double(m_afPosition[a])));
        SetItemText(kRelIds[a], Format("%.4f", double(m_afPosition[a]) - StepperZero(a + 1)));
    }
    // The currents are shown while their flags are set, which ElectrodesOn does and ElectrodesOff
    // undoes; otherwise blanks overwrite the last reading.
    SetItemText(kProbeI, g_bShowProbeCurrent ? Format("%.3e", double(g_fProbeCurrent)) : "      ");
    SetItemText(kSubstrateI,
                g_bShowSubstrateCurrent ? Format("%.3e", double(g_fProbeCurrent2)) : "      ");
}

bool CInchwormProbeDlg302::Send(unsigned code, std::initializer_list<int32_t> words)
{
    // m_bLinked holds the outcome of the latest send, so a later success replaces an earlier
    // failure. Where a particular command matters, test the return value at once.
    m_bLinked = m_sender.Send(m_nModel, code, words);
    return m_bLinked;
}

int CInchwormProbeDlg302::Reply(uint32_t ms) { return m_sender.ReadStatus(ms); }

// Sends command 99 and waits up to 55 ms for a 0 or 1, dropping other bytes that arrive meanwhile.
// The result is false when the send fails; running out of time still returns true. The unsigned
// tick difference stays correct when the tick counter wraps.
bool CInchwormProbeDlg302::CheckLink()
{
    if (!Send(99, {})) return false;
    const uint32_t start = vnk::GetTickCount();
    while (vnk::GetTickCount() - start < 55) {
        const int b = m_link.ReadByteNoWait();
        if (b == 0 || b == 1) break;
        if (b < 0) vnk::Sleep(1);
    }
    return true;
}

void CInchwormProbeDlg302::OnControlChanged(int id)
{
    for (int a = 0; a < 3; ++a) {
        if (id == kMoveX + a) OnMove(a);
        if (id == kStopIds[a]) OnStop();
        if (id == kCalibIds[a]) OnCalibrate(a);
        if (id == kZeroX + a) {
            // Zero moves no motor and leaves the counts alone: it stores the last displayed
            // position as the origin, so the relative field drops to 0.0000.
            StepperZero(a + 1) = m_afPosition[a];
            SetItemText(kRelIds[a], Format("%.4f", double(m_afPosition[a]) - StepperZero(a + 1)));
        }
    }
}

// Takes one reading in two exchanges: the setup command selects the channel and is acknowledged by
// a status byte, then the conversion command is answered by three bytes. Any status byte counts as
// an acknowledgement. On failure volts keeps its old value, so callers must test the result before
// using it.
bool CInchwormProbeDlg302::ReadConverter(unsigned setup, int32_t channel, unsigned conversion,
                                         double& volts)
{
    if (!Send(setup, {channel, 24196}) || Reply(kReplyMs) < 0) return false;
    if (!Send(conversion, {})) return false;
    double raw = 0;
    if (!m_sender.ReadReply(3, kReplyMs, raw)) return false;
    volts = InchwormConverterVolts(raw);
    return true;
}

// Measures the converter offsets at a potential of 0, then sets 3 V and derives two gains from the
// difference. For example, an offset of 0.01 and a reading of 3.04 give (3.04 - 0.01) / 3 = 1.01.
// The third channel reads with the opposite sign, hence the minus in its gain. After the first
// failed read, ok skips the remaining reads, but the commands that set things back to 0 are still
// sent.
void CInchwormProbeDlg302::TestAdcOffsets()
{
    if (!Send(3, {InchwormPotentialWord(0)})) return;
    Send(0, {0});
    Send(8, {0});
    vnk::Sleep(100);
    Send(63, {0, 0});
    Send(1, {});
    vnk::Sleep(100);
    float& off1 = g_fAdcOffset[0];
    float& off2 = g_fAdcOffset[1];
    float& off3 = g_fAdcOffset[2];
    float& fs1 = g_fAdcGain[0];
    float& fs3 = g_fAdcGain[2];
    double v = 0;
    bool ok = ReadConverter(6, 57888, 14, v);
    if (ok) off1 = float(v);
    ok = ok && ReadConverter(7, 57888, 15, v);
    if (ok) off2 = float(v);
    ok = ok && ReadConverter(6, 57889, 14, v);
    if (ok) off3 = float(v);
    ok = ok && Send(3, {InchwormPotentialWord(3.0f)});
    Send(0, {3});
    Send(8, {3});
    ok = ok && ReadConverter(6, 57888, 14, v);
    if (ok) fs1 = float((v - double(off1)) / 3);
    ok = ok && ReadConverter(6, 57889, 14, v);
    if (ok) fs3 = float(-(v - double(off3)) / 3);
    Send(3, {InchwormPotentialWord(0)});
    Send(0, {0});
    Send(8, {0});
    // The first two offsets must lie within 0.05 V of zero. Otherwise offsets of 0 and gains of 1
    // let later readings through uncorrected, and the zero first offset makes ElectrodesOn run
    // this test again next time.
    if (ok && off1 >= -0.05f && off1 <= 0.05f && off2 >= -0.05f && off2 <= 0.05f) {
        Send(49, {8});
        return;
    }
    Send(49, {9});
    off1 = off2 = off3 = 0;
    fs1 = fs3 = 1;
    vnk::Prompt::MessageBox("ADC offset test error!\n Turn off the instrument and turn on again.",
                            "Error", vnk::MB_OK);
}

// Prepares the electrodes in a fixed order: converter test if needed, range codes and extra gain,
// potentials, and last the commands 91 and 92 for the electrodes that are ticked. This way an
// electrode's range and potential are set before its own command goes out. The result is the state
// of the last send.
bool CInchwormProbeDlg302::ElectrodesOn()
{
    if (!CheckLink()) {
        LinkFailedBox();
        return false;
    }
    // A first offset of exactly 0 stands for not yet measured.
    if (g_fAdcOffset[0] == 0) TestAdcOffsets();
    Send(94, {1});
    Send(93, {1});
    Send(6, {57888, 37976});
    Reply(kReplyMs);
    Send(7, {57888, 37976});
    Reply(kReplyMs);
    const InchwormSensitivity p = InchwormSensitivityOf(m_v.probeSens),
                              s = InchwormSensitivityOf(m_v.substrateSens);
    // Kept for MoveInchworm, which turns the voltages in the reply stream into currents with these
    // factors.
    m_fProbeAmpsPerVolt = p.ampsPerVolt;
    m_fSubstrateAmpsPerVolt = s.ampsPerVolt;
    vnk::Sleep(55);
    Send(0, {p.rangeCode});
    Send(8, {s.rangeCode});
    vnk::Sleep(100);
    Send(63, {p.extraGain, s.extraGain});
    Send(3, {InchwormPotentialWord(m_v.probeE)});
    Send(4, {InchwormPotentialWord(m_v.substrateE)});
    if (m_v.probeOn) {
        Send(91, {1});
        g_bShowProbeCurrent = 1;
    }
    if (m_v.substrateOn) {
        Send(92, {1});
        g_bShowSubstrateCurrent = 1;
    }
    return m_bLinked;
}

void CInchwormProbeDlg302::ElectrodesOff()
{
    // The flags are cleared before the link is tried, so the current fields go blank even when the
    // link has failed.
    g_bShowProbeCurrent = g_bShowSubstrateCurrent = 0;
    if (CheckLink()) Send(1, {});
    else LinkFailedBox();
}

void CInchwormProbeDlg302::OnMove(int axis)
{
    // Move can be pressed again while MoveInchworm pumps messages; without this test a second move
    // would start inside the first and share its reply stream.
    if (m_bMoving) {
        ShowError(6);
        return;
    }
    if (!UpdateData(true)) return;
    float& travel = m_v.travel[axis];
    float& rate = m_v.rate[axis];
    if (travel == 0 || rate == 0) return;
    // A move that would take less than half a second is slowed down to last one second. Travel 2
    // at rate 10 gives 4 < 10, so the rate becomes 2; travel 6 at rate 10 gives 12 and stays as
    // entered. The field is refreshed to show the rate in use.
    if (2 * std::fabs(travel) < rate) {
        rate = std::fabs(travel);
        UpdateData(false);
    }
    if (!CheckLink()) {
        LinkFailedBox();
        return;
    }
    const bool electrodes = m_v.probeOn || m_v.substrateOn;
    if (electrodes && !ElectrodesOn()) return;
    // Sends the count the program holds for this axis, so that the drive and the stored count
    // agree before the stream begins.
    Send(50 + unsigned(axis), {g_anInchwormCount[axis]});
    MoveInchworm(axis);
    if (electrodes) ElectrodesOff();
}

// Plans the move, starts it with one frame, then handles reply bytes until the updates are used
// up, a limit or end byte arrives, Stop is pressed or the link goes silent. The forward and
// reverse ratio applies to X and Y; Z uses 1. A plan with no updates sends nothing and goes
// straight to the closing steps.
void CInchwormProbeDlg302::MoveInchworm(int axis)
{
    m_bStopRequest = 0;
    m_bMoving = 1;
    InchwormPlan plan =
        PlanInchwormMove(axis, m_v.rate[axis], m_v.travel[axis], axis < 2 ? m_v.ratio[axis] : 1.f,
                         g_afPiezoRange[axis], g_afInchwormClicks[axis]);
    bool linkLost = false;
    if (plan.updates > 0) {
        // The number of updates travels as two words, low part first: 70000 goes out as 4464 and
        // 1. The copy holds the full count while plan.updates runs down during the move.
        const int32_t updates = plan.updates;
        if (!Send(73 + unsigned(axis), {g_abInchwormRising[axis]}) || Reply(kReplyMs) < 0)
            linkLost = true;
        else if (!Send(70 + unsigned(axis),
                       {54, 25, 118, 40, 180, 10, plan.stepsPerUpdate, plan.countUp ? 1 : 0,
                        plan.forward ? 1 : 0, updates % 65536, updates / 65536, plan.end}))
            linkLost = true;
        while (!linkLost) {
            const int b = Reply(kStreamByteMs);
            if (b < 0) {
                linkLost = true;
                break;
            }
            bool ended = false;
            // clang-format off
            switch (b) {
            // One update is done. The loop depends on StepInchworm to lower plan.updates, which is
            // tested after the switch.
            case 0: StepInchworm(axis, plan); break;
            case 1: {
                double raw1 = 0, raw2 = 0;
                if (!m_sender.ReadReply(3, kReplyMs, raw1) || !m_sender.ReadReply(3, kReplyMs, raw2)) {
                    linkLost = true;
                    break;
                }
                // The second reading arrives with its sign reversed. Offset, gain and sensitivity
                // are then applied: 1.02 V with offset 0.01 and gain 1.01 is 1 V, which at 1e-6
                // A/V becomes -1e-6 A. A gain of 0 is replaced by 1 to avoid dividing by zero.
                const double v1 = InchwormConverterVolts(raw1), v2 = -InchwormConverterVolts(raw2);
                const double fs = g_fAdcGain[0] != 0 ? double(g_fAdcGain[0]) : 1.0;
                g_fProbeCurrent = float(-((v1 - double(g_fAdcOffset[0])) / fs) * double(m_fProbeAmpsPerVolt));
                g_fProbeCurrent2 = float(-((v2 - double(g_fAdcOffset[1])) / fs) * double(m_fSubstrateAmpsPerVolt));
                break;
            }
            case 2:
                Inform("Reverse limit hit!");
                // The reverse limit is the reference point of the axis, so both counts restart
                // there. The forward limit leaves them as they were stepped.
                g_anInchwormClickCount[axis] = 0;
                g_anInchwormCount[axis] = g_nInchwormCountMin;
                ended = true;
                break;
            case 3: Inform("Forward limit hit!"); ended = true; break;
            case 4: ended = true; break;
            default: break;
            }
            // clang-format on
            if (ended || linkLost) break;
            if (plan.updates <= 0) break;
            vnk::PumpMessages(); // Stop, Zero and the display timer
            // OnStop and closing the panel set this during the pump, after they have already
            // written byte 27 to the link.
            if (m_bStopRequest) break;
        }
    }
    if (linkLost) {
        // The motor may still be running although its replies have stopped, so the same byte that
        // Stop uses is sent before the box appears.
        m_link.WriteByte(27);
        ShowError(1);
    }
    m_bStopRequest = 0;
    m_bMoving = 0;
    vnk::Sleep(55);
    UpdatePositionDisplay();
    vnk::Prompt::Beep();
}

// Reached through the message pump of a running move. Byte 27 goes out first to break off the
// stream, then the flag ends the loop in MoveInchworm once the pump returns.
void CInchwormProbeDlg302::OnStop()
{
    if (!m_bMoving) return;
    m_link.WriteByte(27);
    m_bStopRequest = 1;
    if (m_v.probeOn || m_v.substrateOn) ElectrodesOff();
}

// Calibrates in two runs: back to the reverse limit, where the user measures position 1, then
// forward by the set number of clicks, where the user measures position 2. The distance between
// them is typed in by hand and not computed here.
void CInchwormProbeDlg302::OnCalibrate(int axis)
{
    if (!CheckLink()) {
        LinkFailedBox();
        return;
    }
    const unsigned drive = 50 + unsigned(axis), rising = 73 + unsigned(axis),
                   calibrate = 76 + unsigned(axis);
    Send(drive, {InchwormDriveWord(1.0f)});
    vnk::Sleep(55);
    if (!m_bLinked) {
        ShowError(1);
        return;
    }
    vnk::ScopedWaitCursor wait;
    const int32_t steps = g_nInchwormCountMax - g_nInchwormCountMin;
    // Shows the error and, if abort is set, first writes byte 27 to stop a motor that may still be
    // running. Abort is false where the start command could not be sent or the instrument itself
    // reported a limit or a wrong direction.
    auto fail = [&](int code, bool abort) {
        if (abort) m_link.WriteByte(27);
        ShowError(code);
    };
    if (!Send(rising, {g_abInchwormRising[axis]}) || Reply(kReplyMs) < 0) return fail(1, true);
    // Back to the reverse limit.
    if (!Send(calibrate, {steps, g_abInchwormRising[axis] ? 0 : 1, 0, 50000, g_nInchwormCountMax}))
        return fail(1, false);
    // In this run 0 and 1 report the drive direction, which is stored, and 2 is the wanted end,
    // the reverse limit. Byte 3 or 4 means the run failed. The cap of 50000 replies equals the
    // click limit sent with the command, so the loop cannot go on forever.
    for (int n = 0;; ++n) {
        if (n >= 50000) return fail(2, true);
        const int b = Reply(kStreamByteMs);
        if (b < 0) return fail(1, true);
        if (b == 0 || b == 1) g_abInchwormRising[axis] = b;
        else if (b == 3) return fail(3, false);
        else if (b == 4) return fail(2, true);
        else if (b == 2) break;
    }
    const std::string n = axis == 0 ? "X" : axis == 1 ? "Y" : "Z";
    Inform(("Please measure the " + n + " motor position 1.").c_str());
    // The motor now stands at the reverse limit, so the axis starts from a known state: no clicks,
    // lowest count, direction flag 0. The drive is sent the same count to match.
    g_anInchwormClickCount[axis] = 0;
    g_anInchwormCount[axis] = g_nInchwormCountMin;
    Send(drive, {g_nInchwormCountMin});
    g_abInchwormRising[axis] = 0;
    if (!Send(rising, {0}) || Reply(kReplyMs) < 0 || !Send(rising, {0}) || Reply(kReplyMs) < 0)
        return fail(1, true);
    // The small addition guards the truncation: a stored 2999.9998 would otherwise become 2999
    // clicks and not 3000.
    const int32_t clicks = int32_t(double(g_afInchwormClicks[axis]) + 0.001);
    if (!Send(calibrate, {steps, g_abInchwormRising[axis], 1, clicks, g_nInchwormCountMax}))
        return fail(1, false);
    for (;;) {
        const int b = Reply(kStreamByteMs);
        if (b < 0) return fail(1, true);
        ++g_anInchwormClickCount[axis];
        if (b == 0) {
            // A reply of 0 leaves the drive at its lowest count and 1 at its highest, so flag and
            // count must be set together.
            g_abInchwormRising[axis] = 0;
            g_anInchwormCount[axis] = g_nInchwormCountMin;
        } else if (b == 1) {
            g_abInchwormRising[axis] = 1;
            g_anInchwormCount[axis] = g_nInchwormCountMax;
        } else if (b == 2) {
            return fail(4, false);
        } else if (b == 3) {
            return fail(5, false);
        } else if (b == 4) {
            Inform(("Please measure the " + n +
                    " motor position 2.\nEnter the motor moving distance to the " + n +
                    " edit box on the left.")
                       .c_str());
            return;
        }
    }
}

// The byte and the flag go out whether or not a motor runs, so a move still in its loop ends as
// the panel closes. A flag left over does no harm, since MoveInchworm clears it at its start.
bool CInchwormProbeDlg302::OnOK()
{
    m_link.WriteByte(27);
    m_bStopRequest = 1;
    return CTableDialog::OnOK();
}

void CInchwormProbeDlg302::OnCancel()
{
    m_link.WriteByte(27);
    m_bStopRequest = 1;
    CTableDialog::OnCancel();
}

void OpenInchwormProbePanel(QWidget* parent, int32_t model)
{
    SInchwormValues v;
    for (int a = 0; a < 3; ++a) {
        // The clamp keeps the starting values inside the limits of their rows; a shared range of
        // 0, for instance, opens as 1000. The ratios and the radius are set below because their
        // default of 0 lies under their rows' minimum.
        v.calDistance[a] = std::clamp(g_afPiezoRange[a], 1000.f, 50000.f);
        v.calClicks[a] = std::clamp(g_afInchwormClicks[a], 1000.f, 50000.f);
    }
    v.ratio[0] = v.ratio[1] = 1;
    v.radius = 5;
    CInchwormProbeDlg302 dlg(v, parent);
    dlg.m_nModel = model;
    // Moves and positions read the shared values, not the fields, so a new calibration takes
    // effect after OK; leaving the panel otherwise discards it.
    if (dlg.DoModal() != vnk::ui::IDC_OK) return;
    for (int a = 0; a < 3; ++a) {
        g_afPiezoRange[a] = v.calDistance[a];
        g_afInchwormClicks[a] = v.calClicks[a];
    }
}
