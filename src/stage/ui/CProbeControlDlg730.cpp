/*
 * Runs the modal probe control panel for the closed-loop model: m_driver moves the steppers,
 * m_piezo handles the piezo axes, and both use the driver's one serial link. OnControlChanged
 * receives the clicks and refuses an action with box 22 while m_driver.m_bBusy is set; Stop is let
 * through and raises m_bStopRequest for the running move. Handlers act on values pulled from the
 * edits into m_v and then redraw from the shared positions. The panel edits a copy of the
 * settings, which OpenProbeControlPanel writes back only after OK.
 */
#include "stage/ui/CProbeControlDlg730.h"

#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "settings/SecmGlobals.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"
#include "stage/ui/PiezoCalibrationFiles.h"
#include "stage/ui/ProbeControlLayout.h"

#include <QTimer>
#include <QWidget>

#include <cstdio>

using vnk::stage::ShowStageError;

namespace {

using M = SProbeControlValues;
using R = vnk::ui::Control<M>;
using vnk::ui::Elem;

// Serves both as the limit for a move's target and as the full scale of the stepper bars, so
// changing it also changes how many um one bar unit stands for.
constexpr double kTravelLimit = 50000; // um: stepper full scale and position limit
constexpr const char* kStepperGroup = "Stepper Stage Position";
constexpr const char* kPiezoGroup = "Piezo Stage Position";
constexpr const char* kStoreGroup = "Stepper Stage Position Set and Relocate";

// Display edits: shown, never read back.
R Display(int id, const char* label, const char* group)
{
    return R::Text(id, label, nullptr).In(group);
}

// Jog bars: an arrow click is a hundredth of the bar; page clicks do nothing.
const int kStepperBars[3] = {1000, 1001, 1002};
const int kPiezoBars[3] = {1012, 1015, 1031};
const char* const kBarTexts[3] = {"Left .. Right", "Rear .. Front", "Up .. Down"};
R Bar(int id, const char* label, vnk::ui::Member<M> member, const char* group)
{
    const int max = CProbeControlDlg730::kBarMax;
    return R::Scroll(id, label, std::move(member), 0, max, max / 100, 0).In(group);
}

std::vector<R> Rows()
{
    // clang-format off
    std::vector<R> rows = {
        R::Radio(201, "", &M::resetAxis, {"X", "Y", "Z", "All"}).In("Stage Home and Reset"),
        R::Button(CProbeControlDlg730::kReset, "&Reset").In("Stage Home and Reset"),
        R::Float(1464, "", &M::speed, 0.001, 3200).UpTo([](const M& m) { return m.topSpeed; }).Unit("um/s").In("Stepper Stage Moving Speed (um/sec)"),
        R::Check(1470, "Max Speed", &M::maxSpeed).In("Stepper Stage Moving Speed (um/sec)"),
    };
    // clang-format on
    static const int kStoreIds[4][3] = {
        {1471, 1472, 1473}, {1474, 1475, 1476}, {1477, 1478, 1479}, {1480, 1481, 1482}};
    static const int kSetIds[4] = {1483, 1485, 1486, 1487};
    static const int kGotoIds[4] = {1484, 1488, 1489, 1490};
    static const char* const kAxes[3] = {"X:", "Y:", "Z:"};
    for (int p = 0; p < 4; ++p) {
        const std::string row = "Position " + std::to_string(p + 1) + " ";
        for (int a = 0; a < 3; ++a)
            rows.push_back(Display(kStoreIds[p][a], (row + kAxes[a]).c_str(), kStoreGroup));
        rows.push_back(R::Button(kSetIds[p], "Set").In(kStoreGroup));
        rows.push_back(R::Button(kGotoIds[p], "Goto").In(kStoreGroup));
    }
    // Control ids of one axis. The initialisers below are positional, so their order must follow
    // these fields; the same struct describes stepper and piezo rows.
    struct Axis {
        const char* name;
        int abs, rel, zero, travel, move;
    };
    const Axis stepper[3] = {{"X", 1004, 1005, 1346, 1019, 1025},
                             {"Y", 351, 352, 1347, 1020, 1026},
                             {"Z", 353, 354, 1008, 1021, 1027}};
    for (int a = 0; a < 3; ++a) {
        const std::string n = stepper[a].name;
        rows.push_back(Display(stepper[a].abs, (n + ": Absolute (um)").c_str(), kStepperGroup));
        rows.push_back(Display(stepper[a].rel, (n + ": Relative (um)").c_str(), kStepperGroup));
        rows.push_back(R::Button(stepper[a].zero, "&Zero").In(kStepperGroup));
        rows.push_back(
            R::Double(stepper[a].travel, n + ": Travel (um)", Elem(&M::travel, a), -50000, 50000)
                .Unit("um")
                .In(kStepperGroup));
        rows.push_back(R::Button(stepper[a].move, "&Move").In(kStepperGroup));
        rows.push_back(Bar(kStepperBars[a], kBarTexts[a], Elem(&M::stepperBar, a), kStepperGroup));
    }
    const int calEdit[3] = {1339, 1340, 1341};
    const int calButton[3] = {1345, 1342, 1343};
    const char* const calText[3] = {"&X Calib", "&Y Calib", "&Z Calib"};
    for (int a = 0; a < 3; ++a) {
        rows.push_back(R::Float(calEdit[a], std::string(kAxes[a]) + " Full Range (um)",
                                Elem(&M::range, a), 50, 200)
                           .Unit("um")
                           .In("Piezo Stage Calibration"));
        rows.push_back(R::Button(calButton[a], calText[a]).In("Piezo Stage Calibration"));
    }
    const Axis piezo[3] = {{"X", 1009, 1010, 1011, 1022, 1028},
                           {"Y", 355, 356, 1013, 1023, 1029},
                           {"Z", 357, 358, 1014, 1024, 1030}};
    for (int a = 0; a < 3; ++a) {
        const std::string n = piezo[a].name;
        rows.push_back(Display(piezo[a].abs, (n + ": Absolute (um)").c_str(), kPiezoGroup));
        rows.push_back(Display(piezo[a].rel, (n + ": Relative (um)").c_str(), kPiezoGroup));
        rows.push_back(R::Button(piezo[a].zero, "&Zero").In(kPiezoGroup));
        rows.push_back(
            R::Float(piezo[a].travel, n + ": Travel (um)", Elem(&M::piezoTravel, a), -100, 100)
                .Unit("um")
                .In(kPiezoGroup));
        // A piezo Move acts through the closed-loop controller only.
        rows.push_back(R::Button(piezo[a].move, "&Move")
                           .In(kPiezoGroup)
                           .EnabledIf(CProbeControlDlg730::kClosedLoop, 1));
        rows.push_back(Bar(kPiezoBars[a], kBarTexts[a], Elem(&M::piezoBar, a), kPiezoGroup));
    }
    rows.push_back(R::Button(1458, "Scan Piezo"));
    rows.push_back(R::Check(450, "Closed-loop Piezo", &M::closedLoop));
    rows.push_back(Display(CProbeControlDlg730::kTimeLeft, "Time Left (sec):", ""));
    rows.push_back(R::Button(CProbeControlDlg730::kStop, "Stop"));
    rows.push_back(R::Button(381, "Save to Disk"));
    rows.push_back(R::Button(1546, "Load From Disk"));
    return rows;
}

const vnk::ui::DialogTable<M>& ProbeControlTable()
{
    static const vnk::ui::DialogTable<M> table{730, "SECM Probe Control", Rows()};
    return table;
}

// The twelve stored-position read-outs have consecutive ids, three to a slot, so slot p and axis a
// give 1471 + 3p + a: the third slot's Y is 1471 + 6 + 1 = 1478. The ids in Rows must keep that
// pattern.
const int kStoreFirst = 1471;
const int kSetIds[4] = {1483, 1485, 1486, 1487};
const int kGotoIds[4] = {1484, 1488, 1489, 1490};

// The settings of the panel that have no place in "secm.cfg": kept while the program runs.
// The travel boxes open at 100 um (stepper) and 10 um (piezo) until the user changes them.
double s_travel[3] = {100, 100, 100};
float s_piezoTravel[3] = {10, 10, 10};

} // namespace

// m_sender is built on the driver's link and m_piezo on m_sender, so stepper and piezo commands
// share one connection. The top speed is copied into m_v because the speed edit takes its upper
// limit from there. The time-left callback captures this, which holds as the driver is a member of
// the dialog.
CProbeControlDlg730::CProbeControlDlg730(SProbeControlValues& values, QWidget* parent)
    : CTableDialog(ProbeControlTable(), values, parent), m_v(values), m_sender(m_driver.m_link),
      m_piezo(m_sender, m_driver.m_nModel, m_v.range)
{
    m_driver.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    m_v.topSpeed = m_driver.m_fMaxSpeed;
    m_driver.m_onTimeLeft = [this](double left) { Show(kTimeLeft, left, "%.1f"); };
    ArrangeProbeControl(*this);
}

void CProbeControlDlg730::Show(int id, double value, const char* format)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, format, value);
    SetItemText(id, buf);
}

// Unlike the 549 panel, Z is shown in the same sense as X and Y, and absolute values are the plain
// positions without a reset offset.
void CProbeControlDlg730::UpdatePositionDisplay()
{
    const int stepAbs[3] = {1004, 351, 353}, stepRel[3] = {1005, 352, 354};
    const int piezoAbs[3] = {1009, 355, 357}, piezoRel[3] = {1010, 356, 358};
    const int range[3] = {1339, 1340, 1341};
    for (int a = 0; a < 3; ++a) {
        Show(stepAbs[a], StepperPosition(a + 1));
        Show(stepRel[a], StepperPosition(a + 1) - StepperZero(a + 1));
        Show(piezoAbs[a], PiezoPosition(a));
        Show(piezoRel[a], PiezoPosition(a) - PiezoZero(a));
        Show(range[a], m_v.range[a], "%.1f");
    }
    ShowBars();
    for (int p = 0; p < 4; ++p)
        for (int a = 0; a < 3; ++a) Show(kStoreFirst + 3 * p + a, m_v.stored[p][a]);
}

// Turns positions into bar units: 10000 um of 50000 gives 5000 of 25000, and 25 um of a 100 um
// piezo range gives 6250. The piezo range is the divisor, so it must not be 0. The bars are read
// back after being set, so the stored value is the one the control really took.
void CProbeControlDlg730::ShowBars()
{
    for (int a = 0; a < 3; ++a) {
        m_v.stepperBar[a] = vnk::ui::TruncToInt(StepperPosition(a + 1) / kTravelLimit * kBarMax);
        m_v.piezoBar[a] = vnk::ui::TruncToInt(double(PiezoPosition(a)) / m_v.range[a] * kBarMax);
        SetItemValue(kStepperBars[a], m_v.stepperBar[a]);
        SetItemValue(kPiezoBars[a], m_v.piezoBar[a]);
        // What the bars show now is what the next jog is measured from.
        m_nLastStepperBar[a] = ItemValue(kStepperBars[a]);
        m_nLastPiezoBar[a] = ItemValue(kPiezoBars[a]);
    }
}

// Needs both flags: the link must be up and the motor must have answered properly.
bool CProbeControlDlg730::ReadAxis(int axis)
{
    m_driver.ReadStepperPosition(axis);
    return m_driver.m_bLinked && m_driver.m_bMotorOk;
}

// Opens in a fixed order: steppers, controller check, then the piezo loop. The first failed axis
// skips the rest of the instrument setup, but the read-outs are still filled and the travel check
// still runs.
void CProbeControlDlg730::OnInitDialog()
{
    for (int id :
         {1004, 1005, 351,  352,  353,  354,  1009, 1010, 355,  356,  357,  358, int(kTimeLeft),
          1471, 1472, 1473, 1474, 1475, 1476, 1477, 1478, 1479, 1480, 1481, 1482})
        if (QWidget* w = Item(id)) w->setEnabled(false);
    // Nothing the instrument says while the panel opens may start another action.
    m_driver.m_bPumpMessages = 0;
    bool read = true;
    for (int axis = 1; axis <= 3 && read; ++axis) {
        vnk::Sleep(20);
        read = ReadAxis(axis);
    }
    if (read) {
        vnk::Sleep(20);
        CheckController();
        // The piezo controller is opened only after it has reported itself present over a working
        // link; CheckController has shown the box otherwise.
        if (m_sender.m_bLinked && m_bControllerPresent) m_piezo.Open(m_v.closedLoop, 100);
    }
    m_driver.m_bPumpMessages = 1;
    for (int a = 0; a < 3; ++a) Show(1019 + a, m_v.travel[a]);
    SetItemText(kTimeLeft, "0");
    UpdatePositionDisplay();
    bool valid = true;
    for (int axis = 1; axis <= 3; ++axis)
        if (StepperPosition(axis) > kTravelLimit) valid = false;
    g_bStepperReset = valid ? 1 : 0;
    // The reset a lost stage needs runs once the panel is on the screen, so the user sees its
    // time left and can stop it.
    if (valid) return;
    m_bResetPending = true;
    // The zero delay lets OnInitDialog return before the question appears. The timer is bound to
    // this, so it doesn't fire once the dialog is destroyed, and isVisible covers a panel closed
    // in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && AskReset("Stage needs reset. Do you want to proceed?")) OnReset();
        m_bResetPending = false;
    });
}

// Once the controller has answered, later calls return at once; after a failure the next call asks
// again. A lost link shows box 1 and leaves the presence flag at 0, while a wrong or missing
// answer shows box 9.
void CProbeControlDlg730::CheckController()
{
    if (m_bControllerPresent) return;
    m_sender.Send(m_driver.m_nModel, vnk::stage::kCmdClosedLoop,
                  {vnk::stage::kSubPresence, 0, 0, 0, 0});
    if (!m_sender.m_bLinked) {
        ShowStageError(1);
        return;
    }
    m_bControllerPresent = m_sender.ReadStatus(1000) == vnk::stage::kClosedLoopPresent ? 1 : 0;
    if (!m_bControllerPresent) ShowStageError(9);
    vnk::Sleep(5);
}

// A general OK/Cancel question despite its name: OnSet also uses it before overwriting a slot.
// True means OK.
bool CProbeControlDlg730::AskReset(const char* text)
{
    return vnk::Prompt::MessageBox(text, "Warning", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) ==
           vnk::IDOK;
}

void CProbeControlDlg730::OnControlChanged(int id)
{
    // Stop is handled before the busy test, as it has to work during a move. Without a running
    // move it does nothing, so no request is left over to cut the next one short.
    if (id == kStop) {
        if (m_driver.m_bBusy) m_driver.m_bStopRequest = 1;
        return;
    }
    const bool bar = id == kStepperBarX || id == kStepperBarY || id == kStepperBarZ ||
                     id == kPiezoBarX || id == kPiezoBarY || id == kPiezoBarZ;
    const bool button = (id >= 1025 && id <= 1030) || id == kReset || id == kZeroX ||
                        id == kZeroY || id == kZeroZ || id == kPiezoZeroX || id == kPiezoZeroY ||
                        id == kPiezoZeroZ || (id >= 1483 && id <= 1490) || id == kCalibrateX ||
                        id == kCalibrateY || id == kCalibrateZ || id == kScanPiezo ||
                        id == kSaveToDisk || id == kLoadFromDisk;
    // Edits, radios and check boxes end here, so changing one during a move brings up no busy box.
    // A new button has to be added to the list above, or its case in the switch is never reached.
    if (!button && !bar) return;
    if (m_driver.m_bBusy) {
        ShowStageError(22);
        return;
    }
    // clang-format off
    switch (id) {
    case kMoveX: OnMove(1); break;
    case kMoveY: OnMove(2); break;
    case kMoveZ: OnMove(3); break;
    case kPiezoMoveX: OnPiezoMove(0); break;
    case kPiezoMoveY: OnPiezoMove(1); break;
    case kPiezoMoveZ: OnPiezoMove(2); break;
    case kZeroX: case kZeroY: case kZeroZ: {
        const int axis = id == kZeroX ? 1 : id == kZeroY ? 2 : 3;
        StepperZero(axis) = StepperPosition(axis);
        UpdatePositionDisplay();
        break;
    }
    case kPiezoZeroX: case kPiezoZeroY: case kPiezoZeroZ: {
        const int a = id == kPiezoZeroX ? 0 : id == kPiezoZeroY ? 1 : 2;
        PiezoZero(a) = PiezoPosition(a);
        UpdatePositionDisplay();
        break;
    }
    case kCalibrateX: OnCalibrate(0); break;
    case kCalibrateY: OnCalibrate(1); break;
    case kCalibrateZ: OnCalibrate(2); break;
    case kScanPiezo: OnScanPiezo(); break;
    case kSaveToDisk:
        if (UpdateData(true)) SavePiezoCalibrationFile(m_piezo, m_v.range, m_v.closedLoop);
        break;
    case kLoadFromDisk: LoadPiezoCalibrationFile(m_piezo, 50, [this] { UpdatePositionDisplay(); }); break;
    // OnReset doesn't read the edits itself, so they are pulled in here; a refused edit means no
    // reset.
    case kReset:
        if (UpdateData(true)) OnReset();
        break;
    default:
        if (bar) OnHScroll();
        for (int p = 0; p < 4; ++p) {
            if (id == kSetIds[p]) OnSet(p);
            if (id == kGotoIds[p]) OnGoto(p);
        }
        break;
    }
    // clang-format on
}

// Checks run from the edits to the axis read, the travel and then the target, and the first that
// fails returns before the move.
void CProbeControlDlg730::OnMove(int axis)
{
    if (!UpdateData(true)) return;
    if (!ReadAxis(axis)) return;
    if (!m_driver.InsideTravel(m_driver.m_dPosition)) {
        if (!AskReset("Stepper motor needs reset. Do you want to proceed?")) return;
        OnReset();
        if (axis != 1) return;
    }
    const double travel = m_v.travel[axis - 1];
    // The travel is relative, so the limit is tested on the sum: from 49950 um a travel of 100
    // gives 50050 and is refused with box 5.
    const double target = StepperPosition(axis) + travel;
    if (target < 0 || target > kTravelLimit) {
        ShowStageError(5);
        return;
    }
    vnk::Sleep(10);
    m_driver.m_fSpeed = m_v.speed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    // Busy is set before the move so that clicks arriving meanwhile are refused, and is dropped
    // only after the read-outs are updated. The stop request is cleared last, so a Stop pressed
    // during this move can't affect the next one.
    m_driver.m_bBusy = 1;
    m_driver.MoveStepper(axis, travel);
    UpdatePositionDisplay();
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}

// Hands the speed settings and the axis choice to the driver and lets it do the work. It uses m_v
// as it stands, so a caller that wants typed values must run UpdateData(true) first, as OnMove and
// OnGoto do.
void CProbeControlDlg730::OnReset()
{
    m_driver.m_fSpeed = m_v.speed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    m_driver.m_nResetAxis = m_v.resetAxis;
    m_driver.ResetAxis();
    UpdatePositionDisplay();
}

// The slot changes in m_v at once, so Goto can use it straight away, but it reaches the shared
// settings only when the panel is closed with OK.
void CProbeControlDlg730::OnSet(int slot)
{
    if (!AskReset("Current position will be overridden. Do you want to proceed?")) return;
    for (int a = 0; a < 3; ++a) {
        m_v.stored[slot][a] = StepperPosition(a + 1);
        Show(kStoreFirst + 3 * slot + a, m_v.stored[slot][a]);
    }
}

// The driver moves by a distance, so the absolute target is turned into one: from 12000 to 10000
// um it is -2000. The result is only as good as the shared position at that moment.
void CProbeControlDlg730::MoveStepperTo(int axis, double um)
{
    m_driver.MoveStepper(axis, um - StepperPosition(axis));
}

// The stepper positions are checked before busy is set, with OnReset passed in as the reset to
// run. A false result leaves the stage where it is and the flags untouched.
void CProbeControlDlg730::OnGoto(int slot)
{
    if (!UpdateData(true) || !m_driver.CheckStepperPositions([this] { OnReset(); })) return;
    m_driver.m_bBusy = 1;
    m_driver.m_fSpeed = m_v.speed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    const double* p = m_v.stored[slot];
    m_driver.GotoPosition(p[0], p[1], p[2]);
    UpdatePositionDisplay();
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}

// A running move uses the driver inside this dialog, so OK is refused until it has returned. False
// keeps the panel open; OnCancel applies the same rule.
bool CProbeControlDlg730::OnOK()
{
    if (m_driver.m_bBusy) {
        ShowStageError(22);
        return false;
    }
    return CTableDialog::OnOK();
}

void CProbeControlDlg730::OnCancel()
{
    if (m_driver.m_bBusy) {
        ShowStageError(22);
        return;
    }
    CTableDialog::OnCancel();
}

// Fills a copy from the shared settings and the two static travel arrays. Leaving without OK drops
// all edits, stored positions included, while the stage's own positions and zeros are shared and
// stay. A setting added to the first loop also needs its line in the second, or it is lost on
// closing.
void OpenProbeControlPanel(QWidget* parent)
{
    SProbeControlValues v;
    for (int a = 0; a < 3; ++a) {
        v.travel[a] = s_travel[a];
        v.piezoTravel[a] = s_piezoTravel[a];
        v.range[a] = g_afPiezoRange[a];
        for (int p = 0; p < 4; ++p) v.stored[p][a] = g_adStagePositions[p][a];
    }
    v.speed = g_fStageSpeed;
    v.maxSpeed = g_bStageMaxSpeed;
    v.closedLoop = g_bPiezoStage;
    CProbeControlDlg730 dlg(v, parent);
    if (dlg.DoModal() != vnk::ui::IDC_OK) return;
    for (int a = 0; a < 3; ++a) {
        s_travel[a] = v.travel[a];
        s_piezoTravel[a] = v.piezoTravel[a];
        g_afPiezoRange[a] = v.range[a];
        for (int p = 0; p < 4; ++p) g_adStagePositions[p][a] = v.stored[p][a];
    }
    g_fStageSpeed = v.speed;
    g_bStageMaxSpeed = v.maxSpeed;
    g_bPiezoStage = v.closedLoop;
}
