/*
 * Runs a modal panel that moves three stepper positioners through a relay and three piezos by
 * drive voltage or closed-loop controller. OnControlChanged passes a click to its handler; the
 * move, reset and retract handlers first pull the edits into m_v, then send their instructions and
 * finish in UpdatePositionDisplay. Positions and zeros are shared stage state that outlives the
 * panel, while m_v belongs to the opener. Stepper calls count axes from 1, piezo calls from 0. The
 * model has to be set before DoModal, because OnInitDialog picks the piezo path from it.
 */
#include "stage/ui/CProbeControlDlg549.h"

#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "settings/SecmGlobals.h"
#include "stage/PositionerRelay.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"
#include "stage/ui/CMotorPiezoTestDlg699.h"
#include "stage/ui/PiezoCalibrationFiles.h"

#include <QWidget>

#include <cstdio>
#include <string>

using namespace vnk::stage;

namespace {

using M = SProbeControl549Values;
using R = vnk::ui::Control<M>;
using vnk::protocol::kModelPiezoProbe;
using vnk::protocol::kModelStepperProbe;
using vnk::ui::Elem;

constexpr const char* kStepperGroup = "Stepper Motor Position";
constexpr const char* kPiezoGroup = "Piezo Stage Position";
const int kAbs[3] = {1004, 351, 353}, kRel[3] = {1005, 352, 354}, kZero[3] = {1346, 1347, 1008};
const int kPiezoAbs[3] = {1009, 355, 357}, kPiezoRel[3] = {1010, 356, 358},
          kPiezoZero[3] = {1011, 1013, 1014};
const int kRangeIds[3] = {1339, 1340, 1341};
// Jog bars: an arrow click is a hundredth of the bar; page clicks do nothing.
const int kStepperBars[3] = {1000, 1001, 1002};
const int kPiezoBars[3] = {1012, 1015, 1031};
const char* const kBarTexts[3] = {"Left .. Right", "Rear .. Front", "Up .. Down"};
R Bar(int id, const char* label, vnk::ui::Member<M> member, const char* group)
{
    const int max = CProbeControlDlg549::kBarMax;
    return R::Scroll(id, label, std::move(member), 0, max, max / 100, 0).In(group);
}

std::vector<R> Rows()
{
    std::vector<R> rows = {
        R::Radio(203, "", &M::resetAxis, {"X", "Y", "Z", "All"}).In("Stepper Motor Home and Reset"),
        R::Button(CProbeControlDlg549::kRetract, "Re&tract").In("Stepper Motor Home and Reset"),
        R::Button(CProbeControlDlg549::kReset, "&Reset").In("Stepper Motor Home and Reset"),
        R::Radio(201, "", &M::motorLength, {"&25 mm", "&50 mm"}).In("Stepper Motor Length"),
        R::Button(CProbeControlDlg549::kMotorTest, "Motor Test"),
    };
    const char* axes[3] = {"X", "Y", "Z"};
    // Move and travel ids must stay consecutive by axis, since OnControlChanged gets the axis back
    // by subtracting kMoveX. The read-outs are bound to no member, so UpdatePositionDisplay writes
    // them by id.
    for (int a = 0; a < 3; ++a) {
        const std::string n = axes[a];
        rows.push_back(R::Text(kAbs[a], n + ": Absolute (um)", nullptr).In(kStepperGroup));
        rows.push_back(R::Text(kRel[a], n + ": Relative (um)", nullptr).In(kStepperGroup));
        rows.push_back(R::Button(kZero[a], "&Zero").In(kStepperGroup));
        rows.push_back(
            R::Float(1019 + a, n + ": Travel (um)", Elem(&M::travel, size_t(a)), -50000, 50000)
                .Unit("um")
                .In(kStepperGroup));
        rows.push_back(R::Button(CProbeControlDlg549::kMoveX + a, "&Move").In(kStepperGroup));
        rows.push_back(
            Bar(kStepperBars[a], kBarTexts[a], Elem(&M::stepperBar, size_t(a)), kStepperGroup));
    }
    const char* calText[3] = {"&X Calib", "&Y Calib", "&Z Calib"};
    const int calButton[3] = {1345, 1342, 1343};
    for (int a = 0; a < 3; ++a) {
        rows.push_back(R::Float(kRangeIds[a], std::string(axes[a]) + ": Full Range (um)",
                                Elem(&M::range, size_t(a)), 5, 150)
                           .Unit("um")
                           .In("Piezo Stage Calibration"));
        rows.push_back(R::Button(calButton[a], calText[a]).In("Piezo Stage Calibration"));
    }
    for (int a = 0; a < 3; ++a) {
        const std::string n = axes[a];
        rows.push_back(R::Text(kPiezoAbs[a], n + ": Absolute (um)", nullptr).In(kPiezoGroup));
        rows.push_back(R::Text(kPiezoRel[a], n + ": Relative (um)", nullptr).In(kPiezoGroup));
        rows.push_back(R::Button(kPiezoZero[a], "&Zero").In(kPiezoGroup));
        rows.push_back(
            R::Float(1022 + a, n + ": Travel (um)", Elem(&M::piezoTravel, size_t(a)), -100, 100)
                .Unit("um")
                .In(kPiezoGroup));
        rows.push_back(R::Button(CProbeControlDlg549::kPiezoMoveX + a, "&Move").In(kPiezoGroup));
        rows.push_back(
            Bar(kPiezoBars[a], kBarTexts[a], Elem(&M::piezoBar, size_t(a)), kPiezoGroup));
    }
    rows.push_back(R::Button(1458, "Scan Piezo"));
    rows.push_back(R::Check(CProbeControlDlg549::kClosedLoop, "Closed-loop Piezo", &M::closedLoop));
    rows.push_back(R::Button(381, "Save to Disk"));
    rows.push_back(R::Button(1546, "Load from Disk"));
    return rows;
}

const vnk::ui::DialogTable<M>& Table()
{
    static const vnk::ui::DialogTable<M> table{549, "SECM Probe Control", Rows()};
    return table;
}

std::string Fixed(const char* f, double v)
{
    char text[48];
    std::snprintf(text, sizeof text, f, v);
    return text;
}

bool Ask(const char* text)
{
    return vnk::Prompt::MessageBox(text, "Warning", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) ==
           vnk::IDOK;
}

// The stage error box of this panel: code 2 reads "Not a valid Command.".
void ShowError(int code)
{
    if (code == 2)
        vnk::Prompt::BeepAndShow("Not a valid Command.", vnk::MB_OK | vnk::MB_ICONWARNING, "Error");
    else ShowStageError(code);
}

} // namespace

// Scales 0 to 10 V onto 0 to 65535 and cuts off the fraction: 0.5 V gives 3276, 5 V gives 32767.
// Negative volts become 0; the upper end is the caller's to keep, and DrivePiezoTo reaches 9.5 V
// at full range.
int32_t PiezoDriveWord(double volts) { return int32_t(std::max(0.0, volts) * 65535.0 / 10.0); }

// m_v refers to the opener's struct, which must therefore outlive the dialog. The class declares
// m_link, m_sender and m_piezo in that order because each one is handed to the next during
// construction.
CProbeControlDlg549::CProbeControlDlg549(SProbeControl549Values& values, QWidget* parent)
    : CTableDialog(Table(), values, parent), m_v(values), m_nModel(kModelStepperProbe),
      m_sender(m_link), m_piezo(m_sender, m_nModel, m_v.range)
{
}

// Each failure shows its own box and returns false, so callers simply stop without a message of
// their own. m_fReported changes only when the reply carries a position; after another instruction
// it still holds the earlier one.
bool CProbeControlDlg549::SendZaberInstruction(int device, int instruction, float value)
{
    vnk::Sleep(100);
    if (!IsRelayInstruction(instruction)) {
        ShowError(2);
        return false;
    }
    uint8_t reply[6];
    const uint32_t firstMs = m_v.motorLength == 1 ? 32000 : 16000;
    const int r = SendRelayInstruction(
        m_sender, m_nModel, EncodeRelayInstruction(device, instruction, value), firstMs, reply);
    // A negative result stands for no link and 0 for no reply. Instruction 0, the reset, answers
    // nothing, so it skips the reply checks and leaves m_bMotorReplied as it was.
    if (r < 0) {
        ShowError(1);
        return false;
    }
    if (instruction != 0) {
        m_bMotorReplied = r;
        if (!r) {
            ShowError(4);
            return false;
        }
        // The count is taken as unsigned, so one with its top bit set becomes a very large
        // position and not a negative one.
        if (ReplyCarriesPosition(instruction))
            m_fReported = float(double(uint32_t(ReplyData(reply))) * kMicrostepUm);
    }
    vnk::Sleep(100);
    return true;
}

bool CProbeControlDlg549::ReadAxis(int axis)
{
    if (!SendZaberInstruction(axis, 60, 0)) return false;
    StepperPosition(axis) = m_fReported;
    return true;
}

// Only index 1 selects the 50 mm values; any other index gets the 25 mm ones. Travel and offsets
// change together because OnReset sends the offsets as targets, which must lie inside the travel:
// 17000 of 28000 um, or at most 40000 of 55000.
void CProbeControlDlg549::SetMotorLength(int index)
{
    m_v.motorLength = index;
    m_fMotorTravel = index == 1 ? 55000.f : 28000.f;
    const float offsets[2][3] = {{17000, 17000, 17000}, {33000, 40000, 29000}};
    for (int a = 0; a < 3; ++a) m_afResetOffset[a] = offsets[index == 1][a];
}

// Z is shown with its sense reversed, so both its read-outs subtract the position. With offsets of
// 17000, a position of 18000 reads 1000 absolute on X but -1000 on Z. Relative values count from
// the last Zero or reset instead of the offset.
void CProbeControlDlg549::UpdatePositionDisplay()
{
    for (int a = 0; a < 3; ++a) {
        const double pos = StepperPosition(a + 1);
        const double abs = a == 2 ? m_afResetOffset[2] - pos : pos - m_afResetOffset[a];
        const double rel = a == 2 ? StepperZero(3) - pos : pos - StepperZero(a + 1);
        SetItemText(kAbs[a], Fixed("%.1f", abs));
        SetItemText(kRel[a], Fixed("%.1f", rel));
        SetItemText(kPiezoAbs[a], Fixed("%.3f", double(PiezoPosition(a))));
        SetItemText(kPiezoRel[a], Fixed("%.3f", double(PiezoPosition(a) - PiezoZero(a))));
        SetItemText(kRangeIds[a], Fixed("%.1f", double(m_v.range[a])));
    }
    ShowBars();
}

// DrivePath and ClosedLoop can't both hold: the stepper model always takes the drive path, and the
// piezo model follows the check box. For another model both are false and OnPiezoMove moves
// nothing.
bool CProbeControlDlg549::DrivePath() const
{
    return m_nModel == kModelStepperProbe || (m_nModel == kModelPiezoProbe && !m_v.closedLoop);
}

bool CProbeControlDlg549::ClosedLoop() const
{
    return m_nModel == kModelPiezoProbe && m_v.closedLoop;
}

// Maps the range onto 0.5 to 9.5 V: with a range of 100 um, 50 um gives 0.5 x 9 + 0.5 = 5 V, word
// 32767. A range of 0 or less falls back to 0.5 V, which avoids the division. The shared position
// changes only after a successful send, so a failed step leaves the last one sent.
bool CProbeControlDlg549::DrivePiezoTo(int a, float um)
{
    const float range = m_v.range[a];
    const double volts = range > 0 ? double(um) / double(range) * 9.0 + 0.5 : 0.5;
    if (!m_sender.Send(m_nModel, kCmdDirectPiezoX + unsigned(a), {PiezoDriveWord(volts)})) {
        ShowError(1);
        return false;
    }
    PiezoPosition(a) = um;
    vnk::Sleep(2);
    return true;
}

// The motor length comes first because the read-outs and the travel check below need its offsets
// and limit. The steppers are read before the piezos are touched, and one failed read skips the
// piezo setup.
void CProbeControlDlg549::OnInitDialog()
{
    SetMotorLength(m_v.motorLength);
    bool ok;
    {
        vnk::ScopedWaitCursor wait;
        vnk::Sleep(100);
        ok = SendZaberInstruction(0, 2, 0);
        if (ok) {
            vnk::Sleep(100);
            for (int axis = 1; axis <= 3 && ok; ++axis) ok = ReadAxis(axis);
        }
        if (ok) {
            if (DrivePath()) {
                for (int a = 0; a < 3; ++a) {
                    m_piezo.cal[a].calibrated = 1;
                    if (!DrivePiezoTo(a, PiezoPosition(a))) break;
                }
            } else if (ClosedLoop()) {
                // The closed-loop controller answers its presence check with 90; with it the
                // stored calibrations, the loop gains and the check that each axis follows.
                m_sender.Send(m_nModel, kCmdClosedLoop, {kSubPresence, 0, 0, 0, 0});
                if (!m_sender.m_bLinked) ShowError(1);
                else if (m_sender.ReadStatus(1000) != 90) ShowError(9);
                else m_piezo.Open(true, 132);
            }
            SendZaberInstruction(0, 40, 0);
        }
    }
    UpdatePositionDisplay();
    bool valid = true;
    for (int axis = 1; axis <= 3; ++axis)
        if (StepperPosition(axis) > m_fMotorTravel) valid = false;
    // A position above the travel, such as 30000 um with the 25 mm motor, clears the flag and
    // offers a reset. OnReset sets it again only when it runs to its end.
    g_bStepperReset = valid ? 1 : 0;
    if (!valid && AskReset()) OnReset();
    if (m_nModel == kModelStepperProbe)
        if (QWidget* w = Item(kClosedLoop)) w->hide();
}

bool CProbeControlDlg549::AskReset()
{
    return Ask("Stepper motor needs reset. Do you want to proceed?");
}

// The two Move ranges use different bases: 1026 becomes stepper axis 2, while 1029 becomes piezo
// 1. Zero buttons are matched by table in the loop after the chain and move nothing; they only
// shift the origin of the relative read-out.
void CProbeControlDlg549::OnControlChanged(int id)
{
    if (id >= kMoveX && id <= kMoveX + 2) OnMove(id - kMoveX + 1);
    else if (id >= kPiezoMoveX && id <= kPiezoMoveX + 2) OnPiezoMove(id - kPiezoMoveX);
    else if (id == kReset) OnReset();
    else if (id == kRetract) OnRetract();
    else if (id == kMotorTest) OnMotorTest();
    else if (id == kCalibrateX) OnCalibrate(0);
    else if (id == kCalibrateY) OnCalibrate(1);
    else if (id == kCalibrateZ) OnCalibrate(2);
    else if (id == kScanPiezo)
        ScanPiezoVoltage(
            m_link, m_nModel, [this](int a, float volts) { return SetDrive(a, volts); },
            [this] { UpdatePositionDisplay(); });
    else if (id == kSaveToDisk) {
        if (UpdateData(true)) SavePiezoCalibrationFile(m_piezo, m_v.range, ClosedLoop());
    } else if (id == kLoadFromDisk)
        LoadPiezoCalibrationFile(m_piezo, 10, [this] { UpdatePositionDisplay(); });
    else if ((id >= kStepperBarX && id <= kStepperBarX + 2) || id == kPiezoBarX ||
             id == kPiezoBarY || id == kPiezoBarZ)
        OnHScroll();
    for (int a = 0; a < 3; ++a) {
        if (id == kZero[a]) {
            StepperZero(a + 1) = StepperPosition(a + 1);
            UpdatePositionDisplay();
        }
        if (id == kPiezoZero[a]) {
            PiezoZero(a) = PiezoPosition(a);
            UpdatePositionDisplay();
        }
    }
    // The motor length radios report at their group's first id; the 50 mm choice asks first
    // and Cancel keeps 25 mm.
    if (id == kLength25 && ItemValue(kLength25) == 0) SetMotorLength(0);
    if (id == kLength25 && ItemValue(kLength25) == 1) {
        if (Ask("If your motor length is 25 mm, please do not select 50 mm option. Otherwise the motor will act "
                "improperly.")) {
            SetMotorLength(1);
        } else {
            // m_v.motorLength must be back at 0 before UpdateData(false), which copies m_v to the
            // controls and so returns the radio to 25 mm.
            SetMotorLength(0);
            UpdateData(false);
        }
    }
}

// The axis is read first because the target is built from its present position. Beyond the travel,
// g_bStepperReset is cleared before OnReset and tested after it: OnReset returns nothing, so the
// flag is the only sign that it finished. The move then continues from the reset position.
void CProbeControlDlg549::OnMove(int axis)
{
    if (!UpdateData(true) || !ReadAxis(axis)) return;
    if (m_fReported > m_fMotorTravel) {
        g_bStepperReset = 0;
        if (!AskReset()) return;
        OnReset();
        if (!g_bStepperReset) return;
    } else {
        g_bStepperReset = 1;
    }
    const float travel = m_v.travel[axis - 1];
    // Typed Z travel runs against the positioner's count: from 17000, a travel of 500 gives 16500
    // on Z but 17500 on X. A target outside 0 to m_fMotorTravel is refused before the move is
    // sent.
    const double target =
        axis == 3 ? StepperPosition(axis) - travel : StepperPosition(axis) + travel;
    if (target < 0 || target > m_fMotorTravel) {
        ShowError(5);
        return;
    }
    {
        vnk::ScopedWaitCursor wait;
        if (SendZaberInstruction(axis, 20, float(target))) {
            StepperPosition(axis) = m_fReported;
            for (int other = 1; other <= 3; ++other)
                if (other != axis && !ReadAxis(other)) break;
        }
    }
    UpdatePositionDisplay();
}

void CProbeControlDlg549::OnPiezoMove(int a)
{
    if (!UpdateData(true)) return;
    const float travel = m_piezo.ClampTravel(a, m_v.piezoTravel[a]);
    if (ClosedLoop()) {
        m_piezo.TwentyStepMove(a, travel);
    } else if (DrivePath()) {
        // The travel is split into 20 small steps, each computed from the start so that rounding
        // doesn't add up: 10 um from 5 goes 5.5, 6.0 and so on to 15. A failed step ends the loop
        // with PiezoPosition at the last step sent.
        const float step = travel / 20;
        const float start = PiezoPosition(a);
        for (int i = 1; i <= 20; ++i)
            if (!DrivePiezoTo(a, start + step * float(i))) break;
    }
    UpdatePositionDisplay();
}

// Sends the chosen axis, or all three, to 0 and then to the reset offset. A Cancel or failure on
// the way returns before g_bStepperReset is set, which OnMove relies on.
void CProbeControlDlg549::OnReset()
{
    if (!UpdateData(true)) return;
    if (!Ask(
            "Stepper motor will reset. Please make sure there are no electrodes and tip on the cell/sample holder."))
        return;
    if (!SendZaberInstruction(0, 2, 0)) return;
    vnk::Sleep(500);
    {
        vnk::ScopedWaitCursor wait;
        // The reported position becomes both the position and the zero, so the relative read-out
        // starts at 0 after a reset.
        auto settle = [&](int axis) {
            if (!SendZaberInstruction(axis, 20, m_afResetOffset[axis - 1])) return false;
            StepperPosition(axis) = StepperZero(axis) = m_fReported;
            return true;
        };
        const int only = m_v.resetAxis;
        if (only >= 0 && only <= 2) {
            if (!SendZaberInstruction(only + 1, 20, 0) || !settle(only + 1)) return;
        } else {
            // With all axes chosen, Z is moved before X and Y travel to 0, and the later
            // instructions go out only if that one was answered. Keep this order; OnRetract uses
            // the same one.
            if (!SendZaberInstruction(3, 21, 10000)) return;
            for (int axis : {2, 1, 3})
                if (!SendZaberInstruction(axis, 20, 0)) return;
            for (int axis : {3, 1, 2})
                if (!settle(axis)) return;
        }
    }
    UpdatePositionDisplay();
    g_bStepperReset = 1;
}

// Works like the first half of OnReset but stays at 0 and leaves StepperZero alone. After a
// retract with X zeroed at 17000, the relative X read-out is therefore -17000. The positions are
// set to 0 directly, not taken from the replies.
void CProbeControlDlg549::OnRetract()
{
    if (!UpdateData(true)) return;
    if (!Ask(
            "Stepper motor will fully retract. Please make sure there are no electrodes and tip on the cell/sample "
            "holder."))
        return;
    if (!SendZaberInstruction(0, 2, 0)) return;
    {
        vnk::ScopedWaitCursor wait;
        const int only = m_v.resetAxis;
        if (only >= 0 && only <= 2) {
            if (!SendZaberInstruction(only + 1, 20, 0)) return;
            StepperPosition(only + 1) = 0;
        } else {
            if (!SendZaberInstruction(3, 21, 10000)) return;
            for (int axis : {2, 1, 3})
                if (!SendZaberInstruction(axis, 20, 0)) return;
            for (int axis = 1; axis <= 3; ++axis) StepperPosition(axis) = 0;
        }
    }
    UpdatePositionDisplay();
    g_bStepperReset = 1;
}

void CProbeControlDlg549::DrivePiezosToZero()
{
    // Another model returns at once and keeps its shared piezo positions.
    if (m_nModel != kModelStepperProbe && m_nModel != kModelPiezoProbe) return;
    for (int a = 0; a < 3; ++a) {
        SetDrive(a, 0);
        vnk::Sleep(10);
        PiezoPosition(a) = 0;
    }
}

void CProbeControlDlg549::OnMotorTest()
{
    // An echo or acknowledge that a busy machine handed over after the step's wait is no
    // silent instrument: the handshake is tried again, without dispatching window messages
    // (the panel's actions never do).
    if (!HandshakeRetrying(m_link, m_nModel)) {
        ShowError(1);
        return;
    }
    {
        // The block destroys the test dialog, with its own link and sender, before this panel
        // sends again. The test can have moved anything, so the piezos are then driven to zero and
        // the steppers read afresh.
        CMotorPiezoTestDlg699 test(this);
        test.m_nModel = m_nModel;
        test.DoModal();
    }
    DrivePiezosToZero();
    for (int axis = 1; axis <= 3; ++axis)
        if (!ReadAxis(axis)) break;
    UpdatePositionDisplay();
}

void OpenProbeControlPanel549(QWidget* parent, int32_t model)
{
    SProbeControl549Values v;
    // A shared range outside 5 to 150, the limits of the edits, opens as 100. The other probe
    // panel accepts up to 200, so a 180 stored there becomes 100 here, and OK writes that back.
    for (int a = 0; a < 3; ++a)
        v.range[a] = g_afPiezoRange[a] >= 5 && g_afPiezoRange[a] <= 150 ? g_afPiezoRange[a] : 100;
    v.closedLoop = g_bPiezoStage;
    CProbeControlDlg549 dlg(v, parent);
    dlg.m_nModel = model;
    // Anything but OK drops the edited ranges and the closed-loop choice. Stepper and piezo
    // positions were changed in the shared state already and stay.
    if (dlg.DoModal() != vnk::ui::IDC_OK) return;
    for (int a = 0; a < 3; ++a) g_afPiezoRange[a] = v.range[a];
    g_bPiezoStage = v.closedLoop;
}
